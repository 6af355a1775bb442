// LayoutWindowDrops: a drop is taken only from the picture page's chooser with a picture chosen, and
// only inside the form's view; the outline is drawn and erased by inversion, so the preview under it
// stays as the runtime drew it.
#include "design/formeditor/LayoutWindowDrops.h"

#include <algorithm>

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

void InvertPreview(const TbRect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  TbPenState saved{};
  TbGetPenState(&saved);
  TbPenSize(1, 1);
  TbPenMode(kPenPatternXor);
  TbFrameRect(&r);
  TbSetPenState(&saved);
}

// Where the dragged picture would land: its frame with its top-left corner at the mouse, in the
// window, clipped to the view.
TbRect PreviewAt(const LayoutEditor& editor, TbPoint mouse) {
  LibraryPictureChoice chosen;
  int16_t width = 0, height = 0;
  if (!InView(editor, mouse) || !Installed<LibraryPictureServices>().chosenPicture(&chosen)) return TbRect{0, 0, 0, 0};
  LayoutEditor::PlacedAsPicture(chosen, VSystem::IsShiftKeyDown(), VSystem::IsAltKeyDown(), &width, &height);
  const TbPoint at = editor.WindowToFormPoint(mouse);
  TbRect r = editor.FormToWindowRect(TbRect{at.v, at.h, int16_t(at.v + height), int16_t(at.h + width)});
  const TbRect& view = editor.viewRect;
  r.right = std::min(r.right, view.right);
  r.bottom = std::min(r.bottom, view.bottom);
  return r;
}

// The view outlined while the drag is over it, and the outline of the picture following the mouse.
void DrawOutline(DesignWindowDropRecord* record) {
  FormEditorState& s = TheFormEditorState();
  const bool shown = record->mode != kDropFeedbackEnd && record->element == kElementView && s.editor;
  const TbRect wanted = shown ? s.editor->viewRect : TbRect{0, 0, 0, 0};
  const TbRect preview = shown ? PreviewAt(*s.editor, record->point) : TbRect{0, 0, 0, 0};
  if (!SameRect(preview, s.dropPreview)) {
    InvertPreview(s.dropPreview);
    s.dropPreview = TbRect{0, 0, 0, 0};
  }
  if (!SameRect(wanted, s.dropOutline)) {
    InvertOutline(s.dropOutline);
    InvertOutline(wanted);
    s.dropOutline = wanted;
  }
  if (!SameRect(preview, s.dropPreview)) {
    InvertPreview(preview);
    s.dropPreview = preview;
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
  s.dropOutline = s.dropPreview = TbRect{0, 0, 0, 0};
  LibraryPictureChoice chosen;
  if (!s.editor || drop.keptElement != kElementView || drop.sourceObject != kPictureChooser ||
      !InView(*s.editor, drop.windowPoint) || !Installed<LibraryPictureServices>().chosenPicture(&chosen))
    return true;
  const TbPoint at = s.editor->WindowToFormPoint(drop.windowPoint);
  if (s.editor->PlaceLibraryPicture(chosen, at, drop.shift, VSystem::IsAltKeyDown())) RefreshLayoutWindow();
  else TbSysBeep(1);
  return true;
}
