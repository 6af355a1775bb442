// The demo database's real fields: written in the record form's layout, so that the engine's
// queries and sums read them, and a demo of an earlier build (80-bit extended reals) repaired once
// at its opening.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "design/formeditor/TableForms.h"
#include "forms/runtime/FormResources.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/StoredResources.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "server/engine/AddressTables.h"
#include "server/engine/ColumnComputations.h"
#include "server/engine/CurrentRecords.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Queries.h"
#include "server/records/RecordFormServices.h"
#include "server/engine/Records.h"
#include "server/index/CacheWriter.h"
#include "language/core/MenuDefinitionFormat.h"
#include "platform/porting/TbResources.h"
#include "toolbox/values/PStrings.h"
#include "server/shell/DemoDatabase.h"
#include "server/shell/StructureOpening.h"
#include "server/shell/tests/ServerShellFixture.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr int16_t kCustomers = 1;
constexpr int16_t kOrders = 2;
constexpr int16_t kAmount = 3;
constexpr double kAmounts[] = {1250.50, 89.90, 430.00, 2999.00, 15.25};

// How an earlier build stored a real: the 80-bit extended form, written out field by field.
void PutExtended(double value, uint8_t* out) {
  std::memset(out, 0, 10);
  if (value == 0) return;
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(value), &exponent);  // [0.5, 1)
  const uint64_t mantissa = uint64_t(std::ldexp(fraction, 64));
  for (int i = 0; i < 8; ++i) out[i] = uint8_t(mantissa >> (8 * i));
  const int32_t biased = exponent - 1 + 16383;
  out[8] = uint8_t(biased);
  out[9] = uint8_t((biased >> 8) | (value < 0 ? 0x80 : 0));
}

class DemoDatabase : public ServerShellFixture {
 protected:
  void MakeDemo() {
    structure = SpecOf("Demo.Q9B");
    ASSERT_EQ(CreateDatabase(structure, true), 0);
    ASSERT_EQ(FillDemoDatabase(), 0);
  }

  // The orders with Amount > 0 and the sum of their amounts.
  void ExpectOrdersFoundAndSummed(const char* when) {
    CriterionLine line;
    line.field = kAmount;
    line.table = kOrders;
    line.op = kQueryGreater;
    line.kind = kFieldReal;
    line.value.tag = kLangReal;
    line.value.real = 0;
    EXPECT_EQ(RunQuery(kOrders, {line}, false), 5) << when;
    double sum = 0;
    for (double amount : kAmounts) sum += amount;
    EXPECT_NEAR(ComputeColumn(kColumnSum, kOrders, kAmount, -1, 0), sum, 1e-9) << when;
    EXPECT_DOUBLE_EQ(ComputeColumn(kColumnMaximum, kOrders, kAmount, -1, 0), 2999.00) << when;
  }

  // Every order's Amount put back as an earlier build wrote it.
  void WriteAmountsInTheEarlierForm() {
    const RecordFormServices& form = Installed<RecordFormServices>();
    const int32_t at = 4 + FieldWord(GetTableDescriptor(kOrders), kAmount, 36);
    for (int32_t record = 0; record < DirectoryEntry(kOrders)->slots; ++record) {
      ASSERT_TRUE(EngineLoadCurrentRecord(record, kOrders, false, false)) << record;
      TableSelectionState* state = TableState(kOrders);
      std::vector<uint8_t> packed(size_t(form.packedLength(kOrders, state->recordData)));
      ASSERT_TRUE(form.packRecord(kOrders, state->recordData, packed.data(), int32_t(packed.size())));
      ASSERT_LE(size_t(at) + 10, packed.size());
      PutExtended(kAmounts[record], packed.data() + at);
      ASSERT_TRUE(ReplaceCurrentContents(kOrders, packed.data(), int32_t(packed.size())));
      ASSERT_EQ(SaveCurrentRecord(kOrders, false), 0);
      ReleaseCurrentRecord(kOrders);
    }
    ASSERT_EQ(FlushCacheNow(true), 0);
  }

  void Reopen() {
    Close();
    ASSERT_EQ(OpenDatabase(structure), 0);
  }

