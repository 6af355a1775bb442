#include "forms/printing/PrintPreview.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/PictureTrailers.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/CommandSupport.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VString.h"

namespace {

PrintPreviewState& P() { return CurrentFormsPrintingState().preview; }

constexpr unsigned char kPreviewForm[] = "\x0d" "Print_Preview";
constexpr const char* kPageArea = "variable1";
// Picture formats of the page area: proportional and centred, or at its own size from the top left.
constexpr unsigned char kFittedFormat[] = "\x01\x06";
constexpr unsigned char kOwnSizeFormat[] = "\x01\x04";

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
  P().pictured = 0;
}

// The shown page becomes the page area's picture, fitted keeping its proportions or at its own size
// from the top left: the form draws it in each of the dialog's updates, so nothing the dialog draws
// later covers it. The picture is made again only when the page or its size changes.
void ShowShownPage() {
  ObjectRect area{};
  if (!P().dialog || !PageArea(&area) || P().shown < 1 || P().shown > int32_t(P().pages.size())) return;
  VOffscreenPainter& page = *P().pages[size_t(P().shown - 1)];
  FitPreviewPage(area, page.GetBufferWidth(), page.GetBufferHeight());
  if (P().pictured == P().shown && P().picturedFullSize == P().fullSize) return;
  std::unique_ptr<VPictData> picture(page.GetPicture());
  TbHandle bytes = picture ? static_cast<TbHandle>(picture->DetachData()) : nullptr;
  if (bytes && !AppendPictureTrailer(bytes, PictureTrailer{})) {
    TbDisposeHandle(bytes);
    bytes = nullptr;
  }
  unsigned char name[16];
  CopyCStringToPascal(kPageArea, name);
  SetDialogObjectFormat(P().dialog, name, P().fullSize ? kOwnSizeFormat : kFittedFormat);
  SetDialogVariablePicture(P().dialog, kPageArea, bytes);
  P().pictured = P().shown;
  P().picturedFullSize = P().fullSize;
}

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
    // Changes made between steps reach the dialog's objects when it is released.
    RetainDialog(P().dialog);
    UpdatePreviewButtons();
    ShowShownPage();
    ReleaseDialog(P().dialog);
    unsigned char name[64] = {0};
    bool cancelled = false;
    const bool closing = RunDialogStep(P().dialog, name, &cancelled, nullptr);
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
