#pragma once
// WAV files of 16-bit PCM at the engine's rate: a mono clip written in one go, a stereo stream written
// block by block as the mixer produces it (its header is completed when it is closed), and a reader for
// checking what was written. Samples are clamped to [-1, 1] and rounded to the nearest step.

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace fl {

struct WavData {
  int sampleRate = 0;
  int channels = 0;
  // Interleaved, in [-1, 1].
  std::vector<float> samples;
  size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

class WavFile {
 public:
  // Writes a whole buffer of `channels` interleaved channels; false (logged) when the file cannot be written.
  static bool Write(const std::string& path, const std::vector<float>& samples, int channels, int sampleRate);
  // Reads a 16-bit PCM file; nothing (logged) when it cannot be read or is not one.
  static std::optional<WavData> Read(const std::string& path);
};

// A stereo WAV file written as it is made. Append converts into a buffer kept from block to block, so a
// steady stream of equal blocks allocates nothing after the first.
class WavStreamWriter {
 public:
  WavStreamWriter() = default;
  ~WavStreamWriter();
  WavStreamWriter(const WavStreamWriter&) = delete;
  WavStreamWriter& operator=(const WavStreamWriter&) = delete;

  // False (logged) when the file cannot be created.
  bool Open(const std::string& path, int channels, int sampleRate);
  bool isOpen() const { return out_.is_open(); }
  void Append(const float* interleaved, int frames);
  // Completes the header; false when anything could not be written.
  bool Close();
  uint64_t framesWritten() const { return frames_; }

 private:
  std::ofstream out_;
  std::string path_;
  int channels_ = 2;
  int sampleRate_ = 0;
  uint64_t frames_ = 0;
  bool failed_ = false;
  std::vector<int16_t> buffer_;
};

}  // namespace fl
