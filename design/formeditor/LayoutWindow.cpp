#include "design/formeditor/LayerPalette.h"
#include "design/formeditor/LayoutContextMenu.h"
#include "design/formeditor/LayoutEntryOrder.h"
#include "design/formeditor/LayoutWindow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "design/formeditor/FormEditorSettings.h"
#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/FormPreview.h"
#include "design/formeditor/LayoutDisplay.h"
#include "design/formeditor/LayoutHandScroll.h"
#include "design/formeditor/LayoutKnobDrag.h"
#include "design/formeditor/LayoutMarkerDrag.h"
#include "design/formeditor/LayoutPaletteDrag.h"
#include "design/formeditor/LayoutPortScope.h"
#include "design/formeditor/LayoutRubberBand.h"
#include "design/formeditor/LayoutScrollBars.h"
#include "design/formeditor/LayoutSelectionDrag.h"
#include "design/formeditor/LayoutPluginAreas.h"
#include "design/formeditor/LayoutWindowDrops.h"
#include "design/formeditor/LayoutZoom.h"
#include "design/formeditor/LayoutSubforms.h"
#include "design/formeditor/LayoutToolKeys.h"
#include "design/formeditor/PropertiesWindow.h"
#include "design/formeditor/SelectionResizer.h"
#include "design/formeditor/TableForms.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "platform/porting/TbTime.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/system/UpdateRecords.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/system/WindowTable.h"
#include "toolbox/system/ShellGlobals.h"
#include "toolbox/views/PaletteMenus.h"

namespace {

constexpr int16_t kDocumentProc = 8;
constexpr int16_t kPaletteProc = 4;
constexpr int32_t kLayoutWindowReference = -30;
constexpr TbTypeCode kFormEditorKind = TbFourCC("FORM"), kFormPaletteKind = TbFourCC("FPAL");
constexpr int16_t kLeastWidth = 666, kLeastHeight = 400;
constexpr int16_t kDragThreshold = 3;
constexpr int16_t kNewWidth = 80, kNewHeight = 17;
constexpr int16_t kSaveButton = kPaletteSaveButton;
constexpr uint8_t kBackspace = 8, kDelete = 127, kLeft = 28, kRight = 29, kUp = 30, kDown = 31;
constexpr TbRGBColor kBlack{0, 0, 0}, kWhite{0xFFFF, 0xFFFF, 0xFFFF}, kGrey{0xC0C0, 0xC0C0, 0xC0C0};
constexpr TbRGBColor kKnob{0x0000, 0x4000, 0xC000};
const char* const kPaletteTitles[kPaletteButtons + 1] = {"Arrow", "Field", "Text",    "Rect", "Line", "Oval", "Button",
                                                         "Area",  "Save",  "Display", "Zoom", "",     "Hand", "Revert"};
constexpr int16_t kPaletteTools[kPaletteSaveButton] = {kToolArrow, kToolField, kToolText,   kToolRect,
                                                        kToolLine,  kToolOval,  kToolButton, kToolPluginArea};

FormEditorState& State() { return TheFormEditorState(); }

// The record of the form editor whose window or palette that is; null for any other window.
LayoutWindowRecord* RecordOf(TbWindowPtr window) {
  if (!window) return nullptr;
  for (const auto& r : State().layouts)
    if (r->window == window || r->palette == window) return r.get();
  return nullptr;
}

int16_t PaletteButtonCount(const LayoutEditor& e) { return int16_t(kPaletteButtons + (e.UserMode() ? 1 : 0)); }

void DrawString(const std::string& s) {
  unsigned char text[256];
  text[0] = uint8_t(std::min<size_t>(s.size(), 255));
  std::memcpy(text + 1, s.data(), text[0]);
  TbDrawString(text);
}

// What an object's outline is labelled with: a field by its reference, a text by its text.
std::string OutlineLabel(const LayoutObject* o) {
  if (o->IsText()) return static_cast<const TextObject*>(o)->text;
  if (o->IsField()) {
    const auto* f = static_cast<const FieldObject*>(o);
    unsigned char name[256], label[256];
    DescriptorFieldName(TableDescriptor(f->tableNumber), f->fieldNumber, name);
    LayoutEditor::BuildFieldLabel(name, label, f->tableNumber);
    if (label[0]) return std::string(reinterpret_cast<const char*>(label + 1), label[0]);
  }
  return o->name;
}

// Without the runtime: each object's frame and its name, page 0 behind the current page.
void DrawOutlines(LayoutEditor& e) {
  TbRGBForeColor(&kGrey);
  for (int16_t page : {int16_t(0), e.CurrentPage()}) {
    if (page != e.CurrentPage() && !e.Shows(LayoutEditor::kShowPage0)) continue;
    for (LayoutObject* o = e.GetLayoutObjectAt(page); o; o = o->next) {
      if (!e.Header().layers[o->layer < kLayerCount ? o->layer : 0].visible) continue;
      const TbRect r = e.FormToWindowRect(o->bounds);
      TbFrameRect(&r);
      TbMoveTo(int16_t(r.left + 2), int16_t(r.bottom - 3));
      DrawString(OutlineLabel(o));
    }
    if (page == e.CurrentPage()) break;
  }
  TbRGBForeColor(&kBlack);
}

void DrawKnobs(LayoutEditor& e) {
  TbRGBForeColor(&kKnob);
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next) {
    if (!o->selected) continue;
    for (int16_t k = 1; k <= 8; ++k) {
      if (!o->IsFreelyResizable() && k != 5) continue;
      const TbRect r = e.KnobWindowRect(*o, k);
      TbPaintRect(&r);
    }
  }
  TbRGBForeColor(&kBlack);
}

