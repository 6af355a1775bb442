// BackupSettings: the file keeps one history entry per database (six parallel lists matched by the
// data file's path) and the settings of the last database that wrote it. Words are matched in lower
// case; "Redondancy" is the key's older spelling, read when "Redundancy" is empty.
#include "services/backup/BackupSettings.h"
#include "services/backup/BackupPaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string_view>

#include "app/shell/VXmlPrefsFile.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/streams/VFolder.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kNamespace[] = "http://www.q9.invalid/namespace/reserved/2004/backup";
constexpr TbTypeCode kSettingsFileType = TbFourCC("QXML");
// Returned by ReadBackupSettings when there is no settings file; a file that is there but does not
// load gives 0 and a problem text instead.
constexpr int16_t kFileMissing = 208;
constexpr int16_t kWriteFailed = -36;

constexpr char kDb[] = "/PreferencesQ9/Backup/DataBase/";
constexpr char kGeneral[] = "/PreferencesQ9/Backup/Settings/General/";
constexpr char kAdvanced[] = "/PreferencesQ9/Backup/Settings/Advanced/";
constexpr char kScheduler[] = "/PreferencesQ9/Backup/Settings/Scheduler/";
// The order is that of weekdaySave and weekdayHour: index 0 is Monday, 6 is Sunday.
const char* const kWeekdays[7] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};

VText T(const std::string& s) { return BackupPathText(s); }

