// A form context over a form read from its resource bytes, shown in a form window on the headless
// screen: the window's pixels show the form's objects, and the events an entry context receives
// come in the order of the open sequence, the focus changes, the keys and the clicks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormEntry.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "language/core/NamedVariables.h"
#include "platform/host/HostDrawing.h"
#include "platform/display/DisplayPixels.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbScrap.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

class EntryContext : public VFormContext {
 public:
  FormEntry* GetEntryContext() override { return &entry; }
  RecordingEntry entry;
};

std::unique_ptr<FormRecord> Read(const FormBytes& f) {
  std::unique_ptr<FormRecord> form;
  EXPECT_EQ(ReadFormResource(f.bytes.data(), int64_t(f.bytes.size()), 1, &form), 0);
  return form;
}

FormBytes InputForm() {
  FormBytes f;
  f.Head(1)
      .Shape(2, 10, 10, 40, 60, 0, 2)                          // a red rectangle
      .Active(0, 50, 10, 70, 150, "vName", "", 0, 0, 0x30)      // an enterable variable
      .Active(0, 80, 10, 100, 150, "vCity", "", 0, 0, 0x30)
      .Active(2, 110, 10, 130, 90, "bSave", "Save", 0, 0, 0x30, kActionAccept)
      .End();
  return f;
}

void Name(FormRecord& form, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size() && i < form.pages[1].size(); ++i) form.pages[1][i]->name = names[i];
}

// The variables live on between tests: the entry areas start empty.
void ClearEntryAreas(VFormContext& context) {
  LangValue empty;
  empty.tag = kLangShortString;
  empty.string[0] = 0;
  for (VFormObject* o : context.CurrentObjects())
    if (o->IsEnterable()) o->SetValue(empty);
}

class FormWindowTest : public WindowScreen {
 protected:
  // The input form opened in a window with its entry areas empty; the first one holds the focus.
  void OpenInWindow(VFormContext& context, VFormWindow** window, VFormObject_Control** first) {
    auto form = Read(InputForm());
    Name(*form, {"frame", "name", "city", "save"});
    context.SetForm(std::move(form), 1);
    ClearEntryAreas(context);
    *window = new VFormWindow(&task, &context, 100, 100, "Input");
    context.OpenForm();
    *first = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
    ASSERT_NE(*first, nullptr);
  }
};

