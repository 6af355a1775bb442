// The scheduler's due dates (hourly, daily, weekly, monthly, on change only) from a last backup, and
// its due decision as the manual clock moves; the settings file read back as written; the log's
// blocks and sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/host/HostClock.h"
#include "services/backup/BackupSettings.h"
#include "services/backup/VBackupJournal.h"
#include "services/backup/VBackupPref.h"
#include "services/backup/VBackupScheduler.h"
#include "tests/TempFolder.h"

namespace {

constexpr int32_t kHour = 3600;
constexpr uint64_t kNanosecondsPerSecond = 1000000000ull;

// The time of day is held as seconds from midnight, so At(2027, 1, 5, 1, 30) holds 3600 + 1800 =
// 5400. Nothing is carried over: an hour of 24 would stay on the same date as 86400.
CivilMoment At(int y, int m, int d, int32_t hour, int32_t minutes = 0) {
  return CivilMoment{CivilDate{int16_t(y), int16_t(m), int16_t(d)}, hour * kHour + minutes * 60};
}

// Moments are compared as text so that a failed check prints readable dates. An empty date stands
// for no due date, and "never" keeps it apart from any real moment.
std::string Text(const CivilMoment& m) { return m.date.IsEmpty() ? "never" : VBackupJournal::MomentText(m); }

// The frequency is left at its default, and the "never" case of the table, which sets nothing
// more, expects that default to give no due date. A test must choose a frequency itself to get
// one.
BackupSettings Never() {
  BackupSettings s;
  s.setNumberEnable = true;
  s.setNumberValue = 3;
  return s;
}

struct Case {
  const char* what;
  // A plain function pointer, so the lambdas in the table can capture nothing. Each is applied on
  // top of fresh settings from Never().
  void (*set)(BackupSettings&);
  // Used twice by the test: stored in the settings as the last backup, and passed to
  // NextBackupTime as the current moment.
  CivilMoment last;
  // An empty moment here means that no backup is ever due.
  CivilMoment expected;
};

// 1 January 2027 is a Friday.
const Case kCases[] = {
    {"hourly every 3 h from 09:00, last at 10:00",
     [](BackupSettings& s) { s.frequency = kFrequencyHourly, s.hourlyEvery = 3, s.hourlyStartingAt = 9 * kHour; },
     At(2027, 3, 10, 10), At(2027, 3, 10, 12)},
    {"hourly every 12 h from 09:00, last at 22:00",
     [](BackupSettings& s) { s.frequency = kFrequencyHourly, s.hourlyEvery = 12, s.hourlyStartingAt = 9 * kHour; },
     At(2027, 3, 10, 22), At(2027, 3, 11, 9)},
    {"daily every 2 days at 03:00, last on 30 January",
     [](BackupSettings& s) { s.frequency = kFrequencyDaily, s.dailyEvery = 2, s.dailyHour = 3 * kHour; },
     At(2027, 1, 30, 14), At(2027, 2, 1, 3)},
    {"daily every day across the year's end",
     [](BackupSettings& s) { s.frequency = kFrequencyDaily, s.dailyEvery = 1, s.dailyHour = 1 * kHour; },
     At(2026, 12, 31, 23), At(2027, 1, 1, 1)},
    {"monthly on the last day, last on 31 January",
     [](BackupSettings& s) { s.frequency = kFrequencyMonthly, s.monthlyEvery = 1, s.monthlyDay = kLastDayOfMonth; },
     At(2027, 1, 31, 0), At(2027, 2, 28, 0)},
    {"weekly Monday and Thursday, last on a Tuesday",
     [](BackupSettings& s) {
       // Index 0 is Monday and 3 is Thursday, so 6 is Sunday. From Tuesday 5 January the next
       // selected day is Thursday the 7th, and the hour is taken from that day's own entry, 20:00.
       s.frequency = kFrequencyWeekly, s.weeklyEvery = 1, s.weekdaySave[0] = s.weekdaySave[3] = true;
       s.weekdayHour[3] = 20 * kHour;
     },
     At(2027, 1, 5, 8), At(2027, 1, 7, 20)},
    {"weekly Monday and Thursday, last on a Friday",
     [](BackupSettings& s) {
       // From Friday 8 January no selected day is left in the week, so the search wraps round to
       // Monday the 11th at 06:00. With weeklyEvery at 2, as in the next case, the same Friday
       // leads to Monday the 18th instead.
       s.frequency = kFrequencyWeekly, s.weeklyEvery = 1, s.weekdaySave[0] = s.weekdaySave[3] = true;
       s.weekdayHour[0] = 6 * kHour;
     },
     At(2027, 1, 8, 8), At(2027, 1, 11, 6)},
    {"weekly every 2 weeks on Monday, last on a Friday",
     [](BackupSettings& s) { s.frequency = kFrequencyWeekly, s.weeklyEvery = 2, s.weekdaySave[0] = true; },
     At(2027, 1, 8, 8), At(2027, 1, 18, 0)},
    {"weekly Sunday only, last on a Sunday",
     [](BackupSettings& s) { s.frequency = kFrequencyWeekly, s.weeklyEvery = 1, s.weekdaySave[6] = true; },
     At(2027, 1, 3, 10), At(2027, 1, 10, 0)},
    {"weekly with no day selected",
     [](BackupSettings& s) { s.frequency = kFrequencyWeekly, s.weeklyEvery = 1; }, At(2027, 1, 3, 10),
     CivilMoment{}},
    {"never", [](BackupSettings&) {}, At(2027, 1, 3, 10), CivilMoment{}},
    {"daily, two scheduled dates passed without a change",
     [](BackupSettings& s) { s.frequency = kFrequencyDaily, s.dailyEvery = 1, s.dailyHour = 2 * kHour, s.dataChangeSkip = 3; },
     At(2027, 1, 5, 2), At(2027, 1, 8, 2)},
    {"daily, on change only with nothing skipped yet",
     [](BackupSettings& s) { s.frequency = kFrequencyDaily, s.dailyEvery = 1, s.dailyHour = 2 * kHour, s.dataChangeSkip = 1; },
     At(2027, 1, 5, 2), At(2027, 1, 6, 2)},
};

TEST(BackupScheduler, NextDueMomentFollowsTheFrequency) {
  for (const Case& c : kCases) {
    // Made anew for each case, so that a day or an hour set by one case cannot leak into the next.
    BackupSettings s = Never();
    c.set(s);
    s.lastBackupDate = c.last.date;
    s.lastBackupTime = c.last.time;
    VBackupScheduler scheduler(s);
    // The table fixes two things besides the period. Hourly moments lie on the grid counted from
    // the starting hour: every 3 hours from 09:00 gives 09:00, 12:00, 15:00, so a backup at 10:00
    // is followed by one at 12:00, not 13:00. And dataChangeSkip counts periods: 1 leads from 5 to
    // 6 January, 3 leads to the 8th.
    const CivilMoment next = scheduler.NextBackupTime(c.last);
    EXPECT_EQ(Text(next), Text(c.expected)) << c.what;
  }
}

// The calendar and the host clock moved by hand: the backup is due exactly when the clock reaches
// the next moment, and not before.
class ManualCalendar : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both clocks are switched: the calendar gives the starting date, and Advance then moves the
    // host clock, which BackupNow is expected to follow.
    HostClockUseManualTime(true, 0);
    UseManualBackupCalendar(true, At(2027, 1, 5, 1, 30));
  }
  void TearDown() override {
    // The manual modes outlive the fixture object, so they are undone here, in the reverse order
    // of SetUp. Otherwise the tests that run later in the same process would find a stopped clock.
    UseManualBackupCalendar(false);
    HostClockUseManualTime(false);
  }
  // The product needs 64 bits: a day is 86400 seconds, or 86,400,000,000,000 nanoseconds. The
  // clock can only be moved forward, since a negative count would wrap to a huge step.
  static void Advance(int32_t seconds) { HostClockAdvance(uint64_t(seconds) * kNanosecondsPerSecond); }
};

