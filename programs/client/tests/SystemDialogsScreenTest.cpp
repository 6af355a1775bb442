// The system's dialogs on the SDL2 screen in a real X server: the dialogs program
// (tests/programs/DialogsProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl and real X keys (xdotool)
// answer its attention alert (Return), its request (the right arrow past the offered text, which comes
// selected, typed text, then Return in the field) and its
// error report (Escape). Each key waits until the dialog is drawn: the window's dump has changed
// from the one before and holds still.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/DesktopScripts.h"
#include "tests/TempFolder.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kScriptHead = R"script(set -u
program=$1 out=$2 log=lines
coproc DIALOGS { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
exec 3<&"${DIALOGS[0]}"
pid=$DIALOGS_PID
)script";

constexpr const char* kScript = R"script(
until_line "alert opens"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9 dialogs test$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
: > "$out/none.xwd"
settled alert "$out/none.xwd"
xdotool key Return
until_line "alert answered"
until_line "request opens"
settled request "$out/alert.xwd"
xdotool key --delay 80 Right
xdotool type --delay 80 "ie"
xdotool key --delay 80 Return
until_line "request "
until_line "error opens"
settled error "$out/request.xwd"
xdotool key Escape
until_line "error "
wait "$pid"
echo $? > "$out/status"
)script";

TEST(SystemDialogsScreen, AnAlertARequestAndAnErrorReportAreAnsweredWithRealKeys) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder out;
  std::ofstream(out / "dialogs.sh") << kScriptHead << kDesktopScriptFunctions << kScript;
  const std::string command = "timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" + (out / "dialogs.sh") +
                              "' '" + Q9_DIALOGS_PROGRAM + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_NE(lines.find("alert answered\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("request accepted Annie\n"), std::string::npos) << "Return in the field accepts\n" << lines;
  EXPECT_NE(lines.find("error aborted\n"), std::string::npos) << "Escape cancels\n" << lines;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << ReadText(out / "stderr");
  // Each dialog drew its texts when its key came.
  for (const char* dump : {"alert.xwd", "request.xwd", "error.xwd"}) {
    XwdImage image;
    ASSERT_TRUE(ReadXwd(out / dump, &image)) << dump;
    int32_t dark = 0;
    for (uint32_t p : image.pixels) dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    EXPECT_GT(dark, 50) << dump;
  }
}

constexpr const char* kListsScript = R"script(
until_line "three opens"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9 dialogs test$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
: > "$out/none.xwd"
settled three "$out/none.xwd"
xdotool key Return
until_line "three answered"
until_line "xslt opens"
settled xslt "$out/three.xwd"
xdotool key Escape
until_line "xslt answered"
until_line "platinum opens"
settled platinum "$out/xslt.xwd"
xdotool key Escape
until_line "platinum "
wait "$pid"
echo $? > "$out/status"
)script";

// The three-message alert and the XSLT report (its form with the place and the Abort button) are
// drawn and answered by real keys: Return, then Escape, which only a form with a cancel button takes.
// Then the confirmation in the Platinum look: its buttons' #DDDDDD faces and #777777 reliefs are on
// the screen, and Escape declines it.
TEST(SystemDialogsScreen, TheThreeMessageAlertAnXsltReportAndAPlatinumConfirmationAreAnsweredWithRealKeys) {
  const int kDisplay = FreeXDisplay();
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing";
  TempFolder out;
  std::ofstream(out / "dialogs.sh") << kScriptHead << kDesktopScriptFunctions << kListsScript;
  const std::string command = "Q9_DIALOGS_SET=lists timeout 120 xvfb-run -n " + std::to_string(kDisplay) +
                              " -s '-screen 0 1280x1024x24' bash '" + (out / "dialogs.sh") + "' '" +
                              Q9_DIALOGS_PROGRAM + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string lines = ReadText(out / "lines");
  ASSERT_EQ(status, 0) << lines << ReadText(out / "stderr") << ReadText(out / "xvfb-stderr");
  EXPECT_NE(lines.find("three answered\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("xslt answered\n"), std::string::npos) << "Escape cancels the report\n" << lines;
  EXPECT_NE(lines.find("platinum declined\n"), std::string::npos) << lines;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << ReadText(out / "stderr");
  for (const char* dump : {"three.xwd", "xslt.xwd", "platinum.xwd"}) {
    XwdImage image;
    ASSERT_TRUE(ReadXwd(out / dump, &image)) << dump << "\n" << lines;
    int32_t dark = 0;
    for (uint32_t p : image.pixels) dark += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 3 * 128;
    EXPECT_GT(dark, 50) << dump;
  }
  XwdImage platinum;
  ASSERT_TRUE(ReadXwd(out / "platinum.xwd", &platinum));
  int32_t faces = 0, reliefs = 0;
  for (uint32_t p : platinum.pixels) {
    faces += (p & 0xFFFFFF) == 0xDDDDDD;
    reliefs += (p & 0xFFFFFF) == 0x777777;
  }
  EXPECT_GT(faces, 1500) << "two button faces of about 76 x 16";
  EXPECT_GT(reliefs, 100) << "their lower reliefs";
}

}  // namespace
