#pragma once
// Wall-clock time for the game: "now" for the timers that survive restarts (skip refills, advice)
// is whole seconds since 1970-01-01 00:00 UTC, the daily race counts UTC days, and the draws that
// matter for progress are reseeded from the local clock's second and millisecond.
//
// The simulation never reads this clock (a run must replay the same on every machine); only the
// progress, story and online code does. Tests and tools replace the device clock with a FakeClock.
// Main thread only.

#include <cstdint>

namespace fl {

// A calendar date and time of day, either in UTC or in the device's local time.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1 = January
  int day = 1;    // day of the month, from 1
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int dayOfYear = 1;  // 1 = 1 January
  int dayOfWeek = 4;  // 0 = Sunday; 1970-01-01 was a Thursday

  // The calendar fields of a moment given in seconds since the epoch, shifted by utcOffsetSeconds
  // (0 gives UTC). Proleptic Gregorian calendar; seconds before 1970 work too.
  static DateTime FromUnixSeconds(std::int64_t unixSeconds, int utcOffsetSeconds = 0);
  static DateTime FromUnixMilliseconds(std::int64_t unixMilliseconds, int utcOffsetSeconds = 0);

  friend bool operator==(const DateTime&, const DateTime&) = default;
};

class FakeClock;

class Clock {
 public:
  // Whole seconds since 1970-01-01 00:00 UTC (rounded down, also before 1970).
  static std::int64_t UnixSeconds();
  static std::int64_t UnixMilliseconds();
  static DateTime UtcNow();
  // The device's local time (its time zone and daylight saving), or the fake's fixed offset.
  static DateTime LocalNow();
  // Seconds east of UTC of the local time at the given moment (3600 for UTC+1).
  static int UtcOffsetSeconds(std::int64_t unixSeconds);

  // Days from 1970-01-01 to the date of the given fields (the time of day is ignored); negative
  // before 1970. For a UTC date this is the day number of the daily race.
  static std::int64_t DaysSinceEpoch(const DateTime& date);
  // The inverse of DateTime::FromUnixSeconds with no offset: the fields read as a UTC time.
  static std::int64_t ToUnixSeconds(const DateTime& date);

  // Moves the device clock by this much (a script's --clock-offset); a fake clock is read as it is.
  static void SetOffsetMilliseconds(std::int64_t milliseconds);
  static std::int64_t offsetMilliseconds() { return offsetMilliseconds_; }

 private:
  friend class FakeClock;
  static FakeClock* fake_;
  static std::int64_t offsetMilliseconds_;
};

// While one lives, Clock reads it instead of the device clock. Fakes nest: the newest one is read,
// and destroying it brings back the one before (or the device clock).
class FakeClock {
 public:
  explicit FakeClock(std::int64_t unixSeconds = 0, int utcOffsetSeconds = 0);
  ~FakeClock();
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;

  void Set(std::int64_t unixSeconds) { unixMilliseconds_ = unixSeconds * 1000; }
  void SetMilliseconds(std::int64_t unixMilliseconds) { unixMilliseconds_ = unixMilliseconds; }
  void Advance(std::int64_t seconds) { unixMilliseconds_ += seconds * 1000; }
  void AdvanceMilliseconds(std::int64_t milliseconds) { unixMilliseconds_ += milliseconds; }
  // LocalNow is UTC shifted by this many seconds (east of UTC positive).
  void SetUtcOffsetSeconds(int seconds) { utcOffsetSeconds_ = seconds; }

 private:
  friend class Clock;
  std::int64_t unixMilliseconds_ = 0;
  int utcOffsetSeconds_ = 0;
  FakeClock* previous_ = nullptr;
};

}  // namespace fl
