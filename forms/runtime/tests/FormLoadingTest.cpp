// Loading a form from a real structure file: the font numbers its objects keep become this machine's
// through the form's font table, and the form it inherits (by table and name) gives the objects of
// its first page to the front of the form's page 0, marked with where they came from.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/StoredFormContainer.h"
#include "design/formeditor/TableForms.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/FormObjectOperations.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/StringListReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/tests/FontNumber.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormStructure.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/grids/tests/GridTestEngine.h"
#include "toolbox/values/ArrayLayouts.h"
#include "language/commands/tests/CommandNames.h"
#include "language/core/ApplicationServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/TableDescriptors.h"

namespace {

constexpr int16_t kTable = 1, kListNumber = 31;

// A font table of (stored number, name) entries, each padded to an even length.
std::vector<uint8_t> FontTable(const std::vector<std::pair<int16_t, std::string>>& fonts, int16_t count = -1) {
  std::vector<uint8_t> out(2);
  const int16_t n = count >= 0 ? count : int16_t(fonts.size());
  std::memcpy(out.data(), &n, 2);
  for (const auto& [number, name] : fonts) {
    out.insert(out.end(), {uint8_t(number & 0xFF), uint8_t(number >> 8), uint8_t(name.size())});
    out.insert(out.end(), name.begin(), name.end());
    if (out.size() & 1) out.push_back(0);
  }
  return out;
}

std::unique_ptr<RuntimeObjectRecord> Record(uint8_t type, int16_t font) {
  auto r = std::make_unique<RuntimeObjectRecord>();
  r->type = type;
  r->font = font;
  return r;
}

TEST(FormFonts, TheObjectsWithAFontTakeTheLocalNumberOfTheNameTheTableGives) {
  const int16_t courier = FontNumber("Courier"), times = FontNumber("Times");
  ASSERT_NE(courier, 0);
  ASSERT_NE(times, 0);
  ASSERT_NE(courier, times);
  FormRecord form;
  form.pages.resize(2);
  form.pages[0].push_back(Record(kRecordText, 3));
  form.pages[1].push_back(Record(kRecordField, 3));
  form.pages[1].push_back(Record(kRecordActive, 7));
  form.pages[1].push_back(Record(kRecordGroupBox, 9));  // not in the table
  form.pages[1].push_back(Record(kRecordRect, 3));      // a shape has no font
  auto group = Record(kRecordGroup, 0);
  group->members.push_back(Record(kRecordText, 7));
  form.pages[1].push_back(std::move(group));
  // Stored 7 names the font whose local number is Courier's: numbers are changed once, not in turn.
  const std::vector<uint8_t> table = FontTable({{3, "Times"}, {7, "Courier"}, {times, "Courier"}});
  RemapFormFonts(form, table.data(), int64_t(table.size()));
  EXPECT_EQ(form.pages[0][0]->font, times) << "page 0 too";
  EXPECT_EQ(form.pages[1][0]->font, times) << "a field";
  EXPECT_EQ(form.pages[1][1]->font, courier) << "an active object";
  EXPECT_EQ(form.pages[1][2]->font, 9) << "a font the table does not list";
  EXPECT_EQ(form.pages[1][3]->font, 3) << "a rectangle";
  EXPECT_EQ(form.pages[1][4]->members[0]->font, courier) << "a group's member";
}

TEST(FormFonts, ADamagedTableIsReadOnlyAsFarAsItHoldsEntries) {
  const int16_t times = FontNumber("Times");
  std::vector<uint8_t> table = FontTable({{3, "Times"}, {4, "Courier"}}, 500);
  table.resize(table.size() - 4);  // the second name cut
  FormRecord form;
  form.pages.resize(2);
  form.pages[1].push_back(Record(kRecordActive, 3));
  form.pages[1].push_back(Record(kRecordActive, 4));
  RemapFormFonts(form, table.data(), int64_t(table.size()));
  EXPECT_EQ(form.pages[1][0]->font, times);
  EXPECT_EQ(form.pages[1][1]->font, 4) << "the cut entry is not read";
  const uint8_t one = 1;
  RemapFormFonts(form, &one, 1);
  RemapFormFonts(form, nullptr, 0);
  EXPECT_EQ(form.pages[1][0]->font, times);
}

class FormLoading : public FormStructureFixture {
 protected:
  void SetUp() override {
    FormStructureFixture::SetUp();
    TbHandle d = NewTableDescriptor(kTable, 1);
    const int16_t list = kListNumber;
    std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(kTable, d);
  }
  void TearDown() override {
    DisposeMemHandle(GetTableDescriptor(kTable));
    ForgetTableDescriptors();
    FormStructureFixture::TearDown();
  }

