// The bridge's menu of fields over the real entry in the server program: one submenu per table with
// fields to show, named with the table, holding the fields not excluded by their type, each carrying
// its field and table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "language/core/TableDescriptors.h"
#include "server/engine/tests/TypedTableFixture.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VMenuItem.h"
#include "toolbox/views/VMenuItemSub.h"
#include "toolbox/views/VTextMenu.h"

namespace {

// Builds the bridge's menu of fields over the typed table, with the program acting as the server,
// and walks it from the title to the table's submenu and its items. The types to leave out travel
// as a text with one character for each, and an item's parameter packs its field and table into
// one number. The expected labels are asked of VEngine and not written out, so the tests hold
// whatever names the fixture gives.
class FieldsMenuBridge : public TypedTableFixture {
 protected:
  void SetUp() override {
    // Alerts are off before the base set-up runs, so none can stop the test while the table is
    // being made.
    SetAlertsAllowed(false);
    TypedTableFixture::SetUp();
    SetProgramIsServer(true);
  }
  void TearDown() override {
    SetProgramIsServer(false);
    TypedTableFixture::TearDown();
  }
  static std::string Of(const VString& v) {
    char c[256];
    v.ToCString(c, sizeof c, kCharSetMac);
    return c;
  }
  // Characters whose codes are the types plus one.
  static VStr<255> Excluding(std::initializer_list<uint8_t> types) {
    VStr<255> text;
    for (uint8_t t : types) {
      // Adding one keeps a type of 0 from becoming the terminator, which would make the text empty
      // and lose the type.
      const char c[2] = {char(t + 1), 0};
      VStr<255> one;
      one.FromCString(c, kCharSetMac);
      text.AppendString(one);
    }
    return text;
  }
};

TEST_F(FieldsMenuBridge, EachTableWithFieldsToShowIsASubmenuOfItsFields) {
  const struct {
    std::initializer_list<uint8_t> excluded;
    std::vector<int16_t> fields;
  } cases[] = {
      {{}, {kNumber, kAmount, kName, kDay, kBig, kPlain, kCode, kSmall}},
      {{kFieldAlpha}, {kNumber, kAmount, kDay, kBig, kPlain, kSmall}},
      {{kFieldAlpha, kFieldLong, kFieldReal}, {kDay, kBig, kSmall}},
  };
  VStr<255> title;
  title.FromCString("Fields", kCharSetMac);
  for (const auto& c : cases) {
    // The test owns the menu it gets, and the pointer frees it at the end of each case, also when
    // an assertion leaves early.
    std::unique_ptr<VMenu> menu(VEngine::BuildFieldsMenu(nullptr, title, Excluding(c.excluded), false));
    ASSERT_NE(menu, nullptr);
    VStr<255> text;
    menu->GetTitle(text);
    EXPECT_EQ(Of(text), "Fields");
    ASSERT_GE(menu->CountItems(), 1) << "the first table first";
    auto* table = dynamic_cast<VMenuItemSub*>(menu->GetItem(1));
    ASSERT_NE(table, nullptr);
    VStr<255> name;
    VEngine::GetTableName(name, 1, false);
    table->GetText(text);
    EXPECT_EQ(Of(text), Of(name));
    VMenu* fields = table->Submenu();
    ASSERT_NE(fields, nullptr);
    ASSERT_EQ(fields->CountItems(), int32_t(c.fields.size()));
    for (size_t i = 0; i < c.fields.size(); ++i) {
      VMenuItem* item = fields->GetItem(int32_t(i + 1));
      // The table is in the upper 16 bits and the field in the lower ones: field 3 of table 1
      // gives 65536 + 3 = 65539.
      EXPECT_EQ(item->GetParameter(), c.fields[i] + 65536) << i;
      VEngine::GetFieldName(name, 1, c.fields[i], false);
      item->GetText(text);
      EXPECT_EQ(Of(text), Of(name)) << i;
    }
  }
}

// These are the types the typed table uses, so no submenu has an item left, and the answer is a
// null menu instead of an empty one.
TEST_F(FieldsMenuBridge, EveryTypeExcludedGivesNoMenu) {
  VStr<255> title;
  EXPECT_EQ(VEngine::BuildFieldsMenu(nullptr, title,
                                     Excluding({kFieldAlpha, kFieldReal, kFieldDate, kFieldLong, kFieldLong8,
                                                kFieldInteger}),
                                     false),
            nullptr);
}

}  // namespace
