// The toolkit's picture page on the SDL2 screen in a real X server: the picture page program
// (tests/programs/PicturePageProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl and opens the page on
// a library of one white picture, loaded into the editor at once; real X input (xdotool) drags the
// pencil across one row of its pixels, clicks the Cell view button, then the page's Close button,
// which stores the drawing into the library's picture without a question and marks it edited and
// shown as cells. The dump (xwd) is saved as
// screenshots/picture-page.png. On a library of three red pictures, a real click on the third
// thumbnail of the chooser selects it, and the thumbnails show in the window's pixels; a real drag of
// the selected thumbnail onto a form open in the layout window places the picture in the form.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kBody = R"script(wait_for close
set -- $(grep '^shown ' "$out/lines" | tail -1)
x=$2 y=$3
set -- $(grep '^grid ' "$out/lines" | tail -1)
gx=$2 gy=$3
set -- $last
cx=$2 cy=$3
id=$(xdotool search --sync --onlyvisible --name '^Q9 picture page test$')
xdotool windowfocus --sync "$id"
sleep 0.5
# The pencil from pixel (2, 3) to pixel (9, 3): 4 screen pixels a picture pixel.
xdotool mousemove --window "$id" $((x + 8)) $((y + 12)) mousedown 1
sleep 0.2
xdotool mousemove --window "$id" $((x + 20)) $((y + 12))
sleep 0.2
xdotool mousemove --window "$id" $((x + 36)) $((y + 12))
sleep 0.2
xdotool mouseup 1
sleep 0.5
xwd -id "$id" -silent > "$out/page.xwd"
xdotool mousemove --window "$id" "$gx" "$gy" click 1
sleep 0.5
xdotool mousemove --window "$id" "$cx" "$cy" click 1
wait_for dark
wait "$pid"
)script";

TEST(PicturePageScreen, ADrawingByRealInputIsStoredWhenTheCloseButtonIsClicked) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_shell_picture_page_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << kBody;
  std::filesystem::create_directories(out / "config");
  const std::string command = "Q9_WINDOWS_FOLDER='" + (out / "config") + "' timeout 60 " + XvfbRun() +
                              " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" + program.string() +
                              "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::vector<std::string> lines = TextLines(ReadText(out / "lines"));
  ASSERT_GE(lines.size(), 4u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                              << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(lines[lines.size() - 2], "mark 1 cells 1") << "edited, and kept in the cell view clicked on";
  EXPECT_EQ(lines.back(), "dark 2,3 3,3 4,3 5,3 6,3 7,3 8,3 9,3");
  EXPECT_EQ(status, 0) << ReadText(out / "stderr");

  XwdImage shown;
  ASSERT_TRUE(ReadXwd(out / "page.xwd", &shown)) << "no window dump";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(shown, folder / "screenshots" / "picture-page.png"));
}

constexpr const char* kChooserBody = R"script(wait_for close
set -- $(grep '^item ' "$out/lines" | tail -1)
ix=$2 iy=$3
set -- $last
cx=$2 cy=$3
id=$(xdotool search --sync --onlyvisible --name '^Q9 picture page test$')
xdotool windowfocus --sync "$id"
sleep 0.5
xdotool mousemove --window "$id" "$ix" "$iy" click 1
sleep 0.5
xwd -id "$id" -silent > "$out/chooser.xwd"
xdotool mousemove --window "$id" "$cx" "$cy" click 1
wait_for selected
wait "$pid"
)script";

TEST(PicturePageScreen, AClickOnAThumbnailOfTheChooserSelectsItsPicture) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_shell_picture_page_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << kChooserBody;
  std::filesystem::create_directories(out / "config");
  const std::string command = "Q9_PICTURE_CHOOSER=1 Q9_WINDOWS_FOLDER='" + (out / "config") + "' timeout 60 " +
                              XvfbRun() + " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" +
                              program.string() + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::vector<std::string> lines = TextLines(ReadText(out / "lines"));
  ASSERT_GE(lines.size(), 3u) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                              << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  EXPECT_EQ(lines.back(), "selected 2") << "Gamma, the third thumbnail";
  EXPECT_EQ(status, 0) << ReadText(out / "stderr");

  XwdImage shown;
  ASSERT_TRUE(ReadXwd(out / "chooser.xwd", &shown)) << "no window dump";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(shown, folder / "screenshots" / "picture-chooser.png"));
  // The 40 x 30 picture sits in the middle of its 69 x 60 box, from (14, 15) of it.
  uint32_t left = 0, top = 0;
  bool found = false;
  for (uint32_t y = 0; y < shown.height && !found; ++y)
    for (uint32_t x = 0; x < shown.width && !found; ++x)
      if ((shown.At(x, y) & 0xFFFFFF) == 0xFF0000) {
        left = x;
        top = y;
        found = true;
      }
  ASSERT_TRUE(found) << "no thumbnail shows";
  // The first red pixel is the first thumbnail's top-left corner: 40 x 30 of red from there.
  EXPECT_EQ(shown.At(left + 39, top + 29) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.At(left + 40, top + 10) & 0xFFFFFF, 0xFF0000u);
  EXPECT_NE(shown.At(left + 10, top + 30) & 0xFFFFFF, 0xFF0000u);
  // The second thumbnail beside it, one cell of 80 to the right; the third one cell of 82 below.
  EXPECT_EQ(shown.At(left + 80 + 20, top + 15) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.At(left + 20, top + 82 + 15) & 0xFFFFFF, 0xFF0000u);
}