  void StoreList(const std::vector<std::pair<std::string, int16_t>>& forms) {
    std::vector<uint8_t> list(kFormListHeadSize, 0);
    const int16_t count = int16_t(forms.size());
    std::memcpy(list.data(), &count, 2);
    for (const auto& [name, number] : forms) {
      TableFormEntry e;
      e.name = name;
      e.formNumber = number;
      uint8_t bytes[kFormListEntrySize];
      WriteTableFormEntry(e, bytes);
      list.insert(list.end(), bytes, bytes + sizeof bytes);
    }
    AddResource(kTableFormListType, kListNumber, list);
  }

  // A stored form whose flags name the form it inherits; page 0 and page 1 hold the chunks given.
  static std::vector<uint8_t> Stored(const std::string& inherits, const std::string& page0, const std::string& page1) {
    const StoredFormBytes f(false);
    const std::string flags = f.Flags(300, 200) + f.L(0) + f.W(inherits.empty() ? 0 : kTable) + f.P(inherits);
    const std::string form = f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", flags) +
                                                 f.Chunk("PAG#", f.W(1)) + page0 + f.Chunk("PAGE", f.W(0)) + page1 +
                                                 f.Chunk("PAGE", f.W(1)));
    return std::vector<uint8_t>(form.begin(), form.end());
  }
  static std::string Shape(const char (&chunk)[5], const std::string& name) {
    const StoredFormBytes f(false);
    return f.Chunk(chunk, f.Bounds(10, 10, 40, 60) + f.P(name));
  }

  static std::vector<std::string> Names(const ObjectChain& chain) {
    std::vector<std::string> names;
    for (const auto& r : chain) names.push_back(r->name);
    return names;
  }
};

TEST_F(FormLoading, TheFormsFontTableRemapsItsObjectsAsItLoads) {
  FormBytes f;
  f.Head(1).Active(0, 10, 10, 30, 150, "vName", "", 0, 0, 0x30, 0, 3).End();
  AddResource(kFormResourceType, 12, f.bytes);
  AddResource(kFontTableType, 12, FontTable({{3, "Courier"}}));
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(LoadForm(12, kTable, &form), 0);
  ASSERT_EQ(form->pages[1].size(), 1u);
  EXPECT_EQ(form->pages[1][0]->font, FontNumber("Courier"));
}

TEST_F(FormLoading, AnInheritedFormsFirstPageGoesInFrontOfPage0MarkedWithItsSource) {
  StoreList({{"Child", 10}, {"Base", 11}});
  AddResource(kFormResourceType, 10, Stored("base", Shape("RECT", "OwnFrame"), Shape("OVAL", "OwnOval")));
  AddResource(kFormResourceType, 11, Stored("", Shape("RECT", "BaseShared"), Shape("RECT", "BaseA") + Shape("OVAL", "BaseB")));
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(LoadForm(10, kTable, &form), 0);
  EXPECT_EQ(form->inheritedTable, kTable);
  EXPECT_EQ(form->inheritedName, "base");
  EXPECT_EQ(Names(form->pages[0]), (std::vector<std::string>{"BaseA", "BaseB", "OwnFrame"}))
      << "the inherited page 1 before the form's own page 0 (names compared without regard to case)";
  EXPECT_EQ(Names(form->pages[1]), (std::vector<std::string>{"OwnOval"}));
  struct Case {
    size_t at;
    int16_t table, index;
  } const kSources[] = {{0, kTable, 2}, {1, kTable, 2}, {2, 0, 0}};
  for (const Case& c : kSources) {
    EXPECT_EQ(form->pages[0][c.at]->sourceTable, c.table) << Names(form->pages[0])[c.at];
    EXPECT_EQ(form->pages[0][c.at]->sourceFormIndex, c.index) << Names(form->pages[0])[c.at];
  }
  EXPECT_EQ(form->pages[0][1]->next, form->pages[0][2].get()) << "the chain is linked again";
}

