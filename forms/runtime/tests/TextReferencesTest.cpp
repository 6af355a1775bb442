// References in texts: variables of a real variable table, fields of a real table description
// read through the entry's field source, the nesting, the formats, the pass limit; and a static
// text of a shown form drawn with its references' values.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "forms/runtime/TextReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VQ9Variables.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// Checks how references between angle brackets in a text are replaced by values, first as plain
// strings and then as pixels of a shown form. The string tests hand the expander a set of sources
// whose callbacks look a name up in one of two variable tables or a field up in a map. The helper
// tests check insertion, counting, stripping and formatting alone. The window tests give a form
// its own variable table, draw it, and compare screen rows, with idle passes in between where a
// changed variable has to show. Names and short strings travel with their length in the first
// byte, so a text built that way holds at most 255 bytes.
unsigned char* P(const std::string& s, unsigned char* out) {
  out[0] = uint8_t(s.size());
  std::memcpy(out + 1, s.data(), s.size());
  return out;
}

// Each test gets fresh tables and sources, so a variable set in one test is not seen by the next.
class TextReferencesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetText("vName", "Ada");
    // This value contains its own reference, so expanding it would never end without a limit on
    // the passes.
    SetText("vSelf", "again <vSelf>");
    // A value that is itself a reference: expanding it takes a second pass, from <vOuter> to
    // <vName>! to Ada!.
    SetText("vOuter", "<vName>!");
    SetLong("vCount", 3);
    LangValue real;
    real.tag = kLangReal;
    real.real = 2.5;
    Set("vReal", real);
    LangValue date;
    date.tag = kLangDate;
    date.date = LangDatePayload{6, 1, 2007};
    Set("vDate", date);
    // Stored in the shared table only, so a 7 in a result proves that the lookup went there and
    // not to the process table.
    SetLong("vShared", 7, &shared);
    // A field number without a table belongs to this table, which makes <2> the same field as
    // <[1]2>.
    sources.formTable = 1;
    // The callbacks capture this and read the tables at the time of the call, so variables a test
    // sets after SetUp are found too.
    sources.variable = [this](const unsigned char* name, bool interprocess, LangValue& value) {
      return (interprocess ? shared : process).GetVariable(name, value);
    };
    sources.field = [this](int16_t table, int16_t field, LangValue& value) {
      auto found = fields.find({table, field});
      // False tells the expander that there is no such field; the value is left untouched.
      if (found == fields.end()) return false;
      value = found->second;
      return true;
    };
  }
  // A null table means the process table; only vShared is set with another one.
  void Set(const std::string& name, const LangValue& value, VQ9Variables* table = nullptr) {
    unsigned char p[256];
    (table ? *table : process).SetVariableConverting(P(name, p), value, true, true);
  }
  // The length goes into one byte, so a text may have at most 255 bytes; the longest here has 200.
  void SetText(const std::string& name, const std::string& text) {
    LangValue value;
    value.tag = kLangShortString;
    P(text, value.string);
    Set(name, value);
  }
  void SetLong(const std::string& name, int32_t n, VQ9Variables* table = nullptr) {
    LangValue value;
    value.tag = kLangLong;
    value.longValue = n;
    Set(name, value, table);
  }

  VQ9Variables process, shared;
  std::map<std::pair<int16_t, int16_t>, LangValue> fields;
  ReferenceSources sources;
};

