/*
 * Converts between millisecond counts since 1970 and calendar fields in integer arithmetic, and
 * chooses where the count comes from. Each reading of "now" goes through UnixMilliseconds, which
 * takes the newest FakeClock while one lives and otherwise the device clock plus a shared offset.
 * The fakes form a linked list headed by Clock::fake_: constructing one puts it at the head,
 * destroying it unlinks it.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

namespace fl {
namespace {

constexpr std::int64_t SECONDS_PER_DAY = 86400;

// Division rounding toward minus infinity, so moments before 1970 fall on the right day.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // C++ division truncates toward zero: -1 / 86400 gives 0 with remainder -1, and the step down
  // makes it -1, the day before the epoch.
  std::int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// Days since 1970-01-01 of a Gregorian date, counted in 400-year eras (146097 days each) that
// start on 1 March, so the leap day is the last day of its year.
std::int64_t DaysFromCivil(std::int64_t year, int month, int day) {
  // January and February belong to the year that began the March before. 1970-01-01 becomes year
  // 1969, era 4, year 369 of the era and day 306 of the year, which adds up to 719468 and so
  // returns 0.
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yearOfEra = year - era * 400;                          // [0, 399]
  const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;    // [0, 11]
  // Five months from March hold 153 days, and the rounding spreads them as 31, 30, 31, 30, 31:
  // months 1, 2 and 3 start at days 31, 61 and 92.
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;  // [0, 365]
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;  // 719468 days from 0000-03-01 to 1970-01-01
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t dayOfEra = days - era * 146097;  // [0, 146096]
  // Takes out the leap days before dividing by 365. Day 1460 is the 29 February closing year 3:
  // less 1 it gives 1459 / 365 = 3, where the plain division would give 4.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

std::int64_t DeviceMilliseconds() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int DeviceUtcOffset(std::int64_t unixSeconds) {
  const auto t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

FakeClock* Clock::fake_ = nullptr;
std::int64_t Clock::offsetMilliseconds_ = 0;

DateTime DateTime::FromUnixMilliseconds(std::int64_t unixMilliseconds, int utcOffsetSeconds) {
  const std::int64_t shifted = unixMilliseconds + static_cast<std::int64_t>(utcOffsetSeconds) * 1000;
  const std::int64_t seconds = FloorDiv(shifted, 1000);
  const std::int64_t days = FloorDiv(seconds, SECONDS_PER_DAY);
  const std::int64_t secondOfDay = seconds - days * SECONDS_PER_DAY;
  DateTime d;
  CivilFromDays(days, d.year, d.month, d.day);
  d.hour = static_cast<int>(secondOfDay / 3600);
  d.minute = static_cast<int>(secondOfDay / 60 % 60);
  d.second = static_cast<int>(secondOfDay % 60);
  // Never negative, because seconds was rounded down: -1 ms is second -1 plus 999 ms, so
  // 23:59:59.999 on 31 December 1969.
  d.millisecond = static_cast<int>(shifted - seconds * 1000);
  d.dayOfYear = static_cast<int>(days - DaysFromCivil(d.year, 1, 1) + 1);
  // Day 0 was a Thursday (4).
  d.dayOfWeek = static_cast<int>((days + 4) - FloorDiv(days + 4, 7) * 7);
  return d;
}

DateTime DateTime::FromUnixSeconds(std::int64_t unixSeconds, int utcOffsetSeconds) {
  return FromUnixMilliseconds(unixSeconds * 1000, utcOffsetSeconds);
}

std::int64_t Clock::UnixMilliseconds() {
  return fake_ != nullptr ? fake_->unixMilliseconds_ : DeviceMilliseconds() + offsetMilliseconds_;
}

void Clock::SetOffsetMilliseconds(std::int64_t milliseconds) {
  offsetMilliseconds_ = milliseconds;
}

std::int64_t Clock::UnixSeconds() {
  return FloorDiv(UnixMilliseconds(), 1000);
}

int Clock::UtcOffsetSeconds(std::int64_t unixSeconds) {
  return fake_ != nullptr ? fake_->utcOffsetSeconds_ : DeviceUtcOffset(unixSeconds);
}

DateTime Clock::UtcNow() {
  return DateTime::FromUnixMilliseconds(UnixMilliseconds());
}

DateTime Clock::LocalNow() {
  const std::int64_t ms = UnixMilliseconds();
  // The same reading supplies both the offset and the fields, so they cannot fall on different
  // sides of a daylight saving change.
  return DateTime::FromUnixMilliseconds(ms, UtcOffsetSeconds(FloorDiv(ms, 1000)));
}

std::int64_t Clock::DaysSinceEpoch(const DateTime& date) {
  return DaysFromCivil(date.year, date.month, date.day);
}

std::int64_t Clock::ToUnixSeconds(const DateTime& date) {
  // Milliseconds, dayOfYear and dayOfWeek are ignored.
  return DaysSinceEpoch(date) * SECONDS_PER_DAY + date.hour * 3600 + date.minute * 60 + date.second;
}

FakeClock::FakeClock(std::int64_t unixSeconds, int utcOffsetSeconds)
    : unixMilliseconds_(unixSeconds * 1000), utcOffsetSeconds_(utcOffsetSeconds), previous_(Clock::fake_) {
  Clock::fake_ = this;
}

FakeClock::~FakeClock() {
  // Usually the newest fake ends first and the one before it is read again; one ending out of
  // order is just taken out of the chain.
  FakeClock** link = &Clock::fake_;
  while (*link != nullptr && *link != this) link = &(*link)->previous_;
  // The link is either the head or a newer fake's previous_, so one assignment serves both cases.
  // If B ends first in the chain C, B, A, then C's previous_ becomes A and C is still read.
  if (*link == this) *link = previous_;
}

}  // namespace fl