TEST_F(FormLoading, FormsThatInheritEachOtherOrAMissingFormStillLoad) {
  StoreList({{"One", 20}, {"Two", 21}, {"Self", 22}, {"Orphan", 23}});
  AddResource(kFormResourceType, 20, Stored("Two", "", Shape("RECT", "OneA")));
  AddResource(kFormResourceType, 21, Stored("One", "", Shape("RECT", "TwoA")));
  AddResource(kFormResourceType, 22, Stored("Self", "", Shape("RECT", "SelfA")));
  AddResource(kFormResourceType, 23, Stored("Nowhere", "", Shape("RECT", "OrphanA")));
  struct Case {
    int16_t number;
    std::vector<std::string> page0;
  } const kCases[] = {
      {20, {"TwoA"}},  // Two's own inherited One is not loaded again
      {21, {"OneA"}},
      {22, {}},
      {23, {}},
  };
  for (const Case& c : kCases) {
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadForm(c.number, kTable, &form), 0) << c.number;
    EXPECT_EQ(Names(form->pages[0]), c.page0) << "form " << c.number;
    EXPECT_EQ(form->pages[1].size(), 1u) << "form " << c.number;
  }
}

TEST_F(FormLoading, TextsThatReferToAStringListTakeItsItemAsTheFormLoads) {
  std::vector<uint8_t> list{2, 0};
  for (const std::string item : {"First", "Second"}) {
    list.push_back(uint8_t(item.size()));
    list.insert(list.end(), item.begin(), item.end());
  }
  AddResource(TbFourCC("STR#"), 5000, list);
  LangValue number;
  number.tag = kLangLong;
  number.longValue = 5000;
  unsigned char name[32];
  ASSERT_TRUE(SetVariableValue(nullptr, kScopeInterprocess, P("vList", name), number));
  FormBytes f;
  f.Head(1)
      .StaticText(10, 10, 30, 100, ":5000,2")
      .StaticText(40, 10, 60, 100, ":5000")    // no comma
      .StaticText(70, 10, 90, 100, ":0,1")     // no list
      .StaticText(100, 10, 120, 100, ":5000,9")  // beyond the list
      .Active(2, 130, 10, 150, 90, "bOK", ":<>vList,1")
      .Active(2, 160, 10, 180, 90, "bNo", ":\xD7vList,2")
      .End();
  AddResource(kFormResourceType, 30, f.bytes);
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(LoadForm(30, kTable, &form), 0);
  ASSERT_EQ(form->pages[1].size(), 6u);
  EXPECT_EQ(form->pages[1][0]->text, "Second");
  EXPECT_EQ(form->pages[1][1]->text, ":5000");
  EXPECT_EQ(form->pages[1][2]->text, ":0,1");
  EXPECT_EQ(form->pages[1][3]->text, "") << "an item the list lacks";
  EXPECT_EQ(form->pages[1][4]->format, "First") << "the list named by an interprocess variable";
  EXPECT_EQ(form->pages[1][5]->format, "Second") << "the same after a lozenge";
}

