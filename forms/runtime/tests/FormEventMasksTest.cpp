// The form's event set: which events a form takes, and which event a method then gets.
#include <gtest/gtest.h>

#include "forms/runtime/FormEvents.h"
#include "forms/runtime/RuntimeObjectRecord.h"

namespace {

TEST(FormEventMasks, TheFormsSetDecidesAndADoubleClickFollowsTheClick) {
  FormRecord clicks;
  // Only the click bit is set, never the double click's own, so the double click rows for this
  // form pass through the click bit alone.
  clicks.events.Set(kEventClicked);
  FormRecord none;
  struct Case {
    const FormRecord* form;
    // A plain signed number, so that rows can go past both ends of the set: -1 and kFormEventCount
    // must give false, not an error.
    int32_t event;
    bool enabled;
    const char* why;
  } cases[] = {
      {nullptr, kEventNone, true, "event 0 always"},
      {nullptr, kEventReserved2, true, "event 2 always"},
      {nullptr, kEventClicked, false, "no form takes nothing else"},
      {&none, kEventClicked, false, "an empty set takes no click"},
      {&none, kEventDoubleClicked, false, "nor a double click"},
      {&none, kEventNone, true, "but event 0"},
      {&clicks, kEventClicked, true, "a set bit"},
      {&clicks, kEventDoubleClicked, true, "a double click when clicks are taken"},
      {&clicks, kEventLoad, false, "a clear bit"},
      {&clicks, -1, false, "outside the set"},
      {&clicks, kFormEventCount, false, "beyond the set"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsFormEventEnabled(c.form, c.event), c.enabled) << c.why;
  // Starts as event 0, which differs from kEventClicked, so the last check holds only if the call
  // itself writes the event to deliver.
  int32_t delivered = 0;
  EXPECT_TRUE(FormEventEnabled(clicks.events, kEventDoubleClicked, &delivered));
  EXPECT_EQ(delivered, kEventClicked) << "the double click reaches the method as a click";
}

}  // namespace
