// The entry palette on the headless screen: which forms get one, the controls of each kind as they
// are built, and a picture button followed while the mouse is held: drawn pressed over it, normal
// again when the mouse leaves, no action when released away and its action when released over it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <poll.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/dataentry/ANavigator.h"
#include "app/dataentry/RecordEntryContext.h"
#include "forms/runtime/VFormWindow.h"
#include "language/core/ClientRecordServices.h"
#include "platform/display/DisplayPixels.h"
#include "platform/display/DisplayScreen.h"
#include "platform/host/HostWaitPoint.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/views/tests/WindowScreen.h"

namespace {

// The kind matters only to the kRecordActive cases below, where it tells a button from a check
// box; the other types leave it at 0. The rectangle is the same for each record, so two objects on
// one page overlap, which the rule under test does not mind.
std::unique_ptr<RuntimeObjectRecord> Record(uint8_t type, uint8_t kind = 0) {
  auto o = std::make_unique<RuntimeObjectRecord>();
  o->type = type;
  o->kind = kind;
  o->rect = ObjectRect{10, 10, 30, 100};
  return o;
}

// The objects on the page given (1 or 2) after a field on page 1.
std::unique_ptr<FormRecord> Form(std::unique_ptr<RuntimeObjectRecord> extra = nullptr, size_t page = 1) {
  auto form = std::make_unique<FormRecord>();
  form->pageCount = 2;
  // One slot more than the page count: pages 1 and 2 are the form's own, and slot 0 holds what
  // shows on every page, which the "every page" case uses.
  form->pages.resize(3);
  auto field = Record(kRecordField);
  field->fieldNumber = 1;
  form->pages[1].push_back(std::move(field));
  if (extra) form->pages[page].push_back(std::move(extra));
  // The chains are linked last, once both objects are in their pages, so that the optional one is
  // part of them.
  form->LinkChains();
  return form;
}

TEST(NavigatorRule, AFormWithASubformAListBoxOrAButtonOfItsOwnHasNoPalette) {
  struct Case {
    const char* what;
    uint8_t type, kind;
    size_t page;
    bool palette;
  };
  const Case kCases[] = {
      {"a subform", kRecordSubform, 0, 1, false},
      {"a list box", kRecordListBox, 0, 1, false},
      {"a button", kRecordActive, kActiveButton, 1, false},
      {"an invisible button", kRecordActive, kActiveInvisibleButton, 1, false},
      {"a highlight button", kRecordActive, kActiveHighlightButton, 1, false},
      {"a bevel button", kRecordActive, kActiveBevelButton, 1, false},
      {"a picture button", kRecordActive, kActivePictureButton, 1, false},
      {"a default button", kRecordActive, kActiveDefaultButton, 1, false},
      {"a button on the second page", kRecordActive, kActiveButton, 2, false},
      {"a button on every page", kRecordActive, kActiveButton, 0, false},
      {"a check box", kRecordActive, kActiveCheckBox, 1, true},
      {"a radio button", kRecordActive, kActiveRadio, 1, true},
      {"an enterable variable", kRecordActive, kActiveEnterable, 1, true},
      {"a rectangle", kRecordRect, 0, 1, true},
  };
  EXPECT_TRUE(FormTakesNavigator(*Form())) << "fields only";
  // A new form is built for each case because Form() takes the extra object over, so no object
  // carries into the next case.
  for (const Case& c : kCases) EXPECT_EQ(FormTakesNavigator(*Form(Record(c.type, c.kind), c.page)), c.palette) << c.what;
}

// The title is a Pascal string: byte 0 holds the length and the characters start at byte 1, with
// no terminating zero to rely on.
std::string Title(const ANvButton& button) {
  return std::string(reinterpret_cast<const char*>(button.Title() + 1), button.Title()[0]);
}

class Navigator : public WindowScreen {};

// The search and dialog palettes: the accepting default button above the cancelling one, both as
// wide as the wider title and 20 pixels, the strip 20 pixels wider still.
TEST_F(Navigator, TheSearchAndDialogPalettesHoldAnAcceptAndACancelButton) {
  struct Case {
    NavigatorKind kind;
    const char* accept;
    const char* cancel;
  };
  const Case kCases[] = {{NavigatorKind::kSearch, "Search", "Cancel"}, {NavigatorKind::kDialog, "OK", "Cancel"}};
  for (const Case& c : kCases) {
    RecordEntryContext context(1, kNewRecord, true);
    context.SetForm(Form(), 1);
    // Read before the palette exists, since creating it moves the content's left edge; the later
    // check compares against this value.
    const int16_t left = context.GetContentLeft();
    auto navigator = CreateNavigator(&context, c.kind);
    ASSERT_EQ(navigator->Controls().size(), 2u) << c.accept;
    auto* accept = dynamic_cast<ANvButton*>(navigator->Controls()[0].get());
    auto* cancel = dynamic_cast<ANvButton*>(navigator->Controls()[1].get());
    ASSERT_TRUE(accept && cancel) << c.accept;
    EXPECT_EQ(Title(*accept), c.accept);
    EXPECT_EQ(Title(*cancel), c.cancel);
    EXPECT_EQ(accept->Action(), kEntryActionAccept);
    EXPECT_EQ(cancel->Action(), kEntryActionCancel);
    EXPECT_EQ(accept->Top(), 10);
    // The buttons lie 30 pixels apart, 10 and 40, which the click at the end of the loop counts
    // on.
    EXPECT_EQ(cancel->Top(), 40);
    EXPECT_EQ(accept->Left(), 10);
    EXPECT_EQ(accept->Width(), cancel->Width());
    EXPECT_GT(accept->Width(), 40) << "the title was measured";
    // 10 pixels are left of the buttons and 10 right of them, so a button 70 wide would give a
    // strip of 90.
    EXPECT_EQ(navigator->Width(), accept->Width() + 20);
    EXPECT_EQ(context.GetContentLeft(), left + navigator->Width()) << "the form starts right of the strip";
    // The arguments are vertical, then horizontal: 45 is 5 pixels below the cancel button's top at
    // 40, and 15 is 5 pixels in from the left margin of 10.
    EXPECT_EQ(navigator->ClickNavigator(45, 15), kEntryActionCancel) << "a click released over the cancel button";
  }
}

TEST_F(Navigator, TheInputFormsPaletteHoldsTheMovesTheCountersAndTheEnds) {
  RecordEntryContext context(1, kNewRecord, true);
  context.SetForm(Form(), 1);
  auto navigator = CreateNavigator(&context, NavigatorKind::kPage);
  EXPECT_EQ(navigator->Width(), 78);
  std::vector<int> actions;
  for (const auto& control : navigator->Controls())
    if (auto* button = dynamic_cast<ANvPictureButton*>(control.get())) actions.push_back(button->Action());
  // The actions are compared in the order of the controls, so moving a button fails here even when
  // the set of actions is unchanged.
  EXPECT_EQ(actions, (std::vector<int>{3, 4, 6, 0, 5, 8, 9, 2, 1, 7}));
  EXPECT_EQ(navigator->Controls().size(), 12u) << "and the two record numbers";
}

// Runs a step each time the program waits while a press is followed.
class WaitSteps {
 public:
  explicit WaitSteps(std::vector<std::function<void()>> steps) : fSteps(std::move(steps)) {
    EXPECT_EQ(pipe(fPipe), 0);
    // This byte is never read, so the pipe stays readable and the watch is ready at each wait, not
    // just the first.
    EXPECT_EQ(write(fPipe[1], "x", 1), 1);
    // The host keeps a bare pointer to this object, so it must not move or go away while the watch
    // is installed.
    HostWatchDescriptor(fPipe[0], POLLIN, &WaitSteps::Step, this);
  }
  ~WaitSteps() {
    // Unwatched before the pipe is closed, so the host never waits on a closed descriptor. This
    // also covers a press that ended before all the steps ran.
    HostUnwatchDescriptor(fPipe[0]);
    close(fPipe[0]);
    close(fPipe[1]);
  }

