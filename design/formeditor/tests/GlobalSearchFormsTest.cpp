// The global search through a table's forms: each form's objects read from its chunk file by kind
// (a variable, a field, a static text, a group's member, a subform's page kept), a form with matches
// listed once with them inside, a form without them only by its name, one in the trash passed over,
// an older flat form converted and searched, a damaged form ending only its own reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "design/methods/GlobalSearch.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// SetUp writes this number into the table's descriptor and StoreList stores the form list under
// it. The two must agree, or the search finds no forms for the table.
constexpr int16_t kListNumber = 41;

// A form of two pages: a frame and a subform on the first; a field, a variable, a text and a group
// holding a text on the second.
std::string Form(const StoredFormBytes& f) {
  // The member is built apart because its chunk goes inside the OBJG group that follows the GRUP
  // chunk. Its text holds both "City" and "hall", so searches for either word reach into the
  // group.
  const std::string members = f.Chunk("TEXT", f.Text("City hall", "Inner"));
  // A PAGE chunk closes the page whose objects stand before it: the frame comes before PAGE 0 and
  // is expected on page 0, and the objects between PAGE 0 and PAGE 1 are expected on page 1.
  // Moving an object past a PAGE chunk changes the page number in the results.
  return f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(400, 300)) + f.Chunk("PAG#", f.W(1)) +
                             f.Chunk("RECT", f.Bounds(0, 0, 300, 400) + f.P("Frame")) + f.Chunk("PAGE", f.W(0)) +
                             f.Chunk("FILD", f.Field(1, 2, "Town", 0, "")) +
                             f.Chunk("VAR ", f.Variable("vCityCount", 3, "Counter")) +
                             f.Chunk("TEXT", f.Text("Welcome to the city", "Label1")) +
                             f.Chunk("GRUP", f.Bounds(70, 10, 100, 210) + f.P("Group1")) + f.Group("OBJG", members) +
                             f.Chunk("PAGE", f.W(1)) + f.Chunk("FON#", f.FontTable({{3, "Geneva"}})));
}

TableFormEntry Entry(const char* name, int16_t number, bool trashed = false) {
  TableFormEntry e;
  e.name = name;
  e.formNumber = number;
  if (trashed) e.flags = kFormEntryInTrash;
  return e;
}

// The tests share a temporary structure with one table, People, whose second field is City. They
// add the forms and the form list themselves, so each decides which forms the search meets and in
// what order.
class GlobalSearchForms : public ::testing::Test {
 protected:
  void SetUp() override {
    SetAlertsAllowed(false);
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    // The name goes into the second field's entry, one entry past the descriptor's head. Five
    // bytes are copied: the length byte and four letters.
    std::memcpy(*d + kTableDescriptorHeadSize + kFieldEntrySize, "\x04" "City", 5);
    const int16_t list = kListNumber;
    std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, d);
    std::string names(32, '\0');
    // The names are zero-filled first and the table's name is put at the start, seven bytes with
    // its length byte. Results show it in brackets, as in "[People]Entry".
    std::memcpy(names.data(), "\x06People", 7);
    ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(names), kTableNamesType, 0));
  }
  void TearDown() override {
    // The descriptor's handle is fetched and disposed while the table still knows it; forgetting
    // the descriptors first would leave nothing to fetch it by.
    DisposeMemHandle(GetTableDescriptor(1));
    ForgetTableDescriptors();
    fStructure.reset();
  }
  // The list is a head, whose first two bytes hold the count, followed by one fixed-size record
  // per entry in the order given. The results are expected in that same order.
  void StoreList(const std::vector<TableFormEntry>& entries) {
    std::string list(kFormListHeadSize, '\0');
    const int16_t count = int16_t(entries.size());
    std::memcpy(list.data(), &count, 2);
    for (const TableFormEntry& e : entries) {
      uint8_t bytes[kFormListEntrySize];
      WriteTableFormEntry(e, bytes);
      list.append(reinterpret_cast<char*>(bytes), sizeof bytes);
    }
    ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(list), kTableFormListType, kListNumber));
  }
  // Each form result of a search as "icon name", then its matches as "  icon text page".
  static std::vector<std::string> Forms(const char* text, int16_t kind = kSearchKindAnyText) {
    GlobalSearchSettings s;
    s.text = text;
    ApplySearchKind(s, kind, true, false);
    GlobalSearchRun run(s);
    run.Run(0);
    std::vector<std::string> out;
    for (const SearchResult& r : run.Results()) {
      // Results of other kinds, such as a match in the table's own field names, are left out, so
      // the expected lists need to name forms alone.
      if (r.icon != kResultForm) continue;
      out.push_back(std::to_string(r.icon) + " " + r.text);
      // A field's icon may lie above the base, so such icons are folded to the base number and the
      // expected text does not depend on the field's type.
      for (const SearchResult& c : r.children)
        out.push_back("  " + std::to_string(c.icon >= kResultFieldBase ? int16_t(kResultFieldBase) : c.icon) + " " + c.text +
                      " " + std::to_string(c.data));
    }
    return out;
  }
  std::unique_ptr<TemporaryStructure> fStructure;
};

}  // namespace

