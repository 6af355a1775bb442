/*
 * Hosts the method editor's view inside a form area and links the area's events, focus, messages
 * and drags to the document. A drag passes through three steps that share fields: CanAcceptDrop
 * picks the pane and notes whether the drag began in this window, DragOver turns the pointer into
 * a text offset, and Drop uses up that offset. The same panel serves the explorer's preview, where
 * the area callback creates the document with the panel and deletes both when the area closes.
 */
#include "design/methods/ME_PlugIn.h"

#include <cstring>
#include <utility>

#include "design/methods/MacroFiles.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/dialogs/VDialQ9.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VKeySwitch.h"
#include "toolbox/views/VViewSplitter.h"

ME_PlugIn::ME_PlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data, ME_Document& document)
    : VPlugIn(dialog, name, data) {
  fScroller = new VViewSplitter(this, true, true, true, true);
  fScroller->SetSize(GetWidth(), GetHeight(), kRedrawNone);
  const VRect whole(0, 0, GetWidth(), GetHeight());
  fView = new ME_EditorView(fScroller, &whole, document);
  fScroller->SetScrolledView(fView, true);
  SetContent(fScroller);
  // Laid out once the view sits in the splitter at the panel's size.
  document.Relayout(true, true);
  // Only the editor's own flavour is declared; the others are told apart when a drag arrives.
  fDragProperties.RemoveAcceptedTypes();
  fDragProperties.RemoveOfferedTypes();
  fDragProperties.AddType(true, true, kEditorFlavour);
  fDragProperties.AddKinds(kDragKindEditorText);
}

void ME_PlugIn::SetSize(int32_t width, int32_t height, int16_t mode) {
  VPlugIn::SetSize(width, height, mode);
  // The splitter follows each change of size, so the panes go on filling the area.
  if (fScroller) fScroller->SetSize(width, height, mode);
}

void ME_PlugIn::TakeFocus() {
  // In an editor window the macros files may have changed while another window was in front.
  if (GetDialog() && fView) {
    // Reloading comes first, so the names shown and the menus reflect the current macros. A
    // preview panel is built with a null dialog and is meant to pass this block by.
    ReloadMacrosIfChanged();
    if (ME_DocumentOwner* editor = fView->Document().Editor()) editor->ShowMacroNames();
    fView->Document().UpdateMenus();
  }
  VPlugIn::TakeFocus();
  // The view receives the keyboard after the panel itself has taken focus, and is not asked again
  // if it already has it.
  if (fView && !fView->IsFocused()) fView->RequestFocus();
}

void ME_PlugIn::HandleAreaEvent(AreaCallData& data) {
  // Tab without Shift is the editor's (type-ahead), not the form's move to its next object.
  constexpr uint16_t kShiftModifier = 0x0200;
  constexpr uint32_t kTabCharacter = 9;
  TbEventRecord* event = data.event;
  // The low byte of a key event's message is the character code. With Shift held, or when the
  // first view lacks the focus, Tab goes on to the base class.
  if (event && (event->what == kAreaKeyDownEvent || event->what == kAreaAutoKeyEvent) &&
      (event->message & 0xFF) == kTabCharacter && !(event->modifiers & kShiftModifier) && fView && fView->IsFocused()) {
    VKeySwitch key(*event, 1);
    fView->HandleKey(key);
    // The answer travels back in the event's own message field, so the character is read from it
    // before this line.
    event->message = kAreaAnswerTaken;
    return;
  }
  VPlugIn::HandleAreaEvent(data);
  constexpr uint32_t kTakesKeys = 1 << 8;
  // Adds to the base class's answer and so must follow it; the bit is set only when that answer
  // was "active".
  if (data.event && data.event->what == kAreaActiveQuery && data.event->message == kAreaAnswerActive)
    data.event->message |= kTakesKeys;
}

// ---- messages and drops ----