// A semicolon separates a name from its format, so <vCount;000> gives 003. A missing variable
// gives nothing, and an opening bracket that is never closed stays as typed. Both <> and the byte
// D7 before a name select the shared table, but the same byte outside brackets is ordinary text.
TEST_F(TextReferencesTest, VariablesAndTheirFormatsReplaceTheReferences) {
  struct Case {
    const char* text;
    const char* shown;
  } const cases[] = {
      {"Hello <vName>", "Hello Ada"},
      {"<vCount> items", "3 items"},
      {"<vReal>", "2.5"},
      {"<vCount;000>", "003"},
      {"<>", ""},
      {"a<>b", "ab"},
      {"<vMissing>x", "x"},
      {"<<>vShared>", "7"},
      {"\xD7vShared is <\xD7vShared>", "\xD7vShared is 7"},
      {"<vOuter>", "Ada!"},
      {"no close <vName", "no close <vName"},
      {"<vName> and <vCount>", "Ada and 3"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandTextReferences(c.text, sources), c.shown) << c.text;
}

// The block has no terminating zero; its handle's size is the text's length.
std::string HandleText(TbHandle h) { return std::string(*reinterpret_cast<char**>(h), size_t(TbGetHandleSize(h))); }

// Returns null when the memory cannot be had, which callers assert against before use. The caller
// disposes of the block.
TbHandle TextBlock(const std::string& text) {
  TbHandle h = TbNewHandle(int32_t(text.size()));
  if (h && !text.empty()) std::memcpy(*reinterpret_cast<char**>(h), text.data(), text.size());
  return h;
}

TEST(TextReferenceHelpers, BytesAreInsertedIntoATextBlockAtTheirPosition) {
  // The block holds four bytes, so positions 0 to 4 are valid and 4 appends. A length of zero
  // reports false, like a position out of range, and the block stays as it was.
  struct Case { const char* what; int32_t length; int32_t position; bool inserted; const char* text; };
  const Case kCases[] = {
      {"at the start", 3, 0, true, "xyzabcd"}, {"inside", 3, 2, true, "abxyzcd"},
      {"at the end", 3, 4, true, "abcdxyz"},   {"nothing", 0, 1, false, "abcd"},
      {"past the end", 3, 5, false, "abcd"},   {"before the start", 3, -1, false, "abcd"},
  };
  for (const Case& c : kCases) {
    // A new block for each case, because an insertion changes the block itself.
    TbHandle block = TextBlock("abcd");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(InsertIntoTextBlock(c.length, "xyz", block, c.position), c.inserted) << c.what;
    EXPECT_EQ(HandleText(block), c.text) << c.what;
    TbDisposeHandle(block);
  }
}

// A block is expanded in place; a value it cannot grow for is dropped and the rest still expanded.
TEST_F(TextReferencesTest, ATextBlockIsExpandedInPlaceAndAValueThatCannotFitIsDropped) {
  TbHandle block = TextBlock("Hello <vName>, <vCount> items<>");
  ASSERT_NE(block, nullptr);
  ExpandTextReferences(block, sources);
  EXPECT_EQ(HandleText(block), "Hello Ada, 3 items");
  TbDisposeHandle(block);

  SetText("vLong", std::string(200, 'L'));
  block = TextBlock("[<vLong>]<vCount>");
  ASSERT_NE(block, nullptr);
  const int64_t budget = TbGetMemoryBudget();
  // Leaves room for 64 more bytes: too few for the 200 of vLong, enough for the single digit of
  // vCount. The variable and the block are made before this so that the limit meets only the
  // expansion.
  TbSetMemoryBudget(TbMemoryInUse() + 64);
  ExpandTextReferences(block, sources);
  // The budget outlives the test, so it is put back before anything else allocates.
  TbSetMemoryBudget(budget);
  EXPECT_EQ(HandleText(block), "[]3") << "the long value dropped, the short one inserted";
  TbDisposeHandle(block);
}

TEST_F(TextReferencesTest, AVariableThatRefersToItselfStopsAtThePassLimit) {
  const std::string shown = ExpandTextReferences("<vSelf>", sources);
  EXPECT_EQ(shown.find('<'), std::string::npos) << shown;
  EXPECT_EQ(shown.rfind("again ", 0), 0u) << shown;
  // Each pass adds the six bytes of "again ", so five passes give at most 30 bytes, and the
  // reference still left at the end must be gone.
  EXPECT_LE(shown.size(), 6u * 5u) << "at most five passes for the one reference counted";
}

TEST_F(TextReferencesTest, FieldsAreFoundByTableAndFieldNumberAndMissingOnesReadAsVariables) {
  ASSERT_TRUE(ExtendDescriptorArray(1));
  TbHandle people = NewTableDescriptor(1, 2);
  // The description is registered by its handle, which therefore has to stay alive until the
  // descriptors are forgotten below.
  SetTableDescriptor(1, people);
  LangValue name;
  name.tag = kLangShortString;
  P("Grace", name.string);
  fields[{1, 2}] = name;
  EXPECT_EQ(ExpandTextReferences("Dear <[1]2>", sources), "Dear Grace");
  EXPECT_EQ(ExpandTextReferences("<2>", sources), "Grace") << "the form's table";
  EXPECT_EQ(ExpandTextReferences("<[1]9>", sources), "") << "no field 9, no variable of that name";
  // Now a variable named 9 exists, yet <[1]9> must still give nothing: the table part is not
  // dropped to make a variable name out of the rest.
  SetText("9", "nine");
  EXPECT_EQ(ExpandTextReferences("<[1]9>", sources), "") << "the table part is no variable name";
  // Forgotten first and disposed of afterwards, so that no registered table refers to a freed
  // handle.
  ForgetTableDescriptors();
  TbDisposeHandle(people);
}

// Numbers through their format, aligned right; a Boolean as its format's two texts, or without a
// separator as the system's; a time in the style of its format's code byte.
TEST(TextReferenceHelpers, AValueIsFormattedForDisplayByItsType) {
  struct Case { LangValue value; const char* format; const char* text; int16_t alignment; const char* what; };
  LangValue real, yes, no, time, string;
  real.tag = kLangReal;
  real.real = 1234.5;
  yes.tag = no.tag = kLangBoolean;
  yes.boolean = 1;
  no.boolean = 0;
  time.tag = kLangTime;
  // A time is held in seconds: 3600 + 120 + 3 is 3723, shown as 01:02:03.
  time.longValue = 3600 + 2 * 60 + 3;
  string.tag = kLangShortString;
  // The literal is split because a, b and c are hexadecimal digits and would otherwise be read as
  // part of the escape. The four bytes are the length and the three characters.
  std::memcpy(string.string, "\x03" "abc", 4);
  const Case kCases[] = {
      {real, "", "1234.5", kAlignRight, "a real without a format"},
      {real, "###0.00", "1234.50", kAlignRight, "a real through its number format"},
      {yes, "Paid;Owed", "Paid", kAlignDefault, "true: the text before the separator"},
      {no, "Paid;Owed", "Owed", kAlignDefault, "false: the text after it"},
      {yes, "Paid", "True", kAlignDefault, "no separator: the system's text"},
      {no, "", "False", kAlignDefault, "no format: the system's text"},
      {time, "", "01:02:03", kAlignDefault, "a time without a format"},
      {string, "", "abc", kAlignDefault, "a string as its characters"},
  };
  for (const Case& c : kCases) {
    std::string text;
    int16_t alignment = -1;
    EXPECT_TRUE(FormatForDisplay(c.value, c.format, &text, &alignment)) << c.what;
    EXPECT_EQ(text, c.text) << c.what;
    EXPECT_EQ(alignment, c.alignment) << c.what;
  }
  LangValue undefined;
  // Starts filled to show that a value that cannot be formatted empties the text as well as
  // returning false. The alignment may be null when the caller does not need it.
  std::string text = "stale";
  EXPECT_FALSE(FormatForDisplay(undefined, "", &text, nullptr));
  EXPECT_EQ(text, "");
}

TEST(TextReferenceHelpers, TheTestsTheCountAndTheStripping) {
  EXPECT_TRUE(TextHasReference("a<b>c"));
  // Both brackets are there but in the wrong order; a reference needs the opening one first.
  EXPECT_FALSE(TextHasReference("a>b<c"));
  EXPECT_FALSE(TextHasReference("plain"));
  // The last bracket is never closed, so it is neither counted here nor removed by the stripping
  // below.
  EXPECT_EQ(CountTextReferences("<a><b> <c"), 2);
  EXPECT_EQ(StripTextReferences("x<a>y<b>z<c"), "xyz<c");
}

TEST_F(TextReferencesTest, ALengthPrefixedTextIsExpandedAndCutToItsLongest) {
  // Hides the fixture's sources, so vWho is the only name that resolves and no field source is
  // set.
  ReferenceSources sources;
  sources.variable = [](const unsigned char* name, bool, LangValue& value) {
    // The length is compared before the bytes, so a longer name that begins with vWho does not
    // match.
    if (name[0] != 4 || std::memcmp(name + 1, "vWho", 4) != 0) return false;
    value.tag = kLangShortString;
    value.string[0] = 3;
    std::memcpy(value.string + 1, "Ann", 3);
    return true;
  };
  struct Case {
    const char* text;
    // The cut applies to the expanded text: Hello Ann has nine bytes and a maximum of 7 leaves
    // Hello A. A text without references is cut too, as the maximum of 0 shows.
    int32_t maximum;
    const char* expected;
  } const cases[] = {
      {"Hello <vWho>", 255, "Hello Ann"},
      {"Hello <vWho>", 7, "Hello A"},
      {"<vNone>!", 255, "!"},
      {"plain", 0, ""},
  };
  for (const Case& c : cases) {
    unsigned char text[256];
    text[0] = uint8_t(std::strlen(c.text));
    std::memcpy(text + 1, c.text, text[0]);
    ExpandPStringReferences(text, c.maximum, sources, false);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), c.expected) << c.text;
  }
}