TEST_F(FormWindowTest, TheWindowShowsTheFormsObjects) {
  VFormContext context;
  context.SetForm(Read(InputForm()), 1);
  auto* window = new VFormWindow(&task, &context, 100, 100, "Input");
  window->GetView()->Invalidate(kRedrawNow);
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  struct Case {
    int32_t x, y;
    COLORREF expected;
  } const cases[] = {
      {30, 25, RGB(221, 8, 6)},      // inside the rectangle: its fill
      {10, 25, RGB(0, 0, 0)},        // its frame
      {100, 25, RGB(255, 255, 255)},  // beside it: the form's background
      {100, 120, RGB(255, 255, 255)},  // right of the button
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPixel(dc, c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
  EXPECT_NE(GetPixel(dc, 10, 112), RGB(255, 255, 255)) << "the button's edge, in the colour of the form's look";
  // The button's face differs from the background it lies on.
  delete window;
}

TEST_F(FormWindowTest, WhatLiesUnderAHiddenObjectIsDrawnAgain) {
  VFormContext context;
  auto form = Read(InputForm());
  Name(*form, {"frame", "name", "city", "save"});
  context.SetForm(std::move(form), 1);
  auto* window = new VFormWindow(&task, &context, 100, 100, "Input");
  window->GetView()->Invalidate(kRedrawNow);
  HDC dc = TbGetPortHDCOf(&window->GetMacWindow()->port);
  ASSERT_EQ(GetPixel(dc, 30, 25), RGB(221, 8, 6)) << "the rectangle is shown";
  RuntimeObjectRecord* frame = context.GetForm()->FindByName("frame");
  frame->flags |= kRecordFlagHidden;
  frame->runtime->Invalidate();
  Deliver();
  EXPECT_EQ(GetPixel(dc, 30, 25), RGB(221, 8, 6)) << "a hidden object asks for no drawing of its own";
  RedrawUnderObject(*frame);
  Deliver();
  EXPECT_EQ(GetPixel(dc, 30, 25), RGB(255, 255, 255)) << "the form's background where it was";
  EXPECT_TRUE(frame->IsHidden()) << "it stays hidden";
  delete window;
}

// Code that changes the variable of the area being entered (a timer's method, another process) shows
// in it at the idle pass; once something was typed there, the typing stays until it is stored.
TEST_F(FormWindowTest, TheAreaBeingEnteredTakesAValueCodeSetUntilSomethingIsTyped) {
  EntryContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* name = nullptr;
  OpenInWindow(context, &window, &name);
  window->GetView()->Idle(false);
  auto store = [](const char* text) {
    LangValue value;
    value.tag = kLangShortString;
    value.string[0] = uint8_t(std::strlen(text));
    std::memcpy(value.string + 1, text, value.string[0]);
    unsigned char p[32] = {5, 'v', 'N', 'a', 'm', 'e'};
    StoreVariableConverting(nullptr, kScopeProcess, p, value, true, false);
  };
  store("Ann");
  EXPECT_EQ(name->EnteredText(), "") << "before the idle pass";
  window->GetView()->Idle(false);
  EXPECT_EQ(name->EnteredText(), "Ann");
  context.Key('x', 0);
  store("Bob");
  window->GetView()->Idle(false);
  EXPECT_EQ(name->EnteredText(), "Annx") << "what was typed stays";
  context.Key(9, 0);
  LangValue stored;
  ASSERT_TRUE(name->GetValue(stored));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stored.string + 1), stored.string[0]), "Annx");
  delete window;
}

// Tab passes over a button that code disabled, as over a hidden object.
TEST_F(FormWindowTest, TabPassesOverADisabledButton) {
  EntryContext context;
  auto form = Read(InputForm());
  Name(*form, {"frame", "name", "city", "save"});
  context.SetForm(std::move(form), 1);
  context.OpenForm();
  VFormObject* save = context.FindFormObjectByName("save");
  ASSERT_NE(save, nullptr);
  context.Key(9, 0);
  ASSERT_EQ(context.GetFocusObject()->GetRecord()->name, "city");
  context.Key(9, 0);
  EXPECT_EQ(context.GetFocusObject(), save) << "an enabled button takes the focus by Tab";
  context.Key(9, 0);
  save->SetDisabledByCode(true);
  context.Key(9, 0);
  ASSERT_EQ(context.GetFocusObject()->GetRecord()->name, "city");
  context.Key(9, 0);
  EXPECT_EQ(context.GetFocusObject()->GetRecord()->name, "name") << "the disabled button is passed over";
}

TEST_F(FormWindowTest, AFormWindowIsPlacedAndSizedAsAsked) {
  VFormContext context;
  context.SetForm(Read(InputForm()), 1);
  auto* window = new VFormWindow(&task, &context, 100, 100, "Input");
  TbRect content{};
  TbGetWindowContentRect(window->GetMacWindow(), &content);
  EXPECT_EQ(content.left, 100);
  EXPECT_EQ(content.top, 100);
  window->SetPosition(150, 120, kRedrawNone);
  window->SetSize(300, 200, kRedrawNone);
  TbGetWindowContentRect(window->GetMacWindow(), &content);
  EXPECT_EQ(content.left, 150);
  EXPECT_EQ(content.top, 120);
  EXPECT_EQ(content.right - content.left, 300);
  EXPECT_EQ(content.bottom - content.top, 200);
  EXPECT_EQ(window->GetWidth(), 300);
  EXPECT_EQ(window->GetHeight(), 200);
  delete window;
}

