// FormObjectDrag: the dragger of form objects and the two ways a drag starts (a press on a field or a
// variable, a press on a list box's row). The dragger finds the form view under the mouse through the
// window there, then the object of that form whose drop area holds the point; the drop itself runs in
// the target's form once the button is up, so a method that handles it sees the drag finished.
#include "forms/runtime/FormObjectDrag.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "forms/runtime/AreaWindowDrops.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "forms/runtime/VFormObject_Control.h"
#include "forms/runtime/VFormObject_List.h"
#include "forms/runtime/VFormObject_Plugin.h"
#include "forms/runtime/VFormGrid.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostWaitPoint.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/grids/VCellScrolledView.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/DesignWindowDrops.h"
#include "toolbox/views/DropFrameLocatorQ9.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VDragger.h"
#include "toolbox/views/VWindow.h"

namespace {

constexpr uint64_t kDragWaitNanoseconds = 2000000;
constexpr int16_t kTargetFrameOutset = 3;

// The object's rectangle in its window, grown by its drop margins.
bool DropAreaContains(const VFormObject& object, int32_t v, int32_t h) {
  const AreaDragDropRecord* properties = object.GetDragDropProperties();
  if (!properties) return false;
  const ObjectRect r = object.GetWindowRect();
  return v >= r.top - properties->top && v < r.bottom + properties->bottom && h >= r.left - properties->left &&
         h < r.right + properties->right;
}

// Waits while the button stays down for the mouse to move far enough from the press (screen
// coordinates); false when the button was released first.
bool WaitForDragStart(int32_t pressX, int32_t pressY) {
  while (VSystem::IsMouseButtonDown()) {
    int16_t x = 0, y = 0;
    VSystem::GetMouseScreenPosition(&x, &y);
    if (std::abs(x - pressX) >= kDragStartDistance || std::abs(y - pressY) >= kDragStartDistance) return true;
    HostWaitForDescriptors(kDragWaitNanoseconds);
  }
  return false;
}

// Whether the object is still one of the form the view shows in that window: a method run during the
// drag may have closed the window or replaced the form.
bool StillShown(HWND window, VFormView* view, const VFormObject* object) {
  if (!window || !VWindow::FromNativeWindow(window) || !view->GetContext()) return false;
  const std::vector<VFormObject*> objects = view->GetContext()->AllObjects();
  return std::find(objects.begin(), objects.end(), object) != objects.end();
}

VFormGridView* GridOf(VFormObject* object) {
  auto* box = dynamic_cast<VFormGrid*>(object);
  return box ? box->GetGrid() : nullptr;
}

HierList* HierListOf(VFormObject* object) {
  auto* list = dynamic_cast<VFormObject_List*>(object);
  HierList* bound = list ? list->GetBoundList() : nullptr;
  return bound && bound->laidOut && bound->lineHeight > 0 ? bound : nullptr;
}

ObjectRect ToObjectRect(const TbRect& r) { return {r.top, r.left, r.bottom, r.right}; }

// A plug-in area that is running: it is told of drags over it and decides itself.
VFormObject_Plugin* RunningArea(VFormObject* object) {
  auto* area = dynamic_cast<VFormObject_Plugin*>(object);
  return area && area->IsActive() ? area : nullptr;
}

// An object whose text a dragged text can go into.
bool TakesText(const VFormObject& object) {
  return dynamic_cast<const VFormObject_Control*>(&object) && object.IsEnterable() && object.CanTakeFocus(kFocusByClick);
}

// The line of a hierarchical list under the point (window coordinates), -1 below its lines, with the
// line's band, or the space below the last line. In the half line along the top or the bottom edge
// the list first scrolls by one line, when it can, and the form is drawn again at once.
int32_t HierListDropLine(VFormObject& object, HierList* list, int32_t v, ObjectRect* band) {
  const TbRect& c = list->contentRect;
  const int32_t half = list->lineHeight / 2, before = list->topLine;
  if (v >= c.top && v < c.top + half) ScrollHierListUp(list);
  else if (v >= c.bottom - half && v < c.bottom) ScrollHierListDown(list);
  if (list->topLine != before)
    if (VFormWindow* window = object.GetContext()->FindWindow()) window->GetView()->Invalidate(kRedrawNow);
  const int32_t line = v < c.top ? 0 : (v - c.top) / list->lineHeight + list->topLine + 1;
  TbRect r{};
  if (line >= 1 && line <= list->lineCount && GetHierListLineGeometry(list, line, &r, nullptr)) {
    *band = ToObjectRect(r);
    return line;
  }
  const int32_t below = c.top + (list->lineCount - list->topLine) * list->lineHeight;
  *band = {int16_t(std::clamp<int32_t>(below, c.top, c.bottom)), c.left, c.bottom, c.right};
  return -1;
}

// The outline of what is dragged follows the mouse, drawn and erased by inversion in the source view's
// coordinates; the target under the mouse is found again at every move. An object dragged outside the
// forms is a design object: over a window without a form, the design environment's locator finds a
// design window that takes it, which draws its own feedback and takes the drop.
class FormObjectDragger : public VDragDropDragger {
 public:
  // With a text, the drag carries that text (a text object's selection) rather than the object.
  FormObjectDragger(VFormView* view, const VClic& press, VFormObject* source, int32_t element, const ObjectRect& outline,
                    const std::u16string* text = nullptr)
      : VDragDropDragger(view, press, kDragKindDesignObjects), fView(view), fSourceWindow(view->GetNativeWindow()),
        fSource(source), fSourceElement(element), fOutline(outline), fText(text) {
    SetClipMode(kDragClipScreen);
    if (text) return;
    VDragDropProperties offered;
    offered.SetKinds(kDragKindDesignObjects);
    offered.AddType(true, false, kObjectFlavour);
    SetProperties(offered);
    // A dialog's object may go by its variable's name alone.
    const RuntimeObjectRecord& record = *source->GetRecord();
    SetSourceObject(record.name.empty() ? record.variable : record.name, element);
    SetDropLocator(new DropFrameLocatorQ9);
  }