std::string S(const VString& text) {
  // Four bytes is the most UTF-8 needs for a character, and one more holds the closing zero at
  // which the returned string ends.
  std::vector<char> bytes(size_t(text.GetLength()) * 4 + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  return bytes.data();
}

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

bool Exists(const std::string& path) { return BackupItemExists(path); }

// One binding of a settings key to a field.
struct Keys {
  VXmlPrefs& prefs;
  // The direction of the binding: true copies fields into prefs, false copies prefs into fields.
  // BindSettings can thus be a single list for reading and writing, and a key cannot be spelled
  // differently in the two.
  bool writing;
  void Bool(const std::string& key, bool& field) {
    if (writing) prefs.SetBoolean(T(key), field);
    else prefs.GetBoolean(T(key), field);
  }
  void Long(const std::string& key, int32_t& field) {
    if (writing) prefs.SetLong(T(key), field);
    else prefs.GetLong(T(key), field);
  }
  // Fields hold seconds, VHour being only the carrier. When GetTime finds nothing to give, the
  // field keeps the value it had.
  void Time(const std::string& key, int32_t& field) {
    VHour hour(field);
    if (writing) {
      prefs.SetTime(T(key), hour);
    } else if (prefs.GetTime(T(key), hour)) {
      field = hour.GetHour();  // the time of day in seconds (GetSeconds is its seconds part)
    }
  }
  // The text starts as the field's own value, and the field is replaced only when GetText
  // succeeds.
  void Text(const std::string& key, std::string& field) {
    VText text = T(field);
    if (writing) prefs.SetText(T(key), text);
    else if (prefs.GetText(T(key), text)) field = S(text);
  }
  // A word of the table, by its value; an unknown word reads as 0.
  void Word(const std::string& key, int32_t& field, std::initializer_list<std::pair<const char*, int32_t>> words,
            const char* otherwise) {
    if (writing) {
      // A value missing from the table is written as this word: compression 7 would be saved as
      // "Fast". Reading does not use it.
      const char* word = otherwise;
      for (const auto& [w, v] : words)
        if (v == field) word = w;
      prefs.SetText(T(key), T(word));
      return;
    }
    VText text;
    // A key that cannot be read leaves the field alone, unlike an unknown word, which sets it to
    // 0.
    if (!prefs.GetText(T(key), text)) return;
    const std::string found = Lower(S(text));
    field = 0;
    for (const auto& [w, v] : words)
      if (Lower(w) == found) field = v;
  }
};

// The settings are taken by reference to be changed, since reading fills them; a writer with const
// settings has to pass a copy. A new setting needs a line here to reach the file, with the same
// key for both directions.
void BindSettings(Keys& k, BackupSettings& s) {
  const std::string g = kGeneral, a = kAdvanced, c = kScheduler;
  k.Bool(g + "IncludeStructureFile", s.includeStructureFile);
  k.Bool(g + "IncludeDataFile", s.includeDataFile);
  k.Bool(g + "IncludeAltStructFile", s.includeAltStructFile);
  k.Text(g + "DestinationFolder", s.destinationFolder);
  k.Bool(a + "Transaction/WaitForEndOfTransaction", s.waitForEndOfTransaction);
  k.Time(a + "Transaction/Timeout", s.transactionTimeout);
  k.Bool(a + "BackupFailure/TryBackupAtTheNextScheduledDate", s.retryAtNextScheduledDate);
  k.Time(a + "BackupFailure/TryToBackupAfter", s.retryAfter);
  k.Bool(a + "AutomaticRestore", s.automaticRestore);
  k.Bool(a + "AutomaticLogIntegration", s.automaticLogIntegration);
  k.Bool(a + "AutomaticRestart", s.automaticRestart);
  // The file keeps only yes or no for this number: 3 is written as true and comes back as 1.
  bool changeOnly = s.dataChangeSkip != 0;
  k.Bool(a + "BackupIfDataChange", changeOnly);
  // Skipped when writing, so that saving does not flatten the number in the caller's structure.
  if (!k.writing) s.dataChangeSkip = changeOnly ? 1 : 0;
  k.Bool(a + "SetNumber/Enable", s.setNumberEnable);
  k.Long(a + "SetNumber/Value", s.setNumberValue);
  k.Word(a + "CompressionRate", s.compression, {{"None", 0}, {"Fast", 1}, {"Compact", 2}}, "Fast");
  // The numbers fall as the words rise, Low being 32 and High 8, whereas those of Interlacing rise
  // with them. The older key in ReadBackupSettings repeats this table, and the two must stay
  // alike.
  k.Word(a + "Redundancy", s.redundancy, {{"None", 0}, {"Low", 32}, {"Medium", 16}, {"High", 8}}, "None");
  k.Word(a + "Interlacing", s.interlacing, {{"None", 0}, {"Low", 16}, {"Medium", 32}, {"High", 64}}, "None");
  k.Long(a + "FileSegmentation/DefaultSize", s.segmentSizeMB);
  k.Bool(a + "EraseOldBackupBefore", s.eraseOldBackupBefore);
  k.Word(c + "Frequency", s.frequency,
         {{"Never", 0}, {"Hourly", 1}, {"Daily", 2}, {"Weekly", 3}, {"Monthly", 4}}, "Never");
  k.Long(c + "Hourly/Every", s.hourlyEvery);
  k.Time(c + "Hourly/StartingAt", s.hourlyStartingAt);
  k.Long(c + "Daily/Every", s.dailyEvery);
  k.Time(c + "Daily/Hour", s.dailyHour);
  k.Long(c + "Weekly/Every", s.weeklyEvery);
  // Each day has two keys under its English name, such as "Weekly/Monday/Save" and
  // "Weekly/Monday/Hour" for index 0.
  for (int d = 0; d < 7; ++d) {
    k.Bool(c + "Weekly/" + kWeekdays[d] + "/Save", s.weekdaySave[d]);
    k.Time(c + "Weekly/" + kWeekdays[d] + "/Hour", s.weekdayHour[d]);
  }
  k.Long(c + "Monthly/Every", s.monthlyEvery);
  k.Time(c + "Monthly/Hour", s.monthlyHour);
  // Day 29 stands for the month's last day and is written as such.
  constexpr std::string_view kLastDay = "Last day of month";
  // The text is prepared from the field even when reading: if the key is missing, it is parsed
  // back below to the same day. Day 15 travels as "15".
  std::string day = s.monthlyDay == kLastDayOfMonth ? std::string(kLastDay) : std::to_string(s.monthlyDay);
  k.Text(c + "Monthly/Day", day);
  if (!k.writing) s.monthlyDay = Lower(day) == Lower(std::string(kLastDay)) ? kLastDayOfMonth : std::atoi(day.c_str());
}

// The six history lists, read whole or not at all.
struct History {
  // Element n of each list belongs to the same database, counted from 1. The names list holds data
  // file paths, which Find compares.
  VArrayString names{0}, paths{0}, logPaths{0};
  VArrayLong sets{0};
  VArrayDate dates{0};
  VArrayHour times{0};
  // False when a list is missing or the counts differ, since a row could then mix the values of
  // two databases. The lists may be partly filled by then, so callers use them only after true.
  bool Read(const VXmlPrefs& prefs) {
    const std::string d = kDb;
    return prefs.GetStringArray(T(d + "DatabaseName"), names) && prefs.GetStringArray(T(d + "LastBackupPath"), paths) &&
           prefs.GetStringArray(T(d + "LastBackupLogPath"), logPaths) &&
           prefs.GetLongArray(T(d + "CurrentBackupSet"), sets) && prefs.GetDateArray(T(d + "LastBackupDate"), dates) &&
           prefs.GetTimeArray(T(d + "LastBackupTime"), times) && names.GetCount() == paths.GetCount() &&
           names.GetCount() == logPaths.GetCount() && names.GetCount() == sets.GetCount() &&
           names.GetCount() == dates.GetCount() && names.GetCount() == times.GetCount();
  }
  // The path must match exactly, case included. Rows count from 1, which leaves 0 free to mean
  // that the database has no entry.
  int32_t Find(const std::string& dataFile) const {
    for (int32_t n = 1; n <= names.GetCount(); ++n)
      if (S(*names.GetElementString(n)) == dataFile) return n;
    return 0;
  }
  void Write(VXmlPrefs& prefs) {
    const std::string d = kDb;
    prefs.SetStringArray(T(d + "DatabaseName"), names);
    prefs.SetStringArray(T(d + "LastBackupPath"), paths);
    prefs.SetStringArray(T(d + "LastBackupLogPath"), logPaths);
    prefs.SetLongArray(T(d + "CurrentBackupSet"), sets);
    prefs.SetDateArray(T(d + "LastBackupDate"), dates);
    prefs.SetTimeArray(T(d + "LastBackupTime"), times);
  }
  // Replaces row n in five of the lists. The row must exist already and its name is not touched,
  // so a new row needs its name set by the caller.
  void Put(int32_t n, const BackupSettings& s) {
    paths.FromString(T(s.lastBackupPath), n);
    logPaths.FromString(T(s.lastBackupLogPath), n);
    sets.FromLong(s.currentBackupSet, n);
    // DateRec runs day, month, year, while CivilDate runs year, month, day; TakeHistory turns the
    // order back.
    DateRec date{s.lastBackupDate.day, s.lastBackupDate.month, s.lastBackupDate.year};
    dates.FromDate(&date, n);
    times.FromLong(s.lastBackupTime, n);
  }
};

void TakeHistory(const VXmlPrefs& prefs, const BackupDatabasePlace& place, BackupSettings& s) {
  History h;
  // Lists that cannot be used count as no entry for this database.
  const int32_t n = h.Read(prefs) ? h.Find(place.dataFile) : 0;
  // Cleared before the test for an entry, so that a database without one does not keep the history
  // of whatever the structure held before.
  s.lastBackupPath.clear();
  s.lastBackupLogPath.clear();
  s.currentBackupSet = 0;
  s.lastBackupDate = CivilDate{};
  s.lastBackupTime = 0;
  if (n == 0) return;
  s.lastBackupPath = S(*h.paths.GetElementString(n));
  s.lastBackupLogPath = S(*h.logPaths.GetElementString(n));
  s.currentBackupSet = h.sets.GetLong(n);
  DateRec date{};
  h.dates.GetDate(&date, n);
  s.lastBackupDate = CivilDate{date.year, date.month, date.day};
  s.lastBackupTime = h.times.GetLong(n);
}

}  // namespace

