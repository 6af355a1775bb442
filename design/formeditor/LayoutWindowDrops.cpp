// LayoutWindowDrops: a drop is taken only from the picture page's chooser with a picture chosen, and
// only inside the form's view; the outline is drawn and erased by inversion, so the preview under it
// stays as the runtime drew it.
#include "design/formeditor/LayoutWindowDrops.h"

#include "design/formeditor/FormEditorState.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formobjects/LibraryPictureServices.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr char kPictureChooser[] = "ext_ListImage";
constexpr int32_t kElementView = 1;
constexpr int16_t kOutlinePen = 3;
constexpr int16_t kPenPatternXor = 10;
constexpr uint8_t kGray[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};

bool InView(const LayoutEditor& editor, TbPoint p) {
  const TbRect& r = editor.viewRect;
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

bool SameRect(const TbRect& a, const TbRect& b) {
  return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

void InvertOutline(const TbRect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  TbPenState saved{};
  TbGetPenState(&saved);
  TbPenSize(kOutlinePen, kOutlinePen);
  TbPenPat(kGray);
  TbPenMode(kPenPatternXor);
  TbFrameRect(&r);
  TbSetPenState(&saved);
}

void DrawOutline(DesignWindowDropRecord* record) {
  FormEditorState& s = TheFormEditorState();
  const bool shown = record->mode != kDropFeedbackEnd && record->element == kElementView && s.editor;
  const TbRect wanted = shown ? s.editor->viewRect : TbRect{0, 0, 0, 0};
  if (!SameRect(wanted, s.dropOutline)) {
    InvertOutline(s.dropOutline);
    InvertOutline(wanted);
    s.dropOutline = wanted;
  }
  record->feedback = wanted;
}

int32_t LayoutWindowProc(DesignWindowDropRecord* record, int16_t message) {
  FormEditorState& s = TheFormEditorState();
  if (!record || !s.editor) return 0;
  if (message == kDesignMsgElementAt) {
    LibraryPictureChoice chosen;
    record->element = InView(*s.editor, record->point) && Installed<LibraryPictureServices>().chosenPicture(&chosen)
                          ? kElementView
                          : 0;
    return record->element;
  }
  if (message == kDesignMsgDropFeedback) DrawOutline(record);
  if (message == kDesignMsgIdle) HandleLayoutWindowDrop();
  return 0;
}

}  // namespace

DesignWindowDropRecord* LayoutWindowDropRecordOf(HWND window) {
  FormEditorState& s = TheFormEditorState();
  if (!s.window || !window || TbGetWindowHWND(s.window) != window) return nullptr;
  DesignWindowDropRecord& record = s.dropRecord;
  record.window = s.window;
  record.procedure = LayoutWindowProc;
  record.allowsDrops = s.editor != nullptr;
  return &record;
}

bool HandleLayoutWindowDrop() {
  FormEditorState& s = TheFormEditorState();
  DesignWindowDropRecord::Drop& drop = s.dropRecord.drop;
  if (!drop.pending) return false;
  drop.pending = false;
  s.dropOutline = TbRect{0, 0, 0, 0};
  LibraryPictureChoice chosen;
  if (!s.editor || drop.keptElement != kElementView || drop.sourceObject != kPictureChooser ||
      !InView(*s.editor, drop.windowPoint) || !Installed<LibraryPictureServices>().chosenPicture(&chosen))
    return true;
  const TbPoint at = s.editor->WindowToFormPoint(drop.windowPoint);
  if (s.editor->PlaceLibraryPicture(chosen, at, drop.shift, VSystem::IsAltKeyDown())) RefreshLayoutWindow();
  else TbSysBeep(1);
  return true;
}