void DrawPalette(LayoutWindowRecord& s) {
  if (!s.palette || !s.editor) return;
  PortScope port(s.palette);
  TbRGBBackColor(&kWhite);
  TbEraseRect(&s.palette->port.portRect);
  TbTextFont(0);
  TbTextSize(10);
  for (int16_t i = 0; i < PaletteButtonCount(*s.editor); ++i) {
    const TbRect r{1, int16_t(i * kPaletteButtonWidth + 1), int16_t(kPaletteHeight - 1),
                   int16_t((i + 1) * kPaletteButtonWidth - 1)};
    const bool chosen = (i < kSaveButton && kPaletteTools[i] == s.editor->CurrentTool()) ||
                        (i == kPaletteZoomToolButton && s.editor->CurrentTool() == kToolZoom) ||
                        (i == kPaletteHandButton && s.editor->CurrentTool() == kToolHand);
    TbRGBForeColor(chosen ? &kGrey : &kWhite);
    TbPaintRect(&r);
    TbRGBForeColor(&kBlack);
    TbFrameRect(&r);
    TbMoveTo(int16_t(r.left + 5), int16_t(r.bottom - 7));
    DrawString(i == kPaletteZoomButton ? ZoomText(s.editor->Zoom()) : kPaletteTitles[i]);
  }
}

// The window's own handlers take its update whole: an update left pending comes back at every wait of
// the process, which then never rests.
void DrawRecord(LayoutWindowRecord& s);

void PaletteUpdate(TbWindowPtr window, int32_t) {
  LayoutWindowRecord* r = RecordOf(window);
  if (!r || window != r->palette) return;
  BeginWindowUpdate(window);
  DrawPalette(*r);
  EndWindowUpdate(window);
}

void WindowUpdate(TbWindowPtr window, int32_t) {
  LayoutWindowRecord* r = RecordOf(window);
  if (!r || window != r->window) return;
  BeginWindowUpdate(window);
  DrawRecord(*r);
  EndWindowUpdate(window);
}

// The preview made again from the form as it now stands.
void RefreshPreview(LayoutWindowRecord& s) {
  const FormPreviewServices& hook = Installed<FormPreviewServices>();
  if (s.preview) hook.closeForm(s.preview);
  s.preview = nullptr;
  std::vector<uint8_t> bytes;
  if (s.editor && s.window && s.editor->WriteShownForm(&bytes))
    s.preview = hook.showForm(s.window, bytes.data(), int32_t(bytes.size()), s.editor->Table());
  // The form's origin as the view's inset places it.
  if (s.preview) hook.placeForm(s.preview, s.editor->FormToWindow(0, true), s.editor->FormToWindow(0, false));
}

void Changed(LayoutWindowRecord& s) {
  RefreshPreview(s);
  // The form may have shrunk: what it no longer covers is not left showing its old objects.
  if (s.window && s.preview) {
    PortScope port(s.window);
    TbRGBBackColor(&kWhite);
    TbEraseRect(&s.window->port.portRect);
  }
  DrawRecord(s);
  DrawPalette(s);
  // The properties window and the layer palette show the current editor only.
  if (&s != State().current) return;
  RefreshPropertiesWindow();
  RefreshLayerPalette();
}

TbPoint LocalMouse() {
  TbPoint p{};
  TbGetMouse(&p);
  return p;
}

// Follows the press until the button comes up: the point of release, and whether it moved. Each look
// at the mouse is handed to the follower, with the button's state and whether it has moved yet.
bool TrackPress(TbPoint start, TbPoint* end, const std::function<void(TbPoint, bool, bool)>& follow = {}) {
  bool moved = false;
  for (;;) {
    const bool down = TbStillDown();
    const TbPoint p = LocalMouse();
    if (std::abs(p.h - start.h) >= kDragThreshold || std::abs(p.v - start.v) >= kDragThreshold) moved = true;
    if (follow) follow(p, down, moved);
    if (!down) {
      *end = p;
      return moved;
    }
  }
}

// The list box's live grid, made for the object when another one (or none) was edited.
LayoutGridEditing* GridEditingFor(LayoutWindowRecord& s, LayoutObject* object) {
  auto* box = static_cast<VLayoutGrid*>(object);
  if (!s.gridEditing || &s.gridEditing->Object() != box)
    s.gridEditing = std::make_unique<LayoutGridEditing>(*s.editor, *box, s.window);
  return s.gridEditing->Grid() ? s.gridEditing.get() : nullptr;
}

// A press inside a selected list box, clear of its edge (which moves the object), is the grid's.
bool PressInListBox(LayoutWindowRecord& s, TbPoint at, const TbEventRecord& event) {
  LayoutEditor& e = *s.editor;
  // The live grid works in the window's pixels, which are the form's only at 100%.
  if (e.CurrentTool() != kToolArrow || e.Zoom() != 1.0) return false;
  for (LayoutObject* o = e.GetLayoutObjectAt(-1); o; o = o->next)
    if (o->selected && e.KnobAt(*o, at)) return false;
  LayoutObject* hit = e.ObjectAt(at);
  if (!hit || !hit->IsListBox() || !hit->selected) return false;
  const TbRect& b = hit->bounds;
  if (at.h < b.left + kDragThreshold || at.h >= b.right - kDragThreshold || at.v < b.top + kDragThreshold ||
      at.v >= b.bottom - kDragThreshold)
    return false;
  LayoutGridEditing* grid = GridEditingFor(s, hit);
  if (!grid || !grid->Press(event)) return false;
  if (grid->TakeChanged()) Changed(s);
  else DrawRecord(s);
  return true;
}

