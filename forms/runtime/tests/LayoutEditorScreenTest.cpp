// The layout editor's window on the SDL2 screen in a real X server: the layout program
// (tests/programs/LayoutEditorProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl, and real X input
// (xdotool) drags the Customers form's Name field 100 pixels down and presses the palette's Save; and
// a static text given a 24-point style sheet is drawn taller in the editor's window (X dumps compared).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kSteps = R"script(next
read -r _ fx fy sx sy <<< "$last"
wait_for "state top=42 saved=42"
id=$(xdotool search --sync --onlyvisible --name '^Q9 layout editor test$')
xdotool windowfocus --sync "$id"
xdotool mousemove --window "$id" "$fx" "$fy" mousedown 1
sleep 0.1
xdotool mousemove --window "$id" "$fx" $((fy + 50))
sleep 0.1
xdotool mousemove --window "$id" "$fx" $((fy + 100))
sleep 0.1
xdotool mouseup 1
wait_for "state top=142 saved=42"
xdotool mousemove --window "$id" "$sx" "$sy" click 1
wait_for "state top=142 saved=142"
kill "$pid"
wait "$pid"
exit 0
)script";

TEST(LayoutEditorScreen, RealXInputMovesAFieldAndSavesTheFormUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xdotool")) << "xdotool is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_layout_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  const int status = RunScreenScript(std::string(kWaitForLine) + kSteps, program, out.Path());
  EXPECT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                       << "\nxvfb: " << ReadText(out / "xvfb-stderr");
}

constexpr const char* kStyledSteps = R"script(wait_for "text"
read -r _ x0 y0 x1 y1 <<< "$last"
echo "$x0 $y0 $x1 $y1" > "$out/rect"
sleep 1
xwd -root -silent > "$out/plain.xwd"
echo style >&"${PROGRAM[1]}"
wait_for "styled"
sleep 1
xwd -root -silent > "$out/styled.xwd"
kill "$pid"
wait "$pid"
exit 0
)script";

// The first and last rows of the rectangle holding dark pixels; -1, -1 without any.
std::pair<int, int> InkRows(const XwdImage& image, int left, int top, int right, int bottom) {
  int first = -1, last = -1;
  for (int y = top; y < bottom; ++y)
    if (DarkPixels(image, uint32_t(left), uint32_t(y), uint32_t(right), uint32_t(y + 1)) > 0) {
      if (first < 0) first = y;
      last = y;
    }
  return {first, last};
}

TEST(LayoutEditorScreen, AStaticTextGivenAStyleSheetIsDrawnInItsFontUnderXvfb) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xwd")) << "xwd is missing: run scripts/install-deps";
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  const std::filesystem::path program = folder / "q9_layout_screen_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  // The program with its argument, as the script's opening starts a program without one.
  const std::filesystem::path styled = out / "styled.sh";
  std::ofstream(styled) << "#!/bin/sh\nexec '" << program.string() << "' styled\n";
  std::filesystem::permissions(styled, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
  const int status = RunScreenScript(std::string(kWaitForLine) + kStyledSteps, styled, out.Path());
  ASSERT_EQ(status, 0) << ReadText(out / "lines") << "\nthe program's stderr: " << ReadText(out / "stderr")
                       << "\nxvfb: " << ReadText(out / "xvfb-stderr");
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  std::ifstream(out / "rect") >> x0 >> y0 >> x1 >> y1;
  ASSERT_GT(x1, x0);
  XwdImage plain, styledImage;
  ASSERT_TRUE(ReadXwd(out / "plain.xwd", &plain));
  ASSERT_TRUE(ReadXwd(out / "styled.xwd", &styledImage));
  WritePng(styledImage, folder / "layout-styled-text.png");
  // The text's place and what it grows into (its two lines in the style's line height), above the
  // window's lower edge.
  const int bottom = y0 + 64;
  const auto before = InkRows(plain, x0 + 2, y0 + 2, x1 - 2, bottom);
  const auto after = InkRows(styledImage, x0 + 2, y0 + 2, x1 - 2, bottom);
  ASSERT_GE(before.first, 0) << "the plain text is drawn";
  ASSERT_GE(after.first, 0) << "the styled text is drawn";
  EXPECT_GT(after.second - after.first, 2 * (before.second - before.first))
      << "rows " << before.first << "-" << before.second << " against " << after.first << "-" << after.second << "\n"
      << ReadText(out / "lines");
  EXPECT_GT(DarkPixels(styledImage, uint32_t(x0 + 2), uint32_t(y0 + 2), uint32_t(x1 - 2), uint32_t(bottom)),
            2 * DarkPixels(plain, uint32_t(x0 + 2), uint32_t(y0 + 2), uint32_t(x1 - 2), uint32_t(bottom)));
}

}  // namespace
