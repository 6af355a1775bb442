// A dialog's array variables reached by a plug-in through the entry: arrays of each kind made, their
// elements set (the zero element too, appending below it and past the end), read, counted, searched
// and deleted; text arrays filled from resources, a text and the structure's names; and blocks with a
// dead dialog, a forged handle or a variable of the wrong kind left alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/core/LanguageCoreState.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "tests/DialogTestForm.h"
#include "tests/LanguageProcess.h"
#include "tests/TempFolder.h"
#include "tests/TestResourceFiles.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/values/VEngine.h"

namespace {

using CallDialogSelector = void (*)(EngineCallBackProc entry, int16_t selector, EngineBlock* block);

// The caller owns the new handle and must dispose of it. An empty string gives a handle of size 0,
// and the copy is skipped.
TbHandle HandleOf(const std::string& s) {
  TbHandle h = TbNewHandle(int32_t(s.size()));
  if (!s.empty()) std::memcpy(*h, s.data(), s.size());
  return h;
}

// The first byte is the length and the characters follow it without a terminator, so the length
// alone decides where the text ends.
std::string TextOf(const unsigned char* pascal) { return std::string(reinterpret_cast<const char*>(pascal + 1), pascal[0]); }

// The length has to fit in one byte, and the target needs room for it plus the characters; neither
// is checked here.
void SetText(unsigned char* pascal, const std::string& s) {
  pascal[0] = uint8_t(s.size());
  std::memcpy(pascal + 1, s.data(), s.size());
}

// Loads the plug-in once per test and sends it engine blocks that name a dialog and one of its
// variables. Answers come back in the same fields that carry the arguments, so tests preset a
// field to tell an answer from an untouched block. fDialog is usable only inside the body given to
// InDialog.
class DialogArraySelectors : public LanguageProcessFixture {
 protected:
  void SetUp() override {
    LanguageProcessFixture::SetUp();
    fPlugin = LoadLibraryA(Q9_TEST_PLUGINS "DialogArraysPlugin.so");
    ASSERT_NE(fPlugin, nullptr);
    fCall = reinterpret_cast<CallDialogSelector>(GetProcAddress(fPlugin, "CallDialogSelector"));
    ASSERT_NE(fCall, nullptr);
  }
  // The plug-in is unloaded before the base fixture takes the language process down, the reverse
  // of the order in SetUp.
  void TearDown() override {
    EXPECT_TRUE(FreeLibrary(fPlugin));
    LanguageProcessFixture::TearDown();
  }

  // The body in a language process, with a dialog of its own variables.
  void InDialog(const std::function<void()>& body) {
    // The body runs between making and discarding the context, and the discard uses whatever
    // fDialog then holds. A test that points fDialog elsewhere must therefore put the live dialog
    // back before its body ends.
    RunInProcess([&](LanguageTask*) {
      DialogTestForm forms;
      fDialog = NewDialogContext(true);
      body();
      DiscardDialogContext(fDialog);
    });
  }
  // The dialog's address is taken from fDialog at the moment of the call, so changing fDialog
  // redirects later blocks. strncpy fills the rest of the 81 bytes with zeros, which keeps names
  // of up to 80 characters terminated.
  EngineBlock Block(const char* name) const {
    EngineBlock b;
    b.first = reinterpret_cast<intptr_t>(fDialog);
    std::strncpy(reinterpret_cast<char*>(b.secondText), name, 81);
    return b;
  }
  // The block is passed by value: the caller's own copy keeps its arguments and can be sent again,
  // and answers are found only in the returned block. Memory reached through a handle in the block
  // is still shared.
  EngineBlock Call(int16_t selector, EngineBlock b) const {
    fCall(VEngine::GetCallBack(), selector, &b);
    return b;
  }
  EngineBlock Call(int16_t selector, const char* name, intptr_t element = 0) const {
    EngineBlock b = Block(name);
    b.second = element;
    return Call(selector, b);
  }
  // 242 writes the count over second. A missing variable gives -1, while a dialog that is not
  // accepted leaves the 0 that was sent.
  int32_t Size(const char* name) const { return int32_t(Call(242, name).second); }
  // Elements are numbered from 1. A size of -1 or 0 gives an empty list, so a missing array and an
  // empty one look alike here.
  std::vector<std::string> Texts(const char* name) const {
    std::vector<std::string> texts;
    for (int32_t i = 1; i <= Size(name); ++i) texts.push_back(TextOf(Call(218, name, i).text));
    return texts;
  }
  // Asks the dialog directly instead of going through the plug-in, so what the selectors stored is
  // checked by a second route.
  LangValue Read(const char* name) const {
    LangValue value;
    GetDialogVariableValue(fDialog, name, &value);
    return value;
  }

