// Default values of variables: the entry settings' default text is stored as the form opens, its
// "#" codes expanded (today, the time of day, the next sequence number); a variable without a value
// takes the type the code produced, a typed one the text converted to its type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "forms/runtime/TextReferences.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The text the server's request gives when it fails: 0x80000002.
constexpr const char* kNoSequenceText = "-2147483646";

// DefaultCodeText rewrites its string in place and returns the type its code produced. A "#" that
// no known letter follows, as in "#X" or "##", leaves the text alone and answers kLangText. "#N"
// is checked after the table because its exact result matters.
TEST(DefaultCodeText, TheCodeIsReplacedAndTheTypeItProducedAnswered) {
  DateRec today{};
  int32_t now = 0;
  VSystem::GetCurrentDateTime(&today, &now);
  struct Case {
    const char* text;
    int16_t type;
    bool changed;
  } const cases[] = {
      {"#D", kLangDate, true},  {"due #d", kLangDate, true}, {"#H", kLangTime, true}, {"#h!", kLangTime, true},
      {"#", kLangText, false},  {"none", kLangText, false},  {"#X", kLangText, false}, {"##", kLangText, false},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(DefaultCodeText(text, 1), c.type) << c.text;
    EXPECT_EQ(text != c.text, c.changed) << c.text << " became " << text;
    // Only the changed cases must lose their "#"; "#", "#X" and "##" keep theirs.
    if (c.changed) EXPECT_EQ(text.find('#'), std::string::npos) << c.text << " became " << text;
  }
  std::string due = "due #d";
  DefaultCodeText(due, 1);
  EXPECT_EQ(due.substr(0, 4), "due ") << "only the code is replaced";
  // Taking the year modulo 100 lets the check pass for short and long date forms: 2031 gives "31",
  // found in "31" and in "2031".
  EXPECT_NE(due.find(std::to_string(today.year % 100)), std::string::npos) << "today's date: " << due;
  std::string next = "#N";
  EXPECT_EQ(DefaultCodeText(next, 1), kLangText);
  EXPECT_EQ(next, kNoSequenceText) << "without a server the request fails";
}

class DefaultValuesTest : public WindowScreen {
 protected:
  // The window was built on the task and the context, so it goes first, before the base's teardown
  // and before the context member is destroyed. Deleting null is harmless when a test opened
  // nothing.
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // A form of one enterable variable whose entry settings give the default.
  void Open(const std::string& defaultText) {
    auto form = EmptyForm(1, 200, 60);
    auto record = ActiveRecord(kActiveEnterable, ObjectRect{10, 10, 30, 150}, "vDefault", "default");
    EntryControls entry;
    entry.defaultValue = defaultText;
    record->entry = entry;
    form->pages[1].push_back(std::move(record));
    form->LinkChains();
    // A second Open in the same test drops the earlier window before SetForm replaces the form its
    // context held.
    delete window;
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "Defaults");
    // Opening the form is what stores the default, so whatever a test puts in the variable
    // beforehand decides between the typed and the untyped case.
    context.OpenForm();
  }
  LangValue Value() {
    LangValue value;
    // Variable names are passed with a leading length byte: 8 for "vDefault". The escape ends at
    // "v", which is no hexadecimal digit.
    context.variables.GetVariable(reinterpret_cast<const unsigned char*>("\x08vDefault"), value);
    return value;
  }
  // Called before Open, this gives the variable a type and a value that the default then meets.
  void SetLong(int32_t n) {
    LangValue value;
    value.tag = kLangLong;
    value.longValue = n;
    context.variables.SetVariableConverting(reinterpret_cast<const unsigned char*>("\x08vDefault"), value, true, true);
  }
  std::string Text() {
    const LangValue value = Value();
    const uint8_t* chars = nullptr;
    int32_t length = 0;
    // "(no text)" keeps a value that has no characters to give apart from an empty text.
    if (!LangValueText(value, &chars, &length)) return "(no text)";
    return std::string(reinterpret_cast<const char*>(chars), size_t(length));
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
};

TEST_F(DefaultValuesTest, AVariableWithoutAValueTakesTheTypeOfItsDefault) {
  DateRec today{};
  int32_t now = 0;
  VSystem::GetCurrentDateTime(&today, &now);
  Open("#D");
  ASSERT_EQ(Value().tag, kLangDate);
  EXPECT_EQ(Value().date.year, today.year);
  EXPECT_EQ(Value().date.month, today.month);
  EXPECT_EQ(Value().date.day, today.day);
  // The context outlives each Open, so the date must be removed here; otherwise "#H" would meet a
  // typed variable and be converted to that type.
  context.variables.RemoveAll();
  Open("#H");
  ASSERT_EQ(Value().tag, kLangTime);
  // The clock was read before the form opened, so the stored time may be slightly later; a
  // difference of up to 5 passes.
  EXPECT_LE(std::abs(Value().longValue - now), 5) << "the time of day";
  context.variables.RemoveAll();
  Open("12.5");
  ASSERT_EQ(Value().tag, kLangReal) << "digits read as a number";
  EXPECT_DOUBLE_EQ(+Value().real, 12.5);
  context.variables.RemoveAll();
  Open("Hello");
  EXPECT_EQ(Text(), "Hello");
}

TEST_F(DefaultValuesTest, ATypedVariableTakesItsDefaultConvertedAndNoDefaultLeavesIt) {
  SetLong(7);
  Open("42");
  ASSERT_EQ(Value().tag, kLangLong) << "the variable keeps its type";
  EXPECT_EQ(+Value().longValue, 42);
  // The long 7 is stored again over the 42, so the last check can tell an untouched value from one
  // left by the previous Open.
  SetLong(7);
  Open("");
  EXPECT_EQ(+Value().longValue, 7) << "no default text, no change";
}

}  // namespace
