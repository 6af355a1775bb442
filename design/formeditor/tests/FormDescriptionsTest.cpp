// Selector 601 through the call-back's entry in the client: a structure file whose table has a form
// list, forms stored as the editor stores them and the methods' code; the chain of descriptions
// the entry answers, record by record and object by object.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "design/formeditor/FormDescriptions.h"
#include "design/formeditor/StoredObjects.h"
#include "design/formeditor/TableForms.h"
#include "design/formeditor/tests/StoredFormBytes.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/MethodCode.h"
#include "language/core/TableDescriptors.h"
#include "language/core/TokeniserServices.h"
#include "tests/ComponentBlocks.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceTypeSwap.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/SelectionSelectorCodes.h"
#include "toolbox/values/VEngine.h"

namespace {

// Ties table 1 to its form list: the table's descriptor holds this number and the list resource is
// stored under it.
constexpr int16_t kFormListNumber = 21;

// Copies the bytes out because an offset inside a block need not be aligned for T. It serves for
// numbers and for handles kept within records.
template <typename T>
T At(TbHandle h, int32_t offset) {
  T v;
  std::memcpy(&v, *h + offset, sizeof v);
  return v;
}

// Takes the block's full size, so zero bytes survive. A null handle reads as "(none)", which keeps
// a missing text apart from an empty one.
std::string Plain(TbHandle h) { return h ? std::string(*h, size_t(TbGetHandleSize(h))) : "(none)"; }
// Reads up to the zero byte, so it fits only blocks that end in one, as the form names do.
std::string Terminated(TbHandle h) { return h ? std::string(*h) : "(none)"; }
// The byte at the offset is the length and the text follows it. The cast to unsigned keeps lengths
// above 127 from turning negative.
std::string Name(TbHandle h, int32_t offset) {
  return std::string(*h + offset + 1, size_t(uint8_t((*h)[offset])));
}

// The code resource of a method made of these lines, tokenised for table 1.
TbHandle MethodCode(const std::vector<std::string>& lines) {
  std::string resource(8, '\0');
  // The line count is stored negated after eight zero bytes: two lines give -2. Each line then
  // follows with its own two-byte length.
  const int16_t count = int16_t(-int16_t(lines.size()));
  resource.append(reinterpret_cast<const char*>(&count), 2);
  for (const std::string& text : lines) {
    TbHandle source = StoredFormBytes::HandleOf(text);
    TbHandle line = nullptr;
    MethodCall call;
    call.defaultTable = 1;
    EXPECT_EQ(Installed<TokeniserServices>().tokenise(&call, &line, source, int32_t(text.size()), 0), 0) << text;
    // The length is that of the tokenised line, which need not match the length of its source
    // text.
    const int16_t length = int16_t(TbGetHandleSize(line));
    resource.append(reinterpret_cast<const char*>(&length), 2);
    resource.append(*line, size_t(length));
    DisposeMemHandle(line);
    DisposeMemHandle(source);
  }
  return StoredFormBytes::HandleOf(resource);
}

// Every entry has the same fixed size, so entries can simply be strung together behind the list's
// head.
std::string FormListEntry(const std::string& name, int16_t form, int16_t method) {
  TableFormEntry entry;
  entry.name = name;
  entry.formNumber = form;
  entry.methodNumber = method;
  uint8_t bytes[kFormListEntrySize];
  WriteTableFormEntry(entry, bytes);
  return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

// The input form: a frame on page 0; on page 1 a field with its method, a pop-up variable with
// its choices, and a group holding a text and a field whose method travels with it (in the
// writer's byte order).
std::string InputForm(const StoredFormBytes& f, const std::string& carried) {
  // A method's code chunk belongs to the field just before it, so "CCQ9" has to follow Inner
  // directly.
  const std::string members = f.Chunk("TEXT", f.Text("Hello", "Label1")) +
                              f.Chunk("FILD", f.Field(1, 1, "Inner", 0, "")) + f.Chunk("CCQ9", carried);
  // Chunk order carries meaning. A "PAGE" chunk closes the page it numbers: Frame comes before
  // PAGE 0 and lies on page 0, and what follows up to PAGE 1 lies on page 1. The choices follow
  // their variable, and "OBJG" follows the group whose members it holds.
  return f.Group("LAYO", f.Chunk("Vers", f.W(3)) + f.Chunk("FLAG", f.Flags(400, 300)) + f.Chunk("PAG#", f.W(1)) +
                             f.Chunk("RECT", f.Bounds(0, 0, 300, 400) + f.P("Frame")) + f.Chunk("PAGE", f.W(0)) +
                             f.Chunk("FILD", f.Field(1, 2, "Field1", 9, "###")) +
                             f.Chunk("VAR ", f.Variable("vPop", 3, "Popup1")) +
                             f.Chunk("DfSt", f.StringList({"One", "Two"})) +
                             f.Chunk("GRUP", f.Bounds(70, 10, 100, 210) + f.P("Group1")) + f.Group("OBJG", members) +
                             f.Chunk("PAGE", f.W(1)));
}

class TableForms601 : public ::testing::Test {
 protected:
  void SetUp() override {
    fStructure = std::make_unique<TemporaryStructure>();
    ASSERT_GT(fStructure->File(), 0);
    TbHandle d = NewTableDescriptor(1, 2);
    SetFieldType(d, 1, kFieldLong);
    SetFieldType(d, 2, kFieldAlpha);
    const int16_t list = kFormListNumber;
    // Only table 1 receives a list number. Table 2 stays without one and serves as the table that
    // has no forms.
    std::memcpy(*d + kDescriptorFieldListNumber, &list, 2);
    SetTableDescriptor(1, d);
    SetTableDescriptor(2, NewTableDescriptor(2, 1));
  }
  void TearDown() override {
    // The descriptors are found through the table registry, so they are disposed of before it is
    // emptied; afterwards their handles could no longer be reached.
    for (int16_t t = 1; t <= 2; ++t) DisposeMemHandle(GetTableDescriptor(t));
    ForgetTableDescriptors();
    fStructure.reset();
  }

  static void Add(TbHandle h, TbTypeCode type, int16_t id) { ASSERT_TRUE(AddPseudoResource(h, type, id)); }

  // Forms 3 (the input form, method 7) and 4 (an output form without method) stored; form 5 listed
  // but missing, form 6 stored in a form this editor does not read.
  void StoreForms(bool bigEndian) {
    const StoredFormBytes f(bigEndian);
    TbHandle carried = MethodCode({"d:=4"});
    // MethodCode builds in the host's byte order. Code inside a big-endian form must match its
    // surroundings, so it is swapped here, while methods 7 and 9 are resources of their own and
    // stay in host order.
    if (bigEndian) SwapPseudoResourceFromHost(1, kMethodCodeType, TbGetHandleSize(carried), *carried);
    const std::string carriedCode = Plain(carried);
    DisposeMemHandle(carried);
    std::string list(kFormListHeadSize, '\0');
    // The count opens the list's head and must equal the number of entries appended below.
    const int16_t count = 4;
    std::memcpy(list.data(), &count, 2);
    list += FormListEntry("Input", 3, 7) + FormListEntry("Output", 4, 0) + FormListEntry("Gone", 5, 0) +
            FormListEntry("Flat", 6, 0);
    Add(StoredFormBytes::HandleOf(list), kTableFormListType, kFormListNumber);
    Add(StoredFormBytes::HandleOf(InputForm(f, carriedCode)), kTypeForm, 3);
    // This form has no "FLAG" chunk, which is why its width is expected to be 0.
    Add(StoredFormBytes::HandleOf(f.Group("LAYO", f.Chunk("PAG#", f.W(0)) + f.Chunk("OVAL", f.Bounds(1, 2, 3, 4)) +
                                                      f.Chunk("PAGE", f.W(0)))),
        kTypeForm, 4);
    // The explicit length keeps the zero bytes; built from the bare literal, the string would end
    // at the first of them.
    Add(StoredFormBytes::HandleOf(std::string("\x00\x0d\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00", 12)), kTypeForm, 6);
    Add(MethodCode({"a:=1", "b:=2"}), kMethodCodeType, 7);
    // Method 9 is Field1's, found by number, unlike Inner's method, which lies in the form itself.
    Add(MethodCode({"c:=3"}), kMethodCodeType, 9);
  }

  // The block carries the table in `first` and a marker, 77, in `handle`. An answer replaces the
  // marker with the chain or with null, so a 77 coming back means the selector left the block
  // alone.
  static TbHandle Describe(int16_t table) {
    EngineBlock block;
    block.first = table;
    block.handle = 77;
    VEngine::GetCallBack()(kSelDescribeForms, &block);
    EXPECT_EQ(block.error, 0);
    return reinterpret_cast<TbHandle>(block.handle);
  }

  // The caller owns the whole answer: each record, its name and method, its block of objects, and
  // the two texts of every object.
  static void DisposeChain(TbHandle record) {
    while (record) {
      // The link and the objects are read while the record still exists; once it is disposed of,
      // the rest of the chain would be lost.
      TbHandle next = At<TbHandle>(record, kFormRecordNext);
      TbHandle objects = At<TbHandle>(record, kFormRecordObjects);
      // The objects lie end to end in one block, so its size gives their number; the condition
      // admits whole entries only.
      for (int32_t at = 0; at + kObjectEntrySize <= TbGetHandleSize(objects); at += kObjectEntrySize) {
        DisposeMemHandle(At<TbHandle>(objects, at + kObjectEntryText));
        DisposeMemHandle(At<TbHandle>(objects, at + kObjectEntryMethodText));
      }
      DisposeMemHandle(objects);
      DisposeMemHandle(At<TbHandle>(record, kFormRecordName));
      DisposeMemHandle(At<TbHandle>(record, kFormRecordMethod));
      DisposeMemHandle(record);
      record = next;
    }
  }

  std::unique_ptr<TemporaryStructure> fStructure;
};

// One row for each object, in the order of the answer. The texts are compared through Plain, so
// "(none)" stands for a null handle.
struct ExpectedObject {
  int16_t kind, page, group, method;
  const char* name;
  int16_t table, field;
  const char* variable;
  int32_t objectType;
  const char* text;
  const char* methodText;
};

// `group` is the one-based position of the enclosing group's entry, 0 outside groups: Group1 is
// the fourth row, so Label1 and Inner hold 4. Inner has method number 0 and still a method text,
// because its code travels in the form. The choices of Popup1 arrive joined by a line break.
const ExpectedObject kInputObjects[] = {
    {2, 0, 0, 0, "Frame", 0, 0, "", 0, "(none)", "(none)"},
    {1, 1, 0, 9, "Field1", 1, 2, "", 0, "###", "c:=3"},
    {9, 1, 0, 0, "Popup1", 0, 0, "vPop", 3, "One\nTwo", "(none)"},
    {18, 1, 0, 0, "Group1", 0, 0, "", 0, "(none)", "(none)"},
    {5, 1, 4, 0, "Label1", 0, 0, "", 0, "Hello", "(none)"},
    {1, 1, 4, 0, "Inner", 1, 1, "", 0, "(none)", "d:=4"},
};

TEST_F(TableForms601, EveryFormThatOpensIsDescribedWithItsObjectsAndMethods) {
  // Both byte orders must lead to exactly the same description, so one table of expectations
  // serves both passes.
  for (bool big : {false, true}) {
    SCOPED_TRACE(big ? "forms written big-endian" : "forms written little-endian");
    StoreForms(big);
    // Counted before the call because Inner's code is no resource of the structure; turning it
    // into text must not leave one behind.
    const int32_t resourcesBefore = CountPseudoResources(kMethodCodeType, true);
    TbHandle chain = Describe(1);
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(CountPseudoResources(kMethodCodeType, true), resourcesBefore) << "describing adds no method to the structure";

    EXPECT_EQ(At<int32_t>(chain, kFormRecordIndex), 1);
    EXPECT_EQ(Terminated(At<TbHandle>(chain, kFormRecordName)), "Input");
    EXPECT_EQ(At<int32_t>(chain, kFormRecordWidth), 400);
    EXPECT_EQ(At<int32_t>(chain, kFormRecordHeight), 300);
    EXPECT_EQ(Plain(At<TbHandle>(chain, kFormRecordMethod)), "a:=1\nb:=2");
    TbHandle objects = At<TbHandle>(chain, kFormRecordObjects);
    // Stops the test on a wrong size, since the loop below would otherwise read past the block.
    // Six rows are expected.
    ASSERT_EQ(TbGetHandleSize(objects), int32_t(std::size(kInputObjects)) * kObjectEntrySize);
    for (size_t i = 0; i < std::size(kInputObjects); ++i) {
      const ExpectedObject& e = kInputObjects[i];
      const int32_t at = int32_t(i) * kObjectEntrySize;
      SCOPED_TRACE(e.name);
      EXPECT_EQ(At<int16_t>(objects, at + kObjectEntryKind), e.kind);
      EXPECT_EQ(At<int16_t>(objects, at + kObjectEntryPage), e.page);
      EXPECT_EQ(At<int16_t>(objects, at + kObjectEntryGroup), e.group);
      EXPECT_EQ(At<int16_t>(objects, at + kObjectEntryMethodNumber), e.method);
      EXPECT_EQ(Name(objects, at + kObjectEntryName), e.name);
      EXPECT_EQ(At<int16_t>(objects, at + kObjectEntryTable), e.table);
      EXPECT_EQ(At<int16_t>(objects, at + kObjectEntryField), e.field);
      EXPECT_EQ(Name(objects, at + kObjectEntryVariable), e.variable);
      EXPECT_EQ(At<int32_t>(objects, at + kObjectEntryObjectType), e.objectType);
      EXPECT_EQ(Plain(At<TbHandle>(objects, at + kObjectEntryText)), e.text);
      EXPECT_EQ(Plain(At<TbHandle>(objects, at + kObjectEntryMethodText)), e.methodText);
    }

    // The records follow the order of the table's form list, so Output comes second with index 2.
    TbHandle second = At<TbHandle>(chain, kFormRecordNext);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(At<int32_t>(second, kFormRecordIndex), 2);
    EXPECT_EQ(Terminated(At<TbHandle>(second, kFormRecordName)), "Output");
    EXPECT_EQ(At<int32_t>(second, kFormRecordWidth), 0) << "a form without its flags";
    EXPECT_EQ(At<TbHandle>(second, kFormRecordMethod), nullptr);
    TbHandle oval = At<TbHandle>(second, kFormRecordObjects);
    ASSERT_EQ(TbGetHandleSize(oval), kObjectEntrySize);
    EXPECT_EQ(At<int16_t>(oval, kObjectEntryKind), kClassOval);
    EXPECT_EQ(At<TbHandle>(second, kFormRecordNext), nullptr) << "the missing form and the flat one are left out";
    DisposeChain(chain);
    // The next pass stores the same numbers in the other byte order, so this pass's resources have
    // to go first.
    for (int16_t form : {3, 4, 6}) RemovePseudoResourceByID(kTypeForm, form, true);
    for (int16_t method : {7, 9}) RemovePseudoResourceByID(kMethodCodeType, method, true);
    RemovePseudoResourceByID(kTableFormListType, kFormListNumber, true);
  }
}

TEST_F(TableForms601, AFormAComponentHidesIsNotDescribed) {
  StoreForms(false);
  Component component;
  // Hides form 3, the first in the list, so that the check on the index can tell a list position
  // from a place in the chain.
  component.lists[kModuleFormList] = {{3, kModuleLevelHidden, 0}};
  // The component's description must be in the file before the modules are opened, as opening them
  // is what reads it.
  Add(DescriptionBlock(component), kTypeModuleDescription, 1);
  SetStructurePseudoResFile(gPseudoResManager->FileOfRef(fStructure->File()));
  ASSERT_EQ(OpenDatabaseModules(false, false), kModulesLoaded);
  TbHandle chain = Describe(1);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(Terminated(At<TbHandle>(chain, kFormRecordName)), "Output");
  EXPECT_EQ(At<int32_t>(chain, kFormRecordIndex), 2) << "the form keeps its place in the table's list";
  EXPECT_EQ(At<TbHandle>(chain, kFormRecordNext), nullptr);
  DisposeChain(chain);
  // Modules and structure file are process-wide. They are let go before TearDown removes the file,
  // or later tests would still find form 3 hidden.
  CloseDatabaseModules();
  SetStructurePseudoResFile(nullptr);
}

TEST_F(TableForms601, NoChainForATableOutsideTheStructureOrWithoutForms) {
  StoreForms(false);
  // The structure has tables 1 and 2, so 0, -1 and 3 lie outside it; 2 exists but has no form
  // list.
  for (int16_t table : {0, -1, 2, 3}) EXPECT_EQ(Describe(table), nullptr) << table;
}

TEST_F(TableForms601, TheServerAcceptsTheSelectorAndLeavesTheBlockAlone) {
  StoreForms(false);
  SetProgramIsServer(true);
  // An EXPECT does not end the test, so the server flag is reset even when this comparison fails.
  EXPECT_EQ(Describe(1), reinterpret_cast<TbHandle>(77));
  SetProgramIsServer(false);
}

}  // namespace
