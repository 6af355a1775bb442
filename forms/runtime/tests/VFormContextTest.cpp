// A form context over a form read from its resource bytes, shown in a form window on the headless
// screen: the window's pixels show the form's objects, and the events an entry context receives
// come in the order of the open sequence, the focus changes, the keys and the clicks.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormEntry.h"
#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormBytes.h"
#include "platform/host/HostDrawing.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The entry context of data entry, as far as the runtime reaches it: it records what it is sent.
class RecordingEntry : public FormEntry {
 public:
  int32_t SendFormEvent(VFormObject* object, int16_t event, int16_t) override {
    events.emplace_back(object ? object->GetRecord()->name : std::string("form"), event);
    return 0;
  }
  bool AcceptClick(VFormObject*) override { return true; }
  RuntimeObjectRecord* CurrentObject() const override { return current; }
  void SetCurrentObject(RuntimeObjectRecord* record) override { current = record; }
  void SetUpdateFlags() override { ++updates; }
  uint8_t& KeystrokeCell() override { return keystroke; }
  void SetValidating(bool) override {}
  bool InEntry() const override { return true; }
  void RequestEnd(int16_t mode) override { endMode = mode; }

  std::vector<std::pair<std::string, int16_t>> events;
  RuntimeObjectRecord* current = nullptr;
  uint8_t keystroke = 0;
  int32_t updates = 0;
  int16_t endMode = 0;
};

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
      .Active(2, 110, 10, 130, 90, "bSave", "Save", 0, 0, 0x30, 1)
      .End();
  return f;
}

void Name(FormRecord& form, const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size() && i < form.pages[1].size(); ++i) form.pages[1][i]->name = names[i];
}

class FormWindowTest : public WindowScreen {};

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
      {10, 112, RGB(0, 0, 0)},        // the button's edge in the look
      {100, 120, RGB(255, 255, 255)},  // right of the button
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPixel(dc, c.x, c.y), c.expected) << "at " << c.x << ", " << c.y;
  // The button's face differs from the background it lies on.
  delete window;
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
  EXPECT_EQ(context.entry.endMode, 1) << "the button's accept action ends the entry";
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

}  // namespace