constexpr const char* kDropBody = R"script(wait_for close
set -- $(grep '^item ' "$out/lines" | tail -1)
ix=$2 iy=$3
set -- $(grep '^form ' "$out/lines" | tail -1)
fx=$2 fy=$3
set -- $last
cx=$2 cy=$3
id=$(xdotool search --sync --onlyvisible --name '^Q9 picture page test$')
xdotool windowfocus --sync "$id"
sleep 0.5
xwd -id "$id" -silent > "$out/before.xwd"
xdotool mousemove --window "$id" "$ix" "$iy" mousedown 1
sleep 0.3
for step in 1 2 3 4 5 6 7 8; do
  xdotool mousemove --window "$id" $((ix + (fx - ix) * step / 8)) $((iy + (fy - iy) * step / 8))
  sleep 0.15
done
sleep 0.4
xwd -id "$id" -silent > "$out/dragging.xwd"
xdotool mouseup 1
sleep 0.8
xwd -id "$id" -silent > "$out/dropped.xwd"
xdotool mousemove --window "$id" "$cx" "$cy" click 1
wait_for placed
next
wait "$pid"
)script";

TEST(PicturePageScreen, AThumbnailDraggedOntoAFormIsPlacedThereAsALibraryPicture) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  for (const char* tool : {"xdotool", "xwd"}) ASSERT_TRUE(OnPath(tool)) << tool << " is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_shell_picture_page_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  std::ofstream(out / "check.sh") << kScreenScriptOpening << kWaitForLine << kDropBody;
  std::filesystem::create_directories(out / "config");
  const std::string command = "Q9_PICTURE_CHOOSER=2 Q9_WINDOWS_FOLDER='" + (out / "config") + "' timeout 60 " +
                              XvfbRun() + " -s '-screen 0 1024x768x24' bash '" + (out / "check.sh") + "' '" +
                              program.string() + "' '" + out.Path() + "' 2>'" + (out / "xvfb-stderr") + "'";
  const int status = std::system(command.c_str());
  const std::string all = ReadText(out / "lines");
  const std::vector<std::string> lines = TextLines(all);
  ASSERT_GE(lines.size(), 2u) << all << "\nthe program's stderr: " << ReadText(out / "stderr")
                              << "\nxvfb-run's: " << ReadText(out / "xvfb-stderr");
  // Alpha, the first thumbnail, a picture without a cell grid: a library picture object of its
  // 40 x 30 pixels, its top-left corner where the mouse let go.
  EXPECT_EQ(lines[lines.size() - 2], "placed") << all;
  EXPECT_EQ(lines.back(), "kind 6 picture 0 at 150 60 size 40 30") << all;
  EXPECT_EQ(status, 0) << ReadText(out / "stderr");
  XwdImage before, dragging, dropped;
  ASSERT_TRUE(ReadXwd(out / "before.xwd", &before)) << "no window dump";
  ASSERT_TRUE(ReadXwd(out / "dragging.xwd", &dragging)) << "no window dump";
  ASSERT_TRUE(ReadXwd(out / "dropped.xwd", &dropped)) << "no window dump";
  std::filesystem::create_directories(folder / "screenshots");
  EXPECT_TRUE(WritePng(dragging, folder / "screenshots" / "picture-dragged-over-form.png"));
  EXPECT_TRUE(WritePng(dropped, folder / "screenshots" / "picture-dropped-on-form.png"));
  // While the mouse is held over the form, the picture's 40 x 30 frame follows it, its top-left
  // corner at the mouse; inside the frame the form is as it was.
  uint32_t fx = 0, fy = 0;
  for (const std::string& line : lines)
    if (line.rfind("form ", 0) == 0) std::sscanf(line.c_str(), "form %u %u", &fx, &fy);
  ASSERT_GT(fx, 0u);
  ASSERT_LT(fy + 30, dragging.height);
  EXPECT_NE(dragging.At(fx + 20, fy), before.At(fx + 20, fy)) << "the frame's top edge";
  EXPECT_NE(dragging.At(fx, fy + 15), before.At(fx, fy + 15)) << "its left edge";
  EXPECT_NE(dragging.At(fx + 39, fy + 15), before.At(fx + 39, fy + 15)) << "its right edge";
  EXPECT_EQ(dragging.At(fx + 20, fy + 15), before.At(fx + 20, fy + 15)) << "inside it";
  EXPECT_EQ(dragging.At(fx + 60, fy + 15), before.At(fx + 60, fy + 15)) << "beside it";
}

}  // namespace
