/*
 * Lays out and paints what surrounds the form's objects in a layout window, and builds and serves
 * the menus that switch those parts on and off. LayOutView splits the window into view, rulers and
 * scroll bars and stores the rectangles in the editor; the two drawing passes, one below the knobs
 * and one above, then paint from those rectangles, so it has to run first. Form positions become
 * window positions through the editor's FormToWindow, and the editor's Shows options decide what
 * is painted. The drawing goes to the current port, whose pen size, colour and text settings carry
 * over from one helper to the next. Menu choices end in calls on the editor, which holds the
 * options and the zoom.
 */
#include "design/formeditor/LayoutDisplay.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/LayoutScrollBars.h"
#include "design/formeditor/LayoutZoom.h"
#include "design/formeditor/TableForms.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/VI_Manager.h"

namespace {

constexpr TbRGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF};

void LookForeColor(int32_t index) {
  const TbRGBColor color = DisplayLookColor(index);
  TbRGBForeColor(&color);
}
// The labels' texts: list 803's items for the header, the footer, the detail and the breaks.
constexpr int16_t kLabelTexts = 803, kHeaderLabel = 73, kFooterLabel = 74, kDetailLabel = 75, kBreakLabel = 76;
constexpr int16_t kLabelGap = 5, kLabelHeight = 12, kLabelSize = 10;
// The tabs stand in the rulers' hot zones: 5 pixels in from the vertical ruler's left edge, at the
// horizontal ruler's top.
constexpr int16_t kTabInset = 5, kTabDepth = 8;

// Builds a length-prefixed string: the first byte is the count, so a longer text is cut to 255
// characters. TextWidth measures with the same cut, so the width matches what is drawn.
void DrawText(const std::string& s) {
  unsigned char text[256];
  text[0] = uint8_t(std::min<size_t>(s.size(), 255));
  std::copy(s.begin(), s.begin() + text[0], text + 1);
  TbDrawString(text);
}

int16_t TextWidth(const std::string& s) {
  return TbTextWidth(s.data(), 0, int16_t(std::min<size_t>(s.size(), 255)));
}

std::string LabelText(int16_t item) {
  std::string text = TbIndText(kLabelTexts, item);
  return text;
}

// The footer and the detail are tested by exact index and the breaks by range; whatever remains,
// the extra headers included, takes the header's text.
int16_t LabelItem(int16_t index) {
  if (index == kMarkerFooter) return kFooterLabel;
  if (index == kMarkerDetail) return kDetailLabel;
  if (index >= kMarkerFirstBreak && index < kMarkerFirstExtraHeader) return kBreakLabel;
  return kHeaderLabel;
}

// The ruler's graduation: a tick every `step` form units, a label every `period` ticks counting `count`
// per label.
struct Graduation {
  // In form units before zooming, and fractional, so that DrawRuler can round each tick's place by
  // itself.
  double step;
  int32_t period;
  double count;
};

// A higher zoom gives a finer division. With unit 1 and resolution 72, perCentimetre is 7200 / 254
// = 28: at zoom 1 the step is 5.6 with a label each 5 ticks, counting 1; below zoom 1 it is 14
// with a label each 4 ticks, counting 2, so labels stand 56 units apart.
Graduation GraduationOf(uint8_t unit, double zoom, int32_t resolution) {
  if (unit == 1) {
    const int32_t perCentimetre = resolution * 100 / 254;
    if (zoom < 1) return {perCentimetre * 2.0 / 4.0, 4, 2};
    return {zoom > 2 ? perCentimetre / 10.0 : perCentimetre / 5.0, zoom > 2 ? 10 : 5, 1};
  }
  if (unit == 2) {
    const int32_t n = zoom == 0.5 ? 2 : zoom == 1.0 ? 4 : 8;
    return {double(resolution) / n, n, 1};
  }
  // Here labels count form units themselves: ticks each 10 units are labelled 50, 100 and so on;
  // at zoom 0.5, ticks each 20 units are labelled 100, 200.
  const double step = zoom == 0.5 ? 20 : 10;
  return {step, 5, step * 5};
}