  HMODULE fPlugin = nullptr;
  CallDialogSelector fCall = nullptr;
  DialogContext* fDialog = nullptr;
};

TEST_F(DialogArraySelectors, NumberArraysAreSetFromTheZeroElementReadCountedAndSearched) {
  InDialog([&] {
    Call(239, "aLong");
    Call(327, "aReal");
    EXPECT_EQ(Read("aLong").tag, kLangLongArray);
    EXPECT_EQ(Read("aReal").tag, kLangRealArray);
    struct Set { int16_t selector; const char* name; int16_t element; double number; };
    // For aLong, -1 appends 7 to the empty array, 2 and 5 lie past the end and append 9 and 11,
    // and 1 then replaces the 7, leaving 8, 9, 11. For aReal, 0 sets the zero element, and the
    // others append 1.5, 2.75 and -4.
    const Set kSets[] = {
        {240, "aLong", -1, 7},   {240, "aLong", 2, 9},    {240, "aLong", 5, 11},  {240, "aLong", 1, 8},
        {328, "aReal", -1, 1.5}, {328, "aReal", 2, 2.75}, {328, "aReal", 0, 0.25}, {328, "aReal", 9, -4},
    };
    // The number is put in both third and real so that one loop serves both selectors: 240 takes
    // the whole number, 328 the real.
    for (const Set& s : kSets) {
      EngineBlock b = Block(s.name);
      b.second = s.element;
      b.third = int32_t(s.number);
      b.real = s.number;
      Call(s.selector, b);
    }
    EXPECT_EQ(Size("aLong"), 3) << "past the end appends";
    EXPECT_EQ(Size("aReal"), 3) << "the zero element is replaced, not appended";

    // 217 answers in real and 219 in third, and each reads either kind of number array. Element 2
    // of aReal is 2.75 and 219 gives 2, so the fraction is cut, not rounded. Elements outside the
    // array read as 0; 40000 also exceeds what a 16-bit element number can hold.
    struct Read { int16_t selector; const char* name; int32_t element; double expected; };
    const Read kReads[] = {
        {219, "aLong", 1, 8},    {219, "aLong", 2, 9},    {219, "aLong", 3, 11},   {217, "aLong", 2, 9},
        {217, "aReal", 0, 0.25}, {217, "aReal", 2, 2.75}, {219, "aReal", 2, 2},    {217, "aReal", 3, -4},
        {217, "aReal", 4, 0},    {217, "aReal", -1, 0},   {219, "aLong", 40000, 0},
    };
    for (const Read& r : kReads) {
      const EngineBlock b = Call(r.selector, r.name, r.element);
      EXPECT_EQ(r.selector == 217 ? b.real : double(b.third), r.expected) << r.selector << " " << r.name << "[" << r.element << "]";
    }

    // 398 looks for the whole number in fifth, 399 for the real one. 2 is not found in aReal
    // although 2.75 cuts to 2, so elements are compared unconverted. A start of 0 or -5 searches
    // from the first element; starting at 3 misses the 9 at element 2.
    struct Find { int16_t selector; const char* name; double number; int32_t start; int32_t expected; };
    const Find kFinds[] = {
        {398, "aLong", 9, 0, 2},    {398, "aLong", 9, 3, -1}, {398, "aLong", 11, 99, -1}, {398, "aReal", 2, 1, -1},
        {399, "aReal", 2.75, 1, 2}, {399, "aReal", -4, -5, 3}, {399, "aLong", 8, 1, 1},   {398, "aMissing", 1, 1, -1},
    };
    for (const Find& f : kFinds) {
      EngineBlock b = Block(f.name);
      b.fifth = int32_t(f.number);
      b.real = f.number;
      b.second = f.start;
      EXPECT_EQ(Call(f.selector, b).second, f.expected) << f.selector << " " << f.name << " " << f.number;
    }
  });
}

TEST_F(DialogArraySelectors, DatesBooleansAndPicturesTakeTheZeroElementAndAppendOutsideIt) {
  InDialog([&] {
    Call(587, "aDates");
    // The day is 10 plus the element number: -1 appends day 9 as element 1, 2 appends day 12 as
    // element 2, and 0 puts day 10 in the zero element without adding to the count.
    for (const int16_t element : {-1, 2, 0}) {
      EngineBlock b = Block("aDates");
      b.second = element;
      b.small[1] = int16_t(10 + element), b.small[2] = 6, b.small[3] = 2026;
      Call(588, b);
    }
    LangValue dates = Read("aDates");
    EXPECT_EQ(GetArraySize(dates), 2);
    // This reads element 2, whose day was 10 + 2 = 12.
    LangDatePayload zero{};
    GetArrayElementDate(dates, 2, &zero);
    EXPECT_EQ(zero.day, 12);

    Call(589, "aBits");
    // The first three sets append 1, 0 and 1, the fourth sets the zero element, and the last turns
    // element 3 off again. That leaves 1, 0, 0 with a zero element of 1.
    for (const auto& [element, on] : std::vector<std::pair<int16_t, uint8_t>>{{-1, 1}, {2, 0}, {3, 1}, {0, 1}, {3, 0}}) {
      EngineBlock b = Block("aBits");
      b.second = element;
      b.lastFlag = on;
      Call(590, b);
    }
    EXPECT_EQ(Size("aBits"), 3);
    const int32_t kBits[][2] = {{0, 1}, {1, 1}, {2, 0}, {3, 0}, {4, 0}, {-1, 0}};
    for (const auto& bit : kBits) EXPECT_EQ(Call(594, "aBits", bit[0]).third, bit[1]) << "element " << bit[0];
    // Presetting third to 77 shows that 594 really writes its 0 for a wrong kind, where 217, 218
    // and 219 leave the block as it was.
    EngineBlock notBits = Block("aDates");
    notBits.second = 1;
    notBits.third = 77;
    EXPECT_EQ(Call(594, notBits).third, 0) << "594 answers 0 for another kind";

    Call(245, "aPictures");
    TbHandle picture = HandleOf("PICTDATA");
    // One handle is used for both the appended element and the zero element, then disposed of
    // before anything is read back. The array can pass the checks below only if it does not depend
    // on the caller's handle.
    EngineBlock set = Block("aPictures");
    set.second = -1;
    set.handle = reinterpret_cast<intptr_t>(picture);
    Call(246, set);
    set.second = 0;
    Call(246, set);
    TbDisposeHandle(picture);
    LangValue pictures = Read("aPictures");
    ASSERT_EQ(GetArraySize(pictures), 1);
    TbHandle kept = GetPictureArrayElement(pictures, 1);
    ASSERT_NE(kept, nullptr) << "the element holds its own copy";
    EXPECT_EQ(std::string(*kept, size_t(TbGetHandleSize(kept))), "PICTDATA");
  });
}

TEST_F(DialogArraySelectors, TextElementsAreSetReadCutAndDeleted) {
  InDialog([&] {
    Call(331, "aText");
    // For 229 an element of 0 appends, unlike 240 and 328, where 0 means the zero element. Three
    // calls with 0 therefore give elements 1 to 3.
    for (const char* text : {"alpha", "beta", "gamma"}) {
      EngineBlock b = Block("aText");
      b.second = 0;
      SetText(b.text, text);
      Call(229, b);
    }
    TbHandle longText = HandleOf(std::string(100, 'x'));
    EngineBlock setLong = Block("aText");
    setLong.second = 1;
    setLong.handle = reinterpret_cast<intptr_t>(longText);
    Call(332, setLong);
    TbDisposeHandle(longText);
    EXPECT_EQ(TextOf(Call(218, "aText", 1).text), std::string(80, 'x')) << "218 answers at most 80 characters";
    // 333 resizes the caller's handle to fit, here from 3 bytes to 100. The handle stays the
    // caller's to dispose of, and it is dereferenced again after the call because resizing may
    // move its bytes.
    TbHandle into = HandleOf("old");
    EngineBlock getLong = Block("aText");
    getLong.second = 1;
    getLong.handle = reinterpret_cast<intptr_t>(into);
    Call(333, getLong);
    EXPECT_EQ(std::string(*into, size_t(TbGetHandleSize(into))), std::string(100, 'x'));
    getLong.second = 9;
    Call(333, getLong);
    EXPECT_EQ(TbGetHandleSize(into), 0) << "emptied first; an element outside gives nothing";
    TbDisposeHandle(into);

    EngineBlock find = Block("aText");
    SetText(find.text, "gamma");
    find.second = 1;
    EXPECT_EQ(Call(516, find).second, 3);
    find.second = 4;
    EXPECT_EQ(Call(516, find).second, -1) << "a start past the count finds nothing";

    // second is the first element to delete and third the number of them: 1 and 2 remove "alpha"'s
    // replacement and "beta".
    EngineBlock cut = Block("aText");
    cut.second = 1;
    cut.third = 2;
    Call(243, cut);
    EXPECT_EQ(Texts("aText"), (std::vector<std::string>{"gamma"}));
    cut.second = 1;
    cut.third = 500;
    Call(243, cut);
    EXPECT_EQ(Size("aText"), 0) << "the count is clipped to the array";
  });
}

// Adds the building of table descriptors, which the fills from field names read.
class DialogArrayFills : public DialogArraySelectors {
 protected:
  // Fields count from 1, so field 3 starts two entries after the head. The descriptor must already
  // have room for field f, as nothing here checks it. The name is stored behind a length byte.
  void NameField(TbHandle d, int16_t f, const char* name, uint8_t type, bool invisible = false) {
    char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (f - 1);
    entry[0] = char(std::strlen(name));
    std::memcpy(entry + 1, name, std::strlen(name));
    SetFieldType(d, f, type);
    if (invisible) SetFieldWord(d, f, kFieldEntryFlags, int16_t(kFieldFlagInvisible));
  }
};

TEST_F(DialogArrayFills, TextArraysAreFilledFromAStringListATextAndTheStructure) {
  TempFolder folder;
  const int16_t file = CreateOpenResFile(folder / "lists.rsrc");
  ASSERT_NE(file, -1);
  TbAddResource(MakeStringList({"red", "green", "", "blue"}), kTbTypeStringList, 3000, nullptr);
  TbHandle people = NewTableDescriptor(1, 4);
  // The hidden field, the text field and the long field each give one of the filters below
  // something to drop.
  NameField(people, 1, "Name", kFieldAlpha);
  NameField(people, 2, "Age", kFieldLong);
  NameField(people, 3, "Secret", kFieldAlpha, true);
  NameField(people, 4, "Notes", kFieldText);
  TbHandle orders = NewTableDescriptor(2, 1);
  NameField(orders, 1, "Total", kFieldReal);
  SetTableDescriptor(1, people);
  SetTableDescriptor(2, orders);
  // Each table name takes a 32-byte slot starting with its length, so table 2 begins at offset 32.
  // The 7 bytes replaced are the length and six letters.
  std::string names(64, '\0');
  names.replace(0, 7, "\x06People");
  names.replace(32, 7, "\x06Orders");
  // A reference into the shared language state, so the assignment below installs the names for the
  // selectors, and the end of the test must clear them again.
  TbHandle& tableNames = CurrentLanguageCoreState().structureCache.tableNames;
  tableNames = HandleOf(names);

  InDialog([&] {
    EngineBlock list = Block("aList");
    list.second = int32_t(kTbTypeStringList);
    list.third = 3000;
    Call(223, list);
    EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"red", "green"})) << "up to the first empty string";
    list.second = int32_t(kTbTypeMenu);
    list.third = 3999;
    Call(223, list);
    EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"red", "green"})) << "a missing menu changes nothing";

    // The pieces a, b, c, d, split at tabs and returns, go in turn to elements 1, 2, 1, 2, each
    // followed by a tab. The earlier "red" and "green" are replaced.
    TbHandle text = HandleOf("a\tb\rc\td");
    EngineBlock fill = Block("aList");
    fill.handle = reinterpret_cast<intptr_t>(text);
    fill.second = 2;
    Call(241, fill);
    EXPECT_EQ(Texts("aList"), (std::vector<std::string>{"a\tc\t", "b\td\t"}));
    TbDisposeHandle(text);

    Call(224, "aTables");
    EXPECT_EQ(Texts("aTables"), (std::vector<std::string>{"People", "Orders"}));

    struct Case { int16_t table; const char* excluded; std::vector<std::string> expected; };
    // The excluded field types are a list of bytes ended by 0, so an empty list and a null pointer
    // both exclude nothing.
    const char kNoTexts[] = {char(kFieldText), 0};
    const char kNoNumbers[] = {char(kFieldLong), char(kFieldReal), 0};
    // Hidden "Secret" is left out of every result. Table 1 | 0x100 still answers for table 1, so
    // the high byte does not change the table. Tables 0 and 3 lie outside the two set up and give
    // an empty text array.
    const Case kCases[] = {
        {1, nullptr, {"Name", "Age", "Notes"}}, {1, "", {"Name", "Age", "Notes"}},
        {1, kNoTexts, {"Name", "Age"}},         {1 | 0x100, kNoNumbers, {"Name", "Notes"}},
        {2, nullptr, {"Total"}},                {0, nullptr, {}},
        {3, nullptr, {}},
    };
    for (const Case& c : kCases) {
      // The same variable is reused for each case, so a result with no names also proves that the
      // names of the case before were cleared.
      EngineBlock b = Block("aFields");
      b.table = c.table;
      b.second = reinterpret_cast<intptr_t>(c.excluded);
      Call(225, b);
      EXPECT_EQ(Read("aFields").tag, kLangTextArray) << "table " << c.table;
      EXPECT_EQ(Texts("aFields"), c.expected) << "table " << c.table;
    }
  });
  // The shared state must not keep handles that are gone: the names are set to null once disposed
  // of, and the descriptors are forgotten before their handles are released.
  TbDisposeHandle(tableNames);
  tableNames = nullptr;
  ForgetTableDescriptors();
  TbDisposeHandle(people);
  TbDisposeHandle(orders);
  TbCloseResFile(file);
}

