// The small program of the clipboard's desktop test (tests/ClipboardScreenTest.cpp): on the SDL2
// screen it puts a picture (120 x 80, red left, blue right), a text of two lines and a rich text
// into the scrap and says "copied"; then it
// waits until another program's picture is on the clipboard, reads it back from the scrap and says
// "pasted WIDTH HEIGHT RRGGBB" with the colour of its middle.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/shell/ProgramStart.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "tests/DesktopProgram.h"
#include "toolbox/graphics/ImageDecoders.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/PictureImport.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/system/ProcessEventCalls.h"

namespace {

constexpr int32_t kWidth = 120, kHeight = 80;
bool gDone = false;

bool CopyPicture() {
  DecodedImage image;
  if (!MakeImage(&image, kWidth, kHeight)) return false;
  for (int32_t y = 0; y < kHeight; ++y)
    for (int32_t x = 0; x < kWidth; ++x) image.pixels[size_t(y) * kWidth + x] = x < kWidth / 2 ? 0xFF0000 : 0x0000FF;
  VPictData* picture = PictureFromPixels(image);
  if (!picture) return false;
  TbHandle h = picture->GetHandle();
  TbZeroScrap();
  static const char kText[] = "caf\x8E\rblue";  // Mac Roman
  static const char kRich[] = "{\\rtf1 red and blue}";
  const bool put = TbPutScrap(TbGetHandleSize(h), kTbScrapPicture, *h) == 0 &&
                   TbPutScrap(int32_t(sizeof kText - 1), kTbScrapText, kText) == 0 &&
                   TbPutScrap(int32_t(sizeof kRich - 1), kTbScrapRichText, kRich) == 0;
  delete picture;
  return put;
}

// The scrap's picture when it is no longer ours: its size and the colour of its middle.
bool PastedPicture(std::string* line) {
  TbHandle h = TbNewHandle(0);
  bool pasted = false;
  int32_t width = 0, height = 0;
  if (TbGetScrap(h, kTbScrapPicture, nullptr) > 0 && PictureSize(h, &width, &height) &&
      (width != kWidth || height != kHeight)) {
    TbHandle png = PictureToFileBytes(h, TbFourCC("PNGf"));
    DecodedImage image;
    if (png && DecodePng(reinterpret_cast<const uint8_t*>(*png), TbGetHandleSize(png), &image) == DecodeResult::kDone) {
      char text[64];
      std::snprintf(text, sizeof text, "pasted %d %d %06X", int(image.width), int(image.height),
                    unsigned(image.pixels[size_t(image.height / 2) * image.width + image.width / 2] & 0xFFFFFF));
      *line = text;
      pasted = true;
    }
    if (png) TbDisposeHandle(png);
  }
  TbDisposeHandle(h);
  return pasted;
}

void RunClipboard() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  ProgramLine(CopyPicture() ? "copied" : "not copied");
  TbEventRecord event{};
  std::string line;
  while (!gDone) {
    WaitNextProcessEvent(kTbEveryEvent, &event, 6);
    if (PastedPicture(&line)) {
      ProgramLine(line);
      gDone = true;
    }
  }
}

int Work() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  static const unsigned char kName[] = "\x09" "Clipboard";
  return RunInLanguageProcessUntilDone(RunClipboard, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 clipboard test", "1", false}, Work);
}
