// The keys that accept and cancel an entry are the database's own: with 'KEYS' -1 in the structure,
// its keys end a running entry (a form of one area with a cancelling and a default button, in a
// language process) and the built-in ones no longer do; without it the built-in keys do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/dataentry/DataEntryState.h"
#include "app/dataentry/EntryShortcutKeys.h"
#include "app/dataentry/RecordEntryContext.h"
#include "app/dataentry/RecordEntryWindow.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "language/core/RecordNumberCodes.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"

namespace {

constexpr int16_t kForm = 7, kTable = 1;
constexpr uint8_t kEnterable = 0, kButton = 2, kDefaultButton = 28;

struct Press {
  uint8_t character, keyCode;
  uint16_t modifiers;
};
constexpr Press kEscape{27, 0x35, 0}, kEnter{3, 0x4C, 0}, kCommandEscape{27, 0x35, kTbCmdKey},
                kCommandEnter{3, 0x4C, kTbCmdKey};
constexpr Press kCommandK{'k', 0x28, kTbCmdKey}, kK{'k', 0x28, 0}, kShiftOptionJ{'J', 0x26, kTbShiftKey | kTbOptionKey};

class EntryShortcutKeysTest : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    FormBytes f;
    f.Head(1)
        .Active(kEnterable, 10, 10, 30, 150, "vA", "")
        .Active(kButton, 40, 10, 60, 90, "bCancel", "Cancel", 0, 0, 0x30, kActionCancel)
        .Active(kDefaultButton, 40, 100, 60, 180, "bOK", "OK", 0, 0, 0x30, kActionAccept)
        .End();
    AddResource(kFormResourceType, kForm, f.bytes);
  }

  // The end action of an entry given the key: 0 when it goes on.
  int16_t EndAfter(const Press& press) {
    ResetDataEntryState();  // the keys read afresh from the structure
    int16_t ended = -1;
    RunInProcess([&](LanguageTask*) {
      std::unique_ptr<FormRecord> form;
      if (LoadForm(kForm, kTable, &form) != 0 || !form) return;
      RecordEntryContext entry(kTable, kNewRecord, true);
      entry.SetForm(std::move(form), kTable);
      entry.OpenForm();
      const TbRect bounds{100, 100, 300, 400};
      TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
      if (!mac) return;
      {
        VFormWindow window(mac, &entry);
        TbEventRecord key{};
        key.what = kTbKeyDown;
        key.message = uint32_t(press.keyCode) << 8 | press.character;
        key.modifiers = press.modifiers;
        DispatchEntryEvent(entry, key);
        ended = entry.Done() ? entry.EndAction() : 0;
        entry.CloseForm();
      }
      TbDisposeWindow(mac);
    });
    return ended;
  }
};

TEST_F(EntryShortcutKeysTest, TheBuiltInKeysEndTheEntryWithoutKeysOfTheDatabase) {
  EXPECT_EQ(EndAfter(kEscape), kEntryActionCancel);
  EXPECT_EQ(EndAfter(kCommandEscape), kEntryActionCancel) << "a cancel key without modifiers takes any";
  EXPECT_EQ(EndAfter(kEnter), kEntryActionAccept);
  EXPECT_EQ(EndAfter(kCommandEnter), 0) << "the accept key only as it is kept";
  EXPECT_EQ(EndAfter(kCommandK), 0);
}

TEST_F(EntryShortcutKeysTest, TheKeysANewDatabaseIsGivenAreTheBuiltInOnes) {
  // As the server writes them into every new structure.
  const int16_t words[kShortcutKeyWords] = {11311, 768, 19459, 0, 13595, 0};
  ASSERT_EQ(WriteResourceData(TbFourCC("KEYS"), -1, words, int32_t(sizeof words), true), 0);
  EXPECT_EQ(EndAfter(kEscape), kEntryActionCancel);
  EXPECT_EQ(EndAfter(kEnter), kEntryActionAccept);
  ResetDataEntryState();
  EXPECT_EQ(EntryShortcutKeys().addSubrecord.character, '/');
  EXPECT_EQ(EntryShortcutKeys().addSubrecord.modifiers, kTbCmdKey | kTbShiftKey);
}

TEST_F(EntryShortcutKeysTest, TheDatabasesKeysTakeThePlaceOfTheBuiltInOnes) {
  // Stored as add-subrecord, accept, cancel: key code and character, then the modifiers; control
  // (4096) is not kept.
  const uint16_t words[kShortcutKeyWords] = {0x2C2F, 0x0300, 0x264A, 0x0A00, 0x286B, 0x1100};
  ASSERT_EQ(WriteResourceData(TbFourCC("KEYS"), -1, words, int32_t(sizeof words), true), 0);
  struct Case {
    Press press;
    int16_t ended;
  };
  const Case kCases[] = {{kCommandK, kEntryActionCancel}, {kShiftOptionJ, kEntryActionAccept}, {kEscape, 0},
                         {kEnter, 0},                     {kK, 0}};
  for (const Case& c : kCases) EXPECT_EQ(EndAfter(c.press), c.ended) << "key " << int(c.press.character);
}

}  // namespace