// A stored button's action is numbered as the standard entry actions: 1 cancels, 2 accepts.
TEST_F(FormWindowTest, AStoredButtonsActionOneCancelsAndTwoAccepts) {
  struct Case { uint8_t stored; int16_t endMode; };
  const Case kCases[] = {{1, kActionCancel}, {2, kActionAccept}};
  for (const Case& c : kCases) {
    EntryContext context;
    FormBytes f;
    f.Head(1).Active(2, 110, 10, 130, 90, "bEnd", "End", 0, 0, 0x30, c.stored).End();
    context.SetForm(Read(f), 1);
    context.OpenForm();
    context.Click(115, 20, 1);
    EXPECT_EQ(context.entry.endMode, c.endMode) << "stored action " << int(c.stored);
  }
}

TEST_F(FormWindowTest, EventsReachTheEntryInTheOrderOfTheSequences) {
  EntryContext context;
  auto form = Read(InputForm());
  Name(*form, {"frame", "name", "city", "save"});
  context.SetForm(std::move(form), 1);
  context.OpenForm();
  using Events = std::vector<std::pair<std::string, int16_t>>;
  EXPECT_EQ(context.entry.events, (Events{{"frame", 1}, {"name", 1}, {"city", 1}, {"save", 1}, {"form", 1},
                                          {"name", 15}}))
      << "load to every object and the form, then the first enterable object gets the focus";
  EXPECT_EQ(context.entry.current, context.GetForm()->pages[1][1].get());

  context.entry.events.clear();
  context.Key('a', 0);
  context.Key(9, 0);
  EXPECT_EQ(context.entry.events, (Events{{"name", 17}, {"name", 28}, {"name", 45}, {"name", 20}, {"name", 14},
                                          {"city", 15}}))
      << "a key between its keystroke events, then the change and the focus moving on";

  context.entry.events.clear();
  context.Click(115, 20, 1);
  EXPECT_EQ(context.entry.events, (Events{{"city", 14}, {"save", 15}, {"save", 4}}));
  EXPECT_EQ(context.entry.endMode, kActionAccept) << "the button's accept action ends the entry";
}

// The keystroke cell is what the dispatcher leaves in it: a method that clears it cancels the key.
class ClearingEntry : public RecordingEntry {
 public:
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t mode) override {
    if (event == kEventBeforeKeystroke) keystroke = 0;
    return RecordingEntry::SendFormEvent(object, event, mode);
  }
};

class ClearingContext : public VFormContext {
 public:
  FormEntry* GetEntryContext() override { return &entry; }
  ClearingEntry entry;
};

TEST_F(FormWindowTest, AKeyTheMethodCancelsIsNotEntered) {
  ClearingContext context;
  auto form = Read(InputForm());
  Name(*form, {"frame", "name", "city", "save"});
  context.SetForm(std::move(form), 1);
  context.OpenForm();
  context.entry.events.clear();
  context.Key('x', 0);
  context.Key(9, 0);
  using Events = std::vector<std::pair<std::string, int16_t>>;
  EXPECT_EQ(context.entry.events, (Events{{"name", 17}, {"name", 14}, {"city", 15}}))
      << "no after-keystroke events and no change for a cancelled key";
}

