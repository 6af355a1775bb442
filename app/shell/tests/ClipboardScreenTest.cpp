// The clipboard's pictures between the system and another desktop program, in a real X server: the
// clipboard program (tests/programs/ClipboardProgram.cpp) runs under Xvfb with Q9_DISPLAY=sdl and
// copies a picture with a text and a rich text; xclip reads them as image/png, UTF-8 (its lines ended
// with LF) and text/rtf (and lists the targets), then puts a PNG file of its own there, which the
// program pastes back as a picture.
#include <gtest/gtest.h>

#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/TempFolder.h"
#include "tests/XvfbTools.h"
#include "tests/XwdImage.h"

namespace {

constexpr const char* kBody = R"script(next
xclip -selection clipboard -t TARGETS -o > "$out/targets" 2>> "$out/xclip"
xclip -selection clipboard -t image/png -o > "$out/copied.png" 2>> "$out/xclip"
xclip -selection clipboard -t text/rtf -o > "$out/copied.rtf" 2>> "$out/xclip"
xclip -selection clipboard -o > "$out/copied.txt" 2>> "$out/xclip"
xclip -selection clipboard -t STRING -o > "$out/copied.latin1" 2>> "$out/xclip"
xclip -selection clipboard -t 'text/plain;charset=utf-8' -o > "$out/copied.plain" 2>> "$out/xclip"
xclip -selection clipboard -t image/png -i "$out/green.png" < /dev/null > /dev/null 2>> "$out/xclip"
next
wait "$pid"
)script";

// A PNG file of 50 x 30 green pixels.
bool WriteGreen(const std::filesystem::path& path) {
  XwdImage image;
  image.width = 50;
  image.height = 30;
  image.pixels.assign(50 * 30, 0x00FF00);
  return WritePng(image, path);
}

bool ReadPng(const std::filesystem::path& path, XwdImage* out) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return false;
  out->width = png.width;
  out->height = png.height;
  out->pixels.clear();
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) out->pixels.push_back(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  return true;
}

TEST(ClipboardScreen, APictureWithItsTextsGoesToAnotherProgramAndAPictureComesBackFromIt) {
  if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (scripts/install-deps installs xvfb)";
  ASSERT_TRUE(OnPath("xclip")) << "xclip is missing: run scripts/install-deps";
  const std::filesystem::path program =
      std::filesystem::read_symlink("/proc/self/exe").parent_path() / "q9_shell_clipboard_program";
  ASSERT_TRUE(std::filesystem::exists(program)) << program;
  TempFolder out;
  ASSERT_TRUE(WriteGreen(out / "green.png"));
  const int status = RunScreenScript(kBody, program, out.Path());
  const std::string lines = ReadText(out / "lines");
  EXPECT_EQ(lines, "copied\npasted 50 30 00FF00\n")
      << "the program's stderr: " << ReadText(out / "stderr") << "\nxclip's: " << ReadText(out / "xclip");
  EXPECT_EQ(status, 0);
  for (const char* target : {"image/png", "text/rtf", "UTF8_STRING", "text/plain;charset=utf-8", "STRING"})
    EXPECT_NE(ReadText(out / "targets").find(target), std::string::npos) << ReadText(out / "targets");
  EXPECT_EQ(ReadText(out / "copied.txt"), "caf\xC3\xA9\nblue");
  EXPECT_EQ(ReadText(out / "copied.plain"), "caf\xC3\xA9\nblue");
  EXPECT_EQ(ReadText(out / "copied.latin1"), "caf\xE9\nblue");
  EXPECT_EQ(ReadText(out / "copied.rtf"), "{\\rtf1 red and blue}");
  XwdImage copied;
  ASSERT_TRUE(ReadPng(out / "copied.png", &copied)) << "xclip's image/png is no PNG file";
  ASSERT_EQ(copied.width, 120u);
  ASSERT_EQ(copied.height, 80u);
  EXPECT_EQ(copied.At(30, 40), 0xFF0000u) << std::hex << copied.At(30, 40);
  EXPECT_EQ(copied.At(90, 40), 0x0000FFu) << std::hex << copied.At(90, 40);
}

}  // namespace