TEST_F(DialogArraySelectors, ADeadDialogAForgedHandleOrAnotherKindLeavesAllAlone) {
  InDialog([&] {
    Call(239, "aLong");
    // Gives aLong one element, which the last check of this test expects to find still alone.
    Call(240, "aLong", -1);
    Call(331, "aText");
    // The address of a fixture member is readable memory, but no handle was ever allocated there.
    const intptr_t notAHandle = reinterpret_cast<intptr_t>(&fDialog);
    struct Case { int16_t selector; const char* name; intptr_t handle; const char* what; };
    const Case kCases[] = {
        {246, "aLong", 0, "a picture set on a long array"},
        {328, "aText", 0, "a real set on a text array"},
        {588, "aLong", 0, "a date set on a long array"},
        {590, "aText", 0, "a Boolean set on a text array"},
        {332, "aText", notAHandle, "a long text from an address that is no handle"},
        {241, "aText", notAHandle, "a fill from an address that is no handle"},
        {246, "aPictures", notAHandle, "a picture from an address that is no handle"},
    };
    Call(245, "aPictures");
    for (const Case& c : kCases) {
      const int32_t before = Size(c.name);
      EngineBlock b = Block(c.name);
      // For the element setters -1 would append, so a call wrongly accepted would show up as a
      // larger count.
      b.second = -1;
      b.handle = c.handle;
      Call(c.selector, b);
      EXPECT_EQ(Size(c.name), before) << c.what;
      EXPECT_EQ(Read(c.name).tag == kLangLongArray, std::strcmp(c.name, "aLong") == 0) << c.what;
    }
    EngineBlock into = Block("aText");
    into.handle = notAHandle;
    Call(333, into);  // an address that is no handle is never written

    struct Kept { int16_t selector; const char* name; };
    // The fields are filled with recognisable values first, since a wrong kind or a missing
    // variable must leave them alone rather than answer 0.
    for (const Kept& k : {Kept{217, "aText"}, Kept{219, "aText"}, Kept{218, "aLong"}, Kept{217, "aMissing"}}) {
      EngineBlock b = Block(k.name);
      b.second = 1;
      b.real = 3.5;
      b.third = 33;
      SetText(b.text, "kept");
      const EngineBlock after = Call(k.selector, b);
      EXPECT_EQ(after.real, 3.5) << k.selector << " " << k.name;
      EXPECT_EQ(after.third, 33) << k.selector << " " << k.name;
      EXPECT_EQ(TextOf(after.text), "kept") << k.selector << " " << k.name;
    }
    EXPECT_EQ(Size("aMissing"), -1);
    EXPECT_EQ(Size("aText"), 0);

    // A dialog that was discarded, or an address that never was one, is not read.
    DialogContext* live = fDialog;
    // Aligned, readable and all zeros, so it can only be turned down for not being a known dialog.
    uint64_t forged[16] = {};
    for (DialogContext* dead : {static_cast<DialogContext*>(nullptr), reinterpret_cast<DialogContext*>(forged)}) {
      fDialog = dead;
      EXPECT_EQ(Call(242, "aLong").second, 0) << "the block is left as it was";
      Call(239, "aLong");
      EngineBlock b = Block("aLong");
      // A search that ran would overwrite the 5 with a position or -1, so finding 5 again shows
      // that none took place.
      b.second = 5;
      b.fifth = 7;
      EXPECT_EQ(Call(398, b).second, 5);
    }
    // Must come before the body ends, because InDialog discards the context that fDialog points
    // to.
    fDialog = live;
    EXPECT_EQ(Size("aLong"), 1);
  });
}