// The other form editor whose form's view is under the point of the screen; null over any other window.
LayoutWindowRecord* OtherEditorAt(const LayoutWindowRecord& source, TbPoint global, TbPoint* formPoint) {
  TbWindowPtr under = nullptr;
  if (TbFindWindow(global, &under) != kTbInContent) return nullptr;
  LayoutWindowRecord* target = RecordOf(under);
  if (!target || target == &source || under != target->window || !target->editor) return nullptr;
  PortScope port(target->window);
  TbPoint local = global;
  TbGlobalToLocal(&local);
  const TbRect& view = target->editor->viewRect;
  if (local.h < view.left || local.h >= view.right || local.v < view.top || local.v >= view.bottom) return nullptr;
  *formPoint = target->editor->WindowToFormPoint(local);
  return target;
}

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// While the selection is dragged over another editor's form, the frame of the copies it would make
// there follows the mouse, drawn and erased by inversion over that form.
class CopyFeedback {
 public:
  CopyFeedback(const LayoutWindowRecord& source, const TbRect& carried) : fSource(source), fCarried(carried) {}
  ~CopyFeedback() { Show(nullptr, TbRect{}); }
  // True while the frame shows over another editor.
  bool Follow(TbPoint local, bool dragging) {
    if (!dragging || fCarried.right <= fCarried.left) return Show(nullptr, TbRect{});
    TbPoint global = local, at{};
    TbLocalToGlobal(&global);
    LayoutWindowRecord* target = OtherEditorAt(fSource, global, &at);
    if (!target) return Show(nullptr, TbRect{});
    const int16_t width = int16_t(fCarried.right - fCarried.left), height = int16_t(fCarried.bottom - fCarried.top);
    TbRect frame = target->editor->FormToWindowRect(
        TbRect{at.v, at.h, int16_t(std::min(at.v + height, 32000)), int16_t(std::min(at.h + width, 32000))});
    const TbRect& view = target->editor->viewRect;
    frame.right = std::min(frame.right, view.right);
    frame.bottom = std::min(frame.bottom, view.bottom);
    return Show(target, frame);
  }

 private:
  bool Show(LayoutWindowRecord* target, const TbRect& frame) {
    if (target == fShownIn && SameRect(frame, fShown)) return target != nullptr;
    if (fShownIn && fShownIn->window) {
      PortScope port(fShownIn->window);
      InvertDropFrame(fShown);
    }
    if (target) {
      PortScope port(target->window);
      InvertDropFrame(frame);
    }
    fShownIn = target;
    fShown = frame;
    return target != nullptr;
  }
  const LayoutWindowRecord& fSource;
  const TbRect fCarried;
  LayoutWindowRecord* fShownIn = nullptr;
  TbRect fShown{};
};

// The view shown at the editor's scroll offsets: the runtime's form placed again and the window
// drawn, the form itself unchanged.
void ShowScrolled(LayoutWindowRecord& s) {
  if (s.preview)
    Installed<FormPreviewServices>().placeForm(s.preview, s.editor->FormToWindow(0, true), s.editor->FormToWindow(0, false));
  PortScope port(s.window);
  TbRGBBackColor(&kWhite);
  TbEraseRect(&s.window->port.portRect);
  DrawRecord(s);
}

// A press on a scroll bar: an arrow or the track scrolls at once and again every few ticks while the
// button stays down over the part pressed; the thumb follows the mouse along the bar.
bool PressInScrollBar(LayoutWindowRecord& s, TbPoint local) {
  constexpr uint32_t kRepeatTicks = 4;
  LayoutEditor& e = *s.editor;
  for (bool horizontal : {true, false}) {
    LayoutEditor::ScrollBar& bar = horizontal ? e.hBar : e.vBar;
    const int16_t part = ScrollBarPartAt(bar, horizontal, local);
    if (part == 0) continue;
    TbPoint end{};
    if (part == kScrollPartThumb) {
      const TbRect thumb = ScrollThumbRect(bar, horizontal);
      const int16_t grab = int16_t(horizontal ? local.h - thumb.left : local.v - thumb.top);
      TrackPress(local, &end, [&](TbPoint p, bool, bool) {
        const int16_t value = ScrollValueAt(bar, horizontal, horizontal ? p.h : p.v, grab);
        if (value == bar.value) return;
        bar.value = value;
        if (e.ScrollByPart(horizontal, kScrollPartThumb)) ShowScrolled(s);
      });
      return true;
    }
    if (e.ScrollByPart(horizontal, part)) ShowScrolled(s);
    uint32_t last = TbTickCount();
    TrackPress(local, &end, [&](TbPoint p, bool down, bool) {
      if (!down || TbTickCount() - last < kRepeatTicks || ScrollBarPartAt(bar, horizontal, p) != part) return;
      last = TbTickCount();
      if (e.ScrollByPart(horizontal, part)) ShowScrolled(s);
    });
    return true;
  }
  return false;
}

// Held past the view's edge, the view scrolls a step toward the mouse: down or right always, up or
// left only while it is scrolled that way. The part of each axis, 0 for none.
void AutoScrollParts(const LayoutEditor& e, TbPoint p, int16_t* h, int16_t* v) {
  const TbRect& view = e.viewRect;
  *h = p.h >= view.right ? kScrollPartDown : p.h < view.left && e.hScroll < 0 ? kScrollPartUp : 0;
  *v = p.v >= view.bottom ? kScrollPartDown : p.v < view.top && e.vScroll < 0 ? kScrollPartUp : 0;
}

