// The picture and sound encoders of a video file and their settings.
#include "console/video/VideoEncoders.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <libavutil/opt.h>
}

namespace vt {

namespace {

// libx264: "superfast" tuned for animation (flat colours, sharp edges)
// encodes the whole show at 1280 by 800 on two cores in about 140 s, 400
// MiB (scripts/perf/video.sh), and step 600 comes out at 33 dB; "veryfast"
// took 195 s, and the still-picture tuning made a 350 MiB file whose step
// 600 fell below 30 dB. x264's own thread count (1.5 a core) keeps both
// cores busy while the show runs.
void SetVideoOptions(AVCodecContext& c) {
  const char* name = c.codec->name;
  if (std::strcmp(name, "libx264") == 0) {
    av_opt_set(c.priv_data, "preset", "superfast", 0);
    av_opt_set(c.priv_data, "tune", "animation", 0);
    av_opt_set(c.priv_data, "crf", "20", 0);
  } else if (std::strcmp(name, "libsvtav1") == 0) {
    // SVT-AV1 writes its settings on standard error unless told to keep to
    // errors; a level the user set stays.
    ::setenv("SVT_LOG", "1", 0);
    av_opt_set(c.priv_data, "preset", "10", 0);
    av_opt_set(c.priv_data, "crf", "32", 0);
  } else if (std::strcmp(name, "libvpx-vp9") == 0) {
    av_opt_set(c.priv_data, "deadline", "realtime", 0);
    av_opt_set(c.priv_data, "cpu-used", "8", 0);
    av_opt_set(c.priv_data, "row-mt", "1", 0);
    av_opt_set(c.priv_data, "crf", "32", 0);
    c.bit_rate = 0;
  }
}

// `from` enlarged into `to`, whose size is a whole multiple of it.
void Enlarge(const TRgbImage& from, TRgbImage& to) {
  const int factor = to.Width / from.Width;
  for (int y = 0; y < from.Height; ++y) {
    const std::uint8_t* in = from.Row(y);
    std::uint8_t* out = to.Row(y * factor);
    for (int x = 0; x < from.Width; ++x, in += 3) {
      for (int k = 0; k < factor; ++k, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
      }
    }
    for (int k = 1; k < factor; ++k) std::copy_n(to.Row(y * factor), static_cast<std::size_t>(to.Width) * 3, to.Row(y * factor + k));
  }
}

constexpr std::int64_t kSoundBitRate = 192'000;
constexpr int kSoundBlock = 4096;  // input frames converted at a time

}  // namespace

const AVCodec& FindEncoder(const TVideoMuxer& muxer, std::span<const char* const> names) {
  for (const char* name : names) {
    if (const AVCodec* codec = avcodec_find_encoder_by_name(name)) return *codec;
  }
  muxer.Fail();
}

TPictureEncoder::TPictureEncoder(TVideoMuxer& muxer, const TVideoFormat& format, int width, int height, int scale)
    : Muxer_(muxer), Width_(width), Height_(height) {
  const AVCodec& codec = FindEncoder(muxer, format.VideoEncoders);
  Codec_.reset(avcodec_alloc_context3(&codec));
  Frame_.reset(av_frame_alloc());
  if (!Codec_ || !Frame_) muxer.Fail();
  AVCodecContext& c = *Codec_;
  c.width = width * scale;
  c.height = height * scale;
  c.pix_fmt = AV_PIX_FMT_YUV420P;
  c.time_base = AVRational{1, kFramesPerSecond};
  c.framerate = AVRational{kFramesPerSecond, 1};
  c.gop_size = kGroupFrames;
  c.flags |= AV_CODEC_FLAG_CLOSED_GOP | muxer.CodecFlags();
  c.color_primaries = AVCOL_PRI_BT709;
  c.color_trc = AVCOL_TRC_BT709;
  c.colorspace = AVCOL_SPC_BT709;
  c.color_range = AVCOL_RANGE_MPEG;
  c.sample_aspect_ratio = AVRational{1, 1};
  SetVideoOptions(c);
  if (avcodec_open2(&c, &codec, nullptr) < 0) muxer.Fail();
  Stream_ = &muxer.AddStream(c);

  Frame_->format = c.pix_fmt;
  Frame_->width = c.width;
  Frame_->height = c.height;
  if (av_frame_get_buffer(Frame_.get(), 0) < 0) muxer.Fail();
  // Pixels become squares. At an even scale swscale enlarges while it
  // converts, and each chroma sample is one picture pixel's colour; at an
  // odd scale the squares straddle the chroma samples, so the picture is
  // enlarged first and each chroma sample is the mean of its four pixels.
  const bool even = scale % 2 == 0;
  if (!even) Enlarged_ = TRgbImage(c.width, c.height);
  Scaler_.reset(sws_getContext(even ? width : c.width, even ? height : c.height, AV_PIX_FMT_RGB24, c.width, c.height,
                               AV_PIX_FMT_YUV420P, even ? SWS_POINT : SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!Scaler_) muxer.Fail();
  // RGB in full range to BT.709 YUV in limited range, as the stream says.
  const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
  sws_setColorspaceDetails(Scaler_.get(), bt709, 1, bt709, 0, 0, 1 << 16, 1 << 16);
}

void TPictureEncoder::Encode(const TRgbImage& picture) {
  if (picture.Width != Width_ || picture.Height != Height_) Muxer_.Fail();
  if (av_frame_make_writable(Frame_.get()) < 0) Muxer_.Fail();
  const TRgbImage* in = &picture;
  if (!Enlarged_.Pixels.empty()) {
    Enlarge(picture, Enlarged_);
    in = &Enlarged_;
  }
  const std::uint8_t* rows[] = {in->Row(0)};
  const int strides[] = {in->Width * 3};
  sws_scale(Scaler_.get(), rows, strides, 0, in->Height, Frame_->data, Frame_->linesize);
  Frame_->pts = Next_++;
  Muxer_.Encode(*Codec_, *Stream_, Frame_.get());
}

void TPictureEncoder::Flush() { Muxer_.Encode(*Codec_, *Stream_, nullptr); }

TSoundEncoder::TSoundEncoder(TVideoMuxer& muxer, const TVideoFormat& format, int sampleRate, int channels)
    : Muxer_(muxer), Channels_(channels) {
  const AVCodec& codec = FindEncoder(muxer, format.AudioEncoders);
  Codec_.reset(avcodec_alloc_context3(&codec));
  Frame_.reset(av_frame_alloc());
  if (!Codec_ || !Frame_) muxer.Fail();
  AVCodecContext& c = *Codec_;
  c.sample_rate = format.AudioRate;
  c.sample_fmt = codec.sample_fmts ? codec.sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&c.ch_layout, channels);
  c.bit_rate = kSoundBitRate;
  c.time_base = AVRational{1, c.sample_rate};
  c.flags |= muxer.CodecFlags();
  if (avcodec_open2(&c, &codec, nullptr) < 0) muxer.Fail();
  Stream_ = &muxer.AddStream(c);

  SwrContext* resampler = nullptr;
  AVChannelLayout layout{};
  av_channel_layout_default(&layout, channels);
  if (swr_alloc_set_opts2(&resampler, &c.ch_layout, c.sample_fmt, c.sample_rate, &layout, AV_SAMPLE_FMT_S16,
                          sampleRate, 0, nullptr) < 0) {
    muxer.Fail();
  }
  Resampler_.reset(resampler);
  if (swr_init(resampler) < 0) muxer.Fail();

  FrameSize_ = c.frame_size > 0 ? c.frame_size : kSoundBlock;  // any size where the encoder takes any
  Fifo_.reset(av_audio_fifo_alloc(c.sample_fmt, channels, FrameSize_ * 4));
  Frame_->format = c.sample_fmt;
  Frame_->sample_rate = c.sample_rate;
  Frame_->nb_samples = FrameSize_;
  if (!Fifo_ || av_channel_layout_copy(&Frame_->ch_layout, &c.ch_layout) < 0 || av_frame_get_buffer(Frame_.get(), 0) < 0) {
    muxer.Fail();
  }
  ConvertedCapacity_ = swr_get_out_samples(resampler, kSoundBlock) + FrameSize_;
  if (av_samples_alloc_array_and_samples(&Converted_, nullptr, channels, ConvertedCapacity_, c.sample_fmt, 0) < 0) {
    muxer.Fail();
  }
  Silence_.assign(static_cast<std::size_t>(kSoundBlock * channels), 0);
}

TSoundEncoder::~TSoundEncoder() {
  if (Converted_) av_freep(&Converted_[0]);
  av_freep(&Converted_);
}

void TSoundEncoder::Convert(const std::int16_t* samples, int frames) {
  const auto* in = reinterpret_cast<const std::uint8_t*>(samples);
  const int made = swr_convert(Resampler_.get(), Converted_, ConvertedCapacity_, samples ? &in : nullptr, frames);
  if (made < 0 || av_audio_fifo_write(Fifo_.get(), reinterpret_cast<void**>(Converted_), made) < made) Muxer_.Fail();
  Input_ += frames;
}

void TSoundEncoder::Encode(std::span<const std::int16_t> samples) {
  const std::size_t frames = samples.size() / static_cast<std::size_t>(Channels_);
  for (std::size_t done = 0; done < frames;) {
    const int n = static_cast<int>(std::min<std::size_t>(frames - done, kSoundBlock));
    Convert(samples.data() + done * static_cast<std::size_t>(Channels_), n);
    done += static_cast<std::size_t>(n);
    Drain(false);
  }
}

void TSoundEncoder::EncodeSilence(std::int64_t frames) {
  for (std::int64_t left = frames; left > 0; left -= kSoundBlock) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(left, kSoundBlock));
    Encode(std::span<const std::int16_t>(Silence_.data(), n * static_cast<std::size_t>(Channels_)));
  }
}

// Whole encoder frames from the queue; `last`: the rest too, as a short
// final frame.
void TSoundEncoder::Drain(bool last) {
  const int frameSize = FrameSize_;
  while (av_audio_fifo_size(Fifo_.get()) >= frameSize || (last && av_audio_fifo_size(Fifo_.get()) > 0)) {
    if (av_frame_make_writable(Frame_.get()) < 0) Muxer_.Fail();
    const int n = std::min(frameSize, av_audio_fifo_size(Fifo_.get()));
    Frame_->nb_samples = n;
    if (av_audio_fifo_read(Fifo_.get(), reinterpret_cast<void**>(Frame_->data), n) < n) Muxer_.Fail();
    Frame_->pts = Next_;
    Next_ += n;
    Muxer_.Encode(*Codec_, *Stream_, Frame_.get());
  }
}

void TSoundEncoder::Flush() {
  Convert(nullptr, 0);  // what the resampler still holds
  Drain(true);
  Muxer_.Encode(*Codec_, *Stream_, nullptr);
}

}  // namespace vt