// Forms are shown in a real window and judged by its pixels, mostly by comparing a text with
// references to the same text written out.
class TextObjectTest : public WindowScreen {
 protected:
  // A context whose objects' variables are its own.
  class Context : public VFormContext {
   public:
    VQ9Variables* GetObjectVariables(uint8_t) const override { return &variables; }
    // Mutable because the const getter above hands out a pointer through which the table can be
    // changed.
    mutable VQ9Variables variables;
  };
  static std::unique_ptr<FormRecord> OnePageForm() {
    auto form = std::make_unique<FormRecord>();
    form->pageCount = 1;
    // Two entries for one page: the tests put their objects on page 1, and entry 0 stays empty.
    form->pages.resize(2);
    return form;
  }
  // A black static text of size 12 across the form at that top.
  static void AddText(FormRecord& form, const char* text, int16_t top) {
    auto r = std::make_unique<RuntimeObjectRecord>();
    r->type = kRecordText;
    // The order is top, left, bottom, right. The text covers 20 rows and columns 10 to 149, the
    // same bounds that the pixel loops use.
    r->rect = ObjectRect{top, 10, int16_t(top + 20), 150};
    r->text = text;
    r->size = 12;
    r->foreColor = 0;
    form.pages[1].push_back(std::move(r));
  }
};

