#pragma once
// The code of the libraries a GL driver brings in. Mesa's software renderer
// pulls in LLVM, over 100 MB of code and read-only data; loading it
// (relocations, symbol tables, static constructors) leaves some 45 MB of those
// pages mapped into the game, of which building the game's few shaders uses a
// part. The pages are the library files' own and never written, so the game
// can let them go at no risk: any the driver touches again come back from the
// system's file cache at its next use, as they came in the first time.

#include <cstddef>
#include <string>
#include <vector>

namespace fl {

class LoadedCode {
 public:
  // The shared objects loaded in this process, by path.
  static std::vector<std::string> Objects();
  // Lets go of the resident pages of the read-only segments (code and the data that is never relocated) of
  // every object loaded now that is not in `before`; returns the size of the ranges let go, resident or
  // not. Writable segments, and the data made read-only after relocation inside them, are left alone, as
  // is everything loaded before. Call it only while those objects stay loaded (it does not unload them).
  static size_t ReleaseLoadedSince(const std::vector<std::string>& before);
};

}  // namespace fl