  VFrame* LocateFrame(HWND window, const VPoint& point) override {
    // A design window that takes drops decides alone, over the form it may show.
    if (!fText && DesignWindowDropRecordOf(window)) return VDragDropDragger::LocateFrame(window, point);
    VWindow* found = VWindow::FromNativeWindow(window);
    for (VFrame* frame = found ? found->HitTest(point) : nullptr; frame; frame = frame->GetParent())
      if (auto* view = dynamic_cast<VFormView*>(frame)) return view;
    // A plug-in area's own views lie over the form without being its children: the form's view is
    // under them all the same, and its objects decide.
    auto* form = dynamic_cast<VFormWindow*>(found);
    if (form) return form->GetView();
    if (fText) return nullptr;
    // A plug-in area's window, where its drop margins hold the mouse: the area is asked as the drag
    // enters it and decides.
    TbWindowPtr areaWindow = nullptr;
    int32_t areaValue = 0;
    if (AreaWindowTakesPoint(window, point, &areaWindow, &areaValue)) {
      FrameQ9External* frame = AreaWindowFrame(areaWindow, areaValue);
      if (frame != fEnteredWindow) {
        fEnteredWindow = frame;
        fWindowAccepts = frame->AcceptsDrop(this, point);
      }
      return fWindowAccepts ? frame : nullptr;
    }
    fEnteredWindow = nullptr;
    return VDragDropDragger::LocateFrame(window, point);
  }
  void BeginFeedback(VPainter&, int32_t*) override {
    Follow();
    fOutside = Outside(GetDropFrame());
    if (fOutside) NotifyTarget(fOutside, MouseOnScreen(), 0, nullptr, 0);
  }
  // The frame the drag was over before is not asked again: a method run by the drag may have closed
  // its window; the target outside the forms is the locator's, which lives as long as the drag.
  void TrackFeedback(VPainter& painter, VFrame*, VFrame* now, int32_t dx, int32_t dy, int32_t* result) override {
    DrawFeedback(painter, true);
    Follow();
    DrawFeedback(painter, false);
    VFrame* outside = now == GetDropFrame() ? Outside(now) : nullptr;
    if (fOutside || outside) VDragDropDragger::TrackFeedback(painter, fOutside, outside, dx, dy, result);
    fOutside = outside;
  }
  void EndFeedback(VPainter& painter, VFrame* drop, int32_t* result) override {
    ClearMark();
    if (fOutside && drop == fOutside) {
      fDropWindow = fOutside->GetNativeWindow();
      VDragDropDragger::EndFeedback(painter, fOutside, result);
      fDroppedOutside = true;
    }
  }
  // The drop went to a target outside the forms, which has taken it; the window it lies in.
  bool DroppedOutside() const { return fDroppedOutside; }
  HWND DropWindow() const { return fDropWindow; }
  // Drawn through the views' own painters: the screen-wide port the drag loop lends draws on no
  // window, so the outline stays within the source's window, as feedback of a drag started by a click.
  // The target, in its own window, is framed 3 pixels outside its rectangle with a 2-pixel pen, and a
  // hierarchical list's line under the mouse with a 1-pixel one.
  void DrawFeedback(VPainter&, bool erasing) override {
    if (erasing != fShown) return;
    if (!erasing) {
      GetMoveSinceStart(&fShownDx, &fShownDy);
      fShownFrame = fFrame;
      fShownBand = fBand;
      fShownView = fTargetView;
    }
    const ObjectRect moved{int16_t(fOutline.top + fShownDy), int16_t(fOutline.left + fShownDx),
                           int16_t(fOutline.bottom + fShownDy), int16_t(fOutline.right + fShownDx)};
    if (VWindow::FromNativeWindow(fSourceWindow)) FrameInverted(fView, moved, 1);
    if (fShownView) {
      FrameInverted(fShownView, fShownFrame, 2);
      FrameInverted(fShownView, fShownBand, 1);
    }
    fShown = !erasing;
  }

