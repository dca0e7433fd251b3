// renderclips: writes every clip of the game's sound catalogue to a WAV file of its own (16-bit mono,
// 48 kHz) to listen to, and prints one line a clip with what it measures: its length, its peak level in
// dBFS, its offset from zero (DC), its loudness (RMS, dBFS) and, for a one-shot, the larger of its first
// and last samples (0: it starts and ends on silence), for a loop the jump across its seam as a fraction of
// the largest step inside it (at most 1: the seam is no click).
//
//   renderclips --out clips            # every clip, into the folder clips/
//   renderclips --out clips --only roar1
//
// Exits 1 when a file cannot be written, or when a clip breaks the catalogue's rules (a peak above -1 dBFS,
// an offset above 0.001, a one-shot that does not start and end on silence, a loop whose seam jumps).
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

#include <CLI/CLI.hpp>

#include "audio/GameClips.h"
#include "audio/SoundShaping.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"

namespace {

double Db(double v) {
  return v > 0.0 ? 20.0 * std::log10(v) : -std::numeric_limits<double>::infinity();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"renderclips - renders every clip of the game's sound catalogue to its own WAV file"};
  std::string out = "clips";
  std::string only;
  app.add_option("--out", out, "The folder the WAV files are written to (made when missing; default clips)");
  app.add_option("--only", only, "Render only the clip of this name");
  CLI11_PARSE(app, argc, argv);

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  std::printf("%-22s %-5s %8s %9s %10s %9s %10s\n", "clip", "kind", "seconds", "peak dB", "dc", "rms dB",
              "ends/seam");
  int status = 0;
  int rendered = 0;
  for (const fl::GameClips::Entry& e : fl::GameClips::Entries()) {
    if (!only.empty() && only != e.name) continue;
    const fl::Samples s = e.make();
    const std::string path = (std::filesystem::path(out) / (std::string(e.name) + ".wav")).string();
    if (!fl::WavFile::Write(path, s, 1, fl::AudioClip::SAMPLE_RATE)) status = 1;
    const float peak = fl::Synth::Peak(s);
    const float dc = fl::sound::DcOffset(s);
    const double seconds = static_cast<double>(s.size()) / fl::AudioClip::SAMPLE_RATE;
    // A loop's seam is measured against the largest step inside it: at most as large is no click.
    float maxStep = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) maxStep = std::fmax(maxStep, std::fabs(s[i] - s[i - 1]));
    const float ends = s.empty() ? 0.0f
                       : e.loop  ? std::fabs(s.back() - s.front()) / std::fmax(maxStep, 1e-9f)
                                 : std::fmax(std::fabs(s.front()), std::fabs(s.back()));
    std::printf("%-22s %-5s %8.3f %9.2f %10.6f %9.2f %10.6f\n", e.name, e.loop ? "loop" : "shot", seconds,
                Db(peak), dc, Db(fl::Synth::Rms(s)), ends);
    if (Db(peak) > -1.0 || std::fabs(dc) > 0.001f || (!e.loop && ends > 1e-4f) || (e.loop && ends > 1.0f)) {
      std::fprintf(stderr, "%s breaks the catalogue's rules\n", e.name);
      status = 1;
    }
    ++rendered;
  }
  if (rendered == 0) {
    std::fprintf(stderr, "No clip is named \"%s\"\n", only.c_str());
    return 1;
  }
  std::fprintf(stderr, "%d clips written to %s\n", rendered, out.c_str());
  return status;
}
