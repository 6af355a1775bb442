// The names of a set's segment files as the archive streams ask for them, and as a reader opening
// one segment takes the number back out of the bases.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "services/backup/BackupProcess.h"
#include "services/backup/BackupSets.h"
#include "tests/TempFolder.h"
#include "toolbox/streams/UnitTexts.h"
#include "toolbox/values/VText.h"

namespace {

// Each char widens to one UTF-16 unit, so this suits ASCII names only; Plain narrows them back the
// same way.
VText Text(const std::string& s) {
  VText text;
  AssignUnits(text, std::u16string(s.begin(), s.end()));
  return text;
}

std::string Plain(const VString& text) {
  std::string out;
  for (char16_t c : UnitsOf(text)) out += char(c);
  return out;
}

// Segment 1 has two names: the unnumbered one built on the base, and with firstFlag the one
// numbered 0001 built on the alternate base, which here carries no folder. Later segments put
// their number, padded to four digits, before the closing bracket: 12 turns [0004] into
// [0004-0012].
TEST(BackupSets, SegmentsAreNumberedInsideTheSetsBrackets) {
  const struct {
    int32_t segment;
    bool firstFlag;
    const char* name;
  } kCases[] = {
      {1, false, "/b/Base[0004].Q9BK"},
      {1, true, "Base[0004-0001].Q9BK"},
      {2, false, "/b/Base[0004-0002].Q9BK"},
      {12, false, "/b/Base[0004-0012].Q9BK"},
  };
  for (const auto& c : kCases) {
    // Built anew for each case, since SegmentFileName can change the bases it is given.
    VText base = Text("/b/Base[0004]"), alt = Text("Base[0004]"), extension = Text(".Q9BK"), name;
    SegmentFileName(base, alt, extension, name, c.segment, c.firstFlag);
    EXPECT_EQ(Plain(name), c.name) << c.segment << (c.firstFlag ? " first" : "");
  }
}

// Segment 0 edits both bases in place. Only the last number goes, and only from a bracket that
// ends the name and holds more than one: [0003-0002-0001] becomes [0003-0002], while [0004] and a
// bracket in a folder's name stay.
TEST(BackupSets, OpeningASegmentTakesItsNumberOutOfTheBases) {
  const struct {
    const char* base;
    const char* left;
  } kCases[] = {
      {"/b/Base[0004-0002]", "/b/Base[0004]"},
      {"/b/Base[0003-0002-0001]", "/b/Base[0003-0002]"},
      {"/b/Base[0004]", "/b/Base[0004]"},
      {"/b[0001-0002]/Base", "/b[0001-0002]/Base"},
      {"/b/Base", "/b/Base"},
  };
  for (const auto& c : kCases) {
    VText base = Text(c.base), alt = Text(c.base), extension = Text(".Q9BK");
    VText name = Text(std::string(c.base) + ".Q9BK");
    SegmentFileName(base, alt, extension, name, 0, false);
    EXPECT_EQ(Plain(base), c.left) << c.base;
    EXPECT_EQ(Plain(alt), c.left) << c.base;
  }
  EXPECT_EQ(SegmentPath("/b/Base[0004].Q9BK", 2), "/b/Base[0004-0002].Q9BK");
  // A number is added even where the bracket already holds two.
  EXPECT_EQ(SegmentPath("/b/.unfinished-Base[0000-0003].Q9BL", 1), "/b/.unfinished-Base[0000-0003-0001].Q9BL");
}

// A sorted set, because directory iteration promises no order.
std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// A backup of set 4 that failed leaves nothing of set 4: its archive however far it was named, its
// journal backup (named with set 3) and its unfinished files; set 3 stays whole, and set 1 goes as
// the oldest beyond the three kept.
TEST(BackupSets, AFailedSetIsDeletedWholeAndOldSetsBeyondTheNumberKept) {
  TempFolder folder;
  const std::string sets = folder.Path() + "/";
  for (const char* name : {"Base[0004-0001].Q9BK", "Base[0004-0002].Q9BK", "Base[0003].Q9BL",
                           ".unfinished-Base[0004-0003].Q9BK", "Base[0003].Q9BK", "Base[0002].Q9BL",
                           "Base[0002].Q9BK", "Base[0001].Q9BL", "Base[0001].Q9BK", "Base[0000].Q9BL"})
    std::ofstream(sets + name) << name;
  BackupProcessState& b = Backup();
  // Backup() is shared state, so copies are put back at the end; the checks between are EXPECTs,
  // which let a failing test still get there.
  const BackupSettings saved = b.settings;
  const BackupDatabasePlace place = b.place;
  b.place.dataFile = sets + "Base.Q9D";
  b.settings.destinationFolder = sets;
  // The last counted set is 3, so the failed one is 3 + 1 = 4.
  b.settings.currentBackupSet = 3;
  b.settings.setNumberEnable = true;
  b.settings.setNumberValue = 3;
  std::vector<std::string> archives, logBackups;
  DeletePartialBackupSet(&archives, &logBackups);
  EXPECT_EQ(Names(sets), (std::set<std::string>{"Base[0003].Q9BK", "Base[0002].Q9BL", "Base[0002].Q9BK",
                                                 "Base[0001].Q9BL", "Base[0001].Q9BK", "Base[0000].Q9BL"}));
  EXPECT_EQ(archives.size(), 2u);
  EXPECT_EQ(logBackups, std::vector<std::string>{sets + "Base[0003].Q9BL"});
  archives.clear();
  logBackups.clear();
  std::ofstream(sets + "Base[0004].Q9BK") << "the new set, written and verified, not yet counted";
  // Sets 4, 3 and 2 are the three kept. Set 1 goes with journal backup 0000, numbered one lower;
  // journal 0001 belongs to set 2 and stays.
  DeleteOldBackupSets(&archives, &logBackups);
  EXPECT_EQ(archives, std::vector<std::string>{sets + "Base[0001].Q9BK"});
  EXPECT_EQ(logBackups, std::vector<std::string>{sets + "Base[0000].Q9BL"});
  b.settings = saved;
  b.place = place;
}

}  // namespace