TEST_F(ManualCalendar, DailyBackupIsDueWhenTheClockReachesItsHour) {
  BackupSettings s = Never();
  s.frequency = kFrequencyDaily;
  s.dailyEvery = 1;
  s.dailyHour = 2 * kHour;
  s.lastBackupDate = CivilDate{2027, 1, 4};
  s.lastBackupTime = 2 * kHour;
  // The scheduler must read s as it stands at each call: the test changes the last backup in s
  // further down and expects the next answer to follow. Settings copied at this point would make
  // that check fail.
  VBackupScheduler scheduler(s);
  EXPECT_FALSE(scheduler.IsDue(BackupNow())) << "an inactive scheduler is never due";
  scheduler.Activate();
  EXPECT_FALSE(scheduler.IsDue(BackupNow())) << Text(BackupNow());
  // From 01:30:00 this leads to 01:59:59, one second short of the hour; the next step lands
  // exactly on 02:00:00, which already counts as due.
  Advance(30 * 60 - 1);
  EXPECT_FALSE(scheduler.IsDue(BackupNow())) << Text(BackupNow());
  Advance(1);
  EXPECT_TRUE(scheduler.IsDue(BackupNow())) << Text(BackupNow());
  // The backup done: the next is a day later.
  s.lastBackupDate = BackupNow().date;
  // With 5 January 02:00 recorded as the last backup the next moment is 6 January 02:00, so the
  // same clock reading that was due a line ago no longer is.
  s.lastBackupTime = BackupNow().time;
  EXPECT_FALSE(scheduler.IsDue(BackupNow()));
  Advance(24 * kHour);
  EXPECT_TRUE(scheduler.IsDue(BackupNow())) << Text(BackupNow());
}