// A ruler's band in the look's face, lit along its top and left, shaded along its bottom and right.
void Bevel(const TbRect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  LookForeColor(kDisplayRulerFace);
  TbPaintRect(&r);
  LookForeColor(kDisplayRulerLight);
  // One continuous pen path: up the left side and along the top in the light colour, then on from
  // the top right corner in the shade. The pen hangs below and right of its point, hence the - 1
  // on the far sides. The pen size is not set here, so it must already be 1 by 1.
  TbMoveTo(r.left, int16_t(r.bottom - 1));
  TbLineTo(r.left, r.top);
  TbLineTo(int16_t(r.right - 1), r.top);
  LookForeColor(kDisplayRulerShade);
  TbLineTo(int16_t(r.right - 1), int16_t(r.bottom - 1));
  TbLineTo(r.left, int16_t(r.bottom - 1));
}

void DrawRuler(const LayoutEditor& e, const TbRect& band, bool horizontal) {
  Bevel(band);
  const Graduation g = GraduationOf(e.RulerUnit(), e.Zoom(), e.PrintResolution());
  const double pixels = g.step * e.Zoom();
  // Ticks closer than 2 pixels would run together, so only the band is left. This also ends the
  // call for a step of 0, with which the loop below would never reach the band's end.
  if (pixels < 2) return;
  const int32_t origin = e.FormToWindow(0, horizontal);
  const int32_t first = horizontal ? band.left : band.top, last = horizontal ? band.right : band.bottom;
  TbRGBForeColor(&kBlack);
  TbTextFont(0);
  TbTextSize(9);
  for (int32_t k = 0;; ++k) {
    // Rounded from the origin for each tick rather than summed, so errors don't build up: with 5.6
    // pixels a tick, the ticks fall at 0, 6, 11, 17, 22 and 28.
    const int32_t at = origin + int32_t(std::lround(k * pixels));
    if (at >= last) break;
    // Counting starts at the form's zero, which lies before the band once the view is scrolled;
    // those ticks are passed over but still counted, so the labels stay right.
    if (at < first) continue;
    const bool labelled = k % g.period == 0;
    const int16_t length = labelled ? 8 : 4;
    if (horizontal) {
      TbMoveTo(int16_t(at), band.top);
      TbLineTo(int16_t(at), int16_t(band.top + length));
    } else {
      TbMoveTo(band.left, int16_t(at));
      TbLineTo(int16_t(band.left + length), int16_t(at));
    }
    if (!labelled || k == 0) continue;
    // The whole number of label periods times the count of one: tick 10 with period 5 and count 50
    // reads 100.
    const double value = double(k / g.period) * g.count;
    const std::string label = std::to_string(int32_t(std::lround(value)));
    if (horizontal) {
      // A label that would run past the band's end is left out rather than cut.
      const int16_t width = TextWidth(label);
      if (at + (width + 1) / 2 >= band.right) continue;
      TbMoveTo(int16_t(at - width / 2), int16_t(band.bottom - 2));
    } else {
      if (at + 4 >= band.bottom) continue;
      TbMoveTo(int16_t(band.left + 10), int16_t(at + 4));
    }
    DrawText(label);
  }
}

// Each marker's tab in the vertical ruler, the width marker's in the horizontal one, where a press
// takes them.
void DrawMarkerTabs(const LayoutEditor& e) {
  TbRGBForeColor(&kBlack);
  for (const auto& [index, position] : e.MarkersInUse()) {
    const int16_t v = e.FormToWindow(position, false);
    if (v < e.vRulerRect.top || v >= e.vRulerRect.bottom) continue;
    const TbRect tab = MarkerTabRect(e, v);
    TbPaintRect(&tab);
  }
  const int16_t h = e.FormToWindow(e.WidthMarker(), true);
  if (h >= e.hRulerRect.left && h < e.hRulerRect.right) {
    const TbRect tab = WidthMarkerTabRect(e, h);
    TbPaintRect(&tab);
  }
}

