// Owning handles for the FFmpeg objects a video writer holds, each freed
// with its library's own function.
#pragma once

#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace vt::ffmpeg {

// Deleters that let std::unique_ptr own FFmpeg's C objects, so a holder that is destroyed or fails
// halfway through construction releases what it already has. unique_ptr calls them only for
// non-null pointers. Where the library wants the pointer's address, it clears only the deleter's
// own parameter.
struct TFreeCodec {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct TFreeFrame {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct TFreePacket {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};
// Takes the pointer itself, as the FIFO's function does, not its address.
struct TFreeScaler {
  void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct TFreeResampler {
  void operator()(SwrContext* s) const { swr_free(&s); }
};
struct TFreeFifo {
  void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

using TCodec = std::unique_ptr<AVCodecContext, TFreeCodec>;
using TFrame = std::unique_ptr<AVFrame, TFreeFrame>;
using TPacket = std::unique_ptr<AVPacket, TFreePacket>;
using TScaler = std::unique_ptr<SwsContext, TFreeScaler>;
using TResampler = std::unique_ptr<SwrContext, TFreeResampler>;
using TFifo = std::unique_ptr<AVAudioFifo, TFreeFifo>;

}  // namespace vt::ffmpeg
