#include "engine/core/Clock.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace fl {
namespace {

struct KnownMoment {
  std::int64_t unixSeconds;
  DateTime utc;  // millisecond 0
};

// Dates worked out from the calendar: 1970-01-01 was a Thursday; 2000 was a leap year (divisible
// by 400) whose 29 February was a Tuesday and day 60; 1900 was not a leap year; 2024-12-31 is the
// 366th day of a leap year.
const KnownMoment KNOWN[] = {
    {0, {1970, 1, 1, 0, 0, 0, 0, 1, 4}},
    {86399, {1970, 1, 1, 23, 59, 59, 0, 1, 4}},
    {86400, {1970, 1, 2, 0, 0, 0, 0, 2, 5}},
    {951782400, {2000, 2, 29, 0, 0, 0, 0, 60, 2}},
    {951868800, {2000, 3, 1, 0, 0, 0, 0, 61, 3}},
    {1735689599, {2024, 12, 31, 23, 59, 59, 0, 366, 2}},
    {1709647629, {2024, 3, 5, 14, 7, 9, 0, 65, 2}},
    {-1, {1969, 12, 31, 23, 59, 59, 0, 365, 3}},
    {-2208988800, {1900, 1, 1, 0, 0, 0, 0, 1, 1}},
    {-2203891200, {1900, 3, 1, 0, 0, 0, 0, 60, 4}},
    {4102444800, {2100, 1, 1, 0, 0, 0, 0, 1, 5}},
};

TEST(ClockTest, ConvertsKnownMomentsBothWays) {
  for (const KnownMoment& k : KNOWN) {
    SCOPED_TRACE(testing::Message() << k.unixSeconds);
    EXPECT_EQ(DateTime::FromUnixSeconds(k.unixSeconds), k.utc);
    EXPECT_EQ(Clock::ToUnixSeconds(k.utc), k.unixSeconds);
    // The day number of the daily race: whole UTC days, rounded down before 1970.
    const std::int64_t day = k.unixSeconds >= 0 ? k.unixSeconds / 86400 : -((-k.unixSeconds + 86399) / 86400);
    EXPECT_EQ(Clock::DaysSinceEpoch(k.utc), day);
  }
}

TEST(ClockTest, AgreesWithTheCLibraryOverFourCenturies) {
  // Every 9999th hour from 1900 to 2300, against gmtime_r.
  for (std::int64_t t = -2208988800; t < 10413792000; t += 9999 * 3600 + 17) {
    const auto tt = static_cast<std::time_t>(t);
    std::tm g{};
    ASSERT_NE(gmtime_r(&tt, &g), nullptr);
    const DateTime d = DateTime::FromUnixSeconds(t);
    ASSERT_EQ(d.year, g.tm_year + 1900) << t;
    ASSERT_EQ(d.month, g.tm_mon + 1) << t;
    ASSERT_EQ(d.day, g.tm_mday) << t;
    ASSERT_EQ(d.hour, g.tm_hour) << t;
    ASSERT_EQ(d.minute, g.tm_min) << t;
    ASSERT_EQ(d.second, g.tm_sec) << t;
    ASSERT_EQ(d.dayOfYear, g.tm_yday + 1) << t;
    ASSERT_EQ(d.dayOfWeek, g.tm_wday) << t;
    ASSERT_EQ(Clock::ToUnixSeconds(d), t);
  }
}

TEST(ClockTest, FakeDrivesEveryGetter) {
  FakeClock fake(1709647629);  // 2024-03-05 14:07:09 UTC, a Tuesday
  EXPECT_EQ(Clock::UnixSeconds(), 1709647629);
  EXPECT_EQ(Clock::UtcNow(), (DateTime{2024, 3, 5, 14, 7, 9, 0, 65, 2}));
  EXPECT_EQ(Clock::LocalNow(), Clock::UtcNow());

  fake.AdvanceMilliseconds(1250);
  EXPECT_EQ(Clock::UnixMilliseconds(), 1709647630250);
  EXPECT_EQ(Clock::UnixSeconds(), 1709647630);
  EXPECT_EQ(Clock::UtcNow().second, 10);
  EXPECT_EQ(Clock::UtcNow().millisecond, 250);

  // Local time is UTC shifted by the offset, across midnight and into the next day of the week.
  fake.SetUtcOffsetSeconds(10 * 3600 + 30 * 60);
  EXPECT_EQ(Clock::LocalNow(), (DateTime{2024, 3, 6, 0, 37, 10, 250, 66, 3}));
  EXPECT_EQ(Clock::UtcNow().day, 5);
  EXPECT_EQ(Clock::UtcOffsetSeconds(Clock::UnixSeconds()), 37800);
  fake.SetUtcOffsetSeconds(-15 * 3600);
  EXPECT_EQ(Clock::LocalNow(), (DateTime{2024, 3, 4, 23, 7, 10, 250, 64, 1}));

  fake.Set(0);
  fake.Advance(86400 * 365);
  EXPECT_EQ(Clock::UtcNow(), (DateTime{1971, 1, 1, 0, 0, 0, 0, 1, 5}));
  fake.SetMilliseconds(-1);
  EXPECT_EQ(Clock::UnixSeconds(), -1);
  EXPECT_EQ(Clock::UtcNow(), (DateTime{1969, 12, 31, 23, 59, 59, 999, 365, 3}));
}

TEST(ClockTest, NestedFakesRestoreTheOneBefore) {
  const std::int64_t before = Clock::UnixSeconds();
  // The device clock is read while no fake lives; this runs well after 2020.
  EXPECT_GT(before, 1577836800);
  {
    FakeClock outer(1000);
    {
      FakeClock inner(2000, 3600);
      EXPECT_EQ(Clock::UnixSeconds(), 2000);
      EXPECT_EQ(Clock::LocalNow().hour, 1);
      outer.Advance(5);  // the outer one is not read meanwhile
      EXPECT_EQ(Clock::UnixSeconds(), 2000);
    }
    EXPECT_EQ(Clock::UnixSeconds(), 1005);
    EXPECT_EQ(Clock::LocalNow().hour, 0);
  }
  const std::int64_t after = Clock::UnixSeconds();
  EXPECT_GE(after, before);
  EXPECT_LT(after - before, 60);

  // The device's local time follows its time zone, as the C library sees it.
  const std::int64_t now = Clock::UnixSeconds();
  const auto tt = static_cast<std::time_t>(now);
  std::tm l{};
  ASSERT_NE(localtime_r(&tt, &l), nullptr);
  EXPECT_EQ(Clock::UtcOffsetSeconds(now), l.tm_gmtoff);
  const DateTime local = DateTime::FromUnixSeconds(now, Clock::UtcOffsetSeconds(now));
  EXPECT_EQ(local.year, l.tm_year + 1900);
  EXPECT_EQ(local.dayOfYear, l.tm_yday + 1);
  EXPECT_EQ(local.hour, l.tm_hour);
  EXPECT_EQ(local.minute, l.tm_min);
  EXPECT_EQ(local.second, l.tm_sec);
  EXPECT_LE(Clock::ToUnixSeconds(Clock::LocalNow()) - (now + l.tm_gmtoff), 5);

  // A zone east of UTC by five and a half hours, written as a POSIX rule so no zone files are needed.
  const char* oldZone = std::getenv("TZ");
  const std::string savedZone = oldZone != nullptr ? oldZone : "";
  setenv("TZ", "IST-5:30", 1);
  tzset();
  EXPECT_EQ(Clock::UtcOffsetSeconds(0), 19800);
  if (oldZone != nullptr) {
    setenv("TZ", savedZone.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST(ClockTest, FakesEndingOutOfOrderLeaveTheOthersWorking) {
  auto first = std::make_unique<FakeClock>(100);
  auto second = std::make_unique<FakeClock>(200);
  first.reset();
  EXPECT_EQ(Clock::UnixSeconds(), 200);
  second.reset();
  EXPECT_GT(Clock::UnixSeconds(), 1577836800);
}

}  // namespace
}  // namespace fl