void DrawMarkers(const LayoutEditor& e) {
  TbRGBColor color = GetMarkerColor();
  TbRGBForeColor(&color);
  TbPenSize(1, 1);
  for (const auto& [index, position] : e.MarkersInUse()) {
    const int16_t v = e.FormToWindow(position, false);
    if (v < e.viewRect.top || v >= e.viewRect.bottom) continue;
    TbMoveTo(0, v);
    TbLineTo(int16_t(e.viewRect.right - 1), v);
  }
  if (e.Shows(LayoutEditor::kShowMarkerLabels)) {
    // MarkerLabels also leaves the port's font and size set to those it measured with, and
    // DrawText below relies on that for the text to fit its box.
    for (const MarkerLabel& label : MarkerLabels(e)) {
      TbRGBForeColor(&kWhite);
      TbPaintRect(&label.rect);
      // The white fill changed the pen colour, so the marker colour is set again for the frame and
      // the text.
      TbRGBForeColor(&color);
      TbFrameRect(&label.rect);
      TbMoveTo(int16_t(label.rect.left + 2), int16_t(label.rect.bottom - 3));
      DrawText(label.text);
    }
  }
  TbRGBForeColor(&kBlack);
}

void DrawPageLimits(const LayoutEditor& e) {
  int16_t pageWidth = 0, pageHeight = 0;
  e.PrintedPage(&pageWidth, &pageHeight);
  LookForeColor(kDisplayPageLimit);
  // The 2 by 2 pen reaches one pixel further right and down, which is why the lines end 2 short of
  // the view's edge.
  TbPenSize(2, 2);
  // Counted in 32 bits because the next multiple may pass the 16-bit range. With a page width of
  // 20000, the second x is 40000: it is clamped to 32767 for the conversion, then the loop ends.
  for (int32_t x = pageWidth;; x += pageWidth) {
    const int32_t at = e.FormToWindow(int16_t(std::min<int32_t>(x, 0x7FFF)), true);
    if (at >= e.viewRect.right || x > 0x7FFF) break;
    TbMoveTo(int16_t(at), e.viewRect.top);
    TbLineTo(int16_t(at), int16_t(e.viewRect.bottom - 2));
  }
  for (int32_t y = pageHeight;; y += pageHeight) {
    const int32_t at = e.FormToWindow(int16_t(std::min<int32_t>(y, 0x7FFF)), false);
    if (at >= e.viewRect.bottom || y > 0x7FFF) break;
    TbMoveTo(e.viewRect.left, int16_t(at));
    TbLineTo(int16_t(e.viewRect.right - 2), int16_t(at));
  }
  TbPenSize(1, 1);
  TbRGBForeColor(&kBlack);
}

// The view's area outside the form's extent.
void PaintOutsideForm(const LayoutEditor& e) {
  const TbRect extent = e.FormToWindowRect(e.ExtentRect());
  const TbRect& v = e.viewRect;
  LookForeColor(kDisplayOutsideForm);
  // Four strips, above, below, left and right of the extent, each clamped to the view; the side
  // strips span just the extent's rows, so they don't overlap the other two. With a view 400 wide
  // and 300 high at 0, 0 and an extent 250 by 200 at the same corner, the strips above and left
  // are empty, the one below covers rows 200 to 300 and the right one columns 250 to 400.
  const TbRect parts[] = {
      {v.top, v.left, std::min(extent.top, v.bottom), v.right},
      {std::max(extent.bottom, v.top), v.left, v.bottom, v.right},
      {std::max(extent.top, v.top), v.left, std::min(extent.bottom, v.bottom), std::min(extent.left, v.right)},
      {std::max(extent.top, v.top), std::max(extent.right, v.left), std::min(extent.bottom, v.bottom), v.right},
  };
  for (const TbRect& r : parts)
    if (r.bottom > r.top && r.right > r.left) TbPaintRect(&r);
  TbRGBForeColor(&kBlack);
}

}  // namespace

