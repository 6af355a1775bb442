// The design toolbar in Q9Client on a desktop (Xvfb, the SDL2 screen), against a real Q9Server serving
// the demo: a real X click on Design > Structure brings the design process's structure window to the
// front, and the strip under the menu bar becomes the design toolbar; real keys type into its search
// field, its Find button opens the design's search dialog, Return in the field opens it with the text,
// and its Explorer button opens the explorer, all in the design process. Window dumps after each step
// show the change. Its Open button asks for another database: the connection dialog, and the server
// typed there is opened by the program starting over.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <utility>

#include "programs/client/tests/DemoClientScreen.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"

namespace {

// This test's ports and display.
constexpr DemoPortRange kPorts{24600, 24699};
const int kDisplay = FreeXDisplay();

// After the Design menu, its third item (Structure); in the design toolbar below the menu band (waited
// for until its search field's frame is drawn) the search field (typed into, then Return), its Find
// button (the search dialog, closed by Escape) and the Explorer button, the seventh, 80 pixels apart
// from 6 on.
constexpr const char* kToolbarScript = R"script(
xdotool mousemove --window "$id" 200 60 click 1
settled structure menu.xwd
drawn design 810 29 916 50
xdotool mousemove --window "$id" 860 39 click 1
xdotool type --delay 60 'Customers'
drawn typed 817 31 911 47
settled typed design.xwd
xdotool mousemove --window "$id" 946 39 click 1
settled search typed.xwd
xdotool key --delay 80 Escape
settled searched search.xwd
xdotool mousemove --window "$id" 860 39 click 1
xdotool key --delay 80 Return
settled returned searched.xwd
xdotool key --delay 80 Escape
settled again returned.xwd
xdotool mousemove --window "$id" 524 39 click 1
settled explorer again.xwd

)script";

class DesignToolbarScreen : public DemoClientScreenTest {
 protected:
  DesignToolbarScreen() : DemoClientScreenTest(kPorts, kDisplay) {}
};


TEST_F(DesignToolbarScreen, TheDesignToolbarShowsOverTheStructureAndItsButtonsOpenTheSearchAndTheExplorer) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kToolbarScript);
  XwdImage opened, design, typed, search, searched, returned, explorer;
  for (auto [name, image] : {std::pair{"opened", &opened}, {"design", &design}, {"typed", &typed}, {"search", &search},
                             {"searched", &searched}, {"returned", &returned}, {"explorer", &explorer}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  EXPECT_GT(ChangedPixels(opened, design, 6, 28, 720, 50), 200) << "the design toolbar's buttons under the menu band";
  EXPECT_GT(ChangedPixels(design, typed, 816, 30, 910, 48), 40) << "the text typed in its search field";
  EXPECT_GT(ChangedPixels(typed, search, 330, 230, 670, 440), 2000) << "Find opened the search dialog";
  EXPECT_GT(ChangedPixels(searched, returned, 330, 230, 670, 440), 2000) << "Return in the field opened it too";
  EXPECT_GT(ChangedPixels(search, returned, 400, 250, 660, 272), 40) << "with the field's text to find";
  EXPECT_GT(ChangedPixels(searched, explorer, 200, 130, 800, 450), 2000) << "the explorer opened";
}

// After the Design menu, its third item (Structure); the toolbar's second button (Open) brings the
// connection dialog, the server's address is typed and Return connects: the client closes the database
// and starts over with that server, whose database it opens again with a new window.
constexpr const char* kOpenScript = R"script(
xdotool mousemove --window "$id" 200 60 click 1
settled structure menu.xwd
drawn design 810 29 916 50
xdotool mousemove --window "$id" 124 39 click 1
settled dialog design.xwd
xdotool type --delay 60 "$address"
settled typed dialog.xwd
xdotool key --delay 80 Return
until_line "starting over with the server $address"
until_line "connected to $address"
until_line "ready"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9Client$' | head -n 1)
settled reopened

)script";

TEST_F(DesignToolbarScreen, ItsOpenButtonOpensTheDatabaseOfTheServerChosenInTheConnectionDialog) {
  TempFolder out;
  RunScript(out, std::string(kDemoClientDesignMenu) + kOpenScript);
  XwdImage design, dialog, typed, reopened;
  for (auto [name, image] :
       {std::pair{"design", &design}, {"dialog", &dialog}, {"typed", &typed}, {"reopened", &reopened}})
    ASSERT_TRUE(ReadXwd(out / (std::string(name) + ".xwd"), image)) << name;
  EXPECT_GT(ChangedPixels(design, dialog, 100, 80, 520, 380), 2000) << "Open brought the connection dialog";
  EXPECT_GT(ChangedPixels(dialog, typed, 100, 80, 520, 380), 40) << "the address typed in it";
  const std::string lines = ReadText(out / "lines");
  EXPECT_NE(lines.find("stopped\n"), std::string::npos) << "the first database closed first:\n" << lines;
  size_t connections = 0;
  for (size_t at = lines.find("connected to "); at != std::string::npos; at = lines.find("connected to ", at + 1))
    ++connections;
  EXPECT_EQ(connections, 2u) << "once at the start, once after the start over:\n" << lines;
}

}  // namespace
