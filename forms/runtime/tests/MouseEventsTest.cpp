// The mouse's form events, for the objects and the form whose event sets have them, found by a form window's idle passes on the headless screen: 35 when the
// mouse comes over an object, 36 when it leaves, 37 for a move over the same object, 37 to the form
// for a move over no object, nothing while it stays still or lies outside the window.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "forms/runtime/tests/FormTestEntry.h"
#include "platform/host/HostDrawing.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// An object with a method whose event set has the mouse's events.
std::unique_ptr<RuntimeObjectRecord> Asking(std::unique_ptr<RuntimeObjectRecord> r) {
  r->methodNumber = 1;
  FormEventMask mask = FormEventMask::FromStored(r->eventWords[0], r->eventWords[1]);
  for (int16_t e : {kEventMouseEnter, kEventMouseLeave, kEventMouseMove}) mask.Set(e);
  r->eventWords[0] = mask.words[0];
  r->eventWords[1] = mask.words[1];
  return r;
}

class MouseEventsTest : public WindowScreen {
 protected:
  void SetUp() override {
    WindowScreen::SetUp();
    auto form = EmptyForm(1, 200, 100);
    form->pages[1].push_back(Asking(ActiveRecord(kActiveButton, ObjectRect{10, 10, 30, 60}, "vA", "a", "A")));
    form->pages[1].push_back(Asking(ActiveRecord(kActiveButton, ObjectRect{10, 100, 30, 150}, "vB", "b", "B")));
    // One that asks for none of them.
    form->pages[1].push_back(ActiveRecord(kActiveButton, ObjectRect{60, 10, 80, 60}, "vQ", "quiet", "Q"));
    form->events.Set(kEventMouseMove);
    form->LinkChains();
    context.SetForm(std::move(form), 1);
    window = new VFormWindow(&task, &context, 40, 40, "Mouse");
    window->GetView()->GetScreenPosition(&sx, &sy);
  }
  void TearDown() override {
    delete window;
    WindowScreen::TearDown();
  }
  // The mouse to (v, h) of the form, then one idle pass; the mouse events it raised.
  std::string MoveTo(int16_t v, int16_t h) {
    context.entry.events.clear();
    DisplayMoveMouse({.v = int16_t(sy + v), .h = int16_t(sx + h)});
    TbEventRecord idle{};
    DeliverTaskEvent(&task, idle);
    std::string out;
    for (const auto& [name, event] : context.entry.events)
      if (event == kEventMouseEnter || event == kEventMouseLeave || event == kEventMouseMove)
        out += (out.empty() ? "" : " ") + name + ":" + std::to_string(event);
    return out;
  }

  EntryTestContext context;
  VFormWindow* window = nullptr;
  int32_t sx = 0, sy = 0;
};

TEST_F(MouseEventsTest, EnteringMovingOverAndLeavingObjectsRaiseTheirEventsInOrder) {
  struct Step {
    int16_t v, h;
    const char* events;
  } const steps[] = {
      {50, 80, "form:37"},         // over no object
      {50, 80, ""},                // still: nothing
      {20, 20, "a:35"},            // comes over a
      {22, 30, "a:37"},            // moves over a
      {22, 30, ""},                // stays
      {20, 120, "a:36 b:35"},      // straight from a to b
      {60, 120, "b:36"},           // leaves b for the empty form
      {61, 121, "form:37"},
      {-30, -30, ""},              // outside the window: no object, no form move
      {20, 20, "a:35"},
      {-30, -30, "a:36"},          // leaving the window leaves the object
      {70, 20, ""},                // comes over the quiet object: it asks for no enter
      {71, 21, "quiet:37"},        // its move still reaches the form's method, which asks for it
      {50, 80, ""},                // leaves it: it asks for no leave
      {51, 81, "form:37"},
  };
  for (const Step& s : steps) EXPECT_EQ(MoveTo(s.v, s.h), s.events) << s.v << "," << s.h;
}

// A method run by the leave event that replaces the form takes the entered object with it: the old
// object is not told of the enter.
TEST_F(MouseEventsTest, AFormReplacedByTheLeaveEventIsNotToldOfTheEnter) {
  EXPECT_EQ(MoveTo(20, 20), "a:35");
  context.entry.onEvent = [&](VFormObject*, int16_t event) {
    if (event != kEventMouseLeave) return;
    auto form = EmptyForm(1, 200, 100);
    form->pages[1].push_back(Asking(ActiveRecord(kActiveButton, ObjectRect{10, 100, 30, 150}, "vC", "c", "C")));
    form->LinkChains();
    context.SetForm(std::move(form), 1);
  };
  EXPECT_EQ(MoveTo(20, 120), "a:36");
  context.entry.onEvent = nullptr;
  EXPECT_EQ(MoveTo(21, 121), "c:35") << "the next pass finds the new form's object";
}

}  // namespace