  // The names and 'FOQ9' numbers of the table's form list, read from the structure.
  static std::vector<std::pair<std::string, int16_t>> FormsOf(int16_t table) {
    std::vector<std::pair<std::string, int16_t>> forms;
    TbHandle descriptor = GetTableDescriptor(table);
    if (!descriptor) return forms;
    int16_t number = 0;
    std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
    TbHandle list = number ? GetPseudoResource(kFieldListType, number, false) : nullptr;
    if (!list || TbGetHandleSize(list) < 6) return forms;
    int16_t count = 0;
    std::memcpy(&count, *list, 2);
    for (int16_t i = 0; i < count && 6 + (i + 1) * 270 <= TbGetHandleSize(list); ++i) {
      const char* entry = *list + 6 + i * 270;
      int16_t form = 0;
      std::memcpy(&form, entry + 32, 2);
      forms.emplace_back(std::string(entry + 1, uint8_t(entry[0])), form);
    }
    return forms;
  }

  // Each listed form is a format-13 form of one page, in host order as the resource loader left it.
  static void ExpectFormsStored(int16_t table, const std::vector<std::string>& names) {
    const auto forms = FormsOf(table);
    ASSERT_EQ(forms.size(), names.size()) << "table " << table;
    for (size_t i = 0; i < forms.size(); ++i) {
      EXPECT_EQ(forms[i].first, names[i]);
      TbHandle form = GetPseudoResource(TbFourCC("FOQ9"), forms[i].second, false);
      ASSERT_NE(form, nullptr) << names[i];
      ASSERT_GE(TbGetHandleSize(form), 6);
      const auto* bytes = reinterpret_cast<const uint8_t*>(*form);
      EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{13, 13, 1, 0})) << names[i];
    }
  }

  bool Marked() const { return std::filesystem::exists(folder / "Demo.layout"); }

  TbFileSpec structure{};
};

TEST_F(DemoDatabase, ANewDemosOrdersAreFoundByAmountAndSummed) {
  MakeDemo();
  ExpectOrdersFoundAndSummed("made now");
  ASSERT_EQ(MarkDemoDatabase(structure), 0);
  Reopen();
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  ExpectOrdersFoundAndSummed("reopened");
}

TEST_F(DemoDatabase, ADemoOfAnEarlierBuildIsRepairedAtItsOpeningOnce) {
  MakeDemo();
  WriteAmountsInTheEarlierForm();
  Reopen();
  EXPECT_FALSE(Marked());
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  EXPECT_TRUE(Marked()) << "the mark is written once the repair is on disk";
  ExpectOrdersFoundAndSummed("repaired");
  Reopen();
  ExpectOrdersFoundAndSummed("repaired, reopened");
  // With the mark, a later opening reads no record: even reals in the earlier form stay as they are.
  WriteAmountsInTheEarlierForm();
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  EXPECT_NE(ComputeColumn(kColumnMaximum, kOrders, kAmount, -1, 0), 2999.00) << "a marked demo is left alone";
}

TEST_F(DemoDatabase, ANewDemoHasItsTablesFormsAndAnEarlierDemoGetsThemOnce) {
  MakeDemo();
  ExpectFormsStored(1, {"Customers Input", "Find Customer", "Customers List"});
  ExpectFormsStored(2, {"Orders Input", "Orders List", "Orders Rows"});
  // A demo of an earlier build: no form list, no forms.
  for (int16_t table : {1, 2}) {
    int16_t number = 0;
    std::memcpy(&number, *GetTableDescriptor(table) + kDescriptorFieldListNumber, 2);
    for (const auto& form : FormsOf(table)) ASSERT_TRUE(RemovePseudoResourceByID(TbFourCC("FOQ9"), form.second, true));
    ASSERT_TRUE(RemovePseudoResourceByID(kFieldListType, number, true));
  }
  ASSERT_TRUE(UpdatePseudoResFile(CurPseudoResFile()));
  Reopen();
  EXPECT_TRUE(FormsOf(1).empty());
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  Reopen();
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  ExpectFormsStored(1, {"Customers Input", "Find Customer", "Customers List"});
  ExpectFormsStored(2, {"Orders Input", "Orders List", "Orders Rows"});
}

// The structure window lists as many fields in a box as its height holds under the title: each demo
// table's box holds a row for every field (rows of 21 pixels under a title of 19 and 14 more).
TEST_F(DemoDatabase, EachTableBoxOfANewDemoListsAllItsFields) {
  MakeDemo();
  for (int16_t table : {kCustomers, kOrders}) {
    TbHandle descriptor = GetTableDescriptor(table);
    ASSERT_NE(descriptor, nullptr);
    int16_t top = 0, bottom = 0, fields = 0;
    std::memcpy(&top, *descriptor + 14, 2);
    std::memcpy(&bottom, *descriptor + 18, 2);
    std::memcpy(&fields, *descriptor + kDescriptorFieldCount, 2);
    EXPECT_GT(fields, 1) << table;
    EXPECT_EQ((bottom - top - 19 - 14) / 21, fields) << "table " << table;
  }
}

