// The video reader of the tests, on libavformat and libavcodec.
#include "VideoRead.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "console/video/FfmpegHandles.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace vt::test {

namespace {

// Lets unique_ptr close the input. avformat_close_input wants the address of a pointer so that it
// can null it, and here it nulls just the local parameter.
struct TCloseInput {
  void operator()(AVFormatContext* f) const { avformat_close_input(&f); }
};
using TInput = std::unique_ptr<AVFormatContext, TCloseInput>;
using ffmpeg::TCodec;

// FFmpeg's name lookups return null for values they have no name for, and a std::string must not
// be built from null.
std::string Text(const char* s) { return s ? s : ""; }

// A duration of 76800 in a time base of 1/15360 gives 5 s. An unknown duration gives 0.
double Seconds(std::int64_t duration, AVRational base) {
  return duration == AV_NOPTS_VALUE ? 0 : static_cast<double>(duration) * av_q2d(base);
}

// Returns null at whichever step fails, so the caller has one check to make. Copying the stream's
// parameters also hands over the codec's setup data, which H.264 in MP4 keeps outside the packets.
TCodec OpenDecoder(const AVStream& stream) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) return nullptr;
  TCodec c(avcodec_alloc_context3(codec));
  if (!c || avcodec_parameters_to_context(c.get(), stream.codecpar) < 0) return nullptr;
  c->pkt_timebase = stream.time_base;
  if (avcodec_open2(c.get(), codec, nullptr) < 0) return nullptr;
  return c;
}

// Source and target have the same size, so just the pixel format changes, and SWS_POINT takes the
// nearest sample instead of blending neighbours.
TRgbImage ToRgb(const AVFrame& frame) {
  TRgbImage image(frame.width, frame.height);
  ffmpeg::TScaler scaler(sws_getContext(frame.width, frame.height,
                                                                 static_cast<AVPixelFormat>(frame.format), frame.width,
                                                                 frame.height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr,
                                                                 nullptr, nullptr));
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  // The 0 marks the source as limited range and the 1 the target as full range, so Y 16 becomes 0
  // and Y 235 becomes 255. The last three values are neutral brightness, contrast and saturation
  // in 16.16 fixed point. Without this call swscale would use BT.601 coefficients.
  sws_setColorspaceDetails(scaler.get(), bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
  std::uint8_t* rows[] = {image.Row(0)};
  const int strides[] = {image.Width * 3};
  sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides);
  return image;
}

// Appends the frame's samples interleaved. Planar formats have one array per channel; packed ones
// share one, where sample 3 of channel 1 in stereo lies at 3 * 2 + 1 = 7. Dividing by 32768 turns
// 16384 into 0.5. Any other format appends zeros, which keeps the length.
void TakeSound(const AVFrame& frame, std::vector<float>& out) {
  const int channels = frame.ch_layout.nb_channels;
  for (int i = 0; i < frame.nb_samples; ++i) {
    for (int ch = 0; ch < channels; ++ch) {
      float v = 0;
      switch (frame.format) {
        case AV_SAMPLE_FMT_FLTP: v = reinterpret_cast<const float*>(frame.extended_data[ch])[i]; break;
        case AV_SAMPLE_FMT_FLT: v = reinterpret_cast<const float*>(frame.data[0])[i * channels + ch]; break;
        case AV_SAMPLE_FMT_S16P: v = reinterpret_cast<const std::int16_t*>(frame.extended_data[ch])[i] / 32768.0f; break;
        case AV_SAMPLE_FMT_S16: v = reinterpret_cast<const std::int16_t*>(frame.data[0])[i * channels + ch] / 32768.0f; break;
        default: break;
      }
      out.push_back(v);
    }
  }
}

}  // namespace