TEST_F(ManualCalendar, WeeklyBackupWaitsForTheSelectedDay) {
  BackupSettings s = Never();
  s.frequency = kFrequencyWeekly;
  s.weeklyEvery = 1;
  s.weekdaySave[3] = true;  // Thursday
  s.weekdayHour[3] = 1 * kHour;
  s.lastBackupDate = CivilDate{2027, 1, 4};  // a Monday
  // The Monday backup at 12:00 makes Thursday 7 January 01:00 the next moment. The clock starts on
  // Tuesday at 01:30, 47 and a half hours before it.
  s.lastBackupTime = 12 * kHour;
  VBackupScheduler scheduler(s);
  scheduler.Activate();
  EXPECT_FALSE(scheduler.IsDue(BackupNow()));
  Advance(47 * kHour);  // Thursday 00:30
  EXPECT_FALSE(scheduler.IsDue(BackupNow())) << Text(BackupNow());
  // Reaches 01:00 on the selected day. The half hour before it shows that the right day alone is
  // not enough.
  Advance(30 * 60);
  EXPECT_TRUE(scheduler.IsDue(BackupNow())) << Text(BackupNow());
}

TEST_F(ManualCalendar, OnChangeOnlyEachSkippedDateMovesTheDueDateOnePeriod) {
  BackupSettings s = Never();
  s.frequency = kFrequencyDaily;
  s.dailyEvery = 1;
  s.dailyHour = 2 * kHour;
  // Any value but 0 turns on the change-only mode, and 1 means that no date has been skipped yet,
  // so the first due date is still one period after the last backup: 5 January 02:00.
  s.dataChangeSkip = 1;
  s.lastBackupDate = CivilDate{2027, 1, 4};
  s.lastBackupTime = 2 * kHour;
  VBackupScheduler scheduler(s);
  scheduler.Activate();
  Advance(30 * 60);
  ASSERT_TRUE(scheduler.IsDue(BackupNow()));
  // At 2 the due date lies two periods after the last backup of 4 January, on the 6th, although
  // lastBackupDate itself has not moved.
  ++s.dataChangeSkip;  // the periodic pass found the data unchanged
  EXPECT_FALSE(scheduler.IsDue(BackupNow()));
  EXPECT_EQ(Text(scheduler.NextBackupTime(BackupNow())), Text(At(2027, 1, 6, 2)));
  Advance(24 * kHour);
  EXPECT_TRUE(scheduler.IsDue(BackupNow()));
}