  VFormObject* GetSource() const { return fSource; }
  int32_t GetSourceElement() const { return fSourceElement; }
  VFormObject* GetTarget() const { return fTarget; }
  VFormView* GetTargetView() const { return fTargetView; }
  // The target is a plug-in area that takes the drop itself.
  bool AreaTakesDrop() const { return fTarget && fTarget == fEntered && fAreaAccepts; }
  int32_t GetTargetElement() const { return fElement; }
  // The drop point in the target's window.
  void GetTargetPoint(int16_t* v, int16_t* h) const {
    VPoint at;
    GetDropPoint(at);
    *v = int16_t(at.GetY());
    *h = int16_t(at.GetX());
  }

 private:
  // The frame standing for the plug-in window, one per window for the length of the drag.
  FrameQ9External* AreaWindowFrame(TbWindowPtr window, int32_t areaValue) {
    for (const auto& frame : fAreaFrames)
      if (frame->GetHostMacWindow() == window && frame->GetSourceArea() == areaValue) return frame.get();
    fAreaFrames.push_back(std::make_unique<FrameQ9External>(window, areaValue));
    return fAreaFrames.back().get();
  }
  // A target that is not a form's view: a frame the design environment's locator found.
  static VFrame* Outside(VFrame* frame) { return frame && !dynamic_cast<VFormView*>(frame) ? frame : nullptr; }
  static void FrameInverted(VFormView* view, const ObjectRect& r, int32_t pen) {
    if (r.bottom <= r.top || r.right <= r.left) return;
    VPainter* painter = view->GetPainter();
    if (!painter) return;
    painter->SetLineSize(pen);
    painter->FrameRectXor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    view->ReleasePainter();
  }
  bool TakesDrop(const VFormObject& object) const {
    if (object.GetRecord()->IsHidden() || object.IsDisabled()) return false;
    if (RunningArea(const_cast<VFormObject*>(&object))) return true;
    if (fText) return &object != fSource && TakesText(object);
    if (AcceptsObjectDrops(object)) return true;
    // A list box whose rows are movable takes its own rows back.
    VFormGridView* grid = GridOf(const_cast<VFormObject*>(&object));
    return &object == fSource && grid && grid->AreRowsMovable();
  }
  // The last object whose drop area holds the point decides, as the objects lie over each other.
  VFormObject* TargetAt(VFormContext& context, const VPoint& at) const {
    VFormObject* found = nullptr;
    for (VFormObject* object : context.CurrentObjects()) {
      const bool inside = !fText && AcceptsObjectDrops(*object) ? DropAreaContains(*object, at.GetY(), at.GetX())
                                                      : object->GetWindowRect().Contains(int16_t(at.GetY()), int16_t(at.GetX()));
      if (inside && TakesDrop(*object)) found = object;
    }
    return found;
  }
  void Follow() {
    VPoint at;
    auto* view = dynamic_cast<VFormView*>(GetDropPoint(at));
    VFormObject* target = view ? TargetAt(*view->GetContext(), at) : nullptr;

    if (target != fMarked) ClearMark();
    fTarget = nullptr;
    fElement = -1;
    fBand = fFrame = ObjectRect();
    fTargetView = nullptr;
    if (target != fEntered) fEntered = nullptr;
    if (!target) return;
    if (VFormObject_Plugin* area = RunningArea(target); area && !fText) {
      // The area is asked once as the drag enters it; one that takes the drag is told of every move and
      // draws its own marks; otherwise its drop settings and its methods decide, as for any object.
      if (!fEntered) {
        fEntered = target;
        const bool sameForm = fSource && fSource->GetContext() == target->GetContext();
        fAreaAccepts = area->SendDragEvent(kAreaDragEnters, sameForm ? 1 : 0, int16_t(at.GetY()), int16_t(at.GetX())) ==
                       kAreaTakesDrag;
      }
      if (fAreaAccepts) {
        area->SendDragEvent(kAreaDragMoves, 0, int16_t(at.GetY()), int16_t(at.GetX()));
        fTarget = target;
        fTargetView = view;
        return;
      }
      if (!AcceptsObjectDrops(*target)) return;
    }
    if (fText) {
      // A text goes where it is dropped: the object is only framed.
      fTarget = target;
      fTargetView = view;
      const ObjectRect r = target->GetWindowRect();
      fFrame = {int16_t(r.top - kTargetFrameOutset), int16_t(r.left - kTargetFrameOutset),
                int16_t(r.bottom + kTargetFrameOutset), int16_t(r.right + kTargetFrameOutset)};
      return;
    }
    ObjectRect band;
    if (HierList* list = HierListOf(target)) fElement = HierListDropLine(*target, list, at.GetY(), &band);
    if (VFormGridView* grid = GridOf(target)) {
      int32_t vx = 0, vy = 0, gx = 0, gy = 0;
      view->GetScreenPosition(&vx, &vy);
      grid->GetScreenPosition(&gx, &gy);
      int32_t row = -1, column = -1;
      VRect mark;
      grid->TrackDropTarget(VPoint(at.GetX() + vx - gx, at.GetY() + vy - gy), false, VFormGridView::kDropBefore, &row,
                            &column, &mark);
      fElement = grid->GetDropRow() > 0 ? grid->GetDropRow() : -1;
      fMarked = target;
    }
    // The drag-over event: a result other than 0 refuses the drop.
    const HWND window = view->GetNativeWindow();
    const int32_t answer = target->PostFormEvent(kEventDragOver, 0);
    if (!StillShown(window, view, target)) {
      // Nothing of the gone window is told of the drag's end either.
      SetDropFrame(nullptr, at);
      fMarked = nullptr;
      fElement = -1;
      return;
    }
    if (answer != 0) {
      ClearMark();
      fElement = -1;
      return;
    }
    fTarget = target;
    fTargetView = view;
    fBand = band;
    const ObjectRect r = target->GetWindowRect();
    fFrame = {int16_t(r.top - kTargetFrameOutset), int16_t(r.left - kTargetFrameOutset),
              int16_t(r.bottom + kTargetFrameOutset), int16_t(r.right + kTargetFrameOutset)};
  }
  void ClearMark() {
    if (VFormGridView* grid = GridOf(fMarked)) grid->ClearDropMark();
    fMarked = nullptr;
  }

