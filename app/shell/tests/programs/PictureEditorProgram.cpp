// The small program of the picture editor's desktop test (tests/PictureEditorScreenTest.cpp): on the
// SDL2 screen it opens the stand-alone picture editor on a white picture of 40 x 30 zoomed by 4 and
// says "shown X Y" with the screen point of the middle of pixel (0, 0); when the editor closes it says
// "result WIDTH HEIGHT" with the picture handed back and "dark" followed by each dark pixel's "x,y".
#include <cstdio>
#include <memory>
#include <string>

#include "app/shell/ProgramStart.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/PictureEditorDialogs.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbMemory.h"
#include "tests/DesktopProgram.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

constexpr int32_t kWidth = 40, kHeight = 30, kZoom = 4;
bool gDone = false;

TbHandle WhitePicture() {
  VPictureRecorder recorder(nullptr, 0, 0, kWidth, kHeight, true);
  recorder.SetBackRGB(0xFFFFFF);
  recorder.EraseRectCoords(0, 0, kWidth, kHeight);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  return picture && picture->GetPicture() ? PictureValueToHandle(*picture->GetPicture()) : nullptr;
}

// The editor telling where its picture shows once it is open.
class ShownEditor : public VDU_NewPictureEditor {
 public:
  explicit ShownEditor(TbHandle picture) : VDU_NewPictureEditor(nullptr, kPictureEditorKindPict, picture, "Picture") {}
  bool AfterOpen() override {
    VDU_NewPictureEditor::AfterOpen();
    if (VIconEditorView* view = GetView()) view->SetZoom(kZoom);
    SetTimer(1, 0);
    return true;
  }
  void TimerFired(int16_t) override {
    SetTimer(0, 0);
    VIconEditorView* view = GetView();
    if (!view) return;
    int32_t x = 0, y = 0;
    view->GetScreenPosition(&x, &y);
    ProgramLine("shown " + std::to_string(x + view->GetMarginX() + kZoom / 2) + " " +
                std::to_string(y + view->GetMarginY() + kZoom / 2));
  }
};

void Report(TbHandle result) {
  if (!result) {
    ProgramLine("result none");
    return;
  }
  auto* image = dynamic_cast<VImageData*>(PictureValueFromHandle(result, TbGetHandleSize(result), false, false));
  if (!image) {
    ProgramLine("result unreadable");
    return;
  }
  VPicture picture(image);
  const int32_t width = picture.GetWidth(), height = picture.GetHeight();
  ProgramLine("result " + std::to_string(width) + " " + std::to_string(height));
  VOffscreenPainter pixels(width, height, 32);
  pixels.SetBackRGB(0xFFFFFF);
  pixels.EraseRectCoords(0, 0, width, height);
  picture.SetPosition(0, 0);
  pixels.DrawPicture(picture, 1.0);
  std::string dark = "dark";
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if ((pixels.GetPixel(x, y) & 0xFFFFFF) == 0) dark += " " + std::to_string(x) + "," + std::to_string(y);
  ProgramLine(dark);
}

void RunEditor() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  TbHandle given = WhitePicture();
  TbHandle result = nullptr;
  {
    ShownEditor editor(given);
    editor.Open(0, 1);
    result = editor.TakeResult();
  }
  Report(result);
  if (result) TbDisposeHandle(result);
  if (given) TbDisposeHandle(given);
  gDone = true;
}

int Work() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  static const unsigned char kName[] = "\x0E" "Picture editor";
  return RunInLanguageProcessUntilDone(RunEditor, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 picture editor test", "1", false}, Work);
}