// The demo's bar 1 for the client's user mode: one "Customers" menu; a demo made before it had an
// empty bar index and gets the bar at its next opening, once.
TEST_F(DemoDatabase, ANewDemoHasMenuBarOneAndAnEarlierDemoGetsItOnce) {
  auto bars = [] {
    std::vector<uint8_t> index(4, 0);
    if (TbHandle h = GetPseudoResource(TbFourCC("LIBA"), 0, false))
      std::memcpy(index.data(), *h, std::min<size_t>(4, size_t(TbGetHandleSize(h))));
    int16_t count = 0, first = 0;
    std::memcpy(&count, index.data(), 2);
    std::memcpy(&first, index.data() + 2, 2);
    return std::make_pair(count, first);
  };
  auto menuTitle = [] {
    TbHandle h = GetPseudoResource(TbFourCC("MENQ"), 1, false);
    if (!h || TbGetHandleSize(h) < 24) return std::string();
    return std::string(*h + 3, size_t(uint8_t((*h)[2])));
  };
  MakeDemo();
  EXPECT_EQ(bars(), std::make_pair(int16_t(1), int16_t(1)));
  EXPECT_EQ(menuTitle(), "Customers");
  const int16_t empty[1] = {0};
  ASSERT_EQ(WriteResourceData(TbFourCC("LIBA"), 0, empty, sizeof empty, true), 0);
  ASSERT_TRUE(RemovePseudoResourceByID(TbFourCC("MENQ"), 1, true));
  ASSERT_TRUE(UpdatePseudoResFile(CurPseudoResFile()));
  Reopen();
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  Reopen();
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  EXPECT_EQ(bars(), std::make_pair(int16_t(1), int16_t(1)));
  EXPECT_EQ(menuTitle(), "Customers");
}

// The method the menu bar's items run is in the method list; a demo made before it was added gets
// it once, under a number after its own methods, which it keeps.
TEST_F(DemoDatabase, TheMenuBarsMethodIsThereAndAnEarlierDemoGetsItOnce) {
  auto methods = [] {
    std::vector<std::pair<std::string, int16_t>> found;
    TbHandle h = GetPseudoResource(kMethodListType, 0, false);
    const int32_t size = h ? TbGetHandleSize(h) : 0;
    for (int32_t at = 0; at + kMethodEntrySize <= size; at += kMethodEntrySize) {
      int16_t number = 0;
      std::memcpy(&number, *h + at + 32, 2);
      found.emplace_back(std::string(*h + at + 1, size_t(uint8_t((*h)[at]))), number);
    }
    return found;
  };
  const auto named = [](const std::vector<std::pair<std::string, int16_t>>& list, const std::string& name) {
    return std::count_if(list.begin(), list.end(), [&](const auto& m) { return m.first == name; });
  };
  MakeDemo();
  const auto fresh = methods();
  ASSERT_EQ(named(fresh, "ShowCustomers"), 1);
  EXPECT_NE(GetPseudoResource(kMethodCodeType, 5, false), nullptr) << "its code";
  // An earlier demo: the list without it, its code gone.
  std::vector<uint8_t> earlier;
  TbHandle h = GetPseudoResource(kMethodListType, 0, false);
  for (int32_t at = 0; at + kMethodEntrySize <= TbGetHandleSize(h); at += kMethodEntrySize)
    if (std::string(*h + at + 1, size_t(uint8_t((*h)[at]))) != "ShowCustomers") earlier.insert(earlier.end(), *h + at, *h + at + kMethodEntrySize);
  ASSERT_TRUE(WriteNewPseudoResource(earlier.data(), int32_t(earlier.size()), kMethodListType, 0, 0));
  ASSERT_TRUE(RemovePseudoResourceByID(kMethodCodeType, 5, true));
  ASSERT_TRUE(UpdatePseudoResFile(CurPseudoResFile()));
  for (int pass = 0; pass < 2; ++pass) {
    Reopen();
    ASSERT_EQ(RepairDemoDatabase(structure), 0);
  }
  const auto repaired = methods();
  EXPECT_EQ(repaired.size(), fresh.size()) << "every earlier method kept, the missing one added once";
  ASSERT_EQ(named(repaired, "ShowCustomers"), 1);
  EXPECT_EQ(repaired.back().first, "ShowCustomers");
  int16_t highest = 0;
  for (size_t i = 0; i + 1 < repaired.size(); ++i) highest = std::max(highest, repaired[i].second);
  EXPECT_EQ(repaired.back().second, highest + 1) << "after the highest number the demo had";
  EXPECT_NE(GetPseudoResource(kMethodCodeType, repaired.back().second, false), nullptr);
}

