// LayoutZoom: the objects always draw themselves at 1, so a view at another factor is the runtime's
// drawing of the form gathered offscreen and copied scaled, part for part, onto the view. The
// runtime draws through the window itself, so the form is drawn there at 1 a view's worth at a time
// before each part is taken offscreen; the view is then covered by the scaled copy.
#include "design/formeditor/LayoutZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "design/formeditor/FormPreview.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutPortScope.h"
#include "design/formeditor/LayoutRubberBand.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"

namespace {

constexpr double kFactors[kZoomFactorCount] = {0.5, 1, 2, 4, 8};
constexpr int16_t kStep = 8;
// A tracked rectangle this narrow or low (form units) is a click.
constexpr int16_t kClickSize = 10;
constexpr int16_t kDragThreshold = 3;
constexpr int16_t kPartUp = 20, kPartDown = 21;
constexpr TbRGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};

int16_t Clamp16(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32000, 32000)); }

}  // namespace

double ZoomFactor(int16_t index) { return kFactors[std::clamp<int16_t>(index, 0, kZoomFactorCount - 1)]; }

std::string ZoomText(double factor) { return std::to_string(int32_t(std::lround(factor * 100))) + "%"; }

double ZoomOfText(const std::string& text) {
  // The number in front of the percent sign, as a user reads it.
  const char* start = text.c_str();
  char* end = nullptr;
  const double percent = std::strtod(start, &end);
  if (end == start) return 0;
  for (double f : kFactors)
    if (percent * 0.01 == f) return f;
  return 0;
}

bool LayoutEditor::ZoomAround(double factor, TbPoint windowPoint, bool centre) {
  if (factor == fZoom) return false;
  // The form point under the window point stays at the view's centre, or at its top-left corner.
  const TbPoint at = WindowToFormPoint(windowPoint);
  fZoom = factor;
  const TbRect content = WindowToFormRect(viewRect);
  const double h = centre ? (content.left + content.right) / 2.0 : content.left;
  const double v = centre ? (content.top + content.bottom) / 2.0 : content.top;
  const int32_t hOffset = std::min<int32_t>(int32_t(std::trunc(hScroll + (h - at.h) * factor)), 0);
  const int32_t vOffset = std::min<int32_t>(int32_t(std::trunc(vScroll + (v - at.v) * factor)), 0);
  hBar.value = int16_t(std::clamp<int32_t>(hOffset / -kStep, 0, 4000));
  vBar.value = int16_t(std::clamp<int32_t>(vOffset / -kStep, 0, 4000));
  // The bars' ranges follow the form's new size in the window, and the offsets their values.
  UpdateScrollBars();
  return true;
}

TbRect LayoutEditor::KnobWindowRect(const LayoutObject& object, int16_t knob) const {
  return LayoutObject::KnobRect(FormToWindowRect(object.bounds), knob);
}

int16_t LayoutEditor::KnobAt(const LayoutObject& object, TbPoint formPoint) const {
  if (fZoom == 1.0) return object.FindKnobAt(formPoint);
  const TbPoint p = FormToWindowPoint(formPoint);
  // Zoomed in, the form point stands for the window pixels it covers: any of them may be on a knob.
  const int16_t span = int16_t(std::max(1.0, fZoom));
  for (int16_t k = 1; k <= 8; ++k) {
    if (!object.IsFreelyResizable() && k != 5) continue;
    const TbRect r = KnobWindowRect(object, k);
    if (p.h + span > r.left && p.h < r.right && p.v + span > r.top && p.v < r.bottom) return k;
  }
  return 0;
}

TbMenuHandle MakeZoomPopup(int16_t number, const LayoutEditor& editor) {
  static const unsigned char kTitle[] = "\x04Zoom";
  TbMenuHandle menu = TbNewMenu(number, kTitle);
  if (!menu) return nullptr;
  for (int16_t i = 0; i < kZoomFactorCount; ++i) {
    const std::string text = ZoomText(kFactors[i]);
    unsigned char item[16];
    item[0] = uint8_t(text.size());
    std::memcpy(item + 1, text.data(), text.size());
    TbAppendMenuItem(menu, item);
    TbCheckMenuItem(menu, int16_t(i + 1), kFactors[i] == editor.Zoom());
  }
  return menu;
}

bool DoZoomPopupItem(LayoutEditor& editor, TbMenuHandle menu, int16_t item) {
  if (!menu || item < 1 || item > TbCountMenuItems(menu)) return false;
  unsigned char text[256];
  TbGetMenuItemText(menu, item, text);
  const double factor = ZoomOfText(std::string(reinterpret_cast<const char*>(text + 1), text[0]));
  if (factor == 0) return false;
  return editor.ZoomAround(factor, TbPoint{editor.viewRect.top, editor.viewRect.left}, false);
}

double ZoomForRectangle(const LayoutEditor& editor, const TbRect& r, bool out) {
  const int32_t width = r.right - r.left, height = r.bottom - r.top;
  if (width <= kClickSize || height <= kClickSize) return editor.NextZoom(out);
  const double fits = std::min(double(editor.viewRect.bottom - editor.viewRect.top) / height,
                               double(editor.viewRect.right - editor.viewRect.left) / width);
  double chosen = kFactors[0];
  for (double f : kFactors)
    if (f <= fits) chosen = f;
  return chosen;
}