TEST_F(ManualCalendar, RequestOrNoBackupYetIsDueAtOnce) {
  BackupSettings s = Never();
  VBackupScheduler scheduler(s);
  // A request overrides both reasons for not being due: the scheduler has not been activated, and
  // the frequency gives no date.
  scheduler.RequestBackup(true);
  EXPECT_TRUE(scheduler.IsDue(BackupNow())) << "requested, even inactive and never";
  // Withdrawn before the next checks, as a standing request would hide what activation and
  // frequency do.
  scheduler.RequestBackup(false);
  scheduler.Activate();
  EXPECT_FALSE(scheduler.IsDue(BackupNow())) << "never";
  // No last backup date has been set, so there is nothing to count a month from, and the backup is
  // due at once instead of on the monthly day.
  s.frequency = kFrequencyMonthly;
  s.monthlyEvery = 1;
  EXPECT_TRUE(scheduler.IsDue(BackupNow())) << "no backup yet";
  // Without a last backup the moment passed in comes back as the answer. The two BackupNow calls
  // agree because the manual clock stands still between them.
  EXPECT_EQ(Text(scheduler.NextBackupTime(BackupNow())), Text(BackupNow()));
}

// Fills in paths and a creation date but makes no file, so the settings tests start from a folder
// with nothing in it. The folder path ends in a slash.
BackupDatabasePlace PlaceIn(const TempFolder& folder) {
  BackupDatabasePlace place;
  place.folder = folder.Path() + "/";
  place.dataFile = folder / "Base.Q9D";
  place.structureFile = folder / "Base.Q9B";
  place.dataCreationDate = CivilDate{2026, 11, 2};
  place.dataCreationTime = 8 * kHour;
  return place;
}

// The month's last day is written as the words, which are read in any case; another day as its number.
TEST(BackupSettingsFile, TheLastDayOfTheMonthIsWrittenInWords) {
  TempFolder folder;
  const BackupDatabasePlace place = PlaceIn(folder);
  const std::string path = GetBackupSettingsPath(place);
  const struct {
    int32_t day;
    // The angle brackets tie the match to the whole text of an element: ">15<" is not found in an
    // element holding 150 or 115.
    const char* written;
  } kCases[] = {{kLastDayOfMonth, ">Last day of month<"}, {15, ">15<"}};
  for (const auto& c : kCases) {
    BackupSettings written;
    SetDefaultBackupSettings(written, place);
    written.frequency = kFrequencyMonthly;
    written.monthlyDay = c.day;
    std::string problem;
    ASSERT_EQ(WriteBackupSettings(path, place, written, &problem), 0) << problem;
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
    BackupSettings read;
    ASSERT_EQ(ReadBackupSettings(path, place, read, &problem), 0) << problem;
    EXPECT_EQ(read.monthlyDay, c.day);
    if (c.day != kLastDayOfMonth) continue;
    std::string shouted = text;
    // 17 is the length of "Last day of month", so exactly these words are replaced and the rest of
    // the file stays as it was written.
    shouted.replace(shouted.find("Last day of month"), 17, "LAST DAY OF MONTH");
    // The stream is a temporary that closes at the end of this statement, so the text is on file
    // before the next line reads it.
    std::ofstream(path, std::ios::trunc) << shouted;
    ASSERT_EQ(ReadBackupSettings(path, place, read, &problem), 0) << problem;
    EXPECT_EQ(read.monthlyDay, kLastDayOfMonth) << "the words in capitals";
  }
}