TEST_F(TextObjectTest, AStaticTextIsDrawnWithItsReferencesValues) {
  Context context;
  auto form = OnePageForm();
  AddText(*form, "<vCount> items", 10);
  AddText(*form, "3 items", 40);
  form->width = 170;
  form->height = 70;
  // Called once all objects are on the page and before the form is moved into the context.
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  LangValue three;
  three.tag = kLangLong;
  three.longValue = 3;
  unsigned char p[256];
  context.variables.SetVariableConverting(P("vCount", p), three, true, true);
  auto* window = new VFormWindow(&task, &context, 30, 30, "Texts");
  window->GetView()->Invalidate(kRedrawNow);
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  // The inked count guards the comparison: two blank areas would also show no difference.
  int32_t inked = 0, differ = 0;
  for (int32_t v = 0; v < 20; ++v)
    for (int32_t h = 10; h < 150; ++h) {
      const COLORREF a = GetPixel(dc, h, 10 + v), b = GetPixel(dc, h, 40 + v);
      inked += a != RGB(255, 255, 255);
      differ += a != b;
    }
  EXPECT_GT(inked, 0);
  EXPECT_EQ(differ, 0) << "the reference is drawn as the text of its value";
  EXPECT_EQ(context.GetForm()->pages[1][0]->text, "<vCount> items") << "the record keeps its text";
  delete window;
}