// The stamps tell whether a form's or a method's resource changed since the stamp was taken.
// A form loaded again is decoded once and copied: each load has records of its own, whose links
// (the page's chain, a group's linked areas) stay inside it; the resource rewritten is read afresh.
TEST_F(FormLoading, AFormLoadedAgainHasRecordsOfItsOwnAndFollowsItsResource) {
  FormBytes f;
  f.Head(1).Group(10, 10, 200, 400);
  f.Active(kActiveScrollArea, 20, 10, 100, 160, "aNames", "", 0, 0, 0x30, 0, 0, 12);
  f.Active(kActiveScrollArea, 20, 170, 100, 320, "aDates", "", 0, 0, 0x30, 0, 0, 24);
  f.End().StaticText(120, 10, 140, 100, "Total").End();
  AddResource(kFormResourceType, 12, f.bytes);
  std::unique_ptr<FormRecord> first, second;
  ASSERT_EQ(LoadForm(12, kTable, &first), 0);
  ASSERT_EQ(LoadForm(12, kTable, &second), 0);
  EXPECT_EQ(LastLoadedForm(), second.get());
  ASSERT_EQ(Names(second->pages[1]), Names(first->pages[1]));
  ASSERT_EQ(second->pages[1].size(), 3u);
  const ObjectChain& a = first->pages[1];
  const ObjectChain& b = second->pages[1];
  for (size_t i = 0; i < b.size(); ++i) {
    EXPECT_NE(b[i].get(), a[i].get()) << i;
    EXPECT_EQ(b[i]->rect, a[i]->rect) << i;
    EXPECT_EQ(b[i]->next, i + 1 < b.size() ? b[i + 1].get() : nullptr) << i;
  }
  EXPECT_EQ(b[0]->areaHead, b[0].get());
  EXPECT_EQ(b[0]->linkedArea, b[1].get());
  EXPECT_EQ(b[1]->areaHead, b[0].get());
  EXPECT_EQ(b[1]->lineHeight, a[1]->lineHeight);
  // What a load's records go through is not what the next load reads.
  first->pages[1][2]->text = "changed";
  first->pages[1][2]->rect.top = 0;
  std::unique_ptr<FormRecord> third;
  ASSERT_EQ(LoadForm(12, kTable, &third), 0);
  EXPECT_EQ(third->pages[1][2]->text, "Total");
  EXPECT_EQ(third->pages[1][2]->rect.top, 120);
  // The resource rewritten with other bytes is read again.
  FormBytes g;
  g.Head(1).StaticText(120, 10, 140, 100, "Sum").End();
  ASSERT_TRUE(WriteNewPseudoResource(g.bytes.data(), int32_t(g.bytes.size()), kFormResourceType, 12, 0));
  std::unique_ptr<FormRecord> rewritten;
  ASSERT_EQ(LoadForm(12, kTable, &rewritten), 0);
  ASSERT_EQ(rewritten->pages[1].size(), 1u);
  EXPECT_EQ(rewritten->pages[1][0]->text, "Sum");
}

TEST_F(FormLoading, TheChangeStampOfAFormOrMethodResourceTellsWhetherItChanged) {
  const std::vector<uint8_t> bytes{0, 13, 0, 1, 0, 0};
  ASSERT_TRUE(WriteNewPseudoResource(bytes.data(), 6, kFormResourceType, 40, 5000));
  ASSERT_TRUE(WriteNewPseudoResource(bytes.data(), 6, TbFourCC("CCQ9"), 41, 7000));
  struct Case {
    const char* step;
    bool method;
    uint32_t writeStamp;  // 0: nothing written
    bool changed;
  } const kCases[] = {
      {"a form not seen before", false, 0, true},    {"the same form", false, 0, false},
      {"the form rewritten", false, 5060, true},     {"and asked again", false, 0, false},
      {"a method not seen before", true, 0, true},   {"the same method", true, 0, false},
      {"the method rewritten", true, 7060, true},
  };
  uint32_t formStamp = 0, methodStamp = 0;
  for (const Case& c : kCases) {
    if (c.writeStamp)
      ASSERT_TRUE(WriteNewPseudoResource(bytes.data(), 6, c.method ? TbFourCC("CCQ9") : kFormResourceType,
                                         c.method ? 41 : 40, c.writeStamp));
    const bool changed = c.method ? HasMethodResourceChanged(&methodStamp, 41) : HasFormResourceChanged(&formStamp, 40);
    EXPECT_EQ(changed, c.changed) << c.step;
  }
  EXPECT_EQ(formStamp, 5060u);
  EXPECT_EQ(methodStamp, 7060u);
}