void PressInForm(LayoutWindowRecord& s, const TbEventRecord& event) {
  LayoutEditor& e = *s.editor;
  PortScope port(s.window);
  TbPoint local = event.where;
  TbGlobalToLocal(&local);
  if (PressInScrollBar(s, local)) return;
  const TbPoint at = e.WindowToFormPoint(local);
  const TbRect& view = e.viewRect;
  const bool inView = local.h >= view.left && local.h < view.right && local.v >= view.top && local.v < view.bottom;
  // A marker's tab in the rulers (whatever the tool) or its label (with the arrow) drags it; the
  // rulers take no other press.
  if (!(event.modifiers & kTbControlKey) && (!inView || e.CurrentTool() == kToolArrow)) {
    const auto redraw = [&s](bool objectsChanged) {
      if (objectsChanged) RefreshPreview(s);
      DrawRecord(s);
    };
    const auto scrolled = [&s] { ShowScrolled(s); };
    bool changed = false, pressed = true;
    if (const int16_t marker = MarkerAtWindowPoint(e, local); marker >= 0)
      changed = TrackMarker(e, marker, local, event.modifiers, redraw, scrolled);
    else if (WidthMarkerAtWindowPoint(e, local))
      changed = TrackWidthMarker(e, local, redraw, scrolled);
    else
      pressed = false;
    if (pressed) {
      if (changed) Changed(s);
      return;
    }
  }
  if (!inView) return;
  // The hand drags the view.
  if (e.CurrentTool() == kToolHand && !(event.modifiers & kTbControlKey)) {
    TrackHandScroll(e, local, [&s] { ShowScrolled(s); });
    return;
  }
  // A list box edited as a live grid has its own context menu.
  if (PressInListBox(s, at, event)) return;
  if (event.modifiers & kTbControlKey) return ContextMenuAt(e, at, event.where);
  if (e.CurrentTool() == kToolZoom) {
    if (TrackZoomTool(e, local, event.modifiers, [&s] { ShowScrolled(s); })) Changed(s);
    return;
  }
  TbPoint release{};
  bool moved = false;
  // The outline follows the mouse over this form, the frame of the copies over another editor's.
  // A knob's new bounds follow it.
  std::vector<LayoutObject*> carried = CarriedObjects(e, at, (event.modifiers & kTbShiftKey) != 0);
  // A user moves only what he made or may place: the press then only selects.
  if (!e.MayMoveObjects(carried)) carried.clear();
  SelectionMoveFeedback move(e, carried, at);
  int16_t knob = 0;
  LayoutObject* knobbed = KnobObjectAt(e, at, &knob);
  if (knobbed && !e.MayResizeSelection()) return;
  // Ctrl alone on the bottom-right knob fits the object to its content.
  constexpr int16_t kBottomRightKnob = 5;
  if (knobbed && knob == kBottomRightKnob &&
      (event.modifiers & (kTbCmdKey | kTbShiftKey | kTbOptionKey | kTbControlKey)) == kTbCmdKey) {
    if (e.ResizeToContent(knobbed)) Changed(s);
    return;
  }
  KnobDragFeedback sizing(e, knobbed, knob, at);
  // A band from a press on the ground selects; a creation tool's band is the new object's frame.
  const int16_t tool = e.CurrentTool();
  const bool creating = tool != kToolEntryOrder && tool != kToolArrow;
  RubberBandFeedback band(e, at, creating || (tool == kToolArrow && !knobbed && !e.ObjectAt(at)), creating);
  {
    CopyFeedback copies(s, CarriedBounds(carried));
    // A knob or a band scrolls the view when held past its edge; a moved selection only when the
    // preferences ask for it, as it is otherwise on its way to another editor.
    const bool scrolls = knobbed || band.Shown() || (!carried.empty() && GetAutoScroll());
    moved = TrackPress(local, &release, [&](TbPoint p, bool down, bool away) {
      int16_t hPart = 0, vPart = 0;
      if (scrolls && down && away) AutoScrollParts(e, p, &hPart, &vPart);
      if (hPart != 0 || vPart != 0) {
        // What the drag shows goes while the view moves under it, and comes back at its new place.
        move.Follow(p, away, false);
        sizing.Follow(p, away, false);
        band.Follow(p, away, false);
        const bool h = hPart != 0 && e.ScrollByPart(true, hPart);
        const bool v = vPart != 0 && e.ScrollByPart(false, vPart);
        if (h || v) ShowScrolled(s);
      }
      const bool elsewhere = copies.Follow(p, down && away);
      move.Follow(p, away, down && !elsewhere);
      sizing.Follow(p, away, down);
      band.Follow(p, away, down);
    });
  }
  const TbPoint to = e.WindowToFormPoint(release);
  // The entry-order tool: a drag from one enterable object to another makes the second follow.
  if (e.CurrentTool() == kToolEntryOrder) {
    if (LinkEntryOrder(e, FindEnterableObjectAt(e, at), FindEnterableObjectAt(e, to))) Changed(s);
    return;
  }
  if (e.CurrentTool() != kToolArrow) {
    TbRect r = band.Band();
    if (!moved || r.right - r.left < 4 || r.bottom - r.top < 4) r = TbRect{at.v, at.h, int16_t(at.v + kNewHeight), int16_t(at.h + kNewWidth)};
    e.CreateObject(e.CurrentTool(), r);
    e.SetTool(kToolArrow);
    Changed(s);
    return;
  }
  // A knob of a selected object resizes it.
  if (knobbed) {
    if (moved && (sizing.MoveH() != 0 || sizing.MoveV() != 0)) {
      e.BeginUndoStep("Size");
      const TbRect was = knobbed->bounds;
      e.ResizeObject(knobbed, knob, sizing.MoveH(), sizing.MoveV());
      // The rest of the selection follows, in the same step.
      CSelectionResizer(knobbed).ResizeRect(e.GetLayoutObjectAt(-1), was, knobbed->bounds);
    }
    Changed(s);
    return;
  }
  LayoutObject* hit = e.ObjectAt(at);
  const bool shift = (event.modifiers & kTbShiftKey) != 0;
  if (!hit) {
    if (!shift) e.SelectOnly(nullptr);
    if (moved) e.SelectByRectangle(band.Band(), (event.modifiers & kTbOptionKey) != 0, shift);
    Changed(s);
    return;
  }
  if (shift) hit->selected = !hit->selected;
  else if (!hit->selected) e.SelectOnly(hit);
  // Released over another form editor's form, the selection is copied there and stays as it was here.
  if (hit && hit->selected && moved) {
    TbPoint global = release, dropAt{};
    TbLocalToGlobal(&global);
    if (LayoutWindowRecord* target = OtherEditorAt(s, global, &dropAt)) {
      Changed(s);
      if (target->editor->DropObjectsOf(e, dropAt)) Changed(*target);
      else TbSysBeep(1);
      return;
    }
    if (move.MoveH() != 0 || move.MoveV() != 0) {
      e.BeginUndoStep("Move");
      e.MoveSelection(move.MoveH(), move.MoveV());
    }
  }
  Changed(s);
}