// A text's references and a variable's area show what code set outside the form's events (another
// process, a timer) at the window's next idle pass, without being asked to redraw.
TEST_F(TextObjectTest, TheIdlePassRedrawsWhatShowsAVariableThatChanged) {
  Context context;
  auto form = OnePageForm();
  AddText(*form, "<vCount> items", 10);
  AddText(*form, "4 items", 40);
  auto area = std::make_unique<RuntimeObjectRecord>();
  area->type = kRecordActive;
  area->kind = kActiveDisplay;
  area->rect = ObjectRect{70, 10, 90, 150};
  area->variable = "vWho";
  area->size = 12;
  form->pages[1].push_back(std::move(area));
  form->width = 170;
  form->height = 100;
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  unsigned char p[256];
  auto setCount = [&](int32_t n) {
    LangValue count;
    count.tag = kLangLong;
    count.longValue = n;
    context.variables.SetVariableConverting(P("vCount", p), count, true, true);
  };
  auto setWho = [&](const char* who) {
    LangValue value;
    value.tag = kLangShortString;
    P(who, value.string);
    context.variables.SetVariableConverting(P("vWho", p), value, true, true);
  };
  setCount(3);
  setWho("Ann");
  auto* window = new VFormWindow(&task, &context, 30, 30, "Texts");
  window->GetView()->Invalidate(kRedrawNow);
  // One idle pass runs before the reference picture is taken, so that whatever it redraws is
  // already in it.
  window->GetView()->Idle(false);
  Deliver();
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  auto rowsDiffer = [&](int32_t top, int32_t other) {
    int32_t differ = 0;
    for (int32_t v = 0; v < 20; ++v)
      for (int32_t h = 10; h < 150; ++h) differ += GetPixel(dc, h, top + v) != GetPixel(dc, h, other + v);
    return differ;
  };
  // The area's pixels while it shows Ann, row by row; areaShowsAnn walks them in the same order.
  std::vector<COLORREF> ann;
  for (int32_t v = 70; v < 90; ++v)
    for (int32_t h = 10; h < 150; ++h) ann.push_back(GetPixel(dc, h, v));
  auto areaShowsAnn = [&] {
    size_t n = 0, same = 0;
    for (int32_t v = 70; v < 90; ++v)
      for (int32_t h = 10; h < 150; ++h) same += GetPixel(dc, h, v) == ann[n++];
    return same == ann.size();
  };
  // Without a visible difference at the start, finding none at the end would prove nothing.
  ASSERT_GT(rowsDiffer(10, 40), 0) << "3 items is not 4 items";

  setCount(4);
  setWho("Bob");
  // Delivery without an idle pass must leave the old picture, which shows that setting a variable
  // does not itself cause a redraw.
  Deliver();
  EXPECT_GT(rowsDiffer(10, 40), 0) << "nothing asked for a redraw yet";
  EXPECT_TRUE(areaShowsAnn());
  window->GetView()->Idle(false);
  Deliver();
  EXPECT_EQ(rowsDiffer(10, 40), 0) << "the idle pass found the count changed and drew the text again";
  EXPECT_FALSE(areaShowsAnn()) << "and the area its new name";
  // Going back to the first name must bring back exactly the saved pixels, so a second change is
  // noticed as well.
  setWho("Ann");
  window->GetView()->Idle(false);
  Deliver();
  EXPECT_TRUE(areaShowsAnn());
  delete window;
}

}  // namespace

namespace {

TEST_F(TextObjectTest, AGroupBoxIsATitledFrameWithAGapForItsExpandedTitle) {
  Context context;
  auto form = OnePageForm();
  auto box = std::make_unique<RuntimeObjectRecord>();
  box->type = kRecordGroupBox;
  // Top 20, left 10, bottom 80, right 190. The bottom and right edges are exclusive, so the
  // frame's last row is 79 and its last column 189.
  box->rect = ObjectRect{20, 10, 80, 190};
  box->text = "<vWho>";
  box->size = 12;
  box->foreColor = 0;  // black
  form->pages[1].push_back(std::move(box));
  form->width = 210;
  form->height = 100;
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  LangValue who;
  who.tag = kLangShortString;
  P("Members", who.string);
  unsigned char p[256];
  context.variables.SetVariableConverting(P("vWho", p), who, true, true);
  auto* window = new VFormWindow(&task, &context, 30, 30, "Group");
  window->GetView()->Invalidate(kRedrawNow);
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  const COLORREF black = RGB(0, 0, 0);
  // GetPixel takes the column first and the row second, the reverse of the rectangle's order.
  EXPECT_EQ(GetPixel(dc, 10, 50), black) << "the left side";
  EXPECT_EQ(GetPixel(dc, 100, 79), black) << "the bottom";
  EXPECT_EQ(GetPixel(dc, 189, 50), black) << "the right side";
  EXPECT_EQ(GetPixel(dc, 180, 20), black) << "the top right of the gap";
  EXPECT_EQ(GetPixel(dc, 11, 20), black) << "the top left of the gap";
  int32_t frameInGap = 0, ink = 0;
  for (int32_t h = 16; h < 60; ++h) {
    // Counts a column as frame line only if row 20 is black with white directly above and below. A
    // line through the whole gap would give 44; the limit of 10 leaves room for thin level strokes
    // in the letters.
    frameInGap += GetPixel(dc, h, 20) == black && GetPixel(dc, h, 21) == RGB(255, 255, 255) &&
                  GetPixel(dc, h, 19) == RGB(255, 255, 255);
    // Rows 12 to 28 lie on both sides of the frame's top row, where the title is expected.
    for (int32_t v = 12; v < 29; ++v) ink += GetPixel(dc, h, v) != RGB(255, 255, 255);
  }
  EXPECT_LT(frameInGap, 10) << "no frame line runs through the title's gap";
  EXPECT_GT(ink, 30) << "the title, expanded, across the top line";
  delete window;
}

}  // namespace
