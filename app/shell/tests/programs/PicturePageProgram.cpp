// The small program of the picture page's desktop test (tests/PicturePageScreenTest.cpp): on the SDL2
// screen it opens the toolkit's picture page on a structure whose library holds a white picture of
// 40 x 30 numbered 0 (loaded at once) zoomed by 4, and says "shown X Y" with the screen point of the
// middle of pixel (0, 0), "grid X Y" and "close X Y" with the middles of the page's Cell view and
// Close buttons; once the page has closed it says "mark N cells F" with the picture's edit mark and
// cell flag and "dark" followed by each dark pixel's "x,y" of the picture stored. With
// Q9_PICTURE_CHOOSER=1 the library holds three red pictures instead, shown as thumbnails in the chooser;
// the program says "item X Y" with the middle of the third thumbnail's cell, "close X Y", and
// "selected N" with the number selected when the page closes. With Q9_PICTURE_CHOOSER=2 a table's
// empty form is open in the layout window beside the page as well: the program says "item X Y" with
// the middle of the first thumbnail (the picture selected), "form X Y" with a point of the form's view,
// "close X Y", and once the page has closed, "placed" and each object of the form as stored again
// ("kind K picture N at L T size W H").
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <memory>
#include <string>

#include "app/shell/ProgramStart.h"
#include "app/shell/tests/programs/PicturePageForm.h"
#include "design/toolkit/IconEditorView.h"
#include "design/toolkit/PictureLibrary.h"
#include "design/toolkit/ToolkitPicturePage.h"
#include "language/core/LanguageTask.h"
#include "platform/display/DisplayNative.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbWindows.h"
#include "platform/porting/TbMemory.h"
#include "tests/DesktopProgram.h"
#include "tests/TemporaryStructure.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VValue.h"

namespace {

constexpr int32_t kWidth = 40, kHeight = 30, kZoom = 4, kTrailer = 6;
bool gDone = false;

// The library: one picture, number 0, made by the editor (no question before editing).
void MakeLibrary() {
  VPictureRecorder recorder(nullptr, 0, 0, kWidth, kHeight, true);
  recorder.SetBackRGB(0xFFFFFF);
  recorder.EraseRectCoords(0, 0, kWidth, kHeight);
  std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
  TbHandle stored = PictureValueToHandle(*picture->GetPicture());
  TbSetHandleSize(stored, TbGetHandleSize(stored) - kTrailer);
  AddPseudoResource(stored, kLibraryPictureType, 0);
  TbHandle index = TbNewHandleClear(2 + 34);
  const int16_t count = 1;
  std::memcpy(*index, &count, 2);
  std::memcpy(*index + 2, "\x05" "Alpha", 6);
  AddPseudoResource(index, kPictureIndexType, kPictureIndexNumber);
  CreatePictureCellInfo(0, 1, 0, 1, 1);
}

bool ChooserMode() {
  const char* mode = std::getenv("Q9_PICTURE_CHOOSER");
  return mode && (std::strcmp(mode, "1") == 0 || std::strcmp(mode, "2") == 0);
}

bool DropMode() {
  const char* mode = std::getenv("Q9_PICTURE_CHOOSER");
  return mode && std::strcmp(mode, "2") == 0;
}

// Three red pictures of 40 x 30, numbered 0 to 2: Alpha, Beta and Gamma.
void MakeRedLibrary() {
  constexpr const char* kNames[] = {"\x05" "Alpha", "\x04" "Beta", "\x05" "Gamma"};
  TbHandle index = TbNewHandleClear(2 + 34 * 3);
  const int16_t count = 3;
  std::memcpy(*index, &count, 2);
  for (int16_t n = 0; n < 3; ++n) {
    VPictureRecorder recorder(nullptr, 0, 0, kWidth, kHeight, true);
    recorder.SetFillRGB(0x0000FF);  // red
    recorder.FillRectCoords(0, 0, kWidth, kHeight);
    std::unique_ptr<VPicture> picture(recorder.EndRecordingAsPicture());
    TbHandle stored = PictureValueToHandle(*picture->GetPicture());
    TbSetHandleSize(stored, TbGetHandleSize(stored) - kTrailer);
    AddPseudoResource(stored, kLibraryPictureType, n);
    std::memcpy(*index + 2 + 34 * n, kNames[n], size_t(kNames[n][0]) + 1);
    std::memcpy(*index + 2 + 34 * n + 32, &n, 2);
    CreatePictureCellInfo(n, 1, 0, 1, 1);
  }
  AddPseudoResource(index, kPictureIndexType, kPictureIndexNumber);
}

class ShownPage : public ToolKitPictLibWindow {
 public:
  bool AfterOpen() override {
    const bool opened = ToolKitPictLibWindow::AfterOpen();
    if (VIconEditorView* view = GetView()) view->SetZoom(kZoom);
    SetTimer(1, 0);
    return opened;
  }
  void TimerFired(int16_t page) override {
    if (fShown) return ToolKitPictLibWindow::TimerFired(page);
    fShown = true;
    if (ChooserMode()) return ShowChooser();
    VIconEditorView* view = GetView();
    if (!view) return;
    int32_t x = 0, y = 0;
    view->GetScreenPosition(&x, &y);
    ProgramLine("shown " + std::to_string(x + view->GetMarginX() + kZoom / 2) + " " +
                std::to_string(y + view->GetMarginY() + kZoom / 2));
    const TbRect window = GetWindowBounds();
    for (const auto& [line, name] : {std::pair{"grid ", "bat_bGrid"}, std::pair{"close ", "bCancel"}}) {
      const TbRect button = GetObjectRect(name);
      ProgramLine(line + std::to_string(window.left + (button.left + button.right) / 2) + " " +
                  std::to_string(window.top + (button.top + button.bottom) / 2));
    }
  }

