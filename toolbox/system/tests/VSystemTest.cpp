/*
 * Checks what VSystem reports about locale, characters, random numbers, time, input and screens,
 * against surroundings that the tests set up themselves. The locale and time zone are set through
 * environment variables held by scope objects, and a VSystem is built or asked while that scope
 * lasts. Keys, mouse presses and screen sizes are injected into the display layer, whose state the
 * tests share. Clicks are counted from tick values passed in by hand or taken from queued events.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbTime.h"
#include "platform/porting/TbRandom.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/streams/SystemRandom.h"

namespace {

// The user's locale for one test.
class LocaleSetting {
 public:
  // LC_ALL outranks the other locale variables, so the host's own settings cannot show through.
  // The destructor leaves the variable unset whatever it held before, so these objects are not
  // meant to nest.
  explicit LocaleSetting(const char* name) { ::setenv("LC_ALL", name, 1); }
  ~LocaleSetting() { ::unsetenv("LC_ALL"); }
};

struct LocaleCase {
  const char* locale;
  char16_t decimal;
  char16_t thousands;
  char16_t date;
  char16_t time;
  int16_t order;
  bool twentyFour;
  const char16_t* morning;
  int16_t firstDay;
};

TEST(VSystemLocale, SeparatorsOrderAndDesignatorsComeFromTheUsersLocale) {
  // The C locale expects the same answers as en_US. A 24-hour locale expects an empty morning
  // text, while the 12-hour rows keep the leading space of " AM". The first day is 0 for Sunday
  // and 1 for Monday, and the French thousands separator is the narrow no-break space U+202F.
  const LocaleCase cases[] = {
      {"en_US.UTF-8", u'.', u',', u'/', u':', kDateMonthDayYear, false, u" AM", 0},
      {"C.UTF-8", u'.', u',', u'/', u':', kDateMonthDayYear, false, u" AM", 0},
      {"de_DE.UTF-8", u',', u'.', u'.', u':', kDateDayMonthYear, true, u"", 1},
      {"fr_FR.UTF-8", u',', u'\u202F', u'/', u':', kDateDayMonthYear, true, u"", 1},
      {"ja_JP.UTF-8", u'.', u',', u'/', u':', kDateYearMonthDay, true, u"", 0},
  };
  for (const auto& c : cases) {
    // The setting comes before the system, so the locale is in force when the object is
    // constructed and stays so through the checks. Both go at the end of the pass, before the next
    // locale is set.
    LocaleSetting setting(c.locale);
    VSystem system;
    EXPECT_EQ(system.GetDecimalSeparator(), c.decimal) << c.locale;
    EXPECT_EQ(system.GetThousandsSeparator(), c.thousands) << c.locale;
    EXPECT_EQ(system.GetDateSeparator(), c.date) << c.locale;
    EXPECT_EQ(system.GetTimeSeparator(), c.time) << c.locale;
    EXPECT_EQ(system.GetDateOrder(), c.order) << c.locale;
    EXPECT_EQ(system.Uses24HourClock(), c.twentyFour) << c.locale;
    EXPECT_EQ(std::u16string(system.GetMorningText()), c.morning) << c.locale;
    EXPECT_EQ(system.GetFirstDayOfWeek(), c.firstDay) << c.locale;
  }
}

TEST(VSystemLocale, TheSystemIsOfTheNewestKind) {
  VSystem system;
  EXPECT_EQ(system.GetOSKind(), kOSWindowsXP);
  EXPECT_EQ(SystemKind, kOSWindowsXP);
  EXPECT_EQ(system.GetCustomColors()[2], 0x0000FFu);
  EXPECT_EQ(system.GetCustomColors()[15], 0xCCCCCCu);
  EXPECT_FALSE(system.HasQuickTime());
}

struct ClassCase {
  // An int, so that bytes above 127 can be written as plain numbers; the call casts it to uint8_t.
  int c;
  int16_t charClass;
  bool expected;
};

TEST(VSystemCharacters, ClassesOfBytes) {
  // The rows sit on the edges of the classes. '_' belongs to class 4 but not to 5, and '7' the
  // other way round; byte 159 is in class 2 and 160 is not; class 0 takes 9 and 128 but neither 10
  // nor 127. Class 9 must refuse 'a'.
  const ClassCase cases[] = {
      {'_', 5, false}, {'_', 4, true}, {200, 1, false}, {205, 2, true}, {'7', 5, true},  {'7', 4, false},
      {'7', 3, true},  {'7', 1, true}, {174, 1, true},  {174, 3, false}, {9, 0, true},   {10, 0, false},
      {127, 0, false}, {128, 0, true}, {'a', 9, false}, {159, 2, true},  {160, 2, false}, {'Z', 4, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VSystem::IsCharOfClass(uint8_t(c.c), c.charClass), c.expected) << "byte " << c.c << " class " << c.charClass;
  }
}

TEST(VSystemNumbers, RandomNumbersStayBetweenTheBounds) {
  // A fixed seed gives every run the same numbers, so the spread check below cannot fail by chance
  // on one run and pass on the next.
  TbSetRandomSeed(12345);
  bool low = false, high = false;
  // The upper bound is never returned. Each end band holds 999 of the 31999 possible values, so
  // 2000 evenly spread draws should land in each about 62 times.
  for (int i = 0; i < 2000; ++i) {
    int32_t n = VSystem::RandomBetween(1, 32000);
    ASSERT_GE(n, 1);
    ASSERT_LT(n, 32000);
    low |= n < 1000;
    high |= n > 31000;
  }
  EXPECT_TRUE(low && high) << "the numbers should spread over the whole range";
  // With equal bounds the distance is 0, and the bound itself must come back.
  EXPECT_EQ(VSystem::RandomBetween(5, 5), 5);
  // The distance of 10 counts up from the first argument, so the result lies in 10 to 19 and not
  // between 0 and 10.
  int32_t reversed = VSystem::RandomBetween(10, 0);
  EXPECT_GE(reversed, 10) << "the distance is taken as its absolute value";
  EXPECT_LT(reversed, 20);
  bool negative = false, positive = false;
  for (int i = 0; i < 200; ++i) {
    // The distance between these bounds is 4294967295, which does not fit a signed 32-bit integer.
    // Finding values near both ends shows that the arithmetic does not collapse the range.
    const int32_t id = SystemRandom(INT32_MIN, INT32_MAX);
    negative |= id < -1000000000;
    positive |= id > 1000000000;
  }
  EXPECT_TRUE(negative && positive) << "the whole 32-bit range, without overflow";
}

// Holds the process's time zone for one scope. tzset follows each change because the C library
// keeps the zone it last read, and calls such as localtime_r need not look at TZ again.
class TimeZoneSetting {
 public:
  explicit TimeZoneSetting(const char* zone) {
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZoneSetting() {
    ::unsetenv("TZ");
    ::tzset();
  }
};

TEST(VSystemTime, OffsetFromUTCFollowsTheTimeZone) {
  // Starts at a value that neither zone gives, so the 0 expected for UTC must have been written by
  // the call.
  int32_t offset = 1;
  {
    TimeZoneSetting zone("UTC0");
    VSystem::GetUTCOffset(&offset);
    EXPECT_EQ(offset, 0);
  }
  {
    // A TZ string counts hours west of Greenwich, so "EST5" lies five hours behind UTC: -18000
    // seconds. It names no daylight time, so the result is the same all year.
    TimeZoneSetting zone("EST5");
    VSystem::GetUTCOffset(&offset);
    EXPECT_EQ(offset, -5 * 3600);
  }
}

TEST(VSystemTime, LocalTimeAndFileTimeAgreeWithTheClock) {
  // In this zone local time equals UTC, which lets the local date be compared with gmtime_r.
  TimeZoneSetting zone("UTC0");
  // time() reads a coarser clock that can lag the real-time clock across a second boundary.
  auto realSeconds = [] {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
  };
  // The two readings bracket both calls under test, so the file time must fall between them, ends
  // included.
  time_t before = realSeconds();
  LocalDateTime now{};
  VSystem::GetLocalDateTime(&now);
  uint32_t high = 0, low = 0;
  VSystem::GetSystemFileTime(&high, &low);
  time_t after = realSeconds();
  tm expected{};
  gmtime_r(&before, &expected);
  EXPECT_EQ(now.year, expected.tm_year + 1900);
  EXPECT_EQ(now.month, expected.tm_mon + 1);
  EXPECT_EQ(now.dayOfWeek, expected.tm_wday);
  EXPECT_LT(now.millisecond, 1000);
  // The two halves form a 64-bit count of 100-nanosecond units since 1601. Dividing by 10000000
  // gives whole seconds, and the subtraction moves the start to 1970, where the Unix clock begins.
  uint64_t seconds = ((uint64_t(high) << 32) | low) / 10000000ULL - 11644473600ULL;
  EXPECT_GE(seconds, uint64_t(before));
  EXPECT_LE(seconds, uint64_t(after));
}

}  // namespace

namespace {

// Injected keys, modifiers and events stay in the display layer until cleared, so they are dropped
// on both sides of each test to keep one from seeing another's input.
class VSystemInput : public ::testing::Test {
 protected:
  void SetUp() override { DisplayClearInput(); }
  void TearDown() override { DisplayClearInput(); }
};

TEST_F(VSystemInput, ModifierKeysAndTheButtonComeFromTheDisplay) {
  EXPECT_FALSE(VSystem::IsShiftKeyDown());
  EXPECT_FALSE(VSystem::IsAnyKeyDown(false));
  DisplaySetModifiers(kTbShiftKey | kTbAlphaLock);
  EXPECT_TRUE(VSystem::IsShiftKeyDown());
  EXPECT_TRUE(VSystem::IsCapsLockOn());
  EXPECT_FALSE(VSystem::IsControlKeyDown());
  EXPECT_FALSE(VSystem::IsAltKeyDown());
  EXPECT_TRUE(VSystem::IsAnyKeyDown(false)) << "Shift counts with the modifiers";
  EXPECT_FALSE(VSystem::IsAnyKeyDown(true)) << "and not without them";
  DisplaySetModifiers(kTbControlKey | kTbOptionKey);
  EXPECT_TRUE(VSystem::IsControlKeyDown());
  EXPECT_TRUE(VSystem::IsAltKeyDown());
  // The desktop's screen gives the Ctrl key as the command key.
  DisplaySetModifiers(kTbCmdKey);
  EXPECT_TRUE(VSystem::IsControlKeyDown());
  EXPECT_FALSE(VSystem::IsAltKeyDown());
  // The modifiers stay down while Q is pressed. IsAnyKeyDown(true) leaves them out, so its answer
  // must come from the Q key.
  DisplaySetModifiers(kTbControlKey | kTbOptionKey);

  DisplayInjectKeyDown('q', 0x0C);
  EXPECT_TRUE(VSystem::IsAnyKeyDown(true)) << "the Q key is virtual key 81";
  DisplayInjectKeyUp('q', 0x0C);

  EXPECT_FALSE(VSystem::IsMouseButtonDown());
  // Points hold the vertical coordinate first: {40, 30} is y 40 and x 30, as the position check
  // below expects.
  DisplayInjectMouseDown({40, 30});
  EXPECT_TRUE(VSystem::IsLeftButtonDown());
  EXPECT_TRUE(VSystem::IsMouseButtonDown());
  EXPECT_FALSE(VSystem::IsRightButtonDown());
  int16_t x = 0, y = 0;
  VSystem::GetMouseScreenPosition(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
}

// What a click records when it is made, as the counter reads it.
struct Click {
  int32_t h;
  int32_t v;
  uint32_t tick;
  bool up;
};
int16_t Count(VSystem& system, const Click& c) { return system.CountClicks(c.up, c.h, c.v, c.tick); }

TEST_F(VSystemInput, ClicksCountWithinTheDistanceAndTheDoubleClickTime) {
  VSystem system;
  uint32_t t = 1000;
  // The double-click time is 30 ticks, so soon is 29, just inside it. The presses below fall at
  // ticks 1000, 1029, 1058 and 1089; the last comes 31 ticks after the one before and starts a new
  // count.
  uint32_t soon = VSystem::GetDoubleClickTime() - 1;
  EXPECT_EQ(Count(system, Click{10, 10, t, false}), 1);
  // Equal position and tick mean the same press, so asking twice must not turn it into a double
  // click.
  EXPECT_EQ(Count(system, Click{10, 10, t, false}), 1) << "the same click asked again";
  EXPECT_EQ(Count(system, Click{12, 10, t + soon, false}), 2) << "2 pixels apart";
  EXPECT_EQ(Count(system, Click{12, 13, t + 2 * soon, false}), 1) << "3 pixels apart";
  EXPECT_EQ(Count(system, Click{12, 13, t + 2 * soon + soon + 2, false}), 1) << "too late";
  EXPECT_EQ(Count(system, Click{12, 13, t + 4 * soon, true}), 0) << "made with the button up";
  int16_t h = 0, v = 0;
  system.GetLastClickPosition(&h, &v);
  EXPECT_EQ(h, 12);
  EXPECT_EQ(v, 13);
  // From 0xFFFFFFF0 to 2 is 18 ticks in unsigned 32-bit arithmetic, well within the limit,
  // although the later number is the smaller one.
  EXPECT_EQ(Count(system, Click{12, 13, 0xFFFFFFF0u, false}), 1);
  EXPECT_EQ(Count(system, Click{12, 13, 0x00000002u, false}), 2) << "across the wrap of the ticks";
}

// A busy program takes both presses of a double click, and more, from the screen in one pass.
TEST_F(VSystemInput, PressesTakenTogetherStillCountAsSeveralClicks) {
  TbEventRecord drained;
  // Empties the queue first, so that the counts below come only from the three presses injected
  // here.
  while (TbGetNextEvent(kTbEveryEvent, &drained)) {
  }
  for (int i = 0; i < 3; ++i) {
    DisplayInjectMouseDown({.v = 50, .h = 60});
    DisplayInjectMouseUp({.v = 50, .h = 60});
  }
  VSystem system;
  std::vector<int16_t> counts;
  std::vector<uint32_t> ticks;
  TbEventRecord e;
  // The mask takes presses only; the releases between them are passed over.
  while (TbGetNextEvent(kTbMouseDownMask, &e)) {
    const uint32_t when = e.when;  // the record's layout leaves its fields unaligned
    ticks.push_back(when);
    counts.push_back(system.CountClicks(false, e.where.h, e.where.v, when));
    EXPECT_EQ(system.CountClicks(false, e.where.h, e.where.v, when), counts.back()) << "the same press asked again";
  }
  EXPECT_EQ(counts, (std::vector<int16_t>{1, 2, 3}));
  ASSERT_EQ(ticks.size(), 3u);
  // The ticks must differ even though the presses were injected at once: with equal ticks and
  // position CountClicks would take them for one press asked again, and the count would stay at 1.
  EXPECT_EQ(ticks[1] - ticks[0], 1u);
  EXPECT_EQ(ticks[2] - ticks[1], 1u);
  // The signed difference stays right when the tick counter wraps.
  EXPECT_GE(int32_t(TbTickCount() - ticks[2]), 0) << "stamped back, never ahead of the clock";
}

TEST_F(VSystemInput, ScreenBoundsAreTheScreenLessOne) {
  DisplaySetScreenSize(1024, 768);
  TbRect bounds{};
  // The right and bottom are the last column and row, so 1024 by 768 gives 1023 and 767. Width and
  // height follow the same rule.
  VSystem::GetScreenBounds(&bounds);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.top, 0);
  EXPECT_EQ(bounds.right, 1023);
  EXPECT_EQ(bounds.bottom, 767);
  EXPECT_EQ(VSystem::GetScreenWidth(), 1023);
  EXPECT_EQ(VSystem::GetScreenHeight(), 767);
  EXPECT_GT(VSystem::GetMenuBarHeight(), 0);
  EXPECT_EQ(VSystem::GetDoubleClickTime(), 30u);
}

TEST_F(VSystemInput, ScreenDevicesByPointAndByLargestSharedArea) {
  // Rectangles are top, left, bottom, right. The second screen starts at column 1024, beside the
  // main one, and is 1280 wide and 1024 high, so the area under the main screen belongs to
  // neither.
  const DisplayRect screens[] = {{0, 0, 768, 1024}, {0, 1024, 1024, 2304}};
  DisplaySetScreens(screens, 2);
  TbGDHandle main = TbGetMainDevice();
  TbGDHandle second = TbGetNextDevice(main);
  ASSERT_NE(second, nullptr);
  struct PointCase {
    int16_t h, v;
    TbGDHandle device;
  };
  // Right and bottom edges are exclusive: column 1023 is on the main screen and 1024 on the
  // second. A point on no screen gives null.
  for (const PointCase c : {PointCase{0, 0, main}, PointCase{1023, 767, main}, PointCase{1024, 0, second},
                            PointCase{1500, 900, second}, PointCase{500, 768, nullptr}, PointCase{-1, 10, nullptr}}) {
    EXPECT_EQ(VSystem::FindScreenDevice(TbPoint{c.v, c.h}), c.device) << c.h << ", " << c.v;
  }
  struct RectCase {
    TbRect rect;
    TbGDHandle device;
  };
  // Unlike a point, a rectangle that touches no screen gets the main one. In the last case the
  // shared areas are 1632 and 15200 pixels, so the second screen wins.
  for (const RectCase c : {RectCase{{100, 980, 200, 1100}, second},   // 44 columns on the main, 76 on the second
                           RectCase{{100, 1000, 200, 1040}, main},     // 24 against 16
                           RectCase{{800, 100, 900, 200}, main},       // below the main screen: on none
                           RectCase{{700, 1000, 900, 1100}, second}}) {  // 68 x 24 against 200 x 76
    EXPECT_EQ(VSystem::FindBestScreenDevice(c.rect), c.device)
        << c.rect.top << " " << c.rect.left << " " << c.rect.bottom << " " << c.rect.right;
  }
  // The fixture clears only input, so the screen is set back here for the tests that follow.
  DisplaySetScreenSize(1024, 768);
}

TEST_F(VSystemInput, BeepSoundsTheAlert) {
  // The count runs on across tests, so only its growth is checked.
  int before = DisplayBeepCount();
  VSystem::Beep();
  EXPECT_EQ(DisplayBeepCount(), before + 1);
}

}  // namespace