TEST_F(GlobalSearchForms, EachObjectIsComparedByItsKindOnItsPage) {
  for (bool big : {false, true}) {
    // The second pass stores under the same numbers, so the form and the list of the first pass
    // are taken away first. On the first pass there is nothing to remove, and the outcome is not
    // checked.
    RemovePseudoResourceByID(kTypeForm, 5, true);
    RemovePseudoResourceByID(kTableFormListType, kListNumber, true);
    ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(big))), kTypeForm, 5));
    StoreList({Entry("Entry", 5)});
    // The field matches by its name in the descriptor, the variable by its own name, and the two
    // texts by their contents, though a text is reported under its object name.
    EXPECT_EQ(Forms("city"), (std::vector<std::string>{"453 [People]Entry", "  1150 [People]City 1",
                                                                  "  456 vCityCount 1", "  455 Label1 1",
                                                                  "  455 Inner 1"}))
        << (big ? "the other byte order" : "this program's order");
    // Searching by object name finds the frame, which the text search above passed over, and shows
    // that objects of page 0 are reported with page 0.
    EXPECT_EQ(Forms("Frame", kSearchKindObjectName),
              (std::vector<std::string>{"453 [People]Entry", "  454 Frame 0"}));
  }
}

TEST_F(GlobalSearchForms, AFormIsListedByItsNameOnlyWhenNothingInsideMatchesAndNeverFromTheTrash) {
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(false))), kTypeForm, 5));
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(false))), kTypeForm, 6));
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(Form(StoredFormBytes(false))), kTypeForm, 7));
  // Form 7 has the same contents as the others, so "hall" would match inside it too; its trash
  // flag alone keeps it out of the results.
  StoreList({Entry("Hall of Fame", 5), Entry("City list", 6), Entry("Old cities", 7, true)});
  const std::vector<std::string> found = Forms("hall");
  EXPECT_EQ(found, (std::vector<std::string>{"453 [People]Hall of Fame", "  455 Inner 1", "453 [People]City list",
                                             "  455 Inner 1"}))
      << "a form with matches inside is listed once, with them";
  EXPECT_EQ(Forms("list"), (std::vector<std::string>{"453 [People]City list"})) << "by its name alone";
}

TEST_F(GlobalSearchForms, AnOlderFormIsConvertedAndADamagedOneEndsOnlyItsOwnReading) {
  TbHandle older = TbGetResource(TbFourCC("FOQ9"), 1101);
  ASSERT_NE(older, nullptr);
  const std::string bytes(*older, size_t(TbGetHandleSize(older)));
  // The form is first converted in an editor to learn the name and page of one of its variables,
  // which the search must then report. Names under three characters are passed over.
  LayoutEditor editor(1101);
  ASSERT_EQ(editor.LoadFormData(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size())), 0);
  ASSERT_TRUE(editor.ReadFromOlderForm());
  std::string variable;
  int16_t variablePage = 0;
  for (int16_t page = 0; page < editor.PageCount() && variable.empty(); ++page)
    for (const LayoutObject* o = editor.GetLayoutObjectAt(page); o && variable.empty(); o = o->next)
      if (o->IsVariable() && static_cast<const VarObject*>(o)->variableName.size() >= 3) {
        variable = static_cast<const VarObject*>(o)->variableName;
        variablePage = page;
      }
  ASSERT_FALSE(variable.empty());
  // Half the bytes are cut off, so the chunks end early. The damaged form stands first in the
  // list, so a failure that stopped the whole search would lose the older form after it.
  std::string damaged = Form(StoredFormBytes(false));
  damaged.resize(damaged.size() / 2);
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(damaged), kTypeForm, 8));
  ASSERT_TRUE(AddPseudoResource(StoredFormBytes::HandleOf(bytes), kTypeForm, 9));
  StoreList({Entry("Damaged", 8), Entry("Older", 9)});
  const std::vector<std::string> found = Forms(variable.c_str(), kSearchKindVariable);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front(), "453 [People]Older") << "the damaged form before it ended only its own reading";
  EXPECT_NE(std::find(found.begin(), found.end(), "  456 " + variable + " " + std::to_string(variablePage)), found.end())
      << variable << " on its page of the older form";
}