  VFormView* fView;
  HWND fSourceWindow;
  VFormObject* fSource;
  int32_t fSourceElement;
  ObjectRect fOutline;  // in the source view's coordinates
  const std::u16string* fText;
  bool fDroppedOutside = false;
  VFrame* fOutside = nullptr;  // the target outside the forms the drag is over
  HWND fDropWindow = nullptr;
  VFormObject* fEntered = nullptr;  // the plug-in area the drag is over, asked as it entered
  std::vector<std::unique_ptr<FrameQ9External>> fAreaFrames;
  FrameQ9External* fEnteredWindow = nullptr;  // the plug-in window the drag is over, asked as it entered
  bool fWindowAccepts = false;
  bool fAreaAccepts = false;
  VFormObject* fTarget = nullptr;
  VFormObject* fMarked = nullptr;  // the list box showing the drop mark
  int32_t fElement = -1;
  bool fShown = false;
  int32_t fShownDx = 0, fShownDy = 0;
  // What is shown of the target, in its view: its frame and a hierarchical list's line.
  VFormView* fTargetView = nullptr;
  VFormView* fShownView = nullptr;
  ObjectRect fFrame, fShownFrame, fBand, fShownBand;
};

// Runs the drag from the press (in the view's coordinates) and hands the drop over; false when no drop
// took place. A row dropped onto its own list box with movable rows is answered for the grid to move.
bool TrackAndDeliver(VFormView& view, const VClic& press, VFormObject& source, int32_t element,
                     const ObjectRect& outline, int32_t* dropRow, bool* movedInside) {
  *dropRow = -1;
  *movedInside = false;
  // What is being typed ends first, so that what the drop hands over is stored; an entry that is
  // refused keeps the focus and there is no drag.
  if (VFormContext* context = source.GetContext(); context->GetFocusObject() && !context->SetFocusObject(nullptr, kFocusByClick))
    return false;
  source.GetContext()->NoteDragSource(source, element);
  auto dragger = std::make_unique<FormObjectDragger>(&view, press, &source, element, outline);
  const HWND sourceWindow = view.GetNativeWindow();
  dragger->Track();
  if (dragger->DroppedOutside()) {
    // The design window that took the drop handles it once the frames the drag stood in it are gone:
    // it may redraw what it shows under them.
    const HWND dropWindow = dragger->DropWindow();
    dragger.reset();
    HandOverDesignDrop(dropWindow);
    return true;
  }
  VFormObject* target = dragger->GetTarget();
  if (!target || !StillShown(sourceWindow, &view, &source)) return false;
  const int32_t dropped = dragger->GetTargetElement();
  if (target == &source) {
    VFormGridView* grid = GridOf(target);
    if (grid && grid->AreRowsMovable()) {
      *dropRow = dropped;
      *movedInside = true;
      return true;
    }
    // Back onto the element it came from: nothing happens.
    if (dropped == element) return false;
  }
  FormDropRecord& record = target->GetContext()->GetDropRecord();
  record = FormDropRecord();
  record.pending = true;
  record.source = &source;
  record.target = target;
  const RuntimeObjectRecord& from = *source.GetRecord();
  record.sourceName = from.name;
  if (from.type == kRecordField) {
    record.sourceTable = from.tableIndex;
    record.sourceField = from.fieldNumber;
  } else {
    record.sourceVariable = from.variable;
  }
  record.sourceElement = element;
  record.sourceProcess = CurrentProcessNumber();
  record.element = dropped;
  dragger->GetTargetPoint(&record.v, &record.h);
  if (VFormObject_Plugin* area = RunningArea(target); area && dragger->AreaTakesDrop())
    area->SendDragEvent(kAreaDragDropped, 0, record.v, record.h);
  else target->PostFormEvent(kEventDrop, 0);
  // The objects may not outlive the event (its method may close the form); the rest stays readable.
  record.source = record.target = nullptr;
  return true;
}

// Runs the drag of a text from the press and puts the text where it was dropped: into the text of the
// object there, at the character under the point, or into a plug-in area as its paste. False when
// nothing took it.
bool TrackAndDeliverText(VFormView& view, const VClic& press, VFormObject& source, const ObjectRect& outline,
                         const std::u16string& text) {
  FormObjectDragger dragger(&view, press, &source, -1, outline, &text);
  dragger.Track();
  VFormObject* target = dragger.GetTarget();
  VFormView* targetView = dragger.GetTargetView();
  if (!target || !targetView || !StillShown(targetView->GetNativeWindow(), targetView, target)) return false;
  FrameTextDrop drop;
  drop.text = text;
  int16_t v = 0, h = 0;
  dragger.GetTargetPoint(&v, &h);
  drop.x = h;
  drop.y = v;
  if (targetView->SendMessage(nullptr, kMsgDropText, reinterpret_cast<intptr_t>(&drop)) != 1) return false;
  // The object's method learns of the change as after typing.
  if (!RunningArea(target) && StillShown(targetView->GetNativeWindow(), targetView, target))
    target->PostFormEvent(kEventAfterEdit, 0);
  return true;
}

// Non-enterable objects drag without Alt: a press on them has no text to select.
bool DragsWithoutModifier(const VFormObject& object) { return !object.IsEnterable(); }

}  // namespace