void PressInPalette(LayoutWindowRecord& s, const TbEventRecord& event) {
  PortScope port(s.palette);
  TbPoint local = event.where;
  TbGlobalToLocal(&local);
  const int16_t button = int16_t(local.h / kPaletteButtonWidth);
  if (button < 0 || button >= PaletteButtonCount(*s.editor)) return;
  if (button == kSaveButton) {
    s.editor->SaveForm();
  } else if (button == kPaletteDisplayButton) {
    // Under the button, each option checked as it stands; the one chosen is switched.
    TbPoint under{kPaletteHeight, int16_t(button * kPaletteButtonWidth)};
    TbLocalToGlobal(&under);
    if (TbMenuHandle menu = MakeDisplayPopup(kDisplayPopupMenu, *s.editor)) {
      const int32_t choice = TbPopUpMenuSelect(menu, under.v, under.h, 0);
      TbDisposeMenu(menu);
      if ((choice >> 16) == kDisplayPopupMenu && DoDisplayPopupItem(*s.editor, int16_t(choice & 0xFFFF))) Changed(s);
    }
  } else if (button == kPaletteZoomToolButton) {
    s.editor->SetTool(kToolZoom);
  } else if (button == kPaletteZoomButton) {
    TbPoint under{kPaletteHeight, int16_t(button * kPaletteButtonWidth)};
    TbLocalToGlobal(&under);
    if (TbMenuHandle menu = MakeZoomPopup(kZoomPopupMenu, *s.editor)) {
      const int32_t choice = TbPopUpMenuSelect(menu, under.v, under.h, 0);
      const bool zoomed = (choice >> 16) == kZoomPopupMenu && DoZoomPopupItem(*s.editor, menu, int16_t(choice & 0xFFFF));
      TbDisposeMenu(menu);
      if (zoomed) Changed(s);
    }
  } else if (button == kPaletteRevertButton) {
    static const unsigned char kRevert[] = "\x3A" "Give up your changes and take the form as it was designed?";
    if (ShowConfirmDialog(s.palette, kRevert)) {
      s.gridEditing.reset();  // its object goes with the pages
      if (s.editor->RevertToStructureForm()) Changed(s);
    }
  } else if (button == kPaletteHandButton) {
    s.editor->SetTool(kToolHand);
  } else if (button < kSaveButton && !DragPaletteTool(kPaletteTools[button], event.where)) {
    s.editor->SetTool(kPaletteTools[button]);
  }
  DrawPalette(s);
}

void Key(LayoutWindowRecord& s, const TbEventRecord& event) {
  LayoutEditor& e = *s.editor;
  const uint8_t c = uint8_t(event.message & 0xFF);
  if ((event.modifiers & kTbCmdKey) && (c == 's' || c == 'S')) {
    e.SaveForm();
  } else if ((event.modifiers & kTbCmdKey) && (c == 'z' || c == 'Z')) {
    // The last column change of the list box being edited, else the form's last step.
    const bool redo = (event.modifiers & kTbShiftKey) != 0;
    if (!redo && s.gridEditing && s.gridEditing->Undo()) {
      Changed(s);
      return;
    }
    if (!UndoLayoutEditing(!redo)) TbSysBeep(5);
    return;
  } else if (c == kBackspace || c == kDelete) {
    s.gridEditing.reset();
    if (!e.HasSelection() || !e.MayDeleteSelection()) return;
    e.BeginUndoStep("Clear");
    e.DeleteSelection();
  } else if (c >= kLeft && c <= kDown) {
    // With shift the selection moves by the step the preferences give; with Ctrl it is resized.
    const int16_t step = (event.modifiers & kTbShiftKey) ? GetMoveStep() : 1;
    if (!e.NudgeSelection(int16_t(c == kLeft ? -step : c == kRight ? step : 0),
                          int16_t(c == kUp ? -step : c == kDown ? step : 0), (event.modifiers & kTbCmdKey) != 0))
      return;
  } else if (!(event.modifiers & kTbCmdKey) && c > ' ' && c < kDelete) {
    // A letter chooses its tool by the editor's key table, as a press on the palette would.
    if (!ChooseToolByKey(e, c, (event.modifiers & kTbShiftKey) != 0)) TbSysBeep(1);
    DrawPalette(s);
    return;
  } else {
    return;
  }
  Changed(s);
}

