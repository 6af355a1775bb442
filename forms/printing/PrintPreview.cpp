#include "forms/printing/PrintPreview.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/CommandSupport.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/VString.h"

namespace {

PrintPreviewState& P() { return CurrentFormsPrintingState().preview; }

constexpr unsigned char kPreviewForm[] = "\x0d" "Print_Preview";
constexpr const char* kPageArea = "variable1";
constexpr int32_t kFitInset = 4;

bool NamedSo(const unsigned char* name, const char* wanted) {
  return name[0] == std::strlen(wanted) && std::memcmp(name + 1, wanted, name[0]) == 0;
}

// The paper in pixels of 96 to the inch, as the pages are laid out.
void PaperPixels(int32_t* width, int32_t* height) {
  VPrintSession probe;
  VPrintSession& session = CurrentFormsPrintingState().session ? *CurrentFormsPrintingState().session : probe;
  session.GetPaperSizeScaled(width, height);
  *width = int32_t(int64_t(*width) * 96 / 2540);
  *height = int32_t(int64_t(*height) * 96 / 2540);
}

bool PageArea(ObjectRect* area) {
  VFormObject* object = P().dialog && P().dialog->form ? P().dialog->form->FindFormObjectByVariable(kPageArea) : nullptr;
  if (!object) return false;
  *area = object->GetWindowRect();
  return true;
}

// The page fitted inside the area less a margin, keeping its proportions, centred.
VRect FittedPageRect(const ObjectRect& area, int32_t pageWidth, int32_t pageHeight) {
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  const int32_t room = std::max(width - 2 * kFitInset, 1), roomHeight = std::max(height - 2 * kFitInset, 1);
  int32_t w = room, h = int32_t(int64_t(room) * pageHeight / std::max(pageWidth, 1));
  if (h > roomHeight) {
    h = roomHeight;
    w = int32_t(int64_t(roomHeight) * pageWidth / std::max(pageHeight, 1));
  }
  return VRect(area.left + (width - w) / 2, area.top + (height - h) / 2, w, h);
}

// The page area behind the page.
void ErasePreviewArea(VPainter& screen, const ObjectRect& area) {
  screen.SetFillRGB(RGB(128, 128, 128));
  screen.PaintRectCoords(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

// A page that fits the area in both directions is shown at its own size.
void FitPreviewPage(const ObjectRect& area, int32_t width, int32_t height) {
  if (width <= area.right - area.left && height <= area.bottom - area.top) P().fullSize = true;
}

// Back is offered from the second page on.
void UpdatePreviewButtons() {
  if (P().dialog) EnableDialogObject(P().dialog, "b3", P().shown >= 2 && size_t(P().shown - 2) < P().pages.size());
}

// The shown page moved by delta; true when the page asked for is not made yet, which the printing
// goes on to make. Before the first page the first stays shown.
bool TurnPreviewPage(int32_t delta) {
  const int32_t page = P().shown + delta;
  if (page > int32_t(P().pages.size())) return true;
  if (page >= 1) P().shown = page;
  UpdatePreviewButtons();
  return false;
}

void AddPreviewPage(std::unique_ptr<VOffscreenPainter> page) { P().pages.push_back(std::move(page)); }

void DisposePreviewPages() {
  P().pages.clear();
  P().shown = 0;
}

void DrawShownPage() {
  ObjectRect area{};
  TbWindowPtr window = P().dialog ? GetDialogWindow(P().dialog) : nullptr;
  if (!window || !PageArea(&area) || P().shown < 1 || P().shown > int32_t(P().pages.size())) return;
  VOffscreenPainter& page = *P().pages[size_t(P().shown - 1)];
  HDC dc = TbGetPortHDCOf(&window->port);
  if (!dc) return;
  VPainter screen(dc, false);
  ErasePreviewArea(screen, area);
  const int32_t width = page.GetBufferWidth(), height = page.GetBufferHeight();
  const int32_t areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
  FitPreviewPage(area, width, height);
  if (P().fullSize) {
    // At its own size the page shows from its top-left corner as far as the area reaches.
    const int32_t w = std::min(width, areaWidth), h = std::min(height, areaHeight);
    page.CopyBits(VRect(0, 0, w, h), screen, VRect(area.left, area.top, w, h), 0);
    return;
  }
  page.CopyBits(VRect(0, 0, width, height), screen, FittedPageRect(area, width, height), 0);
}

// The dialog's own drawing covers the page area: the page is drawn again after every form event.
void RedrawAfterEvent(TbEventRecord*, DialogContext*, const unsigned char*, int16_t, bool) { DrawShownPage(); }

// The shown page as a document of one page of the print session.
void PrintShownPage() {
  VPrintSession* session = CurrentFormsPrintingState().session.get();
  if (!session || P().shown < 1) return;
  VOffscreenPainter& page = *P().pages[size_t(P().shown - 1)];
  VStr<255> name;
  name.FromCString("Preview", kCharSetAnsi);
  VPainter* printer = session->StartJob(&name);
  if (!printer) {
    CancelPrinting();
    return;
  }
  page.CopyBits(VRect(0, 0, page.GetBufferWidth(), page.GetBufferHeight()), *printer,
                VRect(0, 0, page.GetBufferWidth(), page.GetBufferHeight()), 0);
  session->EndJob();
}

}  // namespace

void SetPrintPreview(bool preview) { P().preview = preview; }

bool PrintingToPreview() { return P().preview; }

VPainter* BeginPreviewPage() {
  int32_t width = 0, height = 0;
  PaperPixels(&width, &height);
  auto page = std::make_unique<VOffscreenPainter>(std::max(width, 1), std::max(height, 1), 32);
  if (!page->GetDC()) return nullptr;
  page->SetFillRGB(RGB(255, 255, 255));
  page->PaintRectCoords(0, 0, width, height);
  VPainter* painter = page.get();
  AddPreviewPage(std::move(page));
  return painter;
}

void EndPreviewPage() {
  FormsPrintingState& s = CurrentFormsPrintingState();
  if (!P().dialog) P().dialog = OpenDialog(kPreviewForm, kDialogMovableNoClose, 0, nullptr);
  P().shown = int32_t(P().pages.size());
  if (!P().dialog) return;
  SetOK(true);
  while (!s.abort) {
    UpdatePreviewButtons();
    DrawShownPage();
    unsigned char name[64] = {0};
    bool cancelled = false;
    const bool closing = RunDialogStep(P().dialog, name, &cancelled, RedrawAfterEvent);
    if (closing || cancelled || NamedSo(name, "b2")) {
      s.abort = true;
      SetOK(false);
    } else if (NamedSo(name, "b1")) {
      PrintShownPage();
    } else if (NamedSo(name, "b3")) {
      TurnPreviewPage(-1);
    } else if (NamedSo(name, "b4")) {
      if (TurnPreviewPage(1)) return;
    } else if (NamedSo(name, "b5")) {
      P().fullSize = !P().fullSize;
      SetDialogVariableLong(P().dialog, "b5", P().fullSize ? 1 : 0);
    }
  }
}

void ClosePreview() {
  if (P().dialog) CloseDialog(P().dialog, false);
  P().dialog = nullptr;
  DisposePreviewPages();
  P().fullSize = false;
}

DialogContext* PrintPreviewDialog() { return P().dialog; }

int32_t ShownPreviewPage() { return P().shown; }