TEST(BackupSettingsFile, ReadsBackWhatWasWritten) {
  TempFolder folder;
  const BackupDatabasePlace place = PlaceIn(folder);
  BackupSettings written;
  SetDefaultBackupSettings(written, place);
  written.frequency = kFrequencyWeekly;
  written.weeklyEvery = 2;
  written.weekdaySave[1] = written.weekdaySave[5] = true;
  // 03:25:07, or 12307 seconds. The odd seconds would be lost if times were written to the minute;
  // dailyHour below is 86399, the last second of a day.
  written.weekdayHour[1] = 3 * kHour + 25 * 60 + 7;
  written.dailyHour = 23 * kHour + 59 * 60 + 59;
  written.compression = 2;
  written.redundancy = 16;
  written.interlacing = 32;
  written.currentBackupSet = 12;
  // One relative file and one absolute folder with its closing slash: both must come back exactly
  // as given, not resolved against the database folder.
  written.includesFiles = {"./Extra.txt", "/elsewhere/notes/"};
  written.dataChangeSkip = 1;
  written.setNumberValue = 5;
  std::string problem;
  const std::string path = GetBackupSettingsPath(place);
  ASSERT_EQ(WriteBackupSettings(path, place, written, &problem), 0) << problem;
  BackupSettings read;
  ASSERT_EQ(ReadBackupSettings(path, place, read, &problem), 0) << problem;
  EXPECT_EQ(read.frequency, written.frequency);
  EXPECT_EQ(read.weeklyEvery, 2);
  // Days that were not selected are compared too, so that a shift in the order of the days would
  // show.
  for (int day = 0; day < 7; ++day) {
    EXPECT_EQ(read.weekdaySave[day], written.weekdaySave[day]) << day;
    EXPECT_EQ(read.weekdayHour[day], written.weekdayHour[day]) << day;
  }
  EXPECT_EQ(read.dailyHour, written.dailyHour);
  EXPECT_EQ(read.compression, 2);
  EXPECT_EQ(read.redundancy, 16);
  EXPECT_EQ(read.interlacing, 32);
  EXPECT_EQ(read.currentBackupSet, 12);
  EXPECT_EQ(read.includesFiles, written.includesFiles);
  // Checked only as non-zero: the mode must survive the file, while the test does not ask for the
  // exact count.
  EXPECT_NE(read.dataChangeSkip, 0);
  EXPECT_EQ(read.setNumberValue, 5);
}

TEST(BackupSettingsFile, MissingFileAnswers208AndUnreadableOneGivesTheDefaults) {
  TempFolder folder;
  const BackupDatabasePlace place = PlaceIn(folder);
  BackupSettings read;
  std::string problem;
  EXPECT_EQ(ReadBackupSettings(GetBackupSettingsPath(place), place, read, &problem), 208);
  BackupSettings pristine;
  SetDefaultBackupSettings(pristine, place);
  // Pristine here means the defaults with all four periods at 0 and no weekday selected. Writing
  // such settings answers 0 yet makes no file, which is why the read after it still answers 208.
  pristine.dailyEvery = pristine.hourlyEvery = pristine.monthlyEvery = pristine.weeklyEvery = 0;
  for (bool& day : pristine.weekdaySave) day = false;
  ASSERT_TRUE(IsPristineBackupSettings(pristine, place));
  ASSERT_EQ(WriteBackupSettings(GetBackupSettingsPath(place), place, pristine, &problem), 0);
  EXPECT_EQ(ReadBackupSettings(GetBackupSettingsPath(place), place, read, &problem), 208)
      << "pristine settings are not written";
  // An output stream does not create folders, and nothing has been written so far that would have
  // made this one.
  std::filesystem::create_directories(std::filesystem::path(GetBackupSettingsPath(place)).parent_path());
  std::ofstream(GetBackupSettingsPath(place)) << "<not <xml";
  // Emptied so that a text left by an earlier call cannot satisfy the check below.
  problem.clear();
  // Broken XML answers 0, the same as a good file. A caller learns that the defaults were put in
  // place only from the problem text.
  EXPECT_EQ(ReadBackupSettings(GetBackupSettingsPath(place), place, read, &problem), 0);
  EXPECT_FALSE(problem.empty());
  BackupSettings defaults;
  SetDefaultBackupSettings(defaults, place);
  EXPECT_EQ(read.setNumberValue, defaults.setNumberValue);
  EXPECT_EQ(read.frequency, defaults.frequency);
  EXPECT_EQ(read.destinationFolder, defaults.destinationFolder);
  // The server's load answers alike.
  BackupSettings server;
  EXPECT_EQ(LoadBackupSettingsFromFile(GetBackupSettingsPath(place), place, server), 0);
  EXPECT_EQ(server.setNumberValue, defaults.setNumberValue);
  EXPECT_EQ(LoadBackupSettingsFromFile(folder / "none.xml", place, server), 208);
}

// Read as binary so that the log's CR LF line ends are compared byte for byte. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string Contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