// The process's switches: the form read last is handed over (and forgotten with it), the keep-references
// flag leaves a text naming a string list as it is, and the fresh-copy ask is used up by one load.
TEST_F(FormLoading, TheProcessKeepsTheFormReadLastAndItsSwitchesDecideHowItIsRead) {
  FormBytes f;
  f.Head(1).StaticText(10, 10, 30, 100, ":5000,2").End();
  AddResource(kFormResourceType, 42, f.bytes);
  AddResource(TbFourCC("STR#"), 5000, {1, 0, 3, 'O', 'n', 'e'});
  LanguageTask* task = CurrentLanguageTask();
  {
    std::unique_ptr<FormRecord> form;
    task->keepReferences = 1;
    task->freshResourceCopy = 1;
    ASSERT_EQ(LoadForm(42, kTable, &form), 0);
    task->keepReferences = 0;
    EXPECT_EQ(LastLoadedForm(), form.get());
    EXPECT_EQ(form->pages[1][0]->text, ":5000,2");
    EXPECT_EQ(task->freshResourceCopy, 0) << "a one-shot ask";
    EXPECT_NE(form->stamp, 0u) << "the resource's stamp as it was read";
  }
  EXPECT_EQ(LastLoadedForm(), nullptr) << "a form disposed of is no longer handed over";
  std::unique_ptr<FormRecord> form;
  EXPECT_EQ(LoadForm(99, kTable, &form), kFormNotFound);
  EXPECT_EQ(LastLoadedForm(), nullptr);
  // A method's code uses up the fresh-copy ask too; number 0 reads nothing.
  AddResource(TbFourCC("CCQ9"), 43, AssembleMethod({"vX:=1"}));
  int16_t lines = 0;
  int32_t header[2];
  EXPECT_EQ(LoadMethodCode(0, &lines, header), nullptr);
  task->freshResourceCopy = 1;
  TbHandle code = LoadMethodCode(43, &lines, header);
  ASSERT_NE(code, nullptr);
  EXPECT_EQ(task->freshResourceCopy, 0);
  DisposeHandleArray(&code, &lines);
}

TEST(StringListReferences, APartIsANumberOrTheValueOfTheInterprocessVariableItNames) {
  struct Case {
    const char* part;
    int32_t expected;
  } const kCases[] = {{"12", 12}, {"-3", -3}, {"", 0}, {"1x", 0}, {"99999999999", 0}, {"<>vMissing", 0}};
  for (const Case& c : kCases) EXPECT_EQ(NumberOrVariable(c.part), c.expected) << "\"" << c.part << "\"";
}

// A form is found in its table's form list by its name, without regard to case, at its place from 1.
TEST_F(FormLoading, AFormsPlaceInItsTablesListIsFoundByName) {
  StoreList({{"Input", 50}, {"Output", 51}, {"Input copy", 52}});
  struct Case {
    const char* name;
    int16_t index, orDefault;
  } const kCases[] = {{"Input", 1, 1}, {"OUTPUT", 2, 2}, {"input copy", 3, 3}, {"Inpu", 0, 9}, {"", 0, 9}};
  const std::vector<TableFormEntry> forms = TableForms(kTable);
  for (const Case& c : kCases) {
    EXPECT_EQ(FindTableFormIndex(kTable, c.name), c.index) << "\"" << c.name << "\"";
    EXPECT_EQ(FindFormIndex(c.name, 9, forms), c.orDefault) << "\"" << c.name << "\"";
  }
  EXPECT_EQ(FindTableFormIndex(kTable + 1, "Input"), 0) << "a table without forms";
}