void DrawRecord(LayoutWindowRecord& s) {
  if (!s.window || !s.editor) return;
  LayOutView(*s.editor, s.window->port.portRect);
  if (s.preview && s.editor->Zoom() != 1.0) DrawZoomedForm(*s.editor, s.window, s.preview);
  else if (s.preview) Installed<FormPreviewServices>().drawForm(s.preview);
  PortScope port(s.window);
  if (!s.preview) {
    TbRGBBackColor(&kWhite);
    TbEraseRect(&s.window->port.portRect);
    DrawOutlines(*s.editor);
  }
  DrawSubformObjects(*s.editor);
  DrawPluginAreaObjects(*s.editor);
  // The list box being edited stays live while it is selected on the page shown.
  if (s.gridEditing) {
    bool shown = false;
    for (LayoutObject* o = s.editor->GetLayoutObjectAt(-1); o; o = o->next)
      if (o == &s.gridEditing->Object() && o->selected) shown = true;
    if (shown && s.editor->Zoom() == 1.0) s.gridEditing->Draw();
    else s.gridEditing.reset();
  }
  DrawDisplayUnderKnobs(*s.editor);
  DrawKnobs(*s.editor);
  if (s.editor->CurrentTool() == kToolEntryOrder) DrawEntryOrder(*s.editor);
  DrawDisplayOverKnobs(*s.editor);
  DrawScrollBar(s.editor->hBar, true);
  DrawScrollBar(s.editor->vBar, false);
}

// The editor's window and palette closed, its form saved when it changed.
void CloseRecord(LayoutWindowRecord& s) {
  s.gridEditing.reset();
  if (s.preview) Installed<FormPreviewServices>().closeForm(s.preview);
  s.preview = nullptr;
  // Closing keeps what was changed, and the comment robot sees the form that was saved.
  if (s.editor && s.editor->Modified() && s.editor->SaveForm()) s.editor->ConvertFormComment();
  // A user's own variant of the form leaves the structure as it was.
  if (s.editor && !s.editor->UserMode() && s.window && TbIsWindow(s.window)) {
    TbRect content{};
    TbGetWindowContentRect(s.window, &content);
    s.editor->SaveWindowSettings(content);
  }
  for (TbWindowPtr* w : {&s.window, &s.palette}) {
    if (*w && TbIsWindow(*w)) TbDisposeWindow(*w);
    *w = nullptr;
  }
}

// Only the current editor's palette follows the form editors in front, so that no palette lies over
// another editor's form; the others are hidden until their editor is current again.
void ShowCurrentPaletteOnly() {
  for (const auto& r : State().layouts) {
    if (!r->palette || !TbIsWindow(r->palette)) continue;
    const bool current = r.get() == State().current;
    RegisterWindowKind(r->palette, kFormPaletteKind, current ? int32_t(kFormEditorKind) : 0);
    if (!current && !r->paletteParked && TbIsWindowVisible(r->palette)) {
      TbHideWindow(r->palette);
      r->paletteParked = true;
    } else if (current && r->paletteParked) {
      TbShowWindow(r->palette);
      r->paletteParked = false;
    }
  }
}

// A new editor whose form keeps no place of its own opens the first step down and right of where it
// was asked that no open editor took, so that every title stays in reach.
constexpr int16_t kStagger = 40, kPlaces = 8;

int16_t FreePlace() {
  for (int16_t k = 0; k < kPlaces; ++k)
    if (std::none_of(State().layouts.begin(), State().layouts.end(), [&](const auto& r) { return r->place == k; }))
      return k;
  return 0;
}

}  // namespace

template <>
const FormPreviewServices ServiceHook<FormPreviewServices>::kStandard = {
    .showForm = [](TbWindowPtr, const uint8_t*, int32_t, int16_t) -> void* { return nullptr; },
    .drawForm = [](void*) {},
    .placeForm = [](void*, int16_t, int16_t) {},
    .closeForm = [](void*) {},
};

bool UndoLayoutEditing(bool undo) {
  if (!State().current) return false;
  LayoutWindowRecord& s = *State().current;
  if (!s.editor || !(undo ? s.editor->CanUndo() : s.editor->CanRedo())) return false;
  // The objects are made again: the live grid lets go of its list box first.
  s.gridEditing.reset();
  s.editor->Undo(undo);
  if (s.window) Changed(s);
  else RefreshPropertiesWindow();
  return true;
}

bool OpenLayoutWindow(int16_t table, int16_t resourceNumber) {
  // A form already open comes to the front in its window.
  for (const auto& r : State().layouts)
    if (r->editor && !r->editor->UserMode() && r->editor->ResourceNumber() == resourceNumber) {
      TbSelectWindow(r->window);
      MakeLayoutWindowCurrent(r->window);
      return true;
    }
  auto editor = std::make_unique<LayoutEditor>(resourceNumber);
  editor->SetForm(table);
  if (!editor->LoadForm()) return false;
  // Titled with the form's name in its table's list.
  std::string name = "Form";
  for (const TableFormEntry& entry : TableForms(table))
    if (entry.formNumber == resourceNumber) name = entry.name;
  // A subtable's form, by its subtable field's list.
  TbHandle descriptor = TableDescriptor(table);
  for (int16_t field = 1; field <= DescriptorFieldCount(descriptor); ++field)
    if (FieldType(descriptor, field) == kFieldSubtable)
      for (const TableFormEntry& entry : DescriptorForms(DescriptorSubtable(descriptor, field)))
        if (entry.formNumber == resourceNumber) name = entry.name;
  unsigned char title[64];
  title[0] = uint8_t(std::min<size_t>(name.size(), 63));
  std::memcpy(title + 1, name.data(), title[0]);
  return ShowLayoutEditor(std::move(editor), title, TbPoint{60, 40});
}