// The Customers menu offers the system's commands through the demo's methods, each in the method
// list; a demo made before them, whose menu and list form are still the older ones, gets the current
// menu and the list form with its Add, Delete and Done buttons at its next opening, once.
TEST_F(DemoDatabase, TheCustomersMenuOffersTheCommandsAndAnOlderDemoGetsThem) {
  auto menu = [] {
    std::vector<uint8_t> bytes;
    if (TbHandle h = GetPseudoResource(TbFourCC("MENQ"), 1, false)) bytes.assign(*h, *h + TbGetHandleSize(h));
    return bytes;
  };
  auto items = [](const std::vector<uint8_t>& bytes) {
    std::vector<std::pair<std::string, std::string>> found;
    int16_t count = 0;
    if (bytes.size() >= 2) std::memcpy(&count, bytes.data(), 2);
    for (int16_t i = 0; i < count && kMenuHeadBytes + (i + 1) * kMenuItemBytes <= int32_t(bytes.size()); ++i) {
      const uint8_t* item = bytes.data() + kMenuHeadBytes + i * kMenuItemBytes;
      found.emplace_back(std::string(reinterpret_cast<const char*>(item + 1), item[0]),
                         std::string(reinterpret_cast<const char*>(item + kItemMethodAt + 1), item[kItemMethodAt]));
    }
    return found;
  };
  MakeDemo();
  const std::vector<uint8_t> current = menu();
  const std::vector<std::pair<std::string, std::string>> kExpected = {
      {"All Customers", "ShowCustomers"}, {"All Customers Apart", "ShowCustomers"}, {"(-", ""},
      {"New Customer", "NewCustomer"},    {"Find", "FindCustomer"},               {"Query", "QueryCustomers"},
      {"Order By", "OrderCustomers"},     {"Delete", "DeleteCustomers"},          {"(-", ""},
      {"Leave", ""}};
  ASSERT_EQ(items(current), kExpected);
  TbHandle list = GetPseudoResource(kMethodListType, 0, false);
  ASSERT_NE(list, nullptr);
  for (const auto& [text, method] : kExpected) {
    if (method.empty()) continue;
    unsigned char name[32];
    CStringToPString(method.c_str(), name, sizeof name);
    EXPECT_NE(FindMethodByName(list, int16_t(TbGetHandleSize(list) / kMethodEntrySize), name, true), 0) << method;
  }
  auto listForm = [] {
    for (const auto& [name, number] : FormsOf(1))
      if (name == "Customers List") return GetPseudoResource(TbFourCC("FOQ9"), number, false);
    return TbHandle(nullptr);
  };
  const auto same = [](TbHandle a, TbHandle b) {
    return a && b && TbGetHandleSize(a) == TbGetHandleSize(b) && std::memcmp(*a, *b, size_t(TbGetHandleSize(a))) == 0;
  };
  EXPECT_TRUE(same(listForm(), TbGetResource(TbFourCC("FOQ9"), 1303))) << "the list with its buttons";
  // An older demo: the menu without the five items, the list form without its buttons.
  std::vector<uint8_t> older(current.begin(), current.begin() + kMenuHeadBytes);
  const int16_t four = 4;
  std::memcpy(older.data(), &four, 2);
  for (int i : {0, 1, 2, 9})
    older.insert(older.end(), current.begin() + kMenuHeadBytes + i * kMenuItemBytes,
                 current.begin() + kMenuHeadBytes + (i + 1) * kMenuItemBytes);
  ASSERT_EQ(WriteResourceData(TbFourCC("MENQ"), 1, older.data(), int32_t(older.size()), true), 0);
  TbHandle stored = listForm();
  TbHandle previous = TbGetResource(TbFourCC("FOQ9"), 1301);
  ASSERT_TRUE(stored && previous);
  TbSetHandleSize(stored, TbGetHandleSize(previous));
  std::memcpy(*stored, *previous, size_t(TbGetHandleSize(previous)));
  ASSERT_TRUE(ChangedPseudoResource(stored));
  ASSERT_TRUE(UpdatePseudoResFile(CurPseudoResFile()));
  for (int pass = 0; pass < 2; ++pass) {
    Reopen();
    ASSERT_EQ(RepairDemoDatabase(structure), 0);
  }
  EXPECT_EQ(items(menu()), kExpected) << "the older menu is the current one again";
  EXPECT_TRUE(same(listForm(), TbGetResource(TbFourCC("FOQ9"), 1303))) << "the older list form got its buttons";
  // A menu the user changed stays as it is.
  std::vector<uint8_t> changed = current;
  changed[kMenuHeadBytes + 1] = 'a';
  ASSERT_EQ(WriteResourceData(TbFourCC("MENQ"), 1, changed.data(), int32_t(changed.size()), true), 0);
  Reopen();
  ASSERT_EQ(RepairDemoDatabase(structure), 0);
  EXPECT_EQ(menu(), changed);
}