// Resets the settings but keeps the last backup's paths and the set number, so numbering goes on
// from where it was. The last backup's date and time become those of the data file's creation.
void SetDefaultBackupSettings(BackupSettings& s, const BackupDatabasePlace& place) {
  const CivilDate lastDate = place.dataCreationDate;
  const int32_t lastTime = place.dataCreationTime;
  // Copied out before the assignment below wipes the whole structure.
  const std::string lastPath = s.lastBackupPath, lastLog = s.lastBackupLogPath;
  const int32_t set = s.currentBackupSet;
  s = BackupSettings{};
  s.lastBackupPath = lastPath;
  s.lastBackupLogPath = lastLog;
  s.currentBackupSet = set;
  s.lastBackupDate = lastDate;
  s.lastBackupTime = lastTime;
  s.includeStructureFile = s.includeDataFile = true;
  s.destinationFolder = place.folder;
  // In seconds, like the other fields bound through Keys::Time: three minutes here, one minute for
  // retryAfter.
  s.transactionTimeout = 180;
  s.retryAfter = 60;
  s.retryCountBeforeAbort = 5;
  s.automaticLogIntegration = s.automaticRestart = true;
  s.setNumberEnable = true;
  s.setNumberValue = 3;
  s.hourlyEvery = 12;
  s.dailyEvery = s.weeklyEvery = s.monthlyEvery = 1;
  // Index 6 is Sunday in kWeekdays.
  s.weekdaySave[6] = true;
  s.monthlyDay = 1;
}

bool IsPristineBackupSettings(const BackupSettings& s, const BackupDatabasePlace& place) {
  bool anyDay = false;
  for (bool day : s.weekdaySave) anyDay |= day;
  return s.includeStructureFile && s.includeDataFile && !s.includeAltStructFile && s.setNumberEnable &&
         s.setNumberValue == 3 && s.currentBackupSet == 0 && !s.automaticRestore && s.automaticLogIntegration &&
         s.automaticRestart && s.destinationFolder == place.folder && s.includesFiles.empty() && s.compression == 0 &&
         s.redundancy == 0 && s.interlacing == 0 && s.segmentSizeMB == 0 && s.dataChangeSkip == 0 &&
         !s.eraseOldBackupBefore && s.frequency == 0 && s.dailyEvery == 0 && s.hourlyEvery == 0 &&
         s.monthlyEvery == 0 && s.weeklyEvery == 0 && !anyDay && s.monthlyDay == 1 && !s.abortIfBackupFail &&
         s.retryCountBeforeAbort == 5;
}

