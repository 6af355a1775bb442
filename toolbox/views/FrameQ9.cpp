// FrameQ9: the dragger's points come in the frame's coordinates, which are the window's port
// rectangle moved to 0; the window's procedure works in the window's local ones. Every step keeps and
// restores the current port, and refuses while no language process is current.
#include "toolbox/views/FrameQ9.h"

#include <cstring>

#include "platform/porting/TbPorts.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VWindow.h"

namespace {

class PortKeeper {
 public:
  explicit PortKeeper(TbWindowPtr window) : fSaved(TbGetPort()) { TbSetPort(&window->port); }
  ~PortKeeper() { TbSetPort(fSaved); }
  PortKeeper(const PortKeeper&) = delete;
  PortKeeper& operator=(const PortKeeper&) = delete;

 private:
  TbPort* fSaved;
};

}  // namespace

FrameQ9::FrameQ9(TbWindowPtr window) : fMacWindow(window) {
  fHost = VWindow::FromMacWindow(window);
  if (!fHost) {
    fHost = new VWindow(nullptr, window);
    fOwnsHost = true;
  }
  const TbRect& r = window->port.portRect;
  SetPosition(0, 0, kRedrawNone);
  SetSize(r.right - r.left, r.bottom - r.top, kRedrawNone);
  SetParent(fHost);
}

FrameQ9::~FrameQ9() {
  VWindow* host = fHost;
  const bool owned = fOwnsHost;
  SetParent(nullptr);
  if (owned && host->CountChildren() == 0) delete host;
}

VFrame* FrameQ9::GetWindowFrame() const { return fHost; }

void FrameQ9::Drop(VDragger* drag, int32_t, int32_t) {
  FrameQ9* source = drag && drag->GetSourceFrame() && drag->GetSourceFrame()->GetFrameKind() == kFrameKindQ9
                        ? static_cast<FrameQ9*>(drag->GetSourceFrame())
                        : nullptr;
  DeliverDrop(drag, source);
}

TbPoint FrameQ9::ToLocal(int32_t x, int32_t y) const {
  const TbRect& r = fMacWindow->port.portRect;
  return TbPoint{int16_t(y + r.top), int16_t(x + r.left)};
}

FrameQ9Struct::FrameQ9Struct(DesignWindowDropRecord* record) : FrameQ9(record->window), fRecord(record) {}

// The window may take a drag from one source and not another: it is told where the drag comes from.
void FrameQ9Struct::NoteSource(VDragger* drag) {
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  fRecord->source = carried ? carried->GetSourceObject() : std::string();
}

int32_t FrameQ9Struct::GetElementAt(int32_t x, int32_t y) {
  PortKeeper port(fMacWindow);
  fRecord->point = ToLocal(x, y);
  fRecord->element = -1;
  fRecord->procedure(fRecord, kDesignMsgElementAt);
  return fRecord->element;
}

bool FrameQ9Struct::AcceptsDrop(VDragger* drag, const VPoint& point) {
  if (CurrentProcessNumber() == 0 || !fRecord->allowsDrops || !VFrame::AcceptsDrop(drag, point)) return false;
  NoteSource(drag);
  return GetElementAt(point.GetX(), point.GetY()) != 0;
}

// The dragger's phases: 0 the drag enters, 2 it moves on inside the feedback's rectangle, 1 it leaves
// (also just before the drop): the element is found anew except while it stays in that rectangle.
void FrameQ9Struct::DrawDropFeedback(VDragger* drag, int32_t x, int32_t y, VPainter*, int32_t phase) {
  if (CurrentProcessNumber() == 0) return;
  const int16_t mode = phase == 1 ? kDropFeedbackEnd : phase == 2 ? kDropFeedbackMove : kDropFeedbackTrack;
  NoteSource(drag);
  if (mode != kDropFeedbackMove) fProperties.element = GetElementAt(x, y);
  PortKeeper port(fMacWindow);
  fRecord->mode = mode;
  fRecord->element = fProperties.element;
  fRecord->point = ToLocal(x, y);
  fRecord->value = 0;
  fRecord->feedback = TbRect{};
  fRecord->procedure(fRecord, kDesignMsgDropFeedback);
  fCurrentElement = fProperties.element;
  fReportedElement = fCurrentElement;
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  if (!carried || mode == kDropFeedbackMove) return;
  // Moves that stay inside the feedback's rectangle keep the element found.
  int32_t sx = 0, sy = 0;
  GetScreenPosition(&sx, &sy);
  const TbRect& r = fRecord->feedback;
  const TbRect& port0 = fMacWindow->port.portRect;
  carried->SetStayRect(
      mode == kDropFeedbackEnd || r.right <= r.left
          ? VRect()
          : VRect(sx + r.left - port0.left, sy + r.top - port0.top, r.right - r.left, r.bottom - r.top));
}

void FrameQ9Struct::DeliverDrop(VDragger* drag, FrameQ9* source) {
  if (!drag || !fRecord->allowsDrops) return;
  // Back onto the element it came from: nothing.
  if (source == this && fCurrentElement == fReportedElement && source->GetCurrentElement() == fCurrentElement &&
      drag->GetSourceFrame() == this)
    return;
  DesignWindowDropRecord::Drop& drop = fRecord->drop;
  drop = DesignWindowDropRecord::Drop();
  drop.pending = true;
  drop.keptElement = fProperties.element;
  drop.element = fCurrentElement;
  VPoint at;
  drag->GetDropPoint(at);
  drop.windowPoint = ToLocal(at.GetX(), at.GetY());
  drag->GetDropPosition(at, kDragOnScreen);
  drop.screenPoint = TbPoint{int16_t(at.GetY()), int16_t(at.GetX())};
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  const VDragDropProperties* properties = carried ? carried->GetProperties() : nullptr;
  if (!properties && drag->GetSourceFrame()) properties = drag->GetSourceFrame()->GetDragDropProperties();
  if (properties && properties->GetBlock()) {
    const uint8_t* block = properties->GetBlock();
    drop.sourceProperties.assign(block, block + VDragDropProperties::BlockSize(block));
  }
  drop.sourceProcess = CurrentProcessNumber();
  if (carried) {
    drop.sourceObject = carried->GetSourceObject();
    drop.sourceElement = carried->GetSourceElement();
  }
  drop.shift = VSystem::IsShiftKeyDown();
}