bool TrackZoomTool(LayoutEditor& editor, TbPoint local, int16_t modifiers, const std::function<void()>& scrolled) {
  TbRect tracked{};
  {
    RubberBandFeedback band(editor, editor.WindowToFormPoint(local), true);
    bool moved = false;
    for (;;) {
      const bool down = TbStillDown();
      TbPoint p{};
      TbGetMouse(&p);
      if (std::abs(p.h - local.h) >= kDragThreshold || std::abs(p.v - local.v) >= kDragThreshold) moved = true;
      // Past the view's bottom or right always, past its top or left only while scrolled that way.
      const TbRect& view = editor.viewRect;
      const int16_t hPart = p.h >= view.right ? kPartDown : p.h < view.left && editor.hScroll < 0 ? kPartUp : 0;
      const int16_t vPart = p.v >= view.bottom ? kPartDown : p.v < view.top && editor.vScroll < 0 ? kPartUp : 0;
      if (down && moved && (hPart != 0 || vPart != 0)) {
        // The band goes while the view moves under it and comes back at its new place.
        band.Follow(p, moved, false);
        const bool h = hPart != 0 && editor.ScrollByPart(true, hPart);
        const bool v = vPart != 0 && editor.ScrollByPart(false, vPart);
        if ((h || v) && scrolled) scrolled();
      }
      band.Follow(p, moved, down);
      if (!down) break;
    }
    tracked = band.Band();
  }
  const double factor = ZoomForRectangle(editor, tracked, (modifiers & kTbShiftKey) != 0);
  const TbPoint middle{int16_t((tracked.top + tracked.bottom) / 2), int16_t((tracked.left + tracked.right) / 2)};
  return editor.ZoomAround(factor, editor.FormToWindowPoint(middle), true);
}

void DrawZoomedForm(LayoutEditor& e, TbWindowPtr window, void* preview) {
  const FormPreviewServices& hook = Installed<FormPreviewServices>();
  const TbRect view = e.viewRect;
  const int16_t viewWidth = int16_t(view.right - view.left), viewHeight = int16_t(view.bottom - view.top);
  if (!window || !preview || viewWidth <= 0 || viewHeight <= 0) return;
  // The form units the view shows, a unit more each way so that the scaled copy covers the view.
  TbRect form = e.WindowToFormRect(view);
  form = TbRect{Clamp16(form.top - 1), Clamp16(form.left - 1), Clamp16(form.bottom + 1), Clamp16(form.right + 1)};
  const TbRect onto = e.FormToWindowRect(form);
  const TbRect bounds{0, 0, int16_t(form.bottom - form.top), int16_t(form.right - form.left)};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != 0 || !world) return;
  {
    PortScope port(&world->port);
    TbRGBBackColor(&kWhite);
    TbEraseRect(&bounds);
  }
  PortScope port(&window->port);
  // Each piece drawn marks its area drawn, which during an update takes it out of what the scaled
  // copy below may cover: the window's regions are put back as they were once the pieces are taken.
  TbRegion* visible = TbNewRgn();
  TbRegion* owed = TbNewRgn();
  if (window->port.visRgn) TbCopyRgn(window->port.visRgn, visible);
  if (window->updateRgn) TbCopyRgn(window->updateRgn, owed);
  for (int32_t top = form.top; top < form.bottom; top += viewHeight)
    for (int32_t left = form.left; left < form.right; left += viewWidth) {
      // The part of the form from (left, top) drawn at 1 from the view's corner, then taken offscreen.
      TbRGBBackColor(&kWhite);
      TbEraseRect(&view);
      hook.placeForm(preview, Clamp16(view.left - left), Clamp16(view.top - top));
      hook.drawForm(preview);
      const int16_t width = int16_t(std::min<int32_t>(viewWidth, form.right - left));
      const int16_t height = int16_t(std::min<int32_t>(viewHeight, form.bottom - top));
      const TbRect from{view.top, view.left, int16_t(view.top + height), int16_t(view.left + width)};
      const TbRect to{int16_t(top - form.top), int16_t(left - form.left), int16_t(top - form.top + height),
                      int16_t(left - form.left + width)};
      TbCopyBits(TbGetPortBitMapForCopyBits(&window->port), TbGetPortBitMapForCopyBits(&world->port), &from, &to,
                 kTbSrcCopy, nullptr);
    }
  if (window->port.visRgn) TbCopyRgn(visible, window->port.visRgn);
  if (window->updateRgn) TbCopyRgn(owed, window->updateRgn);
  TbDisposeRgn(visible);
  TbDisposeRgn(owed);
  hook.placeForm(preview, e.FormToWindow(0, true), e.FormToWindow(0, false));
  TbRGBForeColor(&kBlack);
  TbRGBBackColor(&kWhite);
  TbRegion* clip = TbNewRgn();
  TbRectRgn(clip, &view);
  TbCopyBits(TbGetPortBitMapForCopyBits(&world->port), TbGetPortBitMapForCopyBits(&window->port), &bounds, &onto,
             kTbSrcCopy, clip);
  TbDisposeRgn(clip);
  TbDisposeGWorld(world);
}