// Black stands in when there is no look handler or when it has no colour for the index.
TbRGBColor DisplayLookColor(int32_t index) {
  TbRGBColor color{0, 0, 0};
  const VLookHandler* look = GetViewLookHandler(GetLookHandlerKind(nullptr));
  if (const COLORREF ref = look ? look->GetColorRef(index) : kNoLookColor; ref != kNoLookColor) ColorRefToRGB(ref, &color);
  return color;
}

// Seven pixels high and centred on the marker's row: v = 100 gives rows 97 to 103. v is a window
// coordinate, already converted from the form.
TbRect MarkerTabRect(const LayoutEditor& e, int16_t v) {
  return TbRect{int16_t(v - 3), int16_t(e.vRulerRect.left + kTabInset), int16_t(v + 4),
                int16_t(e.vRulerRect.left + kTabInset + kTabDepth)};
}

// Starts one pixel below the band's top, which keeps the tab off the lit line there.
TbRect WidthMarkerTabRect(const LayoutEditor& e, int16_t h) {
  return TbRect{int16_t(e.hRulerRect.top + 1), int16_t(h - 3), int16_t(e.hRulerRect.top + 1 + kTabDepth), int16_t(h + 4)};
}

// Measures in the current port and changes its font and size. A marker outside the view gets no
// label and takes up no room in the row.
std::vector<MarkerLabel> MarkerLabels(const LayoutEditor& e) {
  std::vector<MarkerLabel> labels;
  TbTextFont(0);
  TbTextSize(kLabelSize);
  int16_t left = e.viewRect.left;
  for (const auto& [index, position] : e.MarkersInUse()) {
    const int16_t v = e.FormToWindow(position, false);
    if (v < e.viewRect.top || v >= e.viewRect.bottom) continue;
    // Its text and the marker's place, standing on the line, right of the one before, or back at the
    // view's left when it would pass the view's right edge.
    MarkerLabel label{index, TbRect{}, LabelText(LabelItem(index)) + " " + std::to_string(position)};
    // Two pixels on each side of the text; DrawMarkers starts the text 2 in from the left to
    // match.
    const int16_t width = int16_t(TextWidth(label.text) + 4);
    // With a view from 0 to 200 and labels 90 wide, the first spans 0 to 90 and the second 95 to
    // 185; the third would end at 280, so it goes back to 5.
    if (left + width > e.viewRect.right) left = int16_t(e.viewRect.left + kLabelGap);
    label.rect = TbRect{int16_t(v - kLabelHeight), left, v, int16_t(left + width)};
    left = int16_t(label.rect.right + kLabelGap);
    labels.push_back(std::move(label));
  }
  return labels;
}

void LayOutView(LayoutEditor& e, const TbRect& window) {
  // The scroll bars take the window's right and bottom strips; the rulers lie inside them.
  PlaceScrollBars(e, window);
  // Emptied first, so that with the rulers hidden no point tests as inside them, as LayoutCursorAt
  // does with the vertical one.
  e.hRulerRect = e.vRulerRect = TbRect{0, 0, 0, 0};
  if (e.Shows(LayoutEditor::kShowRulers)) {
    const TbRect inside = e.viewRect;
    // The rulers are cut from the bottom and right of what the scroll bars left. In a window too
    // small for them the view shrinks to nothing instead of turning inside out.
    e.viewRect.bottom = int16_t(std::max<int32_t>(inside.top, inside.bottom - kRulerHeight));
    e.viewRect.right = int16_t(std::max<int32_t>(inside.left, inside.right - kRulerWidth));
    e.hRulerRect = TbRect{e.viewRect.bottom, inside.left, inside.bottom, e.viewRect.right};
    e.vRulerRect = TbRect{inside.top, e.viewRect.right, e.viewRect.bottom, inside.right};
  }
  // Comes last because the bars depend on the view's final size, which the rulers may just have
  // reduced.
  e.UpdateScrollBars();
}