// A form that belongs to a group opens only for the group's members.
TEST_F(FormLoading, AFormOfAGroupOpensOnlyForItsMembers) {
  std::vector<uint8_t> list(kFormListHeadSize, 0);
  const int16_t count = 3;
  std::memcpy(list.data(), &count, 2);
  const struct { const char* name; int16_t number, group; } kForms[] = {{"Open", 40, 0}, {"Members", 41, 7}, {"Others", 42, 8}};
  for (const auto& f : kForms) {
    TableFormEntry e;
    e.name = f.name;
    e.formNumber = f.number;
    e.accessGroup = f.group;
    uint8_t bytes[kFormListEntrySize];
    WriteTableFormEntry(e, bytes);
    list.insert(list.end(), bytes, bytes + sizeof bytes);
    AddResource(kFormResourceType, f.number, Stored("", "", Shape("RECT", f.name)));
  }
  AddResource(kTableFormListType, kListNumber, list);
  const ApplicationServices saved = Installed<ApplicationServices>();
  ApplicationServices members = saved;
  members.isUserInGroup = [](int16_t group) { return group == 7; };
  InstallHook<ApplicationServices>(members);
  struct Case {
    const char* name;
    int16_t expected;
  } const kCases[] = {{"Open", 0}, {"Members", 0}, {"Others", kErrorRefusedAccess}};
  for (const Case& c : kCases) {
    std::unique_ptr<FormRecord> form;
    EXPECT_EQ(LoadTableForm(kTable, c.name, &form), c.expected) << c.name;
    EXPECT_EQ(form != nullptr, c.expected == 0) << c.name;
  }
  InstallHook<ApplicationServices>(saved);
}

// A table's form by name gives its size and pages to a method's variables; an unknown name leaves them.
TEST_F(FormLoading, AMethodReadsAFormsPropertiesByItsName) {
  StoreList({{"Entry", 44}});
  AddResource(kFormResourceType, 44, Stored("", "", Shape("RECT", "box")));
  RunLinesInProcess({command_names::Commands("%GET FORM PROPERTIES%([1:0];\"entry\";vW;vH;vP;vFW;vFH)"),
                     "vW2:=-1", command_names::Commands("%GET FORM PROPERTIES%([1:0];\"missing\";vW2;vH2)")});
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(LoadTableForm(kTable, "Entry", &form), 0);
  VFormContext context;
  const int16_t pages = form->pageCount;
  context.SetForm(std::move(form), kTable);
  int16_t width = 0, height = 0;
  context.GetFormSize(&width, &height);
  auto number = [](const char* name) {
    LangValue value;
    unsigned char buffer[32];
    double n = -99;
    if (ReadVariable(nullptr, kScopeProcess, P(name, buffer), value)) LangValueNumber(value, &n);
    return n;
  };
  EXPECT_EQ(number("vW"), width);
  EXPECT_EQ(number("vH"), height);
  EXPECT_EQ(number("vP"), pages);
  EXPECT_EQ(number("vW2"), -1) << "a form the table does not have";
  FormProperties properties;
  EXPECT_EQ(FindTableFormByName(kTable, reinterpret_cast<const unsigned char*>("\x05" "entry"), &properties), 44)
      << "the form's number, its name without regard to case";
  EXPECT_EQ(properties.width, width);
  EXPECT_EQ(FindTableFormByName(kTable, reinterpret_cast<const unsigned char*>("\x07" "missing"), &properties), 0);
}

