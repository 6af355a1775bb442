#include "forms/printing/PrintPreview.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "forms/printing/FormsPrintingState.h"
#include "forms/printing/PrintJobs.h"
#include "forms/runtime/DialogForm.h"
#include "forms/runtime/VFormObject.h"
#include "language/commands/CommandProcessState.h"
#include "language/commands/CommandSupport.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPrintSession.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/VString.h"
#include "toolbox/views/VPlugIn.h"

namespace {

PrintPreviewState& P() { return CurrentFormsPrintingState().preview; }

constexpr unsigned char kPreviewForm[] = "\x0d" "Print_Preview";
constexpr const char* kPageArea = "variable1";
constexpr unsigned char kPictureArea[] = "\x05" "vPict";
constexpr int32_t kFitInset = 4;
constexpr int16_t kGrayPattern = 3, kBlackPattern = 5;  // the painter's stock patterns
constexpr int16_t kScrollStep = 16;  // while the mouse stays outside the area, the page moves on so much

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

VOffscreenPainter* ShownPage() {
  if (P().shown < 1 || P().shown > int32_t(P().pages.size())) return nullptr;
  return P().pages[size_t(P().shown - 1)].get();
}

// A page that fits the area in both directions is shown at its own size; else the display rectangle
// is the area at full size, or the area less a margin keeping the page's proportions, centred.
void FitPreviewPage() {
  ObjectRect area{};
  VOffscreenPainter* page = ShownPage();
  if (!PageArea(&area) || !page) return;
  const int32_t pageWidth = std::max(page->GetBufferWidth(), 1), pageHeight = std::max(page->GetBufferHeight(), 1);
  const int32_t width = area.right - area.left, height = area.bottom - area.top;
  if (pageWidth <= width && pageHeight <= height) P().fullSize = true;
  if (P().fullSize) {
    P().displayRect = area;
    return;
  }
  const int32_t room = std::max(width - 2 * kFitInset, 1), roomHeight = std::max(height - 2 * kFitInset, 1);
  int32_t w = room, h = int32_t(int64_t(room) * pageHeight / pageWidth);
  if (h > roomHeight) {
    h = roomHeight;
    w = int32_t(int64_t(roomHeight) * pageWidth / pageHeight);
  }
  const int16_t left = int16_t(area.left + (width - w) / 2), top = int16_t(area.top + (height - h) / 2);
  P().displayRect = ObjectRect{top, left, int16_t(top + h), int16_t(left + w)};
}

// Erases the page area of the dialog's window.
void ErasePreviewArea(VPainter& painter) {
  ObjectRect area{};
  if (!PageArea(&area)) return;
  painter.SetBackRGB(RGB(255, 255, 255));
  painter.EraseRectCoords(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

// The shown page in the area: at its own size from the area's corner moved by the scroll offsets,
// or fitted into the display rectangle on the gray of the area, framed, with a shadow.
void DrawPreviewArea(VPainter& painter) {
  ObjectRect area{};
  VOffscreenPainter* page = ShownPage();
  if (!PageArea(&area) || !page) return;
  const int32_t width = page->GetBufferWidth(), height = page->GetBufferHeight();
  painter.PushClip(false);
  painter.ClipRect(VRect::VRectFromEdges(area.left, area.top, area.right, area.bottom), true);
  if (P().fullSize) {
    ErasePreviewArea(painter);
    page->CopyBits(VRect(0, 0, width, height), painter,
                   VRect(area.left + P().scrollH, area.top + P().scrollV, width, height), 0);
  } else {
    const ObjectRect& d = P().displayRect;
    painter.SetFillRGB(RGB(0, 0, 0));
    painter.SetBackRGB(RGB(255, 255, 255));
    painter.SetFillPattern(kGrayPattern);
    painter.FillRectCoords(area.left, area.top, area.right - area.left, area.bottom - area.top);
    painter.EraseRectCoords(d.left - 1, d.top - 1, d.right - d.left + 2, d.bottom - d.top + 2);
    painter.SetLineRGB(RGB(0, 0, 0));
    painter.SetLinePattern(kBlackPattern);
    painter.SetLineSize(1);
    painter.FrameRectCoords(d.left - 1, d.top - 1, d.right - d.left + 2, d.bottom - d.top + 2);
    painter.DrawLineCoords(d.right + 1, d.top + 3, d.right + 1, d.bottom + 1);
    painter.DrawLineCoords(d.left + 3, d.bottom + 1, d.right + 1, d.bottom + 1);
    page->CopyBits(VRect(0, 0, width, height), painter, VRect(d.left, d.top, d.right - d.left, d.bottom - d.top), 0);
  }
  painter.PopClip();
}

// At full size the page follows the mouse while the button is down; held still outside the area
// it goes on moving that way. Each offset stays between (area - page) and 0.
void DragPreviewPage(TbPoint start) {
  ObjectRect area{};
  VOffscreenPainter* page = ShownPage();
  TbWindowPtr window = P().dialog ? GetDialogWindow(P().dialog) : nullptr;
  if (!P().fullSize || !page || !window || !PageArea(&area)) return;
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  const int32_t lowestH = std::min(area.right - area.left - page->GetBufferWidth(), 0);
  const int32_t lowestV = std::min(area.bottom - area.top - page->GetBufferHeight(), 0);
  TbPoint last = start;
  auto follow = [&](TbPoint at, bool outside) {
    int32_t dh = at.h - last.h, dv = at.v - last.v;
    if (outside) {
      if (at.h < area.left) dh = kScrollStep;
      else if (at.h >= area.right) dh = -kScrollStep;
      if (at.v < area.top) dv = kScrollStep;
      else if (at.v >= area.bottom) dv = -kScrollStep;
    }
    last = at;
    const int16_t h = int16_t(std::clamp<int32_t>(P().scrollH + dh, lowestH, 0));
    const int16_t v = int16_t(std::clamp<int32_t>(P().scrollV + dv, lowestV, 0));
    if (h == P().scrollH && v == P().scrollV) return;
    P().scrollH = h;
    P().scrollV = v;
    if (HDC dc = TbGetPortHDCOf(&window->port)) {
      VPainter painter(dc, false);
      DrawPreviewArea(painter);
    }
  };
  TbPoint at{};
  while (TbStillDown()) {
    YieldIfSliceOver();
    TbGetMouse(&at);
    follow(at, true);
  }
  // Where the button came up, even when it was released before the first look.
  TbGetMouse(&at);
  follow(at, false);
  TbSetPort(saved);
}

// The page area's call-back: it draws the shown page and, at full size, lets it be dragged.
void PreviewAreaCallback(VPlugIn**, AreaCallData* data, int32_t, TbEventRecord* event) {
  if (!data || !event) return;
  switch (event->what) {
    case kAreaUpdateEvent:
      if (HDC dc = TbGetPortHDC()) {
        VPainter painter(dc, false);
        DrawPreviewArea(painter);
      }
      break;
    case kAreaMouseDownEvent: DragPreviewPage(event->where); break;
    case kAreaKeyDownEvent:
    case kAreaAutoKeyEvent: event->message = KeyAnswerOfKeylessArea(*event); break;
    default: break;
  }
}

// The shown page or its size changed: it is shown from its corner, fitted again and drawn again.
void ShowPageAgain() {
  P().scrollH = P().scrollV = 0;
  FitPreviewPage();
  InvalidateDialogObject(P().dialog, kPictureArea);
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
  if (page >= 1 && page != P().shown) {
    P().shown = page;
    ShowPageAgain();
  }
  UpdatePreviewButtons();
  return false;
}

void AddPreviewPage(std::unique_ptr<VOffscreenPainter> page) { P().pages.push_back(std::move(page)); }

void DisposePreviewPages() {
  P().pages.clear();
  P().shown = 0;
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

// The preview flag is the current process's: another process's job prints to the printer.
void SetPrintPreview(bool preview) { CommandState().printPreview = preview; }

bool PrintingToPreview() { return CommandState().printPreview; }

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
  if (!P().dialog) {
    // The page area is bound to its call-back before the dialog opens, so that its form starts it.
    DialogContext* context = NewDialogContext(true);
    if (context) {
      BindDialogAreaCallback(context, kPictureArea, RegisterAreaCallback(PreviewAreaCallback, context));
      P().dialog = OpenDialog(reinterpret_cast<const char*>(kPreviewForm + 1), nullptr, kDialogMovableNoClose, 0,
                              false, context, false);
      if (!P().dialog) DiscardDialogContext(context);
    }
    P().fullSize = false;
  }
  P().shown = int32_t(P().pages.size());
  if (!P().dialog) return;
  ShowPageAgain();
  SetOK(true);
  while (!s.abort) {
    // Changes made between steps reach the dialog's objects when it is released.
    RetainDialog(P().dialog);
    UpdatePreviewButtons();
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
      ShowPageAgain();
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
