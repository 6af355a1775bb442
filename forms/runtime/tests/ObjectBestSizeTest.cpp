// The best size of a check box and a radio button in each look: the room the look draws the title
// in, right of its box (up to 20 pixels in, in the Mac OS look), holds the title's width, with the
// pixel or two of its focus ring beside it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms/runtime/ObjectBestSize.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "toolbox/looks/VI_Manager.h"

namespace {

constexpr int16_t kTable = 1;
constexpr int32_t kWidestTitleIndent = 20;
constexpr int32_t kFocusRing = 1;

// The best width of a lone object of the kind with the title, in a form shown in the look.
int32_t BestWidth(uint8_t kind, const std::string& title, int16_t look) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 1;
  form->pages.resize(2);
  auto o = std::make_unique<RuntimeObjectRecord>();
  o->type = kRecordActive;
  o->kind = kind;
  o->variable = "vBox";
  o->format = title;
  o->rect = ObjectRect{10, 10, 30, 40};
  form->pages[1].push_back(std::move(o));
  form->LinkChains();
  VFormContext context;
  context.SetForm(std::move(form), kTable);
  context.SetFormLook(look);
  VFormObject* object = context.GetForm()->pages[1][0]->runtime;
  if (!object) return -1;
  int32_t width = 0, height = 0;
  ObjectBestSize(*object, 0, &width, &height);
  return width;
}

TEST(ObjectBestSize, ACheckBoxOrRadioButtonHoldsItsTitleBesideItsBoxInEveryLook) {
  struct Look { int16_t look; const char* name; };
  const Look kLooks[] = {{kLookDatabase, "database"}, {kLookMacOS, "Mac OS"},     {kLook311, "3.11"},
                         {kLook2000, "2000"},         {kLookPlatinum, "Platinum"}, {kLookSecondPlatinum, "Platinum 2"},
                         {kLookSystem, "system"}};
  struct Kind { uint8_t kind; const char* name; };
  for (const Kind k : {Kind{kActiveCheckBox, "check box"}, Kind{kActiveRadio, "radio button"}}) {
    for (const Look& l : kLooks) {
      const int32_t titled = BestWidth(k.kind, "Send the invoice by mail", l.look);
      const int32_t untitled = BestWidth(k.kind, "", l.look);
      ASSERT_GT(titled, untitled) << k.name << " in the " << l.name << " look: the title is measured";
      EXPECT_GE(untitled, kWidestTitleIndent + kFocusRing)
          << k.name << " in the " << l.name << " look: the room beside the title is " << untitled;
    }
  }
}

}  // namespace