// Forms as the form editor writes them: a new one is resizable both ways and sized to its pages; one
// without the sizing switch is fixed both ways and without the first size option whatever the header
// held; with it, each direction as its fixed byte says, and the first size option as it was set. The
// form record keeps that for the window, and a method reads it as the form's fixed width and height.
TEST_F(FormLoading, AStoredFormIsFixedInTheDirectionsItsSizingBytesSay) {
  struct Case {
    const char* name; int16_t number; bool sizingSwitch, firstOption, fixedWidth, fixedHeight;
    bool width, height, resizable, autoSize;
  };
  const Case kCases[] = {
      {"New", 51, true, true, false, false, false, false, true, true},
      {"Unsized", 52, false, true, false, false, true, true, false, false},
      {"Wide", 53, true, true, true, false, true, false, true, true},
      {"Tall", 54, true, false, false, true, false, true, true, false},
      {"Free", 55, true, false, false, false, false, false, true, false},
  };
  std::vector<std::pair<std::string, int16_t>> list;
  for (const Case& c : kCases) {
    FormPages pages;
    pages.Resize(2);
    auto* box = new RectObject;
    box->bounds = {10, 10, 60, 200};
    AppendToChain(pages[1].first, pages[1].last, box, nullptr);
    FormHeader header;
    EXPECT_TRUE(header.sizingSwitch && header.flag161 && !header.fixedWidth && !header.fixedHeight)
        << "a new form's header";
    header.sizingSwitch = c.sizingSwitch;
    header.flag161 = c.firstOption;
    header.fixedWidth = c.fixedWidth;
    header.fixedHeight = c.fixedHeight;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(WriteStoredForm(&bytes, pages, header), 0);
    AddResource(kFormResourceType, c.number, bytes);
    list.emplace_back(c.name, c.number);
  }
  StoreList(list);
  for (const Case& c : kCases) {
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kTable, c.name, &form), 0) << c.name;
    EXPECT_EQ(form->sizing.fixedH, c.width) << c.name;
    EXPECT_EQ(form->sizing.fixedV, c.height) << c.name;
    EXPECT_EQ(form->sizing.resizable, c.resizable) << c.name;
    EXPECT_EQ(form->sizing.autoSizeH, c.autoSize) << c.name;
    EXPECT_EQ(form->sizing.autoSizeV, c.autoSize) << c.name;
    RunLinesInProcess({command_names::Commands(std::string("%GET FORM PROPERTIES%([1:0];\"") + c.name +
                                               "\";vW;vH;vP;vFW;vFH)")});
    auto boolean = [](const char* name) {
      LangValue value;
      unsigned char buffer[32];
      double n = -99;
      if (ReadVariable(nullptr, kScopeProcess, P(name, buffer), value)) LangValueNumber(value, &n);
      return n;
    };
    EXPECT_EQ(boolean("vFW"), c.width ? 1 : 0) << c.name;
    EXPECT_EQ(boolean("vFH"), c.height ? 1 : 0) << c.name;
  }
}

// A stored form measures as its width and height say: above 0 a fixed size, 0 or less the objects'
// extent with that margin (a new form's 20 pixels), with a size object named the far edge of that
// object with the margin, and the objects' extent + 5 while no object has the name. A method reads
// the size as the window is opened at it.
TEST_F(FormLoading, AStoredFormMeasuresAsItsWidthHeightAndSizeObjectSay) {
  struct Case { const char* name; int16_t number; int16_t width, height; const char* reference; int16_t w, h; };
  const Case kCases[] = {
      {"New", 61, FormHeader{}.width, FormHeader{}.height, "", 220, 120},
      {"Flush", 62, 0, 0, "", 200, 100},
      {"Margins", 63, -10, -30, "", 210, 130},
      {"Fixed", 64, 300, 150, "", 300, 150},
      {"Sized", 65, -20, -5, "Inner", 170, 85},
      {"Missing", 66, -20, -20, "Nothing", 205, 105},
  };
  std::vector<std::pair<std::string, int16_t>> list;
  std::vector<std::vector<uint8_t>> stored;
  for (const Case& c : kCases) {
    FormPages pages;
    pages.Resize(2);
    auto* outer = new RectObject;
    outer->name = "Outer";
    outer->bounds = {10, 10, 100, 200};
    AppendToChain(pages[1].first, pages[1].last, outer, nullptr);
    auto* inner = new RectObject;
    inner->name = "Inner";
    inner->bounds = {30, 50, 80, 150};
    AppendToChain(pages[1].first, pages[1].last, inner, nullptr);
    FormHeader header;
    header.width = c.width;
    header.height = c.height;
    header.sizeReference = c.reference;
    std::vector<uint8_t> bytes;
    ASSERT_EQ(WriteStoredForm(&bytes, pages, header), 0);
    AddResource(kFormResourceType, c.number, bytes);
    stored.push_back(bytes);
    list.emplace_back(c.name, c.number);
  }
  StoreList(list);
  for (const Case& c : kCases) {
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(kTable, c.name, &form), 0) << c.name;
    EXPECT_EQ(form->sizing.sizeObject, c.reference) << c.name;
    RunLinesInProcess({command_names::Commands(std::string("%GET FORM PROPERTIES%([1:0];\"") + c.name +
                                               "\";vW;vH)")});
    auto number = [](const char* name) {
      LangValue value;
      unsigned char buffer[32];
      double n = -99;
      if (ReadVariable(nullptr, kScopeProcess, P(name, buffer), value)) LangValueNumber(value, &n);
      return n;
    };
    EXPECT_EQ(number("vW"), c.w) << c.name;
    EXPECT_EQ(number("vH"), c.h) << c.name;
    // The form editor frames the same area as the form's, but for a size object no object has.
    if (c.reference == std::string("Nothing")) continue;
    LayoutEditor editor(c.number);
    const std::vector<uint8_t>& bytes = stored[size_t(&c - kCases)];
    ASSERT_EQ(editor.LoadFormData(bytes.data(), int32_t(bytes.size())), 0) << c.name;
    const TbRect extent = editor.ExtentRect();
    EXPECT_EQ(extent.right, c.w) << c.name << ": the editor's form area";
    EXPECT_EQ(extent.bottom, c.h) << c.name << ": the editor's form area";
  }
}

