// LayoutWindowDrops: a drop is taken only inside the form's view, from the picture page's chooser with a
// picture chosen or from the explorer's tables and forms lists with a field or a form of another table
// selected; the outline is drawn and erased by inversion, so the preview under it stays as the runtime
// drew it.
#include "design/formeditor/LayoutWindowDrops.h"

#include <algorithm>
#include <vector>

#include "design/formeditor/ExplorerDragServices.h"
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

// The editor whose window the record is.
LayoutWindowRecord* OwnerOf(const DesignWindowDropRecord* record) {
  for (const auto& layout : TheFormEditorState().layouts)
    if (&layout->dropRecord == record) return layout.get();
  return nullptr;
}

bool InView(const LayoutEditor& editor, TbPoint p) {
  const TbRect& r = editor.viewRect;
  return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

// What the explorer's list of that name carries that the form can take: a field, or a form of another
// table that its component lets be shown.
bool ExplorerItemFor(const LayoutEditor& editor, const std::string& source, ExplorerDraggedItem* item) {
  if (source.empty() || !Installed<ExplorerDragServices>().draggedItem(source, item)) return false;
  if (item->kind == ExplorerDraggedItem::Kind::kField) return true;
  return item->kind == ExplorerDraggedItem::Kind::kForm && item->table != editor.Table() && !item->formProtected;
}

// Whether the drag from that source may be dropped on the form; the size of what it would make.
bool Droppable(const LayoutEditor& editor, const std::string& source, int16_t* width, int16_t* height) {
  constexpr int16_t kFieldWidth = 80, kFieldHeight = 17, kSubformWidth = 300, kSubformHeight = 100;
  LibraryPictureChoice chosen;
  ExplorerDraggedItem item;
  if (source == kPictureChooser && Installed<LibraryPictureServices>().chosenPicture(&chosen)) {
    LayoutEditor::PlacedAsPicture(chosen, VSystem::IsShiftKeyDown(), VSystem::IsAltKeyDown(), width, height);
    return true;
  }
  if (!ExplorerItemFor(editor, source, &item)) return false;
  const bool field = item.kind == ExplorerDraggedItem::Kind::kField;
  *width = field ? kFieldWidth : kSubformWidth;
  *height = field ? kFieldHeight : kSubformHeight;
  return true;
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

// Where what is dragged would land: its frame with its top-left corner at the mouse, in the window,
// clipped to the view.
TbRect PreviewAt(const LayoutEditor& editor, const std::string& source, TbPoint mouse) {
  int16_t width = 0, height = 0;
  if (!InView(editor, mouse) || !Droppable(editor, source, &width, &height)) return TbRect{0, 0, 0, 0};
  const TbPoint at = editor.WindowToFormPoint(mouse);
  TbRect r = editor.FormToWindowRect(TbRect{at.v, at.h, int16_t(at.v + height), int16_t(at.h + width)});
  const TbRect& view = editor.viewRect;
  r.right = std::min(r.right, view.right);
  r.bottom = std::min(r.bottom, view.bottom);
  return r;
}

// The view outlined while the drag is over it, and the outline of the picture following the mouse.
void DrawOutline(LayoutWindowRecord& s, DesignWindowDropRecord* record) {
  const bool shown = record->mode != kDropFeedbackEnd && record->element == kElementView && s.editor;
  const TbRect wanted = shown ? s.editor->viewRect : TbRect{0, 0, 0, 0};
  const TbRect preview = shown ? PreviewAt(*s.editor, record->source, record->point) : TbRect{0, 0, 0, 0};
  if (!SameRect(preview, s.dropPreview)) {
    InvertDropFrame(s.dropPreview);
    s.dropPreview = TbRect{0, 0, 0, 0};
  }
  if (!SameRect(wanted, s.dropOutline)) {
    InvertOutline(s.dropOutline);
    InvertOutline(wanted);
    s.dropOutline = wanted;
  }
  if (!SameRect(preview, s.dropPreview)) {
    InvertDropFrame(preview);
    s.dropPreview = preview;
  }
  record->feedback = wanted;
}

int32_t LayoutWindowProc(DesignWindowDropRecord* record, int16_t message) {
  LayoutWindowRecord* owner = OwnerOf(record);
  if (!record || !owner || !owner->editor) return 0;
  LayoutWindowRecord& s = *owner;
  if (message == kDesignMsgElementAt) {
    int16_t width = 0, height = 0;
    record->element =
        InView(*s.editor, record->point) && Droppable(*s.editor, record->source, &width, &height) ? kElementView : 0;
    return record->element;
  }
  if (message == kDesignMsgDropFeedback) DrawOutline(s, record);
  if (message == kDesignMsgIdle) HandleLayoutWindowDropOn(s.window);
  return 0;
}

}  // namespace

void InvertDropFrame(const TbRect& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  TbPenState saved{};
  TbGetPenState(&saved);
  TbPenSize(1, 1);
  TbPenMode(kPenPatternXor);
  TbFrameRect(&r);
  TbSetPenState(&saved);
}

DesignWindowDropRecord* LayoutWindowDropRecordOf(HWND window) {
  if (!window) return nullptr;
  LayoutWindowRecord* owner = nullptr;
  for (const auto& layout : TheFormEditorState().layouts)
    if (layout->window && TbGetWindowHWND(layout->window) == window) owner = layout.get();
  if (!owner) return nullptr;
  LayoutWindowRecord& s = *owner;
  DesignWindowDropRecord& record = s.dropRecord;
  record.window = s.window;
  record.procedure = LayoutWindowProc;
  record.allowsDrops = s.editor != nullptr;
  return &record;
}

bool HandleLayoutWindowDrop() {
  bool handled = false;
  // The records stay put while a drop is placed: the list of editors is copied first.
  std::vector<TbWindowPtr> windows;
  for (const auto& layout : TheFormEditorState().layouts) windows.push_back(layout->window);
  for (TbWindowPtr window : windows) handled = HandleLayoutWindowDropOn(window) || handled;
  return handled;
}

bool HandleLayoutWindowDropOn(TbWindowPtr window) {
  LayoutWindowRecord* owner = nullptr;
  for (const auto& layout : TheFormEditorState().layouts)
    if (layout->window == window) owner = layout.get();
  if (!owner) return false;
  LayoutWindowRecord& s = *owner;
  DesignWindowDropRecord::Drop& drop = s.dropRecord.drop;
  if (!drop.pending) return false;
  drop.pending = false;
  s.dropOutline = s.dropPreview = TbRect{0, 0, 0, 0};
  if (!s.editor || drop.keptElement != kElementView || !InView(*s.editor, drop.windowPoint)) return true;
  const TbPoint at = s.editor->WindowToFormPoint(drop.windowPoint);
  LibraryPictureChoice chosen;
  ExplorerDraggedItem item;
  LayoutObject* placed = nullptr;
  if (drop.sourceObject == kPictureChooser && Installed<LibraryPictureServices>().chosenPicture(&chosen))
    placed = s.editor->PlaceLibraryPicture(chosen, at, drop.shift, VSystem::IsAltKeyDown());
  else if (ExplorerItemFor(*s.editor, drop.sourceObject, &item))
    placed = item.kind == ExplorerDraggedItem::Kind::kField
                 ? s.editor->PlaceDroppedField(item.table, item.field, at)
                 : s.editor->PlaceDroppedForm(item.table, item.formName, drop.shift, at);
  if (placed) RefreshLayoutWindowOf(s.window);
  else TbSysBeep(1);
  return true;
}