TEST(BackupLog, SizesAreCutToTwoDecimals) {
  // The unit changes above 1024, not at it. 1600 / 1024 = 1.5625 gives 1.56, 3000000 / 1048576 =
  // 2.861 gives 2.86, and zeros at the end are dropped: 1.5KB, 5GB.
  const struct {
    uint64_t bytes;
    const char* text;
  } kSizes[] = {{512, "512B"}, {1024, "1024B"}, {1536, "1.5KB"}, {1600, "1.56KB"}, {3000000, "2.86MB"},
                {5368709120ull, "5GB"}};
  for (const auto& s : kSizes) EXPECT_EQ(VBackupJournal::FormatSize(s.bytes), s.text) << s.bytes;
}

TEST(BackupLog, BlocksHoldOnlyTheirLinesAndErrorsGoOnce) {
  TempFolder folder;
  VBackupJournal log(folder / "Backup Journal.txt");
  const CivilMoment a = At(2027, 1, 5, 2), b = At(2027, 1, 5, 2, 1);
  // Names and sizes are two parallel lists matched by position: "Data-   1" goes with 1536 and
  // "StructFile" with 512. The empty lists and the empty journal name leave no line at all in the
  // block. The three moments are scheduled, starting and ending.
  VBackupJournal::FullBackup full{"/b/Base[0001].Q9BK", {}, "", {}, {"Data-   1", "StructFile"}, {1536, 512}, a, a, b};
  ASSERT_EQ(log.LogFullBackup(full), 0);
  // The errors wait in the log object until the next aborted block prints them. The second aborted
  // block, logged right after, must not show them again.
  log.AddErrors({{"/b/Base.Q9B", "Device or resource busy"}});
  ASSERT_EQ(log.LogBackupAborted("Error during Backup.", a, a, b), 0);
  ASSERT_EQ(log.LogBackupAborted("Backup canceled by user.", a, a, b), 0);
  const std::string text = Contents(log.Path());
  const std::string expected =
      "*** Full Backup\r\n"
      "Creating archive : /b/Base[0001].Q9BK\r\n"
      "Archive content :\r\n"
      "\tData-   1\t\t1.5KB\r\n"
      "\tStructFile\t\t512B\r\n"
      "Scheduled : 2027-01-05 02:00:00\r\n"
      "Starting : 2027-01-05 02:00:00\r\n"
      "Ending : 2027-01-05 02:01:00\r\n"
      "\r\n"
      "*** Full Backup aborted\r\n"
      "Error reported : Error during Backup.\r\n"
      "/b/Base.Q9B\r\n"
      "Device or resource busy\r\n"
      "Scheduled : 2027-01-05 02:00:00\r\n"
      "Starting : 2027-01-05 02:00:00\r\n"
      "Ending : 2027-01-05 02:01:00\r\n"
      "\r\n"
      "*** Full Backup aborted\r\n"
      "Error reported : Backup canceled by user.\r\n"
      "Scheduled : 2027-01-05 02:00:00\r\n"
      "Starting : 2027-01-05 02:00:00\r\n"
      "Ending : 2027-01-05 02:01:00\r\n"
      "\r\n";
  EXPECT_EQ(text, expected);
  VBackupJournal nowhere("");
  EXPECT_NE(nowhere.LogSchedulerStarted(a), 0) << "a log without a file answers an error";
}