void DrawDisplayUnderKnobs(const LayoutEditor& e) {
  // The outside area is painted before the page limits, or its fill would cover their lines there.
  if (e.Shows(LayoutEditor::kShowFormArea)) PaintOutsideForm(e);
  if (e.Shows(LayoutEditor::kShowPageLimits)) DrawPageLimits(e);
}

void DrawDisplayOverKnobs(const LayoutEditor& e) {
  if (e.Shows(LayoutEditor::kShowFormArea)) {
    const TbRect extent = e.FormToWindowRect(e.ExtentRect());
    TbRGBForeColor(&kBlack);
    TbPenSize(1, 1);
    TbFrameRect(&extent);
  }
  // The markers come before the rulers, whose bands then cover anything reaching into them; the
  // tabs come after, since the bands' fill would wipe them out.
  if (e.Shows(LayoutEditor::kShowMarkers)) DrawMarkers(e);
  if (e.Shows(LayoutEditor::kShowRulers)) {
    DrawRuler(e, e.hRulerRect, true);
    DrawRuler(e, e.vRulerRect, false);
    // The square at the bottom right, which neither ruler covers.
    const TbRect corner{e.hRulerRect.top, e.vRulerRect.left, e.hRulerRect.bottom, e.vRulerRect.right};
    Bevel(corner);
    if (e.Shows(LayoutEditor::kShowMarkers)) DrawMarkerTabs(e);
  }
  TbRGBForeColor(&kBlack);
}

// Returns true for an item it knows, even when the choice changes nothing, and false for others so
// that the caller can try them elsewhere.
bool DoDisplayMenuCommand(LayoutEditor& e, int16_t item) {
  if (item >= kDisplayZoomFirst && item < kDisplayZoomFirst + kZoomFactorCount) {
    // About the view's top-left corner; the factor the view has already is no change.
    e.ZoomAround(ZoomFactor(int16_t(item - kDisplayZoomFirst)), TbPoint{e.viewRect.top, e.viewRect.left}, false);
    return true;
  }
  switch (item) {
    case kDisplayInheritedForm: e.ToggleInheritedForm(); return true;
    case kDisplayPage0: e.TogglePage0(); return true;
    case kDisplayPageLimits: e.TogglePageLimits(); return true;
    case kDisplayRulers: e.ToggleRulers(); return true;
    case kDisplayMarkers: e.ToggleMarkers(); return true;
    case kDisplayMarkerLabels: e.ToggleMarkerLabels(); return true;
    case kDisplayFormArea: e.ToggleFormArea(); return true;
    default: return false;
  }
}

// Without an editor, the items handled here are disabled and unchecked.
void MarkDisplayMenu(TbMenuHandle menu, const LayoutEditor* e) {
  if (!menu) return;
  static constexpr struct {
    int16_t item;
    uint8_t option;
  } kItems[] = {{kDisplayInheritedForm, LayoutEditor::kShowInheritedForm}, {kDisplayPage0, LayoutEditor::kShowPage0},
                {kDisplayPageLimits, LayoutEditor::kShowPageLimits},       {kDisplayRulers, LayoutEditor::kShowRulers},
                {kDisplayMarkers, LayoutEditor::kShowMarkers},             {kDisplayMarkerLabels, LayoutEditor::kShowMarkerLabels},
                {kDisplayFormArea, LayoutEditor::kShowFormArea}};
  for (const auto& [item, option] : kItems) {
    if (e) TbEnableMenuItem(menu, item);
    else TbDisableMenuItem(menu, item);
    TbCheckMenuItem(menu, item, e && e->Shows(option));
  }
  // Stops at the menu's last item, so a menu with fewer zoom items than there are factors is not
  // addressed past its end.
  for (int16_t i = 0; i < kZoomFactorCount && kDisplayZoomFirst + i <= TbCountMenuItems(menu); ++i) {
    const int16_t item = int16_t(kDisplayZoomFirst + i);
    if (e) TbEnableMenuItem(menu, item);
    else TbDisableMenuItem(menu, item);
    // An exact comparison: a zoom that is not one of the listed factors leaves no zoom item
    // checked.
    TbCheckMenuItem(menu, item, e && e->Zoom() == ZoomFactor(i));
  }
}

