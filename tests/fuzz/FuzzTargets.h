#pragma once
// The entry functions of the fuzz targets: each takes any bytes, feeds them to one of the game's readers
// the way the game would, and stops the process (std::abort, with a line saying why) when the reader
// breaks one of its promises. The sanitizers catch the rest (overflow, reads out of bounds, leaks).
//
// The same functions serve libFuzzer (tests/fuzz/driver/FuzzMain.cc, the `fuzz` preset, built with clang)
// and the suite's replay of every input kept under tests/fuzz/<target>/ (FuzzReplayTest.cpp, built with
// gcc in the debug and release builds), so an input that once failed stays fixed.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fl::fuzz {

using Entry = int (*)(const std::uint8_t* data, std::size_t size);

// The level-table reader: the bytes as a story table and as a challenge table. Every row it keeps comes
// from a line that holds something, and every row it lets play lies inside its columns' ranges.
int LevelTable(const std::uint8_t* data, std::size_t size);
// The table and course laying: the bytes as a table (the first byte picks the mountain), each playable
// row laid by the real generator in the game's scene, then a physics step. Nothing laid stands at a
// position that is not a number, and no course is larger than its ranges allow.
int TableCourse(const std::uint8_t* data, std::size_t size);
// The input tape reader: a tape it accepts keeps within its bounds and reads back the same once written.
int InputTape(const std::uint8_t* data, std::size_t size);
// The preference store's readers: the first byte picks a Base64 array read (bool and float, from the
// text and from the bytes encoded), the saved progress loaded from stored values of every kind under
// its keys, or a store file opened from the bytes. Loaded values keep within their ranges.
int PrefsReaders(const std::uint8_t* data, std::size_t size);

struct Target {
  std::string_view name;  // the folder under tests/fuzz/ and the fuzzer's name
  Entry entry;
};
inline constexpr Target TARGETS[] = {
    {"level_table", LevelTable},
    {"table_course", TableCourse},
    {"input_tape", InputTape},
    {"prefs_readers", PrefsReaders},
};

}  // namespace fl::fuzz
