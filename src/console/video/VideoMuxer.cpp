// libavformat's output through the program's output files.
#include "console/video/VideoMuxer.h"

#include <cstring>

#include "base/Exception.h"

extern "C" {
#include <libavutil/dict.h>
}

namespace vt {

TVideoMuxer::TVideoMuxer(const std::filesystem::path& target, const TVideoFormat& format, std::string error)
    : Error_(std::move(error)), Out_(target, Error_), Packet_(av_packet_alloc()),
      Mp4_(std::strcmp(format.Muxer, "mp4") == 0) {
  // The libraries' own notes stay off standard error: a failure is this
  // muxer's error, which names the file.
  av_log_set_level(AV_LOG_QUIET);
  // "file:" so that no part of the name is read as another protocol; the
  // MP4 muxer opens the same name again to move its index to the front.
  const std::string url = "file:" + Out_.WrittenPath().string();
  if (!Packet_ || avformat_alloc_output_context2(&Format_, nullptr, format.Muxer, url.c_str()) < 0 || !Format_) Fail();
  Check(avio_open(&Format_->pb, url.c_str(), AVIO_FLAG_WRITE));
}

TVideoMuxer::~TVideoMuxer() {
  if (Format_) {
    avio_closep(&Format_->pb);
    avformat_free_context(Format_);
  }
}

void TVideoMuxer::Fail() const { throw Exception(Error_); }

int TVideoMuxer::CodecFlags() const {
  return (Format_->oformat->flags & AVFMT_GLOBALHEADER) ? AV_CODEC_FLAG_GLOBAL_HEADER : 0;
}

AVStream& TVideoMuxer::AddStream(const AVCodecContext& codec) {
  AVStream* stream = avformat_new_stream(Format_, nullptr);
  if (!stream) Fail();
  Check(avcodec_parameters_from_context(stream->codecpar, &codec));
  stream->time_base = codec.time_base;
  if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
    stream->avg_frame_rate = codec.framerate;
    stream->r_frame_rate = codec.framerate;
  }
  return *stream;
}

void TVideoMuxer::Begin() {
  AVDictionary* options = nullptr;
  if (Mp4_) av_dict_set(&options, "movflags", "+faststart", 0);
  const int result = avformat_write_header(Format_, &options);
  av_dict_free(&options);
  Check(result);
  Begun_ = true;
}

void TVideoMuxer::Encode(AVCodecContext& codec, AVStream& stream, const AVFrame* frame) {
  Check(avcodec_send_frame(&codec, frame));
  for (;;) {
    const int got = avcodec_receive_packet(&codec, Packet_.get());
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) break;
    Check(got);
    av_packet_rescale_ts(Packet_.get(), codec.time_base, stream.time_base);
    Packet_->stream_index = stream.index;
    Check(av_interleaved_write_frame(Format_, Packet_.get()));  // takes the packet's data
    if (Format_->pb->error < 0) Fail();
  }
}

void TVideoMuxer::End() {
  if (!Begun_) Fail();
  Check(av_write_trailer(Format_));
  Check(Format_->pb->error);
  Check(avio_closep(&Format_->pb));
  Out_.Commit();
}

}  // namespace vt