bool ShowLayoutEditor(std::unique_ptr<LayoutEditor> editor, const unsigned char* title, TbPoint origin) {
  const int16_t place = FreePlace();
  State().layouts.push_back(std::make_unique<LayoutWindowRecord>());
  LayoutWindowRecord& s = *State().layouts.back();
  s.editor = std::move(editor);
  s.place = place;
  int16_t aside = int16_t(place * kStagger);
  int16_t width = std::max(s.editor->Header().width, kLeastWidth);
  int16_t height = std::max(s.editor->Header().height, kLeastHeight);
  // Where the user last left the window on this form, the palette above it.
  TbRect stored{};
  if (s.editor->GetWindowRect(&stored)) {
    origin = TbPoint{int16_t(std::max(stored.top - 30 - kPaletteHeight, 0)), stored.left};
    width = int16_t(stored.right - stored.left);
    height = int16_t(stored.bottom - stored.top);
    aside = 0;
  }
  const TbRect palette{origin.v, origin.h, int16_t(origin.v + kPaletteHeight),
                       int16_t(origin.h + PaletteButtonCount(*s.editor) * kPaletteButtonWidth)};
  const TbRect bounds{int16_t(palette.bottom + 30), origin.h, int16_t(palette.bottom + 30 + height),
                      int16_t(origin.h + width)};
  const unsigned char kPaletteTitle[] = "\x05Tools";
  s.palette = NewProcessWindow(palette, false, kPaletteTitle, true, kPaletteProc, kTbInFrontOfAll, false,
                               kLayoutWindowReference);
  s.window = NewProcessWindow(bounds, false, title, true, kDocumentProc, kTbInFrontOfAll, true, kLayoutWindowReference);
  if (!s.window || !s.palette) {
    for (TbWindowPtr w : {s.window, s.palette})
      if (w && TbIsWindow(w)) TbDisposeWindow(w);
    std::erase_if(State().layouts, [&](const auto& r) { return r.get() == &s; });
    return false;
  }
  // The palette's title keeps clear of the menus and the design toolbar, which stays in front of
  // it: the two windows come down together.
  TbRect area{}, outline{}, made{};
  TbGetDocumentArea(&area);
  TbGetWindowStructureRect(s.palette, &outline);
  TbGetWindowContentRect(s.palette, &made);
  const int16_t lowest = int16_t(area.top + GetToolBarHeight(-1));
  // Measured from the place asked for (its title band above it): making the palette may already have
  // moved it below the menus, and the editor keeps its place under the palette.
  const int16_t askedTop = int16_t(palette.top - (made.top - outline.top));
  // Then aside from the other editors.
  const int16_t down = int16_t(std::max(lowest - askedTop, 0) + aside);
  if (down != 0 || aside != 0) {
    TbMoveWindow(s.palette, int16_t(palette.left + aside), int16_t(palette.top + down), false);
    TbMoveWindow(s.window, int16_t(bounds.left + aside), int16_t(bounds.top + down), false);
  }
  SetWindowHandlerPair(s.palette, PaletteUpdate, 0, nullptr, nullptr);
  SetWindowHandlerPair(s.window, WindowUpdate, 0, nullptr, nullptr);
  // A design window of its kind; its palette shows only while a form editor is in front, so that it
  // never lies over the other design windows' objects.
  RegisterWindowKind(s.window, kFormEditorKind);
  RegisterWindowKind(s.palette, kFormPaletteKind, int32_t(kFormEditorKind));
  s.editor->viewRect = TbRect{0, 0, height, width};
  RefreshPreview(s);
  MakeLayoutWindowCurrent(s.window);
  DrawRecord(s);
  DrawPalette(s);
  return true;
}

void CloseLayoutWindow() {
  if (State().current) CloseLayoutWindowOf(State().current->window);
}

bool CloseLayoutWindowOf(TbWindowPtr window) {
  FormEditorState& st = State();
  LayoutWindowRecord* r = RecordOf(window);
  if (!r) return false;
  CloseRecord(*r);
  const bool wasCurrent = r == st.current;
  // The editor goes out of the list before it is deleted, so that nothing reached while it ends finds it.
  std::unique_ptr<LayoutWindowRecord> closing;
  for (auto& held : st.layouts)
    if (held.get() == r) closing = std::move(held);
  std::erase(st.layouts, nullptr);
  // The properties window stays, empty until another form is edited.
  if (PropertiesPanel* panel = ThePropertiesPanel(); panel && panel->Editor() == closing->editor.get())
    panel->SetEditor(nullptr);
  if (wasCurrent) {
    st.current = nullptr;
    // The layer palette serves the editor in front only.
    CloseLayerPalette();
    // The editor nearest the front, if any, is served next.
    for (TbWindowPtr w = TbFrontWindow(); w && !st.current; w = TbGetNextWindow(w))
      if (LayoutWindowRecord* next = RecordOf(w); next && w == next->window) st.current = next;
    if (!st.current && !st.layouts.empty()) st.current = st.layouts.back().get();
    ShowCurrentPaletteOnly();
    if (st.current) RefreshPropertiesWindow();
  }
  closing.reset();
  return true;
}

void CloseAllLayoutWindows() {
  while (!State().layouts.empty()) CloseLayoutWindowOf(State().layouts.back()->window);
}