// 237 hands a plug-in what the dialog noted when a drag started from one of its objects: nothing
// before any drag, then the source's variable, object name and the three numbers kept with it.
TEST_F(DialogArraySelectors, TheDragSourceSelectorAnswersWhatTheDialogNoted) {
  InDialog([&] {
    // The old text in the block shows that 237 clears the name when no drag was noted, instead of
    // leaving the field alone.
    EngineBlock before = Block("");
    SetText(before.text, "stale");
    before = Call(237, before);
    EXPECT_EQ(before.secondText[0], 0) << "no variable before a drag";
    EXPECT_EQ(TextOf(before.text), "") << "no object name";
    // Writes straight into the live dialog's record in place of a real drag. The object name is a
    // C string there and comes back with a length byte, while the variable's name stays a C
    // string.
    DialogDragSource& noted = fDialog->dragSource;
    std::strcpy(noted.variable, "lNames");
    std::strcpy(noted.objectName, "List of names");
    noted.values[0] = 3;
    noted.values[1] = 7;
    noted.values[2] = 1024;
    const EngineBlock after = Call(237, Block(""));
    EXPECT_STREQ(reinterpret_cast<const char*>(after.secondText), "lNames");
    EXPECT_EQ(TextOf(after.text), "List of names");
    // The three numbers come back in second, third and fifth; fourth lies between them and is not
    // part of the series.
    EXPECT_EQ(after.second, 3);
    EXPECT_EQ(after.third, 7);
    EXPECT_EQ(after.fifth, 1024);
    EXPECT_EQ(after.fourth, 0) << "no owner";
  });
}

}  // namespace
