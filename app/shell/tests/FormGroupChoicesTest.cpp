// A form's access and owner groups in the form editor's property list are the password system's
// groups, as the other group pop-ups list them, and land in the form's entry by their numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/UsersAndGroups.h"
#include "app/shell/VSecurityManager.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/PropertyList.h"
#include "design/formobjects/PropertyNumbers.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbWindows.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VArrayValue.h"
#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VWindow.h"
#include "tests/StoredTableForms.h"
#include "design/formeditor/tests/PropertyPanelTexts.h"

namespace {

// Chooses groups in the property panel of a form editor and checks the numbers that reach the
// form's entry, first in the editor and then in the table's form list. SetUp adds two groups to
// the global list, builds a temporary structure with one table and one form, and opens the panel
// on an editor for that form. The helpers read a row's choices or pick one as a user would.
// TearDown takes all this apart and puts the saved groups back.
class FormGroupChoices : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    // Copied before the two groups are added, so that TearDown can restore the global list as it
    // was.
    fSavedGroups = CurrentUsersAndGroups();
    for (const char* name : {"Sales", "Stock"}) {
      GroupRecord group;
      group.name[0] = uint8_t(std::strlen(name));
      std::memcpy(group.name + 1, name, group.name[0]);
      CurrentUsersAndGroups().designer.groups.push_back(group);
    }
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle table = NewTableDescriptor(1, 1);
    SetFieldType(table, 1, kFieldAlpha);
    const int16_t list = kFormList;
    std::memcpy(*table + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, table);
    // The groups keep their defaults here, which the test sees as "<None>" before it chooses
    // anything.
    TableFormEntry entry;
    entry.name = "Entry";
    entry.formNumber = 1;
    uint8_t raw[kFormListEntrySize];
    WriteTableFormEntry(entry, raw);
    std::string bytes(kFormListHeadSize, '\0');
    // The first byte of the head counts the entries, and one entry follows.
    bytes[0] = 1;
    bytes.append(reinterpret_cast<char*>(raw), sizeof raw);
    TbHandle forms = NewMemHandle(int32_t(bytes.size()));
    std::memcpy(*forms, bytes.data(), bytes.size());
    ASSERT_TRUE(AddPseudoResource(forms, kTableFormListType, kFormList));
    const std::vector<uint8_t> empty = EmptyFormBytes();
    ASSERT_FALSE(empty.empty());
    editor = std::make_unique<LayoutEditor>(0, 1);
    editor->SetForm(1);
    // The bytes are captured by value because the editor keeps this source after SetUp has
    // returned; each call fills a new handle.
    editor->SetFormSource({.load = [empty] {
      TbHandle h = NewMemHandle(int32_t(empty.size()));
      std::memcpy(*h, empty.data(), empty.size());
      return h;
    }});
    ASSERT_TRUE(editor->LoadForm());
    const TbRect hidden{40, 40, 480, 360};
    // The title is a length-prefixed string: the byte 5, then the five letters of "Props".
    window = TbNewCWindow(nullptr, &hidden, reinterpret_cast<const unsigned char*>("\x05Props"), true, 8,
                          kTbInFrontOfAll, false, 0);
    host = new VWindow(nullptr, window);
    const VRect place(0, 0, 300, 600);
    panel = new PropertiesPanel(host, &place, editor.get());
    panel->SetSize(300, 600, 0);
    panel->SetVisible(true);
    panel->Refresh();
  }
  void TearDown() override {
    // The views go before the window they were made on and before the editor whose pointer the
    // panel was given.
    delete host;
    if (window) TbDisposeWindow(window);
    editor.reset();
    // The fixture keeps no handle of its own to the descriptor, so it is fetched from the table
    // array before that is forgotten.
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
    CurrentUsersAndGroups() = fSavedGroups;
  }
  std::vector<std::string> Choices(int32_t property) { return PanelChoices(panel, property); }
  std::string Shown(int32_t property) { return PanelShown(panel, property); }
  // Positions count from 1 and include "<None>": 1 is no group, 2 is Sales and 3 is Stock. The row
  // must be shown, as the choice is made on its control and then sent to the panel as a message.
  void ChoosePosition(int32_t property, int32_t position) {
    TruePropertyDisplayer* row = panel->List()->RowOfProperty(property);
    ASSERT_TRUE(row && row->Shown());
    panel->GetCommand(property)->SelectChoice(row->GetControl(), position, 0);
    panel->SendMessage(row->GetControl(), property, 0);
    host->IdleAll(false);
  }

  static constexpr int16_t kFormList = 41;
  UsersAndGroups fSavedGroups;
  std::unique_ptr<TemporaryStructure> fStructure;
  std::unique_ptr<LayoutEditor> editor;
  TbWindowPtr window = nullptr;
  VWindow* host = nullptr;
  PropertiesPanel* panel = nullptr;
};

TEST_F(FormGroupChoices, TheFormsGroupsAreThePasswordSystemsAndAreStoredByNumber) {
  for (int32_t p : {kPropAccessGroup, kPropOwnerGroup})
    EXPECT_EQ(Choices(p), (std::vector<std::string>{"<None>", "Sales", "Stock"})) << p;
  EXPECT_EQ(Shown(kPropAccessGroup), "<None>");
  ChoosePosition(kPropAccessGroup, 3);
  ChoosePosition(kPropOwnerGroup, 2);
  EXPECT_EQ(editor->FormEntryWord(kFormEntryAccessGroup), GroupNumberFromMenuItem(3));
  EXPECT_EQ(editor->FormEntryWord(kFormEntryOwnerGroup), GroupNumberFromMenuItem(2));
  // Zero stands for no group in the entry, so a real group's number must differ from it for the
  // checks above to mean anything.
  EXPECT_NE(GroupNumberFromMenuItem(3), 0);
  EXPECT_EQ(Shown(kPropAccessGroup), "Stock");
  EXPECT_EQ(Shown(kPropOwnerGroup), "Sales");
  ChoosePosition(kPropAccessGroup, 1);
  EXPECT_EQ(editor->FormEntryWord(kFormEntryAccessGroup), 0) << "no group";
  // Until here the values were read from the editor's own entry; this call comes before the
  // table's form list is read afresh. The owner group is still position 2, since only the access
  // group was set back.
  editor->UpdateTableFormEntry();
  const std::vector<TableFormEntry> forms = TableForms(1);
  ASSERT_EQ(forms.size(), 1u);
  EXPECT_EQ(forms[0].ownerGroup, GroupNumberFromMenuItem(2));
}

}  // namespace