// A stored form's own event set decides which form events its method gets.
TEST(FormEventsStored, AStoredFormKeepsTheEventSetItsFlagsGive) {
  const StoredFormBytes f(false);
  const uint32_t events = (1u << kEventLoad) | (1u << kEventClicked);
  const std::string flags = f.B(0) + f.L(int32_t(events));
  const std::string stored = f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", flags) + f.Chunk("PAG#", f.W(0)));
  std::unique_ptr<FormRecord> form;
  ASSERT_EQ(ReadFormResource(reinterpret_cast<const uint8_t*>(stored.data()), int64_t(stored.size()), 1, &form), 0);
  EXPECT_TRUE(form->events.Has(kEventLoad));
  EXPECT_TRUE(form->events.Has(kEventClicked));
  EXPECT_FALSE(form->events.Has(kEventUnload)) << "an event the form does not ask for";
}

}  // namespace

std::string Std(const VString& text) {
  std::string out;
  for (int32_t i = 1; i <= text.GetLength(); ++i) out += char(text.GetUniChar(i));
  return out;
}

// A list box's Boolean texts that name strings of a string list show those strings.
TEST_F(FormLoading, AListBoxsBooleanTextsThatReferToAStringListShowItsItems) {
  std::vector<uint8_t> list{2, 0};
  for (const std::string item : {"On", "Off"}) {
    list.push_back(uint8_t(item.size()));
    list.insert(list.end(), item.begin(), item.end());
  }
  AddResource(TbFourCC("STR#"), 5000, list);
  GridTestEngine engine;
  LangValue& flags = engine.Array("flags", kLangBooleanArray, 2);
  SetBooleanElement(flags, 1, true);
  const VRect place(0, 0, 300, 200);
  VGridView grid(nullptr, &place);
  VStr<255> name, text;
  name.FromCString("flags", kCharSetMac);
  grid.AppendBoundColumn(name, name);
  VGridFormat& format = grid.GetColumn(1)->GetFormat();
  struct Case {
    const char* trueText;
    const char* shownTrue;
    const char* shownFalse;
  } const kCases[] = {{":5000,1", "On", "Off"}, {"Yes", "Yes", "Off"}, {":5000,9", "", "Off"}};
  text.FromCString(":5000,2", kCharSetMac);
  format.SetFalseText(text);
  for (const Case& c : kCases) {
    text.FromCString(c.trueText, kCharSetMac);
    format.SetTrueText(text);
    VStr<255> shown;
    grid.GetShownCellText(1, 1, shown);
    EXPECT_EQ(Std(shown), c.shownTrue) << c.trueText;
    grid.GetShownCellText(1, 2, shown);
    EXPECT_EQ(Std(shown), c.shownFalse) << c.trueText;
  }
}