// The keys of a real keyboard reach the entry area's editor with their key types: the arrows, Home
// and End move its caret, Backspace and Delete edit at it, each key between its keystroke events.
TEST_F(FormWindowTest, TheEditingKeysMoveAndEditInTheEntryArea) {
  EntryContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* name = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenInWindow(context, &window, &name));
  struct Step {
    uint8_t character, keyCode;
    const char* expected;
  } const steps[] = {
      {'a', 0, "a"},      {'b', 11, "ab"},    {'c', 8, "abc"},  {28, 123, "abc"},   // left arrow
      {28, 123, "abc"},   {8, 51, "bc"},      {'X', 7, "Xbc"},  {4, 119, "Xbc"},    // End
      {'Y', 16, "XbcY"},  {1, 115, "XbcY"},   {127, 117, "bcY"},                   // Home, Delete
      {29, 124, "bcY"},   {'Z', 6, "bZcY"},                                          // right arrow
  };
  for (const Step& step : steps) {
    context.entry.events.clear();
    Key(step.character, step.keyCode);
    EXPECT_EQ(name->EnteredText(), step.expected) << "after key " << int(step.character);
    ASSERT_GE(context.entry.events.size(), 2u);
    EXPECT_EQ(context.entry.events[0].second, kEventBeforeKeystroke) << "key " << int(step.character);
    EXPECT_EQ(context.entry.events[1].second, kEventAfterKeystroke) << "key " << int(step.character);
  }
  EXPECT_EQ(context.GetFocusObject(), name) << "the view keeps the keyboard";
  // The editor draws on the screen over the window's own drawing.
  window->GetView()->Invalidate(kRedrawNow);
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  int dark = 0;
  for (int x = 13; x < 100; ++x)
    for (int y = 51; y < 70; ++y) {
      const uint32_t p = DisplayGetScreenPixel(sx + x, sy + y);
      dark += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
    }
  EXPECT_GT(dark, 10) << "the entered text shows in the area";
  delete window;
}

// A window's update draws all its frames into one buffer of the window: the entry area's editor
// draws its text inside the area there, where its own immediate redraw puts it.
TEST_F(FormWindowTest, TheWindowsUpdateDrawsTheEnteredTextInsideTheEntryArea) {
  EntryContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* name = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenInWindow(context, &window, &name));
  for (uint8_t c : {'W', 'W', 'W', 'W'}) Key(c, 13);
  ASSERT_EQ(name->EnteredText(), "WWWW");
  TbInvalWindowRect(window->GetMacWindow(), &window->GetMacWindow()->port.portRect);
  Deliver();
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  const ObjectRect area = name->GetWindowRect();
  int dark = 0;
  for (int x = area.left + 2; x < area.right - 2; ++x)
    for (int y = area.top + 2; y < area.bottom - 2; ++y) {
      const uint32_t p = DisplayGetScreenPixel(sx + x, sy + y);
      dark += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
    }
  EXPECT_GT(dark, 20) << "the entered text shows inside the area after the update";
  delete window;
}

// A click in the entry area that holds the focus places the caret where it falls; a click in
// another one moves the focus there with the caret under the mouse.
TEST_F(FormWindowTest, AClickPlacesTheCaretInTheEntryArea) {
  EntryContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* name = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenInWindow(context, &window, &name));
  for (uint8_t c : {'w', 'x', 'y'}) Key(c, 0);
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  Click(int16_t(sx + 14), int16_t(sy + 60));  // left of the first character
  Key('a', 0);
  EXPECT_EQ(name->EnteredText(), "awxy") << "the caret went before the text";
  Click(int16_t(sx + 140), int16_t(sy + 60));  // right of the text
  Key('z', 6);
  EXPECT_EQ(name->EnteredText(), "awxyz");

  Click(int16_t(sx + 14), int16_t(sy + 90));
  auto* city = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
  ASSERT_NE(city, nullptr);
  EXPECT_NE(city, name) << "the click moved the focus to the second area";
  Key('q', 12);
  EXPECT_EQ(city->EnteredText(), "q");
  delete window;
}

// The pixels of the screen inside an object's area, its edges left out.
std::vector<uint32_t> AreaPixels(VFormWindow* window, const VFormObject* object) {
  int32_t sx = 0, sy = 0;
  window->GetView()->GetScreenPosition(&sx, &sy);
  const ObjectRect area = object->GetWindowRect();
  std::vector<uint32_t> pixels;
  for (int y = area.top + 2; y < area.bottom - 2; ++y)
    for (int x = area.left + 2; x < area.right - 2; ++x) pixels.push_back(DisplayGetScreenPixel(sx + x, sy + y));
  return pixels;
}