TReadVideo ReadVideo(const std::filesystem::path& path, std::span<const std::int64_t> pictures) {
  TReadVideo r;
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) {
    r.Error = "cannot open " + path.string();
    return r;
  }
  // Ownership starts only here, because a failed open has already freed the context. The streams
  // belong to it too, so vs and as are valid only while input lives.
  TInput input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) r.Error = "no stream info";
  r.Container = Text(input->iformat->name);
  r.FileSeconds = Seconds(input->duration, AVRational{1, AV_TIME_BASE});
  const int v = av_find_best_stream(input.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  const int a = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  // With exactly two streams, the packet loop can take each packet that is not video as sound.
  if (v < 0 || a < 0 || input->nb_streams != 2) {
    r.Error = "not one video and one audio stream";
    return r;
  }
  const AVStream& vs = *input->streams[v];
  const AVStream& as = *input->streams[a];
  r.VideoCodec = Text(avcodec_get_name(vs.codecpar->codec_id));
  r.AudioCodec = Text(avcodec_get_name(as.codecpar->codec_id));
  r.Width = vs.codecpar->width;
  r.Height = vs.codecpar->height;
  r.FrameRateNum = vs.avg_frame_rate.num;
  r.FrameRateDen = vs.avg_frame_rate.den;
  r.PixelFormat = Text(av_get_pix_fmt_name(static_cast<AVPixelFormat>(vs.codecpar->format)));
  r.ColorRange = Text(av_color_range_name(vs.codecpar->color_range));
  r.ColorSpace = Text(av_color_space_name(vs.codecpar->color_space));
  r.ColorPrimaries = Text(av_color_primaries_name(vs.codecpar->color_primaries));
  r.ColorTransfer = Text(av_color_transfer_name(vs.codecpar->color_trc));
  r.VideoSeconds = Seconds(vs.duration, vs.time_base);
  r.AudioSeconds = Seconds(as.duration, as.time_base);
  r.SampleRate = as.codecpar->sample_rate;
  r.Channels = as.codecpar->ch_layout.nb_channels;

  TCodec vc = OpenDecoder(vs), ac = OpenDecoder(as);
  if (!vc || !ac) {
    r.Error = "no decoder";
    return r;
  }
  ffmpeg::TPacket packet(av_packet_alloc());
  ffmpeg::TFrame frame(av_frame_alloc());
  // Takes out all frames the decoder has ready and stops when it wants more input or is at its
  // end. The one frame is reused, so whatever is kept must be copied before the next receive.
  const auto drain = [&](AVCodecContext& c, bool video) {
    while (avcodec_receive_frame(&c, frame.get()) == 0) {
      if (!video) {
        TakeSound(*frame, r.Sound);
        continue;
      }
      const auto index = static_cast<std::int64_t>(r.Pts.size());
      // In a millisecond time base, 17 rounds to 1 and 33 to 2.
      r.Pts.push_back(av_rescale_q(frame->best_effort_timestamp, vs.time_base, AVRational{1, 60}));
      if (frame->key_frame) r.KeyFrames.push_back(index);
      if (index == 0) {
        // Copied row by row, since linesize may include padding beyond the width.
        for (int y = 0; y < frame->height; ++y) {
          const std::uint8_t* row = frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0];
          r.FirstLuma.insert(r.FirstLuma.end(), row, row + frame->width);
        }
        // Assumes planar 4:2:0: a 640 by 400 frame adds two planes of 320 by 200.
        for (int plane = 1; plane <= 2; ++plane) {
          for (int y = 0; y < frame->height / 2; ++y) {
            const std::uint8_t* row = frame->data[plane] + static_cast<std::ptrdiff_t>(y) * frame->linesize[plane];
            r.FirstChroma.insert(r.FirstChroma.end(), row, row + frame->width / 2);
          }
        }
      }
      if (std::ranges::find(pictures, index) != pictures.end()) r.Pictures[index] = ToRgb(*frame);
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    const bool video = packet->stream_index == v;
    AVCodecContext& c = video ? *vc : *ac;
    if (avcodec_send_packet(&c, packet.get()) < 0) r.Error = "a packet does not decode";
    av_packet_unref(packet.get());
    // Draining after each packet keeps the decoder from refusing the next one because of waiting
    // output.
    drain(c, video);
  }
  // A null packet makes the decoder release the frames it still holds back for reordering; without
  // it the last ones would be lost.
  avcodec_send_packet(vc.get(), nullptr);
  drain(*vc, true);
  avcodec_send_packet(ac.get(), nullptr);
  drain(*ac, false);
  return r;
}

// A difference of 5 in every byte gives a mean square of 25 and about 34.2 dB. Different sizes or
// empty pictures give 0, which fails any minimum a test sets.
double Psnr(const TRgbImage& a, const TRgbImage& b) {
  if (a.Width != b.Width || a.Height != b.Height || a.Pixels.empty()) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
    const double d = static_cast<double>(a.Pixels[i]) - b.Pixels[i];
    sum += d * d;
  }
  const double mse = sum / static_cast<double>(a.Pixels.size());
  return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

TRgbImage Enlarged(const TRgbImage& from, int factor) {
  TRgbImage to(from.Width * factor, from.Height * factor);
  for (int y = 0; y < to.Height; ++y) {
    for (int x = 0; x < to.Width; ++x) std::copy_n(from.Row(y / factor) + (x / factor) * 3, 3, to.Row(y) + x * 3);
  }
  return to;
}

// A positive lag means that b is late: if b is a delayed by 5 samples, the result is 5. On a tie
// the lowest lag wins.
int BestLag(std::span<const float> a, std::span<const float> b, int maxLag) {
  const auto frames = static_cast<std::ptrdiff_t>(std::min(a.size(), b.size()) / 2);
  int best = 0;
  double bestSum = -1e300;
  for (int lag = -maxLag; lag <= maxLag; ++lag) {
    double sum = 0;
    // For lag -3 the sum starts at i = 3, pairing a's sample 3 with b's sample 0, so neither index
    // leaves its span.
    for (std::ptrdiff_t i = std::max<std::ptrdiff_t>(0, -lag); i < frames && i + lag < frames; ++i) {
      sum += static_cast<double>(a[static_cast<std::size_t>(i * 2)]) * b[static_cast<std::size_t>((i + lag) * 2)];
    }
    if (sum > bestSum) {
      bestSum = sum;
      best = lag;
    }
  }
  return best;
}

// A sine at half scale has an RMS of about 0.354, or -9 dB. The floor of 1e-12 makes silence and
// empty input -240 dB instead of minus infinity or NaN.
double LevelDb(std::span<const float> samples) {
  double sum = 0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / static_cast<double>(std::max<std::size_t>(samples.size(), 1)));
  return 20.0 * std::log10(std::max(rms, 1e-12));
}

}  // namespace vt::test