namespace {

constexpr TbTypeCode kUnicodeText = TbFourCC("utxt"), kPlainText = TbFourCC("TEXT");

// Properties carried by the drag itself win over those of the frame it started from.
VDragDropProperties* SourceProperties(VDragger* drag) {
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  if (!carried) return nullptr;
  if (carried->GetProperties()) return carried->GetProperties();
  return drag->GetSourceFrame() ? drag->GetSourceFrame()->GetDragDropProperties() : nullptr;
}

// The text a drag carries: UTF-16 first, else the plain text as UTF-8.
std::u16string DraggedText(VDragger* drag) {
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  if (!carried || !carried->HasDragScrap()) return {};
  VDragScrap& scrap = carried->GetDragScrap();
  std::u16string text;
  if (TbHandle h = scrap.GetData(kUnicodeText)) {
    // The handle's size is in bytes, so 10 bytes give 5 UTF-16 units. The text is copied out
    // before the handle is disposed of.
    text.assign(reinterpret_cast<const char16_t*>(*h), size_t(TbGetHandleSize(h)) / sizeof(char16_t));
    TbDisposeHandle(h);
  } else if (TbHandle p = scrap.GetData(kPlainText)) {
    text = ME_Utf8ToText(std::string(*p, size_t(TbGetHandleSize(p))));
    TbDisposeHandle(p);
  }
  return text;
}

}  // namespace

ME_PlugIn::DropKind ME_PlugIn::KindOf(VDragger* drag) {
  const VDragDropProperties* source = SourceProperties(drag);
  if (!source) return DropKind::kNone;
  // The editor's flavour decides alone and is tested first; the other two kinds also need matching
  // data in the drag's scrap.
  if (source->Offers(kEditorFlavour)) return DropKind::kEditorText;
  auto* carried = dynamic_cast<VDragDropDragger*>(drag);
  VDragScrap* scrap = carried && carried->HasDragScrap() ? &carried->GetDragScrap() : nullptr;
  // The size must match exactly, because Drop copies the data straight into an ME_ObjectDrop.
  if (source->Offers(kObjectFlavour) && scrap && scrap->GetDataSize(kObjectDropType) == int32_t(sizeof(ME_ObjectDrop)))
    return DropKind::kObject;
  if (source->Offers(kScrapFlavour) && scrap && (scrap->HasKind(kUnicodeText) || scrap->HasKind(kPlainText)))
    return DropKind::kScrap;
  return DropKind::kNone;
}

ME_EditorView* ME_PlugIn::ViewAt(const VPoint& point) {
  int32_t px = 0, py = 0;
  GetScreenPosition(&px, &py);
  for (ME_EditorView* view : fView->Document().Views()) {
    int32_t vx = 0, vy = 0;
    view->GetScreenPosition(&vx, &vy);
    // Moves the point from panel to view coordinates by way of the screen. With the panel at (100,
    // 50) and a view at (100, 250), panel point (30, 220) is (30, 20) in the view. Right and
    // bottom edges are excluded, so touching panes do not both claim a point.
    const int32_t x = point.GetX() + px - vx, y = point.GetY() + py - vy;
    if (view->IsVisible() && x >= 0 && y >= 0 && x < view->GetWidth() && y < view->GetHeight()) return view;
  }
  return nullptr;
}

// Besides answering, records the target pane and the drag's origin, which DragOver and
// DrawDropFeedback rely on afterwards.
bool ME_PlugIn::CanAcceptDrop(VDragger* drag, const VPoint& point) {
  ME_EditorView* view = ViewAt(point);
  if (!view || !view->Document().IsEditable()) return false;
  fDropTarget = view;
  switch (KindOf(drag)) {
    case DropKind::kEditorText:
      // A move inside the window when the drag started in one of its views.
      fDragFromHere = drag->GetSourceFrame() && drag->GetSourceFrame()->GetWindowFrame() == GetWindowFrame();
      return true;
    case DropKind::kObject:
      fDragFromHere = false;
      return true;
    case DropKind::kScrap:
      fDragFromHere = false;
      return true;
    case DropKind::kNone:
      break;
  }
  return false;
}

void ME_PlugIn::DragOver(const VPoint& point, bool control) {
  ME_EditorView* view = ViewAt(point);
  if (!view) {
    // Outside every pane the last offset is forgotten, so a release there drops nothing.
    fDropOffset = -1;
    return;
  }
  int32_t px = 0, py = 0, vx = 0, vy = 0, ox = 0, oy = 0;
  GetScreenPosition(&px, &py);
  view->GetScreenPosition(&vx, &vy);
  view->GetScrollOrigin(&ox, &oy);
  fDropTarget = view;
  const bool fromHere = fDragFromHere;
  // The scroll origin is added because the view tracks the drop in its scrolled content: 20 below
  // the view's top with 300 scrolled away is 320.
  fDropOffset = view->TrackDrop(point.GetX() + px - vx + ox, point.GetY() + py - vy + oy, control, fromHere);
}