// Copies a temporary display menu, marked for this editor beforehand because the copy takes over
// its enabled states and marks. The current resource file is put back before the null check, so it
// is restored on failure too. The caller owns the returned menu.
TbMenuHandle MakeDisplaySubmenu(int16_t number, const LayoutEditor& e) {
  const int16_t kept = TbCurResFile();
  if (const int16_t program = TbOpenModuleResFile(); program >= 0) TbUseResFile(program);
  TbMenuHandle display = MenuFromResource(kDisplayMenu);
  TbUseResFile(kept);
  if (!display) return nullptr;
  MarkDisplayMenu(display, &e);
  unsigned char title[256];
  TbGetMenuTitle(display, title);
  TbMenuHandle sub = TbNewMenu(number, title);
  // The first item is left out, so the numbers shift by one: item 1 here is item 2 of the display
  // menu, and a choice needs 1 added before it goes to DoDisplayMenuCommand.
  for (int16_t item = 2; item <= TbCountMenuItems(display); ++item) {
    unsigned char text[256];
    TbGetMenuItemText(display, item, text);
    TbAppendMenuItem(sub, text);
    const int16_t n = int16_t(item - 1);
    if (!TbIsMenuItemEnabled(display, item)) TbDisableMenuItem(sub, n);
    TbSetMenuItemMark(sub, n, TbGetMenuItemMark(display, item));
  }
  TbDisposeMenu(display);
  return sub;
}

namespace {

// The display menu's items in the order of the pop-up's bits.
constexpr int16_t kPopupItems[] = {kDisplayFormArea, kDisplayRulers, kDisplayPageLimits,
                                   kDisplayInheritedForm, kDisplayPage0, kDisplayMarkers};

}  // namespace

// Bit n of the editor's value checks item n + 1: a value of 5, bits 0 and 2, checks items 1 and 3,
// the form area and the page limits. Null when the menu resource can't be had; otherwise the
// caller owns the result.
TbMenuHandle MakeDisplayPopup(int16_t number, const LayoutEditor& e) {
  const int16_t kept = TbCurResFile();
  if (const int16_t program = TbOpenModuleResFile(); program >= 0) TbUseResFile(program);
  TbMenuHandle display = MenuFromResource(kDisplayMenu);
  TbUseResFile(kept);
  if (!display) return nullptr;
  unsigned char title[256];
  TbGetMenuTitle(display, title);
  TbMenuHandle popup = TbNewMenu(number, title);
  const int32_t value = e.DisplayPopupValue();
  for (size_t bit = 0; bit < std::size(kPopupItems); ++bit) {
    unsigned char text[256];
    TbGetMenuItemText(display, kPopupItems[bit], text);
    TbAppendMenuItem(popup, text);
    TbCheckMenuItem(popup, int16_t(bit + 1), (value >> bit) & 1);
  }
  TbDisposeMenu(display);
  return popup;
}

bool DoDisplayPopupItem(LayoutEditor& e, int16_t item) {
  if (item < 1 || size_t(item) > std::size(kPopupItems)) return false;
  // Flips the one bit behind the item and hands over the whole set: with 5 showing, item 3 gives 5
  // ^ 4 = 1, which leaves just the form area. The bit order has to stay that of kPopupItems.
  e.ApplyDisplayOptions(e.DisplayPopupValue() ^ (1 << (item - 1)));
  return true;
}
