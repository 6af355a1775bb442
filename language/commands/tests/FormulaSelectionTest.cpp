// A formula applied to a selection in the server program, over a real data file: every record of the
// selection is changed and saved, a record another process holds is left as it was and ends in
// "LockedSet", and a position whose record the engine cannot find any more is passed over.
#include <string>
#include <vector>

#include "language/commands/DatabaseAccess.h"
#include "language/commands/tests/CommandFixture.h"
#include "language/core/tests/MethodAssembler.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/Sets.h"
#include "toolbox/values/FormulaSelection.h"

namespace {

constexpr int16_t kAgeField = 2;
constexpr int32_t kPeopleCount = 5;

class FormulaSelectionTest : public CommandFixture {
 protected:
  // People 0 to 4, aged 10 to 50, all selected.
  void Fill() {
    std::vector<std::string> lines;
    for (int i = 1; i <= kPeopleCount; ++i)
      lines.insert(lines.end(), {"%NEW CURRENT RECORD%([1])", "[1:1]:=\"P" + std::to_string(i) + "\"",
                                 "[1:2]:=" + std::to_string(10 * i), "%STORE CURRENT RECORD%([1])"});
    ASSERT_EQ(RunLines(lines, {}).error, 0);
  }

  // In a process of its own: the whole table selected, the records dropped first, then the formula
  // applied; OK as it left it, and the process's "LockedSet".
  int16_t Apply(const std::string& formula, const std::vector<int32_t>& dropped = {}) {
    int16_t ok = -1;
    locked.clear();
    RunInProcess([&](LanguageTask* task) {
      SelectEveryRecord(kPeople);
      FinishSelectionChange(kPeople);
      for (int32_t record : dropped) DeleteRecordNumber(kPeople, record);
      selected = SelectionSizeOf(kPeople);
      const std::vector<uint8_t> bytes = AssembleLine(formula);
      TbHandle line = TbNewHandle(int32_t(bytes.size()));
      std::copy(bytes.begin(), bytes.end(), *line);
      ApplyFormulaToSelection(line, kPeople, false);
      TbDisposeHandle(line);
      ok = task->okFlag;
      const unsigned char* name = reinterpret_cast<const unsigned char*>("\x09LockedSet");
      for (int32_t record = 0; record < kPeopleCount; ++record) {
        int16_t error = 0;
        if (IsRecordInSet(name, record, &error) == 1) locked.push_back(record);
      }
      lockedCount = CountRecordsInSet(name);
    });
    return ok;
  }

  std::vector<int32_t> locked;
  int32_t lockedCount = -1;
  int32_t selected = -1;

};

TEST_F(FormulaSelectionTest, EveryRecordOfTheSelectionIsChangedAndSaved) {
  Fill();
  EXPECT_EQ(Apply("[1:2]:=[1:2]+1"), 1);
  EXPECT_EQ(StoredLongs(kPeople, kAgeField, kPeopleCount), (std::vector<int32_t>{11, 21, 31, 41, 51}));
  EXPECT_EQ(lockedCount, 0);
}

TEST_F(FormulaSelectionTest, ARecordAnotherProcessHoldsIsLeftAndListed) {
  Fill();
  bool release = false, held = false;
  const int16_t holder = Spawn([&](LanguageTask*) {
    held = LoadCurrentRecord(3, kPeople, true) && !CurrentRecordReadOnly(kPeople);
    while (!release) YieldToScheduler();
  });
  ASSERT_GT(holder, 0);
  Pass([&] { return held; });
  ASSERT_TRUE(held);
  EXPECT_EQ(Apply("[1:2]:=[1:2]*2"), 1);
  release = true;
  Pass([holder] { return !ProcessIsAlive(holder); });
  EXPECT_EQ(StoredLongs(kPeople, kAgeField, kPeopleCount), (std::vector<int32_t>{20, 40, 60, 40, 100}));
  EXPECT_EQ(lockedCount, 1);
  EXPECT_EQ(locked, std::vector<int32_t>{3});
}

// A record deleted while the selection still lists it is neither loaded nor counted as held.
TEST_F(FormulaSelectionTest, APositionWhoseRecordIsGoneIsPassedOver) {
  Fill();
  EXPECT_EQ(Apply("[1:2]:=[1:2]+5", {1}), 1);
  EXPECT_EQ(selected, kPeopleCount) << "the selection still lists the deleted record";
  EXPECT_EQ(StoredLongs(kPeople, kAgeField, kPeopleCount), (std::vector<int32_t>{15, -1, 35, 45, 55}));
  EXPECT_EQ(lockedCount, 0);
}

}  // namespace
