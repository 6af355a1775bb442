// The form editor in the real client under Xvfb, by real X input: the explorer's New makes a form and
// opens its editor; the key R chooses the rectangle, drawn down to near the view's bottom so that the
// form reaches past it; the key H chooses the hand, whose drag in the view scrolls the form up under
// the mouse; the key A gives the arrow back.
#include <gtest/gtest.h>

#include <string>

#include "programs/client/tests/DemoClientScreen.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"
#include "tests/XvfbTools.h"

namespace {

const std::string kHandScript =
    "\n" + ExplorerClick(ExplorerAt("BtnExploForms"), "forms shown.xwd") +
    ExplorerClick(ExplorerAt("bNew"), "popup forms.xwd") + ExplorerClick(ExplorerAt("bNew", 52, 29), "editor popup.xwd") +
    R"script(xdotool key --delay 80 r
sleep 0.3
xdotool mousemove --window "$id" 450 250 mousedown 1
sleep 0.2
xdotool mousemove --window "$id" 520 350
sleep 0.2
xdotool mousemove --window "$id" 600 480
sleep 0.2
xdotool mouseup 1
settled made editor.xwd
xdotool key --delay 80 h
settled hand made.xwd
xdotool mousemove --window "$id" 300 360 mousedown 1
sleep 0.2
xdotool mousemove --window "$id" 300 340
sleep 0.2
xdotool mousemove --window "$id" 300 320
sleep 0.2
xdotool mouseup 1
settled dragged hand.xwd
xdotool key --delay 80 a
settled arrow dragged.xwd
)script";

class FormEditorHandScreen : public DemoClientScreenTest {
 protected:
  FormEditorHandScreen() : DemoClientScreenTest(DemoPortRange{32100, 32199}, FreeXDisplay()) {}
};

TEST_F(FormEditorHandScreen, TheKeyHChoosesTheHandWhoseDragScrollsTheForm) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kDemoClientExplorerOpening + kHandScript);
  XwdImage editor, made, hand, dragged, arrow;
  for (auto [name, image] : {std::pair{"editor", &editor}, {"made", &made}, {"hand", &hand}, {"dragged", &dragged},
                             {"arrow", &arrow}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  // The form's view of the first editor, below its title band.
  const auto view = [](const XwdImage& a, const XwdImage& b) { return ChangedPixels(a, b, 50, 130, 420, 380); };
  EXPECT_GT(ChangedPixels(editor, made, 440, 240, 610, 490), 300) << "the rectangle drawn";
  EXPECT_LT(view(made, hand), 20) << "the key changed the palette, not the form";
  EXPECT_GT(view(hand, dragged), 400) << "the hand scrolled the form";
  EXPECT_LT(view(dragged, arrow), 20) << "the key A changed the palette back";
}

}  // namespace