// One deleted file stands on its labelled line, several under a heading with a tab before each; the
// journal backups' heading keeps its space after the colon.
TEST(BackupLog, DeletedSetsAreListedOnTheirLabelledLines) {
  TempFolder folder;
  VBackupJournal log(folder / "Backup Journal.txt");
  const CivilMoment a = At(2027, 1, 5, 2);
  VBackupJournal::FullBackup one{"/b/Base[0005].Q9BK", {"/b/Base[0002].Q9BK"}, "/b/Base[0004].Q9BL",
                                 {"/b/Base[0001].Q9BL"}, {}, {}, a, a, a};
  // Differs from the first backup in having two deleted files of either kind, which changes the
  // layout from a single line to a heading with a list.
  VBackupJournal::FullBackup several{"/b/Base[0006].Q9BK", {"/b/Base[0003].Q9BK", "/b/Base[0002].Q9BK"},
                                     "/b/Base[0005].Q9BL", {"/b/Base[0002].Q9BL", "/b/Base[0001].Q9BL"},
                                     {}, {}, a, a, a};
  ASSERT_EQ(log.LogFullBackup(one), 0);
  ASSERT_EQ(log.LogFullBackup(several), 0);
  EXPECT_EQ(log.lastResult, 0);
  const std::string text = Contents(log.Path());
  // Shared by both blocks, whose content is empty and whose three moments are equal. The content
  // heading is written even with nothing under it.
  const std::string moments =
      "Archive content :\r\n"
      "Scheduled : 2027-01-05 02:00:00\r\n"
      "Starting : 2027-01-05 02:00:00\r\n"
      "Ending : 2027-01-05 02:00:00\r\n"
      "\r\n";
  EXPECT_EQ(text,
            "*** Full Backup\r\n"
            "Creating archive : /b/Base[0005].Q9BK\r\n"
            "Deleting old archive : /b/Base[0002].Q9BK\r\n"
            "Creating log backup : /b/Base[0004].Q9BL\r\n"
            "Deleting old log backup : /b/Base[0001].Q9BL\r\n" +
                moments +
                "*** Full Backup\r\n"
                "Creating archive : /b/Base[0006].Q9BK\r\n"
                "Deleting old archive :\r\n"
                "\t/b/Base[0003].Q9BK\r\n"
                "\t/b/Base[0002].Q9BK\r\n"
                "Creating log backup : /b/Base[0005].Q9BL\r\n"
                "Deleting old log backup : \r\n"
                "\t/b/Base[0002].Q9BL\r\n"
                "\t/b/Base[0001].Q9BL\r\n" +
                moments);
  VBackupJournal nowhere("");
  nowhere.LogSchedulerStarted(a);
  // The result is also kept in the object, so a caller that ignores the return value, as the line
  // above does, can still find the failure.
  EXPECT_EQ(nowhere.lastResult, 213) << "no file";
}

}  // namespace

// The log lies in the data file's folder under the name of the program's texts; a log left beside the
// structure by an earlier version is moved there with what it holds, and one already there is used
// with the older one left as it is.
TEST(BackupLog, ItLiesBesideTheDataFileAndAnOlderOneBesideTheStructureIsMovedThere) {
  struct Case {
    const char* what;
    // Null is kept apart from an empty text, which would make an empty file.
    const char* atOldPlace;  // null: no file
    const char* atNewPlace;
    const char* expected;    // what the log holds
    bool oldLeft;
  };
  const Case kCases[] = {
      {"no log yet", nullptr, nullptr, nullptr, false},
      {"an older log only", "older blocks\r\n", nullptr, "older blocks\r\n", false},
      {"both", "older blocks\r\n", "newer blocks\r\n", "newer blocks\r\n", true},
  };
  for (const Case& c : kCases) {
    TempFolder folder;
    // The structure and the data get separate folders here; in one folder the old and the new
    // place of the log would be the same file.
    std::filesystem::create_directories(folder / "structure");
    std::filesystem::create_directories(folder / "data");
    BackupDatabasePlace place;
    place.folder = folder / "structure/";
    place.structureFile = folder / "structure/Base.Q9B";
    place.dataFile = folder / "data/Base.Q9D";
    if (c.atOldPlace) std::ofstream(folder / "structure/Backup Journal.txt", std::ios::binary) << c.atOldPlace;
    if (c.atNewPlace) std::ofstream(folder / "data/Backup Journal.txt", std::ios::binary) << c.atNewPlace;
    // This call does more than build a name: it also moves the older log, so the checks on both
    // places have to come after it.
    const std::string path = BackupLogPath(place);
    EXPECT_EQ(path, folder / "data/Backup Journal.txt") << c.what;
    // With no log at either place the path is still answered, but asking for it must not create
    // the file.
    if (c.expected) EXPECT_EQ(Contents(path), c.expected) << c.what;
    else EXPECT_FALSE(std::filesystem::exists(path)) << c.what;
    EXPECT_EQ(std::filesystem::exists(folder / "structure/Backup Journal.txt"), c.oldLeft) << c.what;
    VBackupJournal log(path);
    ASSERT_EQ(log.LogNewJournal(At(2027, 1, 5, 2)), 0) << c.what;
    // rfind with position 0 can match only at the very start, so this asks whether the file begins
    // with the old text and the new block follows it.
    if (c.expected) EXPECT_EQ(Contents(path).rfind(c.expected, 0), 0u) << c.what << ": the older blocks were kept";
  }
}