  bool CanCancel(const std::string& name, int16_t page) override {
    if (ChooserMode()) ProgramLine("selected " + std::to_string(SelectedNumber()));
    return ToolKitPictLibWindow::CanCancel(name, page);
  }

 private:
  void ShowChooser() {
    XPictLibChooser1* chooser = GetChooser();
    if (!chooser) return ProgramLine("no chooser");
    int32_t x = 0, y = 0, cx = 0, cy = 0;
    chooser->GetScreenPosition(&x, &y);
    chooser->GetCellOrigin(DropMode() ? 1 : 3, &cx, &cy);
    ProgramLine("item " + std::to_string(x + cx + chooser->GetCellWidth() / 2) + " " +
                std::to_string(y + cy + chooser->GetCellHeight() / 2));
 const TbRect window = GetWindowBounds();
    if (DropMode()) ProgramLine(ShowFormBeside(window));
    const TbRect button = GetObjectRect("bCancel");
    ProgramLine("close " + std::to_string(window.left + (button.left + button.right) / 2) + " " +
                std::to_string(window.top + (button.top + button.bottom) / 2));
  }

  bool fShown = false;
};

void Report() {
  TbHandle info = GetPseudoResource(kPictureCellInfoType, 0, true);
  ProgramLine("mark " + std::to_string(info ? ReadPictureCellInfo(info).editMark : -1) + " cells " +
              std::to_string(info ? ReadPictureCellInfo(info).cellFlag : -1));
  TbHandle stored = GetPseudoResource(kLibraryPictureType, 0, true);
  if (!stored) return ProgramLine("dark none");
  const int32_t size = TbGetHandleSize(stored);
  TbHandle language = TbNewHandleClear(size + kTrailer);
  std::memcpy(*language, *stored, size_t(size));
  auto* image = dynamic_cast<VImageData*>(PictureValueFromHandle(language, size + kTrailer, false, false));
  TbDisposeHandle(language);
  if (!image) return ProgramLine("dark unreadable");
  VPicture picture(image);
  VOffscreenPainter pixels(picture.GetWidth(), picture.GetHeight(), 32);
  pixels.SetBackRGB(0xFFFFFF);
  pixels.EraseRectCoords(0, 0, picture.GetWidth(), picture.GetHeight());
  picture.SetPosition(0, 0);
  pixels.DrawPicture(picture, 1.0);
  std::string dark = "dark";
  for (int32_t y = 0; y < picture.GetHeight(); ++y)
    for (int32_t x = 0; x < picture.GetWidth(); ++x)
      if ((pixels.GetPixel(x, y) & 0xFFFFFF) == 0) dark += " " + std::to_string(x) + "," + std::to_string(y);
  ProgramLine(dark);
}

void RunPage() {
  LanguageProcessStarted();
  LanguageTaskScope scope;
  TemporaryStructure structure;
  if (ChooserMode()) MakeRedLibrary();
  else MakeLibrary();
  if (DropMode() && !OpenEmptyForm()) ProgramLine("no form");
  {
    ShownPage page;
    page.Open(0, 1);
  }
  if (!ChooserMode()) Report();
  if (DropMode()) {
    for (const std::string& line : StoredFormLines()) ProgramLine(line);
  }
  gDone = true;
}

int Work() {
  if (DisplayScreenKind() != DisplayKind::kSdl) {
    ProgramLine("headless");
    return 1;
  }
  static const unsigned char kName[] = "\x0C" "Picture page";
  return RunInLanguageProcessUntilDone(RunPage, kName, gDone);
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  return WinMain(argc, argv, ProgramIdentity{"Q9 picture page test", "1", false}, Work);
}