bool IsObjectDraggable(const VFormObject& object) {
  return object.GetDragDropProperties() && object.GetRecord()->draggable;
}

bool AcceptsObjectDrops(const VFormObject& object) {
  const AreaDragDropRecord* properties = object.GetDragDropProperties();
  return properties && properties->dropArea != 0;
}

bool StartFieldDrag(VFormView& view, const VClic& clic) {
  VFormContext* context = view.GetContext();
  VFormObject* object = context ? context->ObjectAtPoint(int16_t(clic.GetY()), int16_t(clic.GetX()), false) : nullptr;
  if (!object || object->IsPluginArea() || object->IsDisabled() || !VSystem::IsMouseButtonDown()) return false;
  const uint8_t type = object->GetRecord()->type;
  if ((type != kRecordField && type != kRecordActive) || !IsObjectDraggable(*object)) return false;
  // A hierarchical list selects the pressed line first and drags it from its own press.
  if (type == kRecordActive && object->GetRecord()->kind == kActiveList) return false;
  if (!clic.IsAlt() && !DragsWithoutModifier(*object)) return false;
  int32_t vx = 0, vy = 0;
  view.GetScreenPosition(&vx, &vy);
  if (!WaitForDragStart(vx + clic.GetX(), vy + clic.GetY())) return false;
  int32_t dropRow = -1;
  bool inside = false;
  TrackAndDeliver(view, clic, *object, -1, object->GetWindowRect(), &dropRow, &inside);
  return true;
}

