/*
 * Converts float samples to 16-bit PCM WAV files and back. A whole-buffer write goes through the
 * same stream writer as piecemeal writing: Open puts down a header for zero frames, Append
 * converts and counts, and Close goes back to fill in the real sizes. Until Close has run the
 * header states no data, and its result tells whether the writing failed. Reading loads the whole
 * file and walks its chunks until it meets the samples.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace fl {

namespace {

constexpr int BITS = 16;
constexpr size_t HEADER_BYTES = 44;

// Shifts the bytes out one by one, so the file is little-endian whatever the machine's own order.
void Put32(char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((v >> (8 * i)) & 0xFFu);
}
void Put16(char* at, uint16_t v) {
  at[0] = static_cast<char>(v & 0xFFu);
  at[1] = static_cast<char>((v >> 8) & 0xFFu);
}
uint32_t Get32(const unsigned char* at) {
  return uint32_t(at[0]) | (uint32_t(at[1]) << 8) | (uint32_t(at[2]) << 16) | (uint32_t(at[3]) << 24);
}
uint16_t Get16(const unsigned char* at) {
  return static_cast<uint16_t>(at[0] | (at[1] << 8));
}

void Header(char* h, uint64_t frames, int channels, int sampleRate) {
  const uint32_t blockAlign = static_cast<uint32_t>(channels) * (BITS / 8);
  const uint64_t data = frames * blockAlign;
  // Capped so that this count plus the rest of the header still fits the 32-bit size fields.
  const uint32_t dataBytes = static_cast<uint32_t>(std::min<uint64_t>(data, 0xFFFFFFFFu - HEADER_BYTES));
  std::memcpy(h, "RIFF", 4);
  // The RIFF size leaves out the first 8 bytes of the file: 100 bytes of data give 136.
  Put32(h + 4, dataBytes + static_cast<uint32_t>(HEADER_BYTES) - 8);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);  // PCM
  Put16(h + 22, static_cast<uint16_t>(channels));
  Put32(h + 24, static_cast<uint32_t>(sampleRate));
  Put32(h + 28, static_cast<uint32_t>(sampleRate) * blockAlign);
  Put16(h + 32, static_cast<uint16_t>(blockAlign));
  Put16(h + 34, BITS);
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, dataBytes);
}

int16_t ToPcm(float v) {
  // NaN would pass through clamp and has no defined integer value, so it and the infinities become
  // silence.
  const float c = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  return static_cast<int16_t>(std::lround(c * 32767.0f));
}

}  // namespace

bool WavFile::Write(const std::string& path, const std::vector<float>& samples, int channels,
                    int sampleRate) {
  WavStreamWriter writer;
  if (!writer.Open(path, channels, sampleRate)) return false;
  // The division drops samples left over from an incomplete last frame.
  writer.Append(samples.data(),
                static_cast<int>(samples.size() / static_cast<size_t>(std::max(1, channels))));
  return writer.Close();
}

std::optional<WavData> WavFile::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::ErrorF("Could not open the sound file \"{}\"", path);
    return std::nullopt;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    Log::ErrorF("\"{}\" is not a WAV file", path);
    return std::nullopt;
  }
  WavData wav;
  int bits = 0;
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const uint32_t size = Get32(bytes.data() + at + 4);
    const size_t body = at + 8;
    if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      if (Get16(bytes.data() + body) != 1) break;
      wav.channels = Get16(bytes.data() + body + 2);
      wav.sampleRate = static_cast<int>(Get32(bytes.data() + body + 4));
      bits = Get16(bytes.data() + body + 14);
    } else if (std::memcmp(bytes.data() + at, "data", 4) == 0) {
      // The samples can be read only once a format chunk has come before them.
      if (bits != BITS || wav.channels <= 0) break;
      // A size larger than what is left of the file is cut to the bytes present.
      const size_t n = std::min<size_t>(size, bytes.size() - body) / 2;
      wav.samples.resize(n);
      for (size_t i = 0; i < n; ++i)
        wav.samples[i] =
            static_cast<float>(static_cast<int16_t>(Get16(bytes.data() + body + 2 * i))) / 32767.0f;
      return wav;
    }
    // Chunks start on even offsets: a body of 5 bytes is followed by one of padding, so the step
    // is 6.
    at = body + size + (size & 1u);
  }
  Log::ErrorF("\"{}\" is not a 16-bit PCM WAV file", path);
  return std::nullopt;
}

WavStreamWriter::~WavStreamWriter() {
  if (out_.is_open()) Close();
}

bool WavStreamWriter::Open(const std::string& path, int channels, int sampleRate) {
  // A file still open is finished first, or its header would keep a zero size.
  if (out_.is_open()) Close();
  path_ = path;
  channels_ = std::max(1, channels);
  sampleRate_ = sampleRate;
  frames_ = 0;
  failed_ = false;
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) {
    Log::ErrorF("Could not write the sound file \"{}\"", path);
    return false;
  }
  char h[HEADER_BYTES];
  Header(h, 0, channels_, sampleRate_);
  out_.write(h, HEADER_BYTES);
  return static_cast<bool>(out_);
}

void WavStreamWriter::Append(const float* interleaved, int frames) {
  if (!out_.is_open() || interleaved == nullptr || frames <= 0) return;
  const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
  if (buffer_.size() < n) buffer_.resize(n);
  for (size_t i = 0; i < n; ++i) buffer_[i] = ToPcm(interleaved[i]);
  // Little-endian on every machine the game is built for.
  out_.write(reinterpret_cast<const char*>(buffer_.data()),
             static_cast<std::streamsize>(n * sizeof(int16_t)));
  if (!out_) failed_ = true;
  frames_ += static_cast<uint64_t>(frames);
}

bool WavStreamWriter::Close() {
  if (!out_.is_open()) return false;
  char h[HEADER_BYTES];
  Header(h, frames_, channels_, sampleRate_);
  out_.seekp(0);
  out_.write(h, HEADER_BYTES);
  out_.close();
  // Checked after close, which flushes the last buffered bytes and can itself fail.
  if (failed_ || out_.fail()) {
    Log::ErrorF("The sound file \"{}\" could not be written completely", path_);
    return false;
  }
  return true;
}

}  // namespace fl
