// The width of a list form growing or shrinking (markers at 20, 40, 60 and 80): its footer's
// objects keep the list's first 20 pixels as a margin, on every page; the other objects shift
// across the line as in any form; a list shown inside another form shifts everything alike.
#include <gtest/gtest.h>

#include <memory>

#include "forms/runtime/FormSplitters.h"
#include "forms/runtime/ObjectFilter.h"
#include "forms/runtime/VFormContext.h"

namespace {

// These tests shift the objects of a small two-page form and compare each object's left edge with
// a worked value. ListShown plays the list by answering with fixed markers, and the parent it may
// be given decides whether it stands alone or inside another form. Every case builds its own
// context and form, because a shift changes the records in place.
class ListShown : public VFormContext {
 public:
  explicit ListShown(VFormContext* parent = nullptr) : VFormContext(parent) {}
  bool GetListMarkers(ListFormMarkers* markers) const override {
    *markers = ListFormMarkers{20, 40, 60, 80};
    return true;
  }
};

std::unique_ptr<RuntimeObjectRecord> Object(const char* name, int16_t top, int16_t bottom) {
  auto o = std::make_unique<RuntimeObjectRecord>();
  o->type = kRecordRect;
  o->name = name;
  o->rect = ObjectRect{top, 30, bottom, 50};
  return o;
}

// A header object and a footer object on page 1, a footer object on page 2.
std::unique_ptr<FormRecord> TwoPages() {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 2;
  form->pages.resize(3);
  form->pages[1].push_back(Object("header", 2, 18));
  form->pages[1].push_back(Object("footer", 62, 78));
  form->pages[2].push_back(Object("footer2", 62, 78));
  form->LinkChains();
  return form;
}

// No case expects -1, so a name that is not found fails the comparison rather than passing
// unnoticed.
int16_t LeftOf(const VFormContext& context, const char* name) {
  const RuntimeObjectRecord* o = context.GetForm()->FindByName(name);
  return o ? o->rect.left : int16_t(-1);
}

// The margin's free space is 20 - x. With x 10 and amount 15, 10 pixels are absorbed and 5 move
// the footer, 30 to 35. A shrink from x 28 by 12 can take only the 8 pixels down to 20, giving 22.
TEST(ListWidthShifts, TheFootersObjectsKeepTheFirstTwentyPixelsAsAMargin) {
  struct Case { int16_t x, amount, footerLeft; const char* what; };
  const Case kCases[] = {
      {10, 5, 30, "growing by less than the margin's free space moves nothing"},
      {10, 10, 30, "growing by just the margin's free space moves nothing"},
      {10, 15, 35, "growing past the margin shifts by what passes it"},
      {25, 15, 45, "a line beyond the margin shifts as given"},
      {15, -5, 30, "shrinking from inside the margin moves nothing"},
      {28, -12, 22, "a shrink stops at the margin"},
      {28, -5, 25, "a shrink that stays out of the margin is whole"},
  };
  for (const Case& c : kCases) {
    ListShown list;
    list.SetForm(TwoPages(), 1);
    ShiftHeaderObjects(c.x, c.amount, list);
    EXPECT_EQ(LeftOf(list, "footer"), c.footerLeft) << c.what;
    EXPECT_EQ(LeftOf(list, "footer2"), c.footerLeft) << c.what << " (on the other page)";
    EXPECT_EQ(LeftOf(list, "header"), 30) << c.what << ": not a footer's object";
  }
}

TEST(ListWidthShifts, AListsWidthShiftsItsFooterWithItsMarginAndTheRestAcrossTheLine) {
  struct Case { bool inside; int16_t x, amount, headerLeft, footerLeft; const char* what; };
  const Case kCases[] = {
      {false, 10, 15, 45, 35, "a list of its own: the footer keeps its margin"},
      {false, 25, -10, 20, 25, "a list of its own shrinking: the footer stops at its margin"},
      {true, 10, 15, 45, 45, "a list inside another form: every object alike"},
  };
  // The parent is declared before the list so that it outlives it.
  for (const Case& c : kCases) {
    VFormContext parent;
    // The parent alone changes the footer's result: for 10 and 15 it moves to 35 without one and
    // to 45 with one.
    ListShown list(c.inside ? &parent : nullptr);
    list.SetForm(TwoPages(), 1);
    ShiftObjectsForWidth(list, c.x, c.amount);
    EXPECT_EQ(LeftOf(list, "header"), c.headerLeft) << c.what;
    EXPECT_EQ(LeftOf(list, "footer"), c.footerLeft) << c.what;
    EXPECT_EQ(LeftOf(list, "footer2"), c.footerLeft) << c.what << " (on the other page)";
  }
}

}  // namespace