// The folder must end with a slash, as none is added: "/db/" gives
// "/db/Preferences/Backup/Backup.xml".
std::string GetBackupSettingsPath(const BackupDatabasePlace& place) { return place.folder + "Preferences/Backup/Backup.xml"; }

int16_t ReadBackupSettings(const std::string& path, const BackupDatabasePlace& place, BackupSettings& s,
                           std::string* problem) {
  // Reset first, so that nothing of the caller's earlier settings survives, whichever way the
  // function returns.
  s = BackupSettings{};
  if (!Exists(path)) return kFileMissing;
  VFile file(T(path), kSettingsFileType, 0, kFileKeepsExtension);
  VXmlPrefsFile prefs(&file, kNamespace);
  if (!prefs.Load()) {
    // The caller learns of a file that does not load from this text alone, as the result is 0 and
    // the settings are defaults. GetLastError may be null, and a std::string must not be built
    // from that.
    if (problem) *problem = path + "\r" + (prefs.GetLastError() ? prefs.GetLastError() : "");
    SetDefaultBackupSettings(s, place);
    return 0;
  }
  TakeHistory(prefs, place, s);
  // BindSettings has no key for this count, so it is set here on each read.
  s.retryCountBeforeAbort = 5;
  Keys keys{prefs, false};
  BindSettings(keys, s);
  VText redundancy;
  const std::string older = std::string(kAdvanced) + "Redondancy";
  // The older key counts only when the current one is absent or empty; a word under the current
  // spelling wins. The second read then replaces what BindSettings made of the empty key.
  if ((!prefs.GetText(T(std::string(kAdvanced) + "Redundancy"), redundancy) || redundancy.GetLength() == 0) &&
      prefs.GetText(T(older), redundancy)) {
    keys.Word(older, s.redundancy, {{"None", 0}, {"Low", 32}, {"Medium", 16}, {"High", 8}}, "None");
  }
  VArrayString includes(0);
  if (prefs.GetStringArray(T(std::string(kGeneral) + "IncludesFiles"), includes))
    for (int32_t n = 1; n <= includes.GetCount(); ++n) s.includesFiles.push_back(S(*includes.GetElementString(n)));
  // "/backups" becomes "/backups/", as code such as ArchiveName joins folder and file name without
  // adding a slash.
  if (s.destinationFolder.empty() || s.destinationFolder.back() != '/') s.destinationFolder += '/';
  return 0;
}

int16_t WriteBackupSettings(const std::string& path, const BackupDatabasePlace& place, const BackupSettings& given,
                            std::string* problem, bool create) {
  // Untouched settings do not bring a file into being unless the caller asks for it with create. A
  // file that already exists is rewritten even when the settings are pristine.
  if (!create && !Exists(path) && IsPristineBackupSettings(given, place)) return 0;
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    // The folder comes before the file, and a null result ends the save. The pointer owns the
    // VFolder and frees it at the end of the block.
    std::unique_ptr<VFolder> made(CreateFolderPath(T(path.substr(0, slash))));
    if (!made) return kWriteFailed;
  }
  VFile file(T(path), kSettingsFileType, 0, kFileKeepsExtension);
  VXmlPrefsFile prefs(&file, kNamespace);
  // A file that does not load is not overwritten: the problem is reported and the function returns
  // 0 with nothing saved.
  if (!prefs.Load()) {
    if (problem) *problem = path + "\r" + (prefs.GetLastError() ? prefs.GetLastError() : "");
    return 0;
  }
  // The history has to be read before Clear below, as the lists written back come from here.
  History found;
  int32_t n = found.Read(prefs) ? found.Find(place.dataFile) : 0;
  History fresh;
  History& h = n == 0 ? fresh : found;
  if (n == 0) {
    // All six lists get the same length, because Read refuses lists whose counts differ.
    h.names.SetCount(1, true);
    h.paths.SetCount(1, true);
    h.logPaths.SetCount(1, true);
    h.sets.SetCount(1, true);
    h.dates.SetCount(1, true);
    h.times.SetCount(1, true);
    h.names.FromString(T(place.dataFile), 1);
    n = 1;
  }
  h.Put(n, given);
  prefs.Clear();
  h.Write(prefs);
  // BindSettings wants settings it may change, and given is const, hence the copy.
  BackupSettings s = given;
  Keys keys{prefs, true};
  BindSettings(keys, s);
  VArrayString includes(0);
  for (const std::string& item : s.includesFiles) includes.AppendString(T(item), false);
  prefs.SetStringArray(T(std::string(kGeneral) + "IncludesFiles"), includes);
  // Until this call the changes were made only to prefs, so its failure is the one that tells the
  // caller the settings were not saved.
  return prefs.Save() ? 0 : kWriteFailed;
}