void ME_PlugIn::DrawDropFeedback(VDragger* drag, int32_t x, int32_t y, VPainter*, int32_t phase) {
  if (phase == 1) {
    // The drag leaves: the drop caret goes, the place is kept for a drop that follows at once.
    if (fDropTarget) fDropTarget->EndDropFeedback();
    return;
  }
  DragOver(VPoint(x, y), VSystem::IsControlKeyDown() || (drag && drag->GetStartClic().IsCtrl()));
}

void ME_PlugIn::Drop(VDragger* drag, int32_t x, int32_t y) {
  ME_EditorView* view = ViewAt(VPoint(x, y));
  // The text position comes from the last DragOver; x and y only choose the pane. Resetting it
  // here keeps one offset from serving two drops.
  const int32_t offset = std::exchange(fDropOffset, -1);
  if (!view || !view->Document().IsEditable() || offset == -1) return;
  view->EndDropFeedback();
  switch (KindOf(drag)) {
    case DropKind::kEditorText: {
      // Null when the drag did not start in an editor view, and then no text is moved or copied.
      auto* source = dynamic_cast<ME_EditorView*>(drag->GetSourceFrame());
      // The drag's modifier: Control held at the press or now copies.
      const bool copy = drag->GetStartClic().IsCtrl() || VSystem::IsControlKeyDown();
      if (offset != -2 && source) view->DropText(*source, offset, copy);
      break;
    }
    case DropKind::kObject: {
      ME_ObjectDrop drop;
      if (TbHandle h = static_cast<VDragDropDragger*>(drag)->GetDragScrap().GetData(kObjectDropType)) {
        std::memcpy(&drop, *h, sizeof drop);
        TbDisposeHandle(h);
      }
      drop.dropOffset = offset;
      // The caret is put at the drop place before the object's name is handled.
      view->Document().SetSelection(offset, offset);
      view->Document().DropObjectName(drop);
      view->RequestFocus();
      view->Invalidate(kRedrawLater);
      break;
    }
    case DropKind::kScrap:
      view->InsertDroppedText(offset, DraggedText(drag));
      break;
    case DropKind::kNone:
      break;
  }
  fDropTarget = nullptr;
}

// Relocking is answered with 1 even when the document was locked already. The side panel message
// goes to the active view, or to the first one when none is active.
intptr_t ME_PlugIn::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  if (code == kMsgRelockDocument) {
    ME_Document& document = fView->Document();
    if (!document.IsLocked()) document.Relock();
    return 1;
  }
  if (code == kMsgToggleSidePanels) {
    ME_EditorView* view = fView->Document().ActiveView();
    return (view ? view : fView)->SendMessage(sender, code, parameter);
  }
  return VPlugIn::SendMessage(sender, code, parameter);
}

// ---- the explorer's preview ----

void MethodPreviewAreaCallback(VPlugIn** panelSlot, AreaCallData* data, int32_t, TbEventRecord* event) {
  if (!panelSlot || !data || !event) return;
  if (!*panelSlot) {
    // A close event with no panel must not create one just to delete it.
    if (event->what == kAreaCloseEvent) return;
    auto* document = new ME_Document(nullptr, nullptr, true);
    auto* panel = new ME_PlugIn(nullptr, data->name, data, *document);
    panel->SetPreviewDocument(document);
    *panelSlot = panel;
  }
  auto* panel = static_cast<ME_PlugIn*>(*panelSlot);
  // The panel sees the close event too, before it is deleted below.
  panel->HandleAreaEvent(*data);
  if (event->what != kAreaCloseEvent) return;
  // The views leave their document as they go: the panel goes first.
  ME_Document* document = panel->PreviewDocument();
  *panelSlot = nullptr;
  // The document pointer has been read and the slot emptied by now, as a deleted panel can no
  // longer be asked for its document.
  delete panel;
  delete document;
}

void BindMethodPreviewArea(VDialQ9& dialog, const char* objectName) {
  dialog.BindAreaCallback(objectName, MethodPreviewAreaCallback);
}

void ShowMethodInPreview(VPlugIn* area, int16_t methodNumber) {
  auto* panel = dynamic_cast<ME_PlugIn*>(area);
  // Null for an editor window's panel as well, so a document being edited is never cleared from
  // here.
  ME_Document* document = panel ? panel->PreviewDocument() : nullptr;
  if (!document) return;
  document->Clear();
  document->Load(methodNumber);
  document->Relayout(true, true);
}
