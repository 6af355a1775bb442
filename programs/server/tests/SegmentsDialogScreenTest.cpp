// The segments dialog on the SDL2 screen in a real X server: the segments program
// (tests/programs/SegmentsDialogProgram.cpp) creates a database under Xvfb with Q9_DISPLAY=sdl, and
// real X keys (xdotool) take the new data file's save dialog with its Segments button, add the data
// file itself and a segment (each file named in the path chooser that opens), give the segment a
// limit and accept, or add the data file and cancel. The data file is opened again afterwards and its segments
// counted. Each key that opens or closes a window waits until the screen's dump has changed and
// holds still.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/DesktopScripts.h"
#include "tests/TempFolder.h"

namespace {

constexpr const char* kScriptHead = R"script(set -u
program=$1 out=$2 log=lines
cd "$out/base"
coproc SEGMENTS { Q9_DISPLAY=sdl exec "$program" 2>"$out/stderr"; }
exec 3<&"${SEGMENTS[0]}"
pid=$SEGMENTS_PID
until_line "segments opens"
id=$(timeout 20 xdotool search --sync --onlyvisible --name '^Q9 segments test$' | head -n 1)
timeout 20 xdotool windowfocus --sync "$id"
: > "$out/none.xwd"
settled save "$out/none.xwd"
)script";

// The save dialog's Segments button, one Tab after the path, opens the segments dialog without any
// segment; Add opens the chooser of the data file itself (segment 1), which Return accepts.
constexpr const char* kSegmentsButton = R"script(
xdotool key Tab space
settled dialog "$out/save.xwd"
xdotool key space
settled chooser "$out/dialog.xwd"
xdotool key Return
settled first "$out/chooser.xwd"
)script";

// Add again: the chooser of the second segment's file.
constexpr const char* kSecondSegment = R"script(
xdotool key space
settled chooser2 "$out/first.xwd"
xdotool key Return
settled added "$out/chooser2.xwd"
)script";

// The new segment is selected with no limit: Tab reaches the limit's radio button, the field, the
// button that sets it, and at last OK.
constexpr const char* kLimitAndAccept = R"script(
xdotool key --delay 80 Tab Tab Tab space Tab 5 Tab space Tab Tab space
until_line "opened "
until_line "segment Base.Q9S"
wait "$pid"
echo $? > "$out/status"
)script";

// Cancelling the segments dialog brings the save dialog back, whose cancel ends the creation; nothing
// is there to open afterwards, and the program would tell so in an alert: it is ended.
constexpr const char* kCancel = R"script(
xdotool key Escape
settled again "$out/first.xwd"
xdotool key Escape
until_line "segments 0"
kill -TERM "$pid"
wait "$pid"
echo ended > "$out/status"
)script";

// Nothing is there to open again afterwards, and the program would tell so in an alert: it is ended.
constexpr const char* kCancelSave = R"script(
xdotool key Escape
until_line "segments 0"
kill -TERM "$pid"
wait "$pid"
echo ended > "$out/status"
)script";

struct ProgramRun {
  int status = -1;
  std::string lines;
  std::string diagnostics;
};

ProgramRun RunSegmentsProgram(const TempFolder& out, const std::string& keys) {
  std::filesystem::create_directories(out / "base");
  std::ofstream(out / "segments.sh") << kDesktopScriptFunctions << kScriptHead << keys;
  const std::string command = "timeout 120 " + XvfbRun() + " -s '-screen 0 1280x1024x24' bash '" + (out / "segments.sh") +
                              "' '" + Q9_SEGMENTS_PROGRAM + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  ProgramRun run;
  run.status = std::system(command.c_str());
  run.lines = ReadText(out / "lines");
  run.diagnostics = run.lines + ReadText(out / "stderr") + ReadText(out / "xvfb-stderr");
  return run;
}

bool ScreenToolsReady() {
  for (const char* tool : {"xvfb-run", "xdotool", "xwd"})
    if (!OnPath(tool)) return false;
  return true;
}

TEST(SegmentsDialogScreen, ASegmentAddedWithALimitIsInTheDataFileWhenItOpensAgain) {
  if (!ScreenToolsReady()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed (scripts/install-deps)";
  TempFolder out;
  const ProgramRun run = RunSegmentsProgram(out, std::string(kSegmentsButton) + kSecondSegment + kLimitAndAccept);
  ASSERT_EQ(run.status, 0) << run.diagnostics;
  EXPECT_EQ(ReadText(out / "status"), "0\n") << run.diagnostics;
  const std::string expected = "created 0\nsegments 2\nsegment Base.Q9D 0\nsegment Base.Q9S 5242880\n";
  EXPECT_NE(run.lines.find(expected), std::string::npos) << "as created\n" << run.lines;
  EXPECT_NE(run.lines.find("opened 0\n" + expected.substr(10)), std::string::npos) << "as opened again\n" << run.lines;
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(out / "base") / "Base.Q9S"));
}

TEST(SegmentsDialogScreen, ACancelledDialogMakesNoDataFileAndTheSaveDialogAsksAgain) {
  if (!ScreenToolsReady()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed (scripts/install-deps)";
  TempFolder out;
  const ProgramRun run = RunSegmentsProgram(out, std::string(kSegmentsButton) + kCancel);
  ASSERT_EQ(run.status, 0) << run.diagnostics;
  EXPECT_NE(run.lines.find("created 1\nsegments 0\n"), std::string::npos) << run.lines;
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(out / "base")))
      << "the data file the dialog made is deleted, and the structure with it";
}

TEST(SegmentsDialogScreen, ACancelledSaveDialogCreatesNothing) {
  if (!ScreenToolsReady()) GTEST_SKIP() << "xvfb-run, xdotool or xwd is not installed (scripts/install-deps)";
  TempFolder out;
  const ProgramRun run = RunSegmentsProgram(out, kCancelSave);
  ASSERT_EQ(run.status, 0) << run.diagnostics;
  EXPECT_NE(run.lines.find("created 1\nsegments 0\n"), std::string::npos) << "cancelled\n" << run.lines;
  EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(out / "base"))) << "no structure and no data file are left";
}

}  // namespace