 private:
  static void Step(int, short, void* data) {
    auto* self = static_cast<WaitSteps*>(data);
    // The index moves on before the step is called, so a wait inside a step would run the next
    // step and not the same one again.
    if (self->fNext < self->fSteps.size()) self->fSteps[self->fNext++]();
    // Once the last step has run the watch must go, or the ever-readable pipe would keep later
    // waits from sleeping.
    if (self->fNext == self->fSteps.size()) HostUnwatchDescriptor(self->fPipe[0]);
  }
  std::vector<std::function<void()>> fSteps;
  size_t fNext = 0;
  int fPipe[2] = {-1, -1};
};

TEST_F(Navigator, APictureButtonIsDrawnPressedWhileTheMouseIsHeldOverIt) {
  RecordEntryContext context(1, kNewRecord, true);
  context.SetForm(Form(), 1);
  context.ShowNavigator();
  ASSERT_NE(context.Navigator(), nullptr);
  const TbRect bounds{100, 100, 500, 500};
  TbWindowPtr mac = TbNewCWindow(nullptr, &bounds, nullptr, true, 0, kTbInFrontOfAll, true, 0);
  ASSERT_NE(mac, nullptr);
  {
    // The form window lives in its own block so that it is destroyed before the window it was
    // built on is disposed of at the end of the test.
    VFormWindow window(mac, &context);
    // The cancel button (always enabled) at (235, 24), a 16-pixel icon.
    constexpr int16_t kTop = 235, kLeft = 24;
    TbPoint origin{0, 0};
    // The palette is drawn and clicked in window coordinates, but the injected mouse and the
    // pixels read are in screen coordinates; this gives the offset between them.
    TbPortLocalToGlobal(&mac->port, &origin);
    // Eight pixels in from the icon's top left corner is the middle of its 16 pixels, the same
    // spot that is passed to ClickNavigator below.
    const DisplayPoint over{.v = int16_t(origin.v + kTop + 8), .h = int16_t(origin.h + kLeft + 8)};
    // Only the horizontal place changes: 200 is well past the icon's right edge at 24 + 16 = 40.
    const DisplayPoint away{.v = over.v, .h = int16_t(origin.h + 200)};
    auto icon = [&] {
      std::vector<uint32_t> pixels;
      for (int v = 0; v < 16; ++v)
        for (int h = 0; h < 16; ++h) pixels.push_back(DisplayGetScreenPixel(origin.h + kLeft + h, origin.v + kTop + v));
      return pixels;
    };
    {
      VPainter painter(TbGetPortHDCOf(&mac->port), false);
      context.Navigator()->DrawNavigator(painter, 400);
    }
    const std::vector<uint32_t> normal = icon();
    std::vector<uint32_t> held, left;
    auto* cancel = dynamic_cast<ANvPictureButton*>(context.Navigator()->Controls()[10].get());
    // The button is taken by its position in the list, so its action is checked first; a changed
    // order stops the test here instead of pressing another button.
    ASSERT_TRUE(cancel && cancel->Action() == kEntryActionCancel);

    // The press must be in place before ClickNavigator is called, because that call follows the
    // mouse and returns only after the release, which the steps inject from within it.
    DisplayInjectMouseDown(over);
    {
      WaitSteps steps({[&] {
                         // The pixels are taken before the mouse moves. The second step runs at a
                         // later wait, after the button has had the chance to follow the move.
                         held = icon();
                         EXPECT_TRUE(cancel->Pressed());
                         DisplayMoveMouse(away);
                       },
                       [&] {
                         left = icon();
                         DisplayInjectMouseUp(away);
                       }});
      EXPECT_EQ(context.Navigator()->ClickNavigator(kTop + 8, kLeft + 8), 0) << "released away from the button";
    }
    EXPECT_NE(held, normal) << "drawn with its pressed icon while held over it";
    EXPECT_EQ(left, normal) << "drawn normal again once the mouse left it";
    EXPECT_FALSE(cancel->Pressed());
    // Drops mouse events left over from the first press so that the second starts with an empty
    // queue.
    TbFlushEvents(kTbEveryEvent, 0);

    DisplayInjectMouseDown(over);
    {
      WaitSteps steps({[&] { DisplayInjectMouseUp(over); }});
      EXPECT_EQ(context.Navigator()->ClickNavigator(kTop + 8, kLeft + 8), kEntryActionCancel) << "released over it";
    }
    // An accepted click must also leave the button drawn as it was before the press.
    EXPECT_EQ(icon(), normal);
    TbFlushEvents(kTbEveryEvent, 0);
  }
  TbDisposeWindow(mac);
}

}  // namespace