// The customers' input form shows the orders of the customer in a subform drawn with "Orders Rows",
// the orders' key field pointing to the customers' key.
TEST_F(DemoDatabase, TheCustomersFormShowsTheirOrdersInASubform) {
  MakeDemo();
  std::unique_ptr<FormRecord> customers, rows;
  ASSERT_EQ(LoadTableForm(kCustomers, "Customers Input", &customers), 0);
  const RuntimeObjectRecord* subform = nullptr;
  for (const auto& o : customers->pages[1])
    if (o->type == kRecordSubform) subform = o.get();
  ASSERT_NE(subform, nullptr);
  EXPECT_EQ(subform->subform.table, -kOrders);
  EXPECT_EQ(subform->subform.listForm, "Orders Rows");
  EXPECT_EQ(subform->subform.flags, kSubformRowsDeletable | kSubformVerticalBar | kSubformFocusable | kSubformEnterable);
  EXPECT_EQ(subform->rect, (ObjectRect{184, 12, 264, 360}));
  ASSERT_EQ(LoadTableForm(kOrders, "Orders Rows", &rows), 0);
  ASSERT_EQ(rows->pages[1].size(), 3u);
  for (const auto& field : rows->pages[1]) EXPECT_EQ(field->tableIndex, kOrders);
  TbHandle orders = GetTableDescriptor(kOrders);
  EXPECT_EQ(DescriptorRelatedTable(orders, 2), kCustomers);
  EXPECT_EQ(FieldWord(orders, 2, kFieldEntryRelatedField), 1);
}

// Each table's list form is its output form, with the markers of its one row of fields; its input
// form stays the default input form.
TEST_F(DemoDatabase, EachTablesListFormIsItsOutputFormWithItsRowMarkers) {
  MakeDemo();
  struct Case { int16_t table; const char* input; const char* output; };
  const Case kCases[] = {{1, "Customers Input", "Customers List"}, {2, "Orders Input", "Orders List"}};
  for (const Case& c : kCases) {
    int32_t input = -1, output = -1;
    const std::vector<TableFormEntry> forms = TableForms(c.table, &input, &output);
    ASSERT_GE(input, 0) << c.table;
    ASSERT_GE(output, 0) << c.table;
    EXPECT_EQ(forms[size_t(input)].name, c.input);
    const TableFormEntry& list = forms[size_t(output)];
    EXPECT_EQ(list.name, c.output);
    EXPECT_EQ(list.HeaderMarker(), 24) << c.output;
    EXPECT_EQ(list.DetailMarker(), 46) << c.output;
    EXPECT_EQ(list.BreakMarker(), 46) << c.output;
    std::unique_ptr<FormRecord> form;
    ASSERT_EQ(LoadTableForm(c.table, list.name, &form), 0) << c.output;
    int32_t fields = 0;
    for (const auto& object : form->pages[1])
      if (object->type == kRecordField) {
        ++fields;
        EXPECT_GE(object->rect.top, list.HeaderMarker()) << c.output << " field " << object->fieldNumber;
        EXPECT_LE(object->rect.bottom, list.DetailMarker()) << c.output << " field " << object->fieldNumber;
        EXPECT_EQ(object->tableIndex, c.table);
      }
    EXPECT_EQ(fields, 5) << c.output << ": a column for each field";
  }
}

TEST_F(DemoDatabase, ExtendedNumbersBecomeTheDoublesTheyHeld) {
  const double kCases[] = {1250.50, 89.90, -430.25, 0.0, 1e-300, 3.5e300, 2999.0, -1.0};
  for (double value : kCases) {
    uint8_t extended[10];
    PutExtended(value, extended);
    EXPECT_EQ(ExtendedToDouble(extended), value) << value;
  }
}

}  // namespace
