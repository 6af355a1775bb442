// The language's services through the entry, run in a language process as plug-ins run: variables
// by name and by reference, arrays made and sorted together, the process's state, and a picture
// whose pixels a depth cap would spoil.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/callback/CallBackServices.h"
#include "language/callback/EngineCallBack.h"
#include "language/core/ArrayValues.h"
#include "language/core/NamedVariables.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/LanguageProcess.h"
#include "tests/TestResourceFiles.h"
#include "platform/porting/TbTextEdit.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/InterfaceFont.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/graphics/tests/PictBuilder.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/TwoDigitYear.h"

namespace {

// Drives the language's selectors through the engine's entry: a test fills an EngineBlock with
// names, numbers or addresses, dispatches it, and reads the answer from the same block or from the
// value whose address it gave. Tests of variables and sorts run inside a language process, which
// holds the variables; those of text, pictures and code blocks need none. Names go in as a length
// byte and the characters after it. Tests that change program-wide settings, services or table
// descriptors put them back or clear them at their end.
void SetP(unsigned char* p, const std::string& s) {
  p[0] = uint8_t(s.size());
  std::memcpy(p + 1, s.data(), s.size());
}

// A block with a name at 10 and a value's address at 266.
EngineBlock NamedBlock(const std::string& name, LangValue* value) {
  EngineBlock block;
  SetP(block.text, name);
  // Only the address is kept, so the value must outlive the dispatch. A declaration has no value
  // and passes null.
  block.handle = reinterpret_cast<intptr_t>(value);
  return block;
}

LangValue Long(int32_t n) {
  LangValue v;
  v.tag = kLangLong;
  v.longValue = n;
  return v;
}

class LanguageSelectors : public LanguageProcessFixture {};

// One variable goes through declaring, reading, writing and declaring again; the blocks are
// reused, so each dispatch sees the same name and value address as before.
TEST_F(LanguageSelectors, VariablesAreDeclaredReadAndWrittenByName) {
  RunInProcess([](LanguageTask*) {
    EngineBlock declare = NamedBlock("count", nullptr);
    declare.first = kLangLong;
    DispatchEngineCallBack(kSelDeclareVariable, &declare);
    LangValue read;
    EngineBlock get = NamedBlock("count", &read);
    DispatchEngineCallBack(kSelGetVariable, &get);
    EXPECT_EQ(read.tag, kLangLong) << "declared with the type at 272";
    LangValue value = Long(42);
    EngineBlock set = NamedBlock("count", &value);
    DispatchEngineCallBack(kSelSetVariable, &set);
    // Asks for another type under the same name: the variable must stay a long and keep its 42.
    declare.first = kLangReal;
    DispatchEngineCallBack(kSelDeclareVariable, &declare);
    DispatchEngineCallBack(kSelGetVariable, &get);
    EXPECT_EQ(read.tag, kLangLong) << "a second declaration changes nothing";
    // The plus hands the macro a copy of the number, so that it does not bind a reference to the
    // member itself.
    EXPECT_EQ(+read.longValue, 42);

    // The interprocess prefixes, by name and through the interprocess selectors.
    for (const char* name : {"\xD7shared", "<>shared"}) {
      // Each prefix writes its own number, 7 or 8, so the second round cannot pass on what the
      // first one left.
      LangValue v = Long(name[0] == '<' ? 8 : 7);
      EngineBlock s = NamedBlock(name, &v);
      DispatchEngineCallBack(kSelSetVariable, &s);
      LangValue back;
      // The name goes without a prefix here, because the selector itself already means the
      // interprocess variables.
      EngineBlock g = NamedBlock("shared", &back);
      DispatchEngineCallBack(kSelGetInterprocessVariable, &g);
      EXPECT_EQ(+back.longValue, name[0] == '<' ? 8 : 7) << name;
    }
  });
}

TEST_F(LanguageSelectors, AReferenceReadsAndWritesItsVariable) {
  RunInProcess([](LanguageTask*) {
    LangValue value = Long(5);
    SetVariableValue(nullptr, kScopeProcess, reinterpret_cast<const unsigned char*>("\x03" "ref"), value);
    // The reference names its variable by scope and name and is looked up at each dispatch; the
    // element is -1 because "ref" is a plain long and not an array.
    PointerRecord r{};
    r.kind = kPointerKindVariable;
    r.scope = kScopeProcess;
    SetP(r.name, "ref");
    r.element = -1;
    LangValue read;
    EngineBlock get;
    get.first = reinterpret_cast<intptr_t>(&r);
    get.handle = reinterpret_cast<intptr_t>(&read);
    DispatchEngineCallBack(kSelGetReferencedValue, &get);
    EXPECT_EQ(get.error, 0);
    EXPECT_EQ(+read.longValue, 5);
    LangValue six = Long(6);
    // The copy keeps the reference's address and changes only where the value is found.
    EngineBlock set = get;
    set.handle = reinterpret_cast<intptr_t>(&six);
    DispatchEngineCallBack(kSelSetReferencedValue, &set);
    DispatchEngineCallBack(kSelGetReferencedValue, &get);
    EXPECT_EQ(+read.longValue, 6);
    // The blocks point at this record, so renaming it here changes what the next read looks for
    // without filling the block again.
    SetP(r.name, "nothing");
    DispatchEngineCallBack(kSelGetReferencedValue, &get);
    EXPECT_EQ(get.error, kEngineNotAvailable) << "nothing resolved";
    EXPECT_EQ(read.tag, kLangUndefined) << "a failed read leaves the value undefined";
  });
}

// The block with room for the entry area after it.
struct SortBlock {
  // The selectors find the entries directly after the block, so the area must stay the next
  // member; being bytes, it needs no gap before it.
  EngineBlock block;
  // Four bytes of head, whose first two are the count, and then room for four entries of 50 bytes.
  uint8_t area[4 + 50 * 4] = {};
  // Writes entry i, counted from 0: the variable's scope at 0, the sort key at 4 and the name at
  // 6, which leaves 43 characters after the length byte. Entry 1 starts at 4 + 50 = 54 in the
  // area. There is no check that i is below 4.
  void Entry(int i, int16_t kind, uint8_t key, const std::string& name) {
    uint8_t* e = area + 4 + 50 * i;
    std::memcpy(e, &kind, 2);
    e[4] = key;
    SetP(e + 6, name);
    int16_t count;
    std::memcpy(&count, area, 2);
    // The count only grows, so an entry can be rewritten between sorts: after entries 0 and 1 it
    // is 2, and it stays 2 when entry 0 is written again.
    if (count < i + 1) count = int16_t(i + 1);
    std::memcpy(area, &count, 2);
  }
};

void MakeLongArray(const char* name, std::vector<int32_t> elements) {
  LangValue a;
  // A failed assertion leaves only this helper, and the test that called it goes on.
  ASSERT_TRUE(DeclareArray(a, kLangLongArray, int32_t(elements.size()), true, 0, true));
  auto* p = reinterpret_cast<int32_t*>(*a.array.handle);
  // Element 0 of an array comes before the counted ones, so the first value goes to index 1.
  for (size_t i = 0; i < elements.size(); ++i) p[i + 1] = elements[i];
  unsigned char n[32];
  // The buffer takes names of up to 31 characters.
  SetP(n, name);
  SetVariableValue(nullptr, kScopeProcess, n, a);
}

std::vector<int32_t> LongArray(const char* name) {
  unsigned char n[32];
  SetP(n, name);
  LangValue a;
  EXPECT_TRUE(ReadVariable(nullptr, kScopeProcess, n, a));
  auto* p = reinterpret_cast<int32_t*>(*a.array.handle);
  // The count leaves out element 0, so the range starts one place in and still has count elements.
  return std::vector<int32_t>(p + 1, p + 1 + a.array.count);
}

// The key byte tells an array's part in the sort: 1 sorts by it ascending, 5 descending, and 0
// makes it follow. Keys 3, 1, 2 become 1, 2, 3, and the rows 30, 10, 20 move with them to 10, 20,
// 30.
TEST_F(LanguageSelectors, LinkedArraysSortTogetherAndATextIsNoArray) {
  RunInProcess([](LanguageTask*) {
    MakeLongArray("keys", {3, 1, 2});
    MakeLongArray("rows", {30, 10, 20});
    SortBlock sort;
    sort.Entry(0, kScopeProcess, 1, "keys");
    sort.Entry(1, kScopeProcess, 0, "rows");
    DispatchEngineCallBack(kSelSortLinkedArrays, &sort.block);
    EXPECT_EQ(sort.block.error, 0);
    EXPECT_EQ(LongArray("keys"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(LongArray("rows"), (std::vector<int32_t>{10, 20, 30})) << "the linked array follows";
    sort.Entry(0, kScopeProcess, 5, "keys");
    DispatchEngineCallBack(kSelSortLinkedArrays, &sort.block);
    EXPECT_EQ(LongArray("rows"), (std::vector<int32_t>{30, 20, 10})) << "5: descending";

    LangValue text;
    text.tag = kLangShortString;
    SetP(text.string, "abc");
    SetVariableValue(nullptr, kScopeProcess, reinterpret_cast<const unsigned char*>("\x04" "name"), text);
    // The second entry now names a short string instead of an array, and the sort is refused with
    // error 52.
    sort.Entry(1, kScopeProcess, 0, "name");
    DispatchEngineCallBack(kSelSortLinkedArrays, &sort.block);
    EXPECT_EQ(sort.block.error, 52);
    EXPECT_EQ(LongArray("rows"), (std::vector<int32_t>{30, 20, 10})) << "nothing sorted";
  });
}

TEST_F(LanguageSelectors, LinkedArraysSortInADialogsContextWhichIsLeftAfter) {
  RunInProcess([](LanguageTask*) {
    MakeLongArray("keys", {3, 1, 2});
    MakeLongArray("rows", {30, 10, 20});
    ASSERT_NE(gCurrentTaskUser, nullptr);
    // The three flags get a known pattern, 0, 0, 1, so that the checks after the sort can tell
    // whether the process's own scope came back.
    gCurrentTaskUser->fVariableScopeFlags[0] = 0;
    gCurrentTaskUser->fVariableScopeFlags[1] = 0;
    gCurrentTaskUser->fVariableScopeFlags[2] = 1;
    DialogContext* context = NewDialogContext(false);
    SortBlock sort;
    // This selector also takes the dialog's context, by its address; the entries still follow the
    // block as in the plain sort.
    sort.block.first = reinterpret_cast<intptr_t>(context);
    sort.Entry(0, kScopeProcess, 5, "keys");
    sort.Entry(1, kScopeProcess, 0, "rows");
    DispatchEngineCallBack(kSelSortLinkedArraysInDialog, &sort.block);
    EXPECT_EQ(sort.block.error, 0);
    EXPECT_EQ(LongArray("keys"), (std::vector<int32_t>{3, 2, 1}));
    EXPECT_EQ(LongArray("rows"), (std::vector<int32_t>{30, 20, 10}));
    EXPECT_EQ(gCurrentTaskUser->fVariableScopeFlags[0], 0) << "the process's scope is given back";
    EXPECT_EQ(gCurrentTaskUser->fVariableScopeFlags[2], 1);
    LangValue text;
    text.tag = kLangShortString;
    SetP(text.string, "abc");
    SetVariableValue(nullptr, kScopeProcess, reinterpret_cast<const unsigned char*>("\x04" "name"), text);
    sort.Entry(1, kScopeProcess, 0, "name");
    DispatchEngineCallBack(kSelSortLinkedArraysInDialog, &sort.block);
    EXPECT_EQ(sort.block.error, 52) << "the sort's own errors come through";
    EXPECT_EQ(gCurrentTaskUser->fVariableScopeFlags[1], 0) << "left after a failed sort too";
    DiscardDialogContext(context);
    // A freed context and an address that never was one are refused before anything reads them.
    uint64_t notAContext[16] = {};
    // The freed context serves only as a number here and the test does not read through it. The
    // array of zeros is valid memory that was never made a context.
    for (const intptr_t address : {reinterpret_cast<intptr_t>(context), reinterpret_cast<intptr_t>(notAContext)}) {
      // Without this the error of the round before would still be in the block and could pass for
      // a new refusal.
      sort.block.error = 0;
      sort.block.first = address;
      DispatchEngineCallBack(kSelSortLinkedArraysInDialog, &sort.block);
      EXPECT_EQ(sort.block.error, kBadParameterBlock);
    }
  });
}

TEST_F(LanguageSelectors, TheProcessStateAnswersForTheCallingProcess) {
  const int16_t savedCentury = DefaultCentury, savedPivot = DefaultCenturyPivot;
  // A century of 0 stands for one never set, and the answer is then pivot 30 and century 19.
  DefaultCentury = 0;
  RunInProcess([](LanguageTask* task) {
    task->defaultTable = 4;
    EngineBlock block;
    DispatchEngineCallBack(kSelGetDefaultTable, &block);
    EXPECT_EQ(block.table, 4);
    DispatchEngineCallBack(kSelGetDefaultCentury, &block);
    EXPECT_EQ(block.first, 30) << "never set";
    EXPECT_EQ(block.second, 19);
    block.first = 0;
    // A marker that is neither answer, so the 0 expected next must have been written by the
    // selector. It is set again before the second question for the same reason.
    block.flag = 9;
    DispatchEngineCallBack(kSelIsProcessAborted, &block);
    EXPECT_EQ(block.flag, 0);
    block.first = 999;
    block.flag = 9;
    DispatchEngineCallBack(kSelIsProcessAborted, &block);
    EXPECT_EQ(block.flag, 0) << "a number outside the table";
    DispatchEngineCallBack(kSelGetRunState, &block);
    EXPECT_EQ(block.first, 2);
    // The run state is asked twice in the same process, and only this flag differs: 2 without it,
    // 0 with it.
    task->refusesEngineCalls = 1;
    DispatchEngineCallBack(kSelGetRunState, &block);
    EXPECT_EQ(block.first, 0) << "a process that refuses engine calls";
    // The flag is cleared before the process goes on to its end, so it does not refuse calls
    // there.
    task->refusesEngineCalls = 0;
  });
  DefaultCentury = 20;
  DefaultCenturyPivot = 40;
  // Asked outside a process this time: the century belongs to the program, so the values just set
  // are answered, the pivot in first and the century in second.
  EngineBlock block;
  DispatchEngineCallBack(kSelGetDefaultCentury, &block);
  EXPECT_EQ(block.first, 40);
  EXPECT_EQ(block.second, 20);
  DefaultCentury = savedCentury;
  DefaultCenturyPivot = savedPivot;
}

TEST_F(LanguageSelectors, ArraysAreMadeOfValuesAndNamesCompared) {
  LangValue value;
  EngineBlock make;
  // The value to fill is given by address in first, the array's type in second and the number of
  // elements in third.
  make.first = reinterpret_cast<intptr_t>(&value);
  make.second = kLangLongArray;
  make.third = 5;
  DispatchEngineCallBack(kSelMakeArrayValue, &make);
  EXPECT_EQ(make.error, 0);
  EXPECT_EQ(value.tag, kLangLongArray);
  EXPECT_EQ(+value.array.count, 5);
  // The array made belongs to the caller, who disposes of it.
  DisposeValue(value);
  const struct {
    uint8_t kind, otherKind;
    const char *name, *other;
    intptr_t same;
  } cases[] = {{1, 1, "vA", "vA", 1}, {1, 2, "vA", "vA", 0}, {0, 0, "vA", "vB", 0}};
  for (const auto& c : cases) {
    EngineBlock block;
    block.flag = c.kind;
    block.secondFlag = c.otherKind;
    SetP(block.text, c.name);
    SetP(block.secondText, c.other);
    DispatchEngineCallBack(-kSelSameVariableName, &block);
    EXPECT_EQ(block.first, c.same) << c.name << " " << c.other;
  }
}

// Components of 16 bits get an error, while 8 and 5 bits are accepted. In each case the bytes must
// equal the ones first built, so the selector may not rewrite the picture even where it reports
// success.
TEST(PictureDepth, APictureWhosePixelsALowerDepthWouldSpoilIsLeftAsItIs) {
  const struct {
    int16_t componentSize;
    int16_t error;
  } cases[] = {{16, kEngineNotAvailable}, {8, 0}, {5, 0}};
  for (const auto& c : cases) {
    PictBuilder pict;
    pict.DirectBits(0x009A, 2, 2, c.componentSize).End();
    TbHandle h = TbNewHandle(pict.Size());
    std::memcpy(*h, pict.Data(), size_t(pict.Size()));
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(h);
    DispatchEngineCallBack(kSelCapPictureDepth, &block);
    EXPECT_EQ(block.error, c.error) << c.componentSize;
    // The builder still holds the bytes the handle was filled from, and they serve as the copy to
    // compare with.
    EXPECT_EQ(std::memcmp(*h, pict.Data(), size_t(pict.Size())), 0) << "the picture is unchanged";
    TbDisposeHandle(h);
  }
}

// With no parser installed, turning text into code reports its failure by an empty result in
// first, while the two that execute report it as an error.
TEST(LanguageCode, WithoutAParserNoTextRunsAndNothingIsDone) {
  TbHandle text = TbNewHandle(3);
  std::memcpy(*text, "a:=1", 3);
  const int16_t selectors[] = {kSelTokenizeText, kSelExecuteText, kSelExecuteCode};
  for (int16_t selector : selectors) {
    EngineBlock block;
    // Executing code takes a code handle and not text, and there is no code to give, so it gets
    // none.
    block.handle = selector == kSelExecuteCode ? 0 : reinterpret_cast<intptr_t>(text);
    DispatchEngineCallBack(selector, &block);
    if (selector == kSelTokenizeText) EXPECT_EQ(block.first, 0) << "no code";
    else EXPECT_EQ(block.error, kEngineNotAvailable) << selector;
  }
  TbDisposeHandle(text);
}

}  // namespace

namespace {

class CommandNames : public ResourceFilesFixture {
 protected:
  void SetUp() override {
    const int16_t file = CreateAndOpen("names.rsrc");
    // Three command names in list 8, so number 2 lies inside the list with a neighbour on each
    // side.
    TbAddResource(MakeStringList({"ABS", "ALERT", "BEEP"}), kTbTypeStringList, 8, nullptr);
    TbUseResFile(file);
  }
};

// The number found for command 2 goes out as a name and that name goes back in, so the test needs
// no fixed spelling.
TEST_F(CommandNames, NamesAndNumbersGoBothWays) {
  EngineBlock name;
  name.sixth = 2;
  DispatchEngineCallBack(kSelGetCommandName, &name);
  ASSERT_GT(name.secondText[0], 0) << "command 2 has a name";
  EngineBlock find;
  // One byte more than the length, to take the length byte along with the characters.
  std::memcpy(find.text, name.secondText, size_t(name.secondText[0]) + 1);
  DispatchEngineCallBack(kSelFindCommand, &find);
  EXPECT_EQ(find.first, 2);
  name.sixth = 0;
  // The block still holds the name of command 2, so the empty text expected next has to be written
  // by the call.
  DispatchEngineCallBack(kSelGetCommandName, &name);
  EXPECT_EQ(name.secondText[0], 0) << "0 has no name";
  SetP(find.text, "no such command");
  DispatchEngineCallBack(kSelFindCommand, &find);
  EXPECT_EQ(find.first, 0);
}

// Only table 1 exists, with three fields, so field 4 and table 2 lie just outside. Field 0 is
// accepted and gives a reference whose field is 0.
TEST(FieldReferences, ATableAndFieldMakeAReferenceBlock) {
  SetTableDescriptor(1, NewTableDescriptor(1, 3));
  const struct {
    int16_t table, field, error;
    bool made;
  } cases[] = {{1, 2, 0, true}, {1, 0, 0, true}, {1, 4, kEngineBadField, false}, {2, 1, kEngineBadTable, false},
               {0, 0, 0, false}};  // table 0: the reference parser, which needs the method editor's parser
  for (const auto& c : cases) {
    EngineBlock block;
    block.table = c.table;
    block.field = c.field;
    // A value that is no handle: where no reference is made, the selector must replace it with 0.
    block.handle = 77;
    DispatchEngineCallBack(-kSelMakeFieldReference, &block);
    EXPECT_EQ(block.error, c.error) << c.table << "." << c.field;
    // It must stop here on a mismatch, since the lines below treat the number as a handle and read
    // through it.
    ASSERT_EQ(block.handle != 0, c.made) << c.table << "." << c.field;
    if (!c.made) continue;
    TbHandle h = reinterpret_cast<TbHandle>(block.handle);
    // The size is checked first, because the copy below reads a whole record from the handle.
    ASSERT_EQ(TbGetHandleSize(h), kPointerRecordSize);
    PointerRecord r;
    std::memcpy(&r, *h, sizeof r);
    EXPECT_EQ(r.kind, kPointerKindField);
    EXPECT_EQ(r.field.table, c.table);
    EXPECT_EQ(r.field.field, c.field);
    TbDisposeHandle(h);
  }
  // The descriptor was made by this test, so it is freed here, while the table still leads to it,
  // and then forgotten.
  TbDisposeHandle(GetTableDescriptor(1));
  ForgetTableDescriptors();
}

// A code block: the 32-byte header in the given order with its version, no tokens.
TbHandle CodeWithHeader(bool otherOrder, int16_t version) {
  // The version passes through an unsigned 16-bit type, so a negative one would not spread its
  // sign over the upper half of the word. The other five words stay zero and look the same in
  // either byte order, which is why swapping the first three is enough.
  uint32_t words[8] = {0x544F4B4E, uint32_t(uint16_t(version)), 0x4E525458, 0, 0, 0, 0, 0};
  if (otherOrder)
    for (int i = 0; i < 3; ++i) words[i] = __builtin_bswap32(words[i]);
  TbHandle h = TbNewHandle(sizeof words);
  std::memcpy(*h, words, sizeof words);
  return h;
}

TEST(TokenisedCode, OnlyCodeOfAKnownFormAndVersionIsConverted) {
  const struct {
    bool otherOrder;
    int16_t version;
    int16_t error;
    bool changed;
  } cases[] = {{false, 1700, 0, false}, {true, 1700, 0, true}, {true, 1615, -50, false}, {false, 1615, -50, false}};
  for (const auto& c : cases) {
    TbHandle h = CodeWithHeader(c.otherOrder, c.version);
    // The conversion works in the handle itself, so the bytes are copied first to tell afterwards
    // whether anything changed.
    std::vector<uint8_t> before(reinterpret_cast<uint8_t*>(*h), reinterpret_cast<uint8_t*>(*h) + 32);
    EngineBlock block;
    block.handle = reinterpret_cast<intptr_t>(h);
    DispatchEngineCallBack(kSelSwapTokenisedCode, &block);
    EXPECT_EQ(block.error, c.error) << c.otherOrder << " " << c.version;
    EXPECT_EQ(std::memcmp(*h, before.data(), 32) != 0, c.changed) << c.otherOrder << " " << c.version;
    if (c.changed) {
      uint32_t first;
      std::memcpy(&first, *h, 4);
      EXPECT_EQ(first, 0x544F4B4Eu) << "the header reads in this program's order";
    }
    TbDisposeHandle(h);
  }
  // A block without a handle has an error of its own, -109, apart from the -50 of code that is
  // refused.
  EngineBlock none;
  DispatchEngineCallBack(kSelSwapTokenisedCode, &none);
  EXPECT_EQ(none.error, -109);
}

}  // namespace

namespace {

// Fills the places the selector reads: the direction in first, the form in second, and the
// addresses of source and target in third and fourth. No size is passed for the target, so the
// caller must give a buffer large enough for the result.
EngineBlock Conversion(int32_t direction, int32_t form, const void* from, void* to) {
  EngineBlock block;
  block.first = direction;
  block.second = form;
  block.third = reinterpret_cast<intptr_t>(from);
  block.fourth = reinterpret_cast<intptr_t>(to);
  DispatchEngineCallBack(kSelConvertText, &block);
  return block;
}

TEST(TextConversion, InMemoryTextsGoToUtf16AndBackWithinTheirLimits) {
  unsigned char mac[256];
  SetP(mac, std::string(200, 'x'));
  uint8_t utf16[300] = {};
  EXPECT_EQ(Conversion(1, 1, mac, utf16).error, 0);
  // The first byte counts bytes, not characters, and 127 characters of two bytes make 254, the
  // largest even number it can hold; the other 73 of the 200 are cut.
  EXPECT_EQ(utf16[0], 254) << "at most 127 characters";
  unsigned char back[256] = {};
  EXPECT_EQ(Conversion(0, 1, utf16, back).error, 0);
  // Going back gives the 127 characters that fitted, so the cut made on the way out is not undone.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), std::string(127, 'x'));
  // A copy from a counted text to a zero-terminated one, and the other way.
  SetP(mac, "plain");
  char zero[16] = {};
  // Direction 4 copies without converting, and the form tells the two shapes: 2 goes from a
  // counted text to a zero-terminated one, 3 the other way.
  EXPECT_EQ(Conversion(4, 2, mac, zero).error, 0);
  EXPECT_STREQ(zero, "plain");
  unsigned char counted[16] = {};
  EXPECT_EQ(Conversion(4, 3, "text", counted).error, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(counted + 1), counted[0]), "text");
  EXPECT_EQ(Conversion(9, 1, mac, counted).error, kEngineNotAvailable) << "no such direction";
}

TEST(TextConversion, AHandleIsConvertedInPlaceAndBytesBecomeAHandle) {
  EngineBlock make;
  // Direction 5 makes a new handle from bytes given by address and length, and the handle comes
  // back in the block.
  make.first = 5;
  make.second = 0;
  make.third = reinterpret_cast<intptr_t>("caf\x8E");  // Macintosh e acute
  make.fourth = 4;
  DispatchEngineCallBack(kSelConvertText, &make);
  ASSERT_EQ(make.error, 0);
  TbHandle h = reinterpret_cast<TbHandle>(make.handle);
  ASSERT_EQ(TbGetHandleSize(h), 4);
  EngineBlock up;
  up.first = 1;
  // Here the block gives a handle and no addresses, and the text is converted inside it: 4 bytes
  // become 8, while the handle stays the same and can still be used through h.
  up.handle = make.handle;
  DispatchEngineCallBack(kSelConvertText, &up);
  ASSERT_EQ(TbGetHandleSize(h), 8);
  char16_t units[4];
  std::memcpy(units, *h, 8);
  EXPECT_EQ(units[3], u'\u00E9');
  // The copy names the same handle, so only the direction has to change for the way back.
  EngineBlock down = up;
  down.first = 0;
  DispatchEngineCallBack(kSelConvertText, &down);
  ASSERT_EQ(TbGetHandleSize(h), 4);
  EXPECT_EQ(std::memcmp(*h, "caf\x8E", 4), 0);
  TbDisposeHandle(h);
}

TEST(FieldAggregate, ACommandOutsideOneToFourRunsNothing) {
  EngineBlock block;
  block.first = 5;
  // A value that must not survive: with a command outside 1 to 4 the result is set to 0 and not
  // left as it came.
  block.real = 9;
  DispatchEngineCallBack(kSelFieldAggregate, &block);
  EXPECT_EQ(+block.real, 0.0);
}

}  // namespace

namespace {

// The method editor's text form, for the formula text selectors: the code's bytes after "code:".
TbHandle CodeAsText(TbHandle code) {
  // The prefix shows that the text came through this service and is not the code's own bytes. The
  // size comes from the handle, since the code has no terminator.
  const std::string text = "code:" + std::string(*code, size_t(TbGetHandleSize(code)));
  TbHandle h = TbNewHandle(int32_t(text.size()));
  std::memcpy(*h, text.data(), text.size());
  return h;
}

// The text behind the handle is taken by its length, as it need not end in a zero.
std::string TextEditText(TbTEHandle te) { return std::string(*TbTEGetText(te), size_t(TbTEGetTextLength(te))); }

TEST(FormulaTextEdit, TheFormulasTextIsInsertedInARecordOfTheInterfaceFont) {
  const int16_t savedFont = InterfaceFontNumber, savedSize = InterfaceFontSize;
  // The interface font is changed to known numbers, so the style read from each record can be
  // traced to these settings.
  InterfaceFontNumber = 21;
  InterfaceFontSize = 10;
  TbHandle code = TbNewHandle(3);
  std::memcpy(*code, "a+b", 3);
  struct Case {
    bool textForm;
    TbHandle code;
    int16_t error;
    const char* text;
  } cases[] = {
      {true, code, 0, "code:a+b"},
      {true, nullptr, kEngineNotAvailable, ""},  // no formula: an empty record
      {false, code, kEngineNotAvailable, ""},    // without the editor's text form
  };
  for (const Case& c : cases) {
    CallBackServices services{};
    // The null case takes away the service that turns code into text, as in a program without the
    // method editor.
    services.codeToText = c.textForm ? CodeAsText : nullptr;
    InstallHook<CallBackServices>(services);
    EngineBlock block;
    block.first = reinterpret_cast<intptr_t>(c.code);
    DispatchEngineCallBack(kSelFormulaToTextEdit, &block);
    EXPECT_EQ(block.error, c.error) << c.text;
    auto* te = reinterpret_cast<TbTEHandle>(block.handle);
    // A record comes back even when the block reports an error, so the caller has one to dispose
    // of in every case.
    ASSERT_NE(te, nullptr) << "always a record";
    EXPECT_EQ(TextEditText(te), c.text);
    TbTextStyle style;
    TbTEGetStyle(te, &style);
    EXPECT_EQ(style.font, 21);
    EXPECT_EQ(style.size, 10);
    EXPECT_EQ(style.face, 0);
    TbRect destination{}, view{};
    // The record's rectangle is the same in all three cases, as it does not depend on the
    // formula's text.
    TbTEGetRects(te, &destination, &view);
    EXPECT_EQ(destination.left, 5);
    EXPECT_EQ(destination.top, 10);
    EXPECT_EQ(destination.right, 50);
    EXPECT_EQ(destination.bottom, 50);
    TbTEDispose(te);
  }
  // The services are emptied again, so no later test turns its code into text through the function
  // above.
  InstallHook<CallBackServices>(CallBackServices{});
  TbDisposeHandle(code);
  InterfaceFontNumber = savedFont;
  InterfaceFontSize = savedSize;
}

}  // namespace