bool StartListBoxRowDrag(VFormObject& listBox, int32_t row, const VClic& clic, int32_t* dropRow, bool* movedInside) {
  *dropRow = -1;
  *movedInside = false;
  VFormGridView* grid = GridOf(&listBox);
  VFormWindow* window = listBox.GetContext()->FindWindow();
  if (!grid || !window || !IsObjectDraggable(listBox) || clic.IsCtrl() || !VSystem::IsMouseButtonDown()) return false;
  VFormView& view = *window->GetView();
  int32_t gx = 0, gy = 0, vx = 0, vy = 0;
  grid->GetScreenPosition(&gx, &gy);
  view.GetScreenPosition(&vx, &vy);
  if (!WaitForDragStart(gx + clic.GetX(), gy + clic.GetY())) return false;
  VClic press = clic;
  press.Offset(gx - vx, gy - vy);
  // The outline is the row's band across the cells.
  ObjectRect outline = listBox.GetWindowRect();
  if (VCellScrolledView* pane = grid->GetCellsPane()) {
    int32_t px = 0, py = 0, ox = 0, oy = 0;
    pane->GetScreenPosition(&px, &py);
    pane->GetScrollOrigin(&ox, &oy);
    const int32_t top = py - vy + grid->GetRowTop(row, true) - oy;
    outline = {int16_t(top), int16_t(px - vx), int16_t(top + grid->GetRowHeight(row, true)),
               int16_t(px - vx + pane->GetWidth())};
  }
  TrackAndDeliver(view, press, listBox, row, outline, dropRow, movedInside);
  return true;
}

bool StartListDrag(VFormObject& list, int16_t v, int16_t h) {
  VFormWindow* window = list.GetContext()->FindWindow();

  if (!window || !IsObjectDraggable(list) || VSystem::IsControlKeyDown() || !VSystem::IsMouseButtonDown()) return false;
  VFormView& view = *window->GetView();
  int32_t vx = 0, vy = 0;
  view.GetScreenPosition(&vx, &vy);
  if (!WaitForDragStart(vx + h, vy + v)) return false;
  HierList* bound = HierListOf(&list);
  const int32_t line = bound && bound->selectedLine > 0 ? bound->selectedLine : -1;
  TbRect band{};
  const ObjectRect outline =
      line > 0 && GetHierListLineGeometry(bound, line, &band, nullptr) ? ToObjectRect(band) : list.GetWindowRect();
  const VClic press(h, v, VSystem::GetTicks(), false, false, false, false, false, 1, 0);
  int32_t dropRow = -1;
  bool inside = false;
  TrackAndDeliver(view, press, list, line, outline, &dropRow, &inside);
  return true;
}

bool StartTextDrag(VFormView& view, VFormObject& object, const VClic& clic, const std::u16string& text) {
  if (text.empty() || object.IsDisabled() || !VSystem::IsMouseButtonDown()) return false;
  int32_t vx = 0, vy = 0;
  view.GetScreenPosition(&vx, &vy);
  if (!WaitForDragStart(vx + clic.GetX(), vy + clic.GetY())) return false;
  TrackAndDeliverText(view, clic, object, object.GetWindowRect(), text);
  return true;
}
