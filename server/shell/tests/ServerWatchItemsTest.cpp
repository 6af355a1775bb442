// The watch tree's items in the server program, which holds the data itself: the sets category lists
// the server's sets without those it keeps for itself under a dotted number, each set and named
// selection shows the table and count the server holds now, a table opens on its locked records
// before its fields, and an open category is made again when the server's list changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "language/commands/tests/CommandFixture.h"
#include "language/core/RecordNumberCodes.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineBits.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/NamedSelections.h"
#include "server/engine/Records.h"
#include "server/engine/RecordLocks.h"
#include "server/engine/Selections.h"
#include "server/engine/Sets.h"
#include "server/engine/Transactions.h"
#include "services/debugger/AWatchItems.h"

namespace {

class ServerWatchItems : public CommandFixture {
 protected:
  // The People's first records, which the sets' bits stand for.
  static void MakePeople(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      EngineLoadCurrentRecord(kNewRecord, kPeople, false, false);
      ASSERT_EQ(SaveCurrentRecord(kPeople, false), 0);
    }
  }
  // A set of the People holding its first records (the set's bits set by hand).
  static void MakeSet(const char* name, int32_t records) {
    unsigned char p[32];
    p[0] = uint8_t(std::strlen(name));
    std::memcpy(p + 1, name, p[0]);
    TbHandle set = FindOrCreateNamedSet(p, kPeople);
    ASSERT_NE(set, nullptr) << name;
    ASSERT_TRUE(ExtendSet(set, 16));
    for (int32_t r = 0; r < records; ++r) SetBit(SetBits(set), r);
  }
  static std::vector<std::string> Texts(const WatchChildren& rows) {
    std::vector<std::string> texts;
    for (const std::unique_ptr<AWatch>& row : rows) {
      std::string value;
      row->GetValueText(nullptr, nullptr, &value);
      texts.push_back(row->GetName() + "=" + value);
    }
    return texts;
  }
};

TEST_F(ServerWatchItems, TheServersSetsAndSelectionsAreListedWithWhatTheyHoldNow) {
  RunInProcess([&](LanguageTask*) {
    MakePeople(8);
    MakeSet("mine", 4);
    MakeSet("kept.12", 4);
    MakeSet("kept.x", 2);
    MakeSet("kept.012", 3);
    ASSERT_EQ(CopyNamedSelection(reinterpret_cast<const unsigned char*>("\x06" "chosen"), kPeople), 0);
    WatchChildren sets;
    AWatchSets category;
    category.Expanding(&sets);
    std::vector<std::string> texts = Texts(sets);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"kept.012=3 records of [People]", "kept.x=2 records of [People]",
                                               "mine=4 records of [People]"}))
        << "a set named with a dot and the canonical digits is the server's own";
    EXPECT_FALSE(category.NeedsRebuild()) << "an unchanged list is left alone";
    SetBit(SetBits(FindOrCreateNamedSet(reinterpret_cast<const unsigned char*>("\x04mine"), kPeople)), 7);
    EXPECT_EQ(Texts(sets).back().substr(0, 4) == "mine" ? Texts(sets).back() : Texts(sets).front(),
              "mine=5 records of [People]")
        << "the count is the server's as it stands";
    MakeSet("another", 1);
    EXPECT_TRUE(category.NeedsRebuild()) << "a new set makes the open category rebuild";

    WatchChildren named;
    AWatchNamedSelections selections;
    selections.Expanding(&named);
    EXPECT_EQ(Texts(named), (std::vector<std::string>{"chosen=0 records of [People]"}));

    WatchChildren fields;
    AWatchFile(kPeople).Expanding(&fields);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(Texts(fields)[0], "Locked records of [People]=" + std::to_string(CountLockedRecords(kPeople, 0, false)))
        << "the first row is the server's own count of the table's locked records";
    EXPECT_EQ(int(fields.size()), 1 + 10) << "then the table's fields";
  });
}

// A set counts the records it holds: no bit past the table's records, and inside a transaction the
// records made in it that its transaction part holds.
TEST_F(ServerWatchItems, ASetCountsItsRecordsAndInATransactionThoseMadeInIt) {
  RunInProcess([&](LanguageTask*) {
    MakePeople(5);
    MakeSet("held", 5);
    const unsigned char* name = reinterpret_cast<const unsigned char*>("\x04held");
    SetBit(SetBits(FindOrCreateNamedSet(name, kPeople)), 12);  // no such record
    AWatchSet item(kWatchSet, "held");
    std::string value;
    ASSERT_TRUE(item.GetValueText(nullptr, nullptr, &value));
    EXPECT_EQ(value, "5 records of [People]") << "a bit past the table's records is no record";
    EngineStartTransaction(false);
    EngineLoadCurrentRecord(kNewRecord, kPeople, false, false);
    ASSERT_EQ(SaveCurrentRecord(kPeople, false), 0);
    const int32_t made = TableState(kPeople)->currentRecord;
    ASSERT_EQ(SetRecordMembership(name, kPeople, made, true), 0);
    ASSERT_TRUE(item.GetValueText(nullptr, nullptr, &value));
    EXPECT_EQ(value, "6 records of [People]") << "the record made in the transaction, record " << made;
    EngineCancelTransaction();
    ASSERT_TRUE(item.GetValueText(nullptr, nullptr, &value));
    EXPECT_EQ(value, "5 records of [People]") << "gone with the transaction";
  });
}

TEST_F(ServerWatchItems, OnlyADottedNumberInItsOwnDecimalFormIsTheServersOwn) {
  struct Case {
    const char* name;
    bool own;
  };
  const Case kCases[] = {{"a.12", true}, {"a.-3", true}, {"a.012", false}, {"a.x", false}, {"a.", false},
                         {"a", false},   {"a.1.2", false}, {"a.-", false}, {"a.0", true}};
  for (const Case& c : kCases) EXPECT_EQ(IsServersOwnSetName(c.name), c.own) << c.name;
}

TEST_F(ServerWatchItems, TheGeneralInformationEndsWithTheTriggerLevelOfTheWatchedProcess) {
  RunInProcess([&](LanguageTask*) {
    WatchChildren rows;
    AWatchInfoCategory(12).AddFixedChildren(&rows);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back()->GetKind(), kWatchTriggerLevel);
    EXPECT_EQ(Texts(rows).back(), "Trigger level=0") << "outside any trigger";
    // Two triggers running one inside the other, as a save inside a trigger's save runs them.
    std::vector<TriggerFrame>& running = CurrentEngineProcess().triggerStack;
    running.push_back(TriggerFrame{0, kPeople, 1});
    running.push_back(TriggerFrame{1, kPeople, 1});
    EXPECT_EQ(Texts(rows).back(), "Trigger level=2");
    running.clear();
    EXPECT_EQ(Texts(rows).back(), "Trigger level=0");
  });
}

}  // namespace