bool CloseFormLayoutWindow(int16_t resourceNumber) {
  if (LayoutWindowRecord* r = RecordOf(LayoutWindowOfForm(resourceNumber))) return CloseLayoutWindowOf(r->window);
  return false;
}

TbWindowPtr LayoutWindowOfForm(int16_t resourceNumber) {
  for (const auto& r : State().layouts)
    if (r->editor && r->editor->ResourceNumber() == resourceNumber) return r->window;
  return nullptr;
}

LayoutEditor* LayoutEditorOfWindow(TbWindowPtr window) {
  LayoutWindowRecord* r = RecordOf(window);
  return r && r->window == window ? r->editor.get() : nullptr;
}

std::vector<LayoutEditor*> OpenLayoutEditors() {
  std::vector<LayoutEditor*> editors;
  for (const auto& r : State().layouts)
    if (r->editor) editors.push_back(r->editor.get());
  return editors;
}

bool MakeLayoutWindowCurrent(TbWindowPtr window) {
  LayoutWindowRecord* r = RecordOf(window);
  if (!r) return false;
  if (r == State().current) return true;
  State().current = r;
  ShowCurrentPaletteOnly();
  // The layer palette and the properties window follow the editor in front.
  CloseLayerPalette();
  RefreshPropertiesWindow();
  return true;
}

bool IsLayoutWindow(TbWindowPtr window) { return RecordOf(window) != nullptr; }

void LayoutWindowEvent(const TbEventRecord& event) {
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      LayoutWindowRecord* s = RecordOf(under);
      if (!s || !s->editor) return;
      // A press on an editor makes it the one the menus and the properties window serve.
      MakeLayoutWindowCurrent(under);
      if (part == kTbInGoAway && under == s->window) {
        if (TbTrackGoAway(s->window, event.where)) CloseLayoutWindowOf(s->window);
        return;
      }
      if (part != kTbInContent) return;
      if (under == s->window) PressInForm(*s, event);
      else if (under == s->palette) PressInPalette(*s, event);
      return;
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      // Keys go to the editor in front.
      MakeLayoutWindowCurrent(TbFrontWindow());
      if (LayoutWindowRecord* s = State().current; s && s->editor) Key(*s, event);
      return;
    }
    case kTbUpdateEvt: {
      TbWindowPtr w = TbWindowFromMessage(event.message);
      LayoutWindowRecord* s = RecordOf(w);
      BeginWindowUpdate(w);
      if (s && w == s->window) DrawRecord(*s);
      else if (s && w == s->palette) DrawPalette(*s);
      EndWindowUpdate(w);
      return;
    }
    default: return;
  }
}

bool TakeLayoutWindowsEvent(const TbEventRecord& event) {
  // An editor brought to the front by other means (the windows menu) is the one served from now on.
  MakeLayoutWindowCurrent(TbFrontWindow());
  if (TakePropertiesWindowEvent(event)) return true;
  switch (event.what) {
    case kTbMouseDown: {
      TbWindowPtr under = nullptr;
      const int16_t part = TbFindWindow(event.where, &under);
      if (!IsLayoutWindow(under)) return false;
      if (TbFrontWindow() != under) TbSelectWindow(under);
      MakeLayoutWindowCurrent(under);
      if (part == kTbInDrag) {
        TbRect limits{};
        GetMainClientBounds(&limits, true);
        TbDragWindow(under, event.where, &limits);
      } else {
        LayoutWindowEvent(event);
      }
      return true;
    }
    case kTbKeyDown:
    case kTbAutoKey: {
      if (!IsLayoutWindow(TbFrontWindow())) return false;
      // A command key the editor has no use of is a menu's (Close, Save All); with an arrow it resizes.
      const uint8_t c = uint8_t(event.message & 0xFF);
      const bool arrow = c >= kLeft && c <= kDown;
      if ((event.modifiers & kTbCmdKey) && !arrow && c != 's' && c != 'S' && c != 'z' && c != 'Z') return false;
      LayoutWindowEvent(event);
      return true;
    }
    case kTbUpdateEvt:
      if (!IsLayoutWindow(TbWindowFromMessage(event.message))) return false;
      LayoutWindowEvent(event);
      return true;
    case kTbWheelEvent: {
      // The wheel scrolls the form's view under the mouse, whichever window is in front.
      TbWindowPtr under = nullptr;
      if (TbFindWindow(event.where, &under) != kTbInContent) return false;
      LayoutWindowRecord* s = RecordOf(under);
      if (!s || under != s->window || !s->editor) return false;
      if (WheelScroll(*s->editor, int16_t(int32_t(event.message)), (event.modifiers & kTbShiftKey) != 0)) ShowScrolled(*s);
      return true;
    }
    default: return false;
  }
}

void DrawLayoutWindow() {
  if (State().current) DrawRecord(*State().current);
}

LayoutEditor* CurrentLayoutEditor() { return State().current ? State().current->editor.get() : nullptr; }

void RefreshLayoutWindow() {
  if (State().current) Changed(*State().current);
}

void RefreshLayoutWindowOf(TbWindowPtr window) {
  if (LayoutWindowRecord* r = RecordOf(window)) Changed(*r);
}

void LayoutPagesChanged() {
  LayoutWindowRecord* s = State().current;
  if (s) s->gridEditing.reset();
  if (s && s->window) Changed(*s);
  else RefreshPropertiesWindow();
}
TbWindowPtr LayoutEditorWindow() { return State().current ? State().current->window : nullptr; }
TbWindowPtr LayoutPaletteWindow() { return State().current ? State().current->palette : nullptr; }
