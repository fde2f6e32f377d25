// The soundtrack of an offline recording: the module rendered with the
// player library into a WAV file (or a video's audio stream) on the
// recording's clock. The music starts
// where the program starts it (the end of start-up); the file holds silence
// up to that moment, then the module, until the recording ends or the
// module does, whichever comes first.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/recording/PcmSink.h"
#include "console/recording/WavWriter.h"
#include "music/ModuleRenderer.h"

namespace vt {

class TOfflineSoundtrack {
 public:
  static constexpr int kSampleRate = TModuleRenderer::kSampleRate;
  static constexpr int kChannels = TModuleRenderer::kChannels;

  TOfflineSoundtrack();
  ~TOfflineSoundtrack();
  TOfflineSoundtrack(const TOfflineSoundtrack&) = delete;
  TOfflineSoundtrack& operator=(const TOfflineSoundtrack&) = delete;

  // Reads the module with the player's settings (OpenShowModule: played
  // once, no loop). False when the file is missing, is no regular file, is
  // empty or is not a module.
  bool Load(const std::string& moduleFile);
  // The loaded module's playing time in seconds.
  double ModuleSeconds() const;

  // Moves the module to `seconds` from its start, for a recording or a
  // video that starts late; before Start.
  void SetModulePosition(double seconds) { Music_.SetPositionSeconds(seconds); }

  // Creates the WAV file (raises vt::Exception "Could not write sound file
  // <path>") with silence up to `startMicroseconds` of the recording's time,
  // where the music starts. Needs a loaded module.
  void Start(const std::string& wavPath, std::int64_t startMicroseconds);
  // The same into a sink of the caller's, which the caller completes after
  // Finish and which must outlive the soundtrack.
  void Start(TPcmSink& sink, std::int64_t startMicroseconds);
  // Renders the music up to `microseconds` of the recording's time (less
  // when the module ends first). Times before the last one do nothing.
  void RenderUntil(std::int64_t microseconds);
  // Where the sound file ends: with the recording (a recording cut short
  // by --steps or a signal), or with the module's own end when the show
  // ended by itself, so the last chord rings out instead of being cut.
  enum class TSoundEnd { seRecordingEnd, seModuleEnd };
  // Renders up to the recording's end (and with seModuleEnd on to the
  // module's end) and completes the file; raises as above when it could
  // not be written. Later calls do nothing.
  void Finish(std::int64_t endMicroseconds, TSoundEnd end = TSoundEnd::seRecordingEnd);

  // Sample frames in the file so far (the silence included).
  std::int64_t Frames() const;
  bool ModuleEnded() const { return Music_.Ended(); }

  // Frames of `microseconds` at the sample rate, rounded down.
  static std::int64_t FramesAt(std::int64_t microseconds);

 private:
  TModuleRenderer Music_;
  std::unique_ptr<TWavWriter> Wav_;  // the file Start made, if any
  TPcmSink* Sink_ = nullptr;          // where the samples go
  std::vector<float> Float_;  // reused render buffers
  std::vector<std::int16_t> Pcm_;
  bool Finished_ = false;
};

}  // namespace vt