int DarkPixels(const std::vector<uint32_t>& pixels) {
  int dark = 0;
  for (uint32_t p : pixels) dark += ((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100;
  return dark;
}

std::string ScrapText() {
  TbHandle block = TbNewHandle(0);
  const int32_t length = TbGetScrap(block, kTbScrapUnicodeText, nullptr);
  std::string text;
  for (int32_t i = 0; i + 1 < length; i += 2) text.push_back(char((*block)[i]));
  TbDisposeHandle(block);
  return text;
}

void InvalidateWindow(VFormWindow* window) {
  TbInvalWindowRect(window->GetMacWindow(), &window->GetMacWindow()->port.portRect);
}

// An entry area in the password font shows one bullet per character, typed or not, while the variable
// keeps what was typed; nothing is copied or cut out of it. A plain area shows the characters.
TEST_F(FormWindowTest, APasswordAreaShowsOneBulletPerCharacterAndKeepsItsText) {
  EntryContext context;
  FormBytes bytes;
  bytes.Head(1)
      .Active(0, 50, 10, 70, 150, "vPass", "", 0, 0, 0x30, 0, kPasswordFontNumber)
      .Active(0, 80, 10, 100, 150, "vCity", "")
      .End();
  auto form = Read(bytes);
  Name(*form, {"pass", "city"});
  context.SetForm(std::move(form), 1);
  ClearEntryAreas(context);
  auto* window = new VFormWindow(&task, &context, 100, 100, "Input");
  context.OpenForm();
  auto* pass = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
  ASSERT_NE(pass, nullptr);
  ASSERT_TRUE(pass->IsPasswordEntry());

  // What two texts of the same length look like in each area while it is edited.
  auto typed = [&](VFormObject_Control* area, const char* text) {
    while (!area->EnteredText().empty()) Key(8, 51);
    for (const char* c = text; *c; ++c) Key(uint8_t(*c), 0);
    InvalidateWindow(window), Deliver();
    return AreaPixels(window, area);
  };
  const std::vector<uint32_t> thin = typed(pass, "il1"), wide = typed(pass, "WMW");
  EXPECT_EQ(pass->EnteredText(), "WMW") << "the area keeps the typed text";
  EXPECT_GT(DarkPixels(wide), 6) << "the bullets are drawn";
  EXPECT_EQ(thin, wide) << "three bullets either way";

  TbZeroScrap();
  const char16_t before[] = u"kept";
  TbPutScrap(8, kTbScrapUnicodeText, before);
  Key('a', 0, kTbCmdKey);
  Key('c', 0, kTbCmdKey);
  EXPECT_EQ(ScrapText(), "kept") << "a password is not copied";
  Key('x', 0, kTbCmdKey);
  EXPECT_EQ(ScrapText(), "kept") << "nor cut";
  EXPECT_EQ(pass->EnteredText(), "WMW") << "the refused cut leaves the text";

  Key(9, 48);
  ASSERT_NE(context.GetFocusObject(), pass);
  InvalidateWindow(window), Deliver();
  const std::vector<uint32_t> shown = AreaPixels(window, pass);
  LangValue thinValue;
  thinValue.tag = kLangShortString;
  std::memcpy(thinValue.string, "\x03" "il1", 4);
  pass->SetValue(thinValue);
  pass->Invalidate();
  InvalidateWindow(window), Deliver();
  EXPECT_GT(DarkPixels(shown), 6) << "out of editing the bullets are drawn too";
  EXPECT_EQ(AreaPixels(window, pass), shown) << "and only bullets";

  auto* city = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
  ASSERT_NE(city, nullptr);
  EXPECT_NE(typed(city, "il1"), typed(city, "WMW")) << "a plain area shows its characters";
  delete window;
}

// A field being typed in draws its text as large as when it is not: the editor takes the field's
// size, not the text services' own.
TEST_F(FormWindowTest, TheTextBeingTypedIsAsTallAsTheTextShown) {
  EntryContext context;
  FormBytes bytes;
  bytes.Head(1).Active(0, 50, 10, 72, 150, "vCity", "").Active(0, 80, 10, 102, 150, "vName", "").End();
  auto form = Read(bytes);
  Name(*form, {"city", "name"});
  context.SetForm(std::move(form), 1);
  ClearEntryAreas(context);
  auto* window = new VFormWindow(&task, &context, 100, 100, "Input");
  context.OpenForm();
  auto* city = dynamic_cast<VFormObject_Control*>(context.GetFocusObject());
  ASSERT_NE(city, nullptr);
  // The rows of the area that hold the capitals' ink (more than the caret's pixel or two).
  auto inkRows = [&] {
    const ObjectRect area = city->GetWindowRect();
    const std::vector<uint32_t> pixels = AreaPixels(window, city);
    const size_t width = size_t(area.right - area.left - 4);
    int rows = 0;
    for (size_t row = 0; width > 0 && row < pixels.size() / width; ++row)
      rows += DarkPixels(std::vector<uint32_t>(pixels.begin() + row * width, pixels.begin() + (row + 1) * width)) > 3;
    return rows;
  };
  for (char c : std::string("HHH")) Key(uint8_t(c), 0);
  InvalidateWindow(window), Deliver();
  const int typing = inkRows();
  Key(9, 48);
  ASSERT_NE(context.GetFocusObject(), city);
  InvalidateWindow(window), Deliver();
  const int shown = inkRows();
  EXPECT_GT(shown, 8) << "the capitals of a 12-point text";
  EXPECT_NEAR(typing, shown, 1) << "typed " << typing << " rows high, shown " << shown;
  delete window;
}

}  // namespace

namespace {

// The window's idle passes send the timer's event to the form once more than its period has passed,
// and on every pass with a period of -1; a period of 0 stops it.
TEST_F(FormWindowTest, TheTimerSendsItsEventWhenItsPeriodHasPassed) {
  EntryTestContext context;
  auto form = EmptyForm(1, 100, 60);
  form->pages[1].push_back(ActiveRecord(kActiveButton, ObjectRect{10, 10, 30, 90}, "bOK", "ok", "OK"));
  form->LinkChains();
  context.SetForm(std::move(form), 1);
  auto* window = new VFormWindow(&task, &context, 40, 40, "Timer");
  auto timers = [&] {
    int n = 0;
    for (const auto& e : context.entry.events) n += e.first == "form" && e.second == kEventTimer;
    return n;
  };
  const uint64_t tick = 1000000000ull / 60;
  context.SetFormTimer(30);
  window->GetView()->Idle(false);
  EXPECT_EQ(timers(), 0);
  HostClockAdvance(30 * tick);
  window->GetView()->Idle(false);
  EXPECT_EQ(timers(), 0) << "30 ticks are not more than the period";
  HostClockAdvance(2 * tick);
  window->GetView()->Idle(false);
  EXPECT_EQ(timers(), 1);
  window->GetView()->Idle(false);
  EXPECT_EQ(timers(), 1) << "counted again from the event";
  context.SetFormTimer(-1);
  window->GetView()->Idle(false);
  window->GetView()->Idle(false);
  EXPECT_EQ(timers(), 3);
  context.SetFormTimer(0);
  HostClockAdvance(100 * tick);
  window->GetView()->Idle(false);
  EXPECT_EQ(timers(), 3);
  delete window;
}

}  // namespace

namespace {

// The clear command on an area being typed in deletes its selection and nothing when none is made.
TEST_F(FormWindowTest, TheClearCommandDeletesTheSelectionOfTheAreaBeingTypedIn) {
  EntryContext context;
  VFormWindow* window = nullptr;
  VFormObject_Control* name = nullptr;
  ASSERT_NO_FATAL_FAILURE(OpenInWindow(context, &window, &name));
  for (uint8_t c : {'w', 'x', 'y', 'z'}) Key(c, 0);
  EXPECT_FALSE(name->RunClearCommand()) << "no selection";
  EXPECT_EQ(name->EnteredText(), "wxyz");
  ASSERT_TRUE(name->SetEntrySelection(1, 3));
  EXPECT_TRUE(name->RunClearCommand());
  EXPECT_EQ(name->EnteredText(), "wz");
  delete window;
}

}  // namespace
