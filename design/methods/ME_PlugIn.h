// ME_PlugIn: the panel of the method editor window's area "editor": a view splitter with both bars around
// the editor view of the window's document, filling the area; its split boxes cut it into panes that show
// the same document. The first view takes the keyboard focus when the panel does.
#pragma once

#include <string>

#include "toolbox/views/VDragDropProperties.h"
#include "toolbox/views/VPlugIn.h"

class ME_Document;
class ME_EditorView;
class VDragDropDragger;
class VViewSplitter;

// The drag flavours of the editor: a selection dragged out of an editor view, and data from outside
// (the editor takes text of it).
inline constexpr char16_t kEditorFlavour[] = u"__METHOD_EDITOR__";
inline constexpr char16_t kScrapFlavour[] = u"__SCRAP__";
// The messages the panel hands to the document's active view: relock, and the side panels shown or
// hidden.
enum : int32_t { kMsgRelockDocument = 1501, kMsgToggleSidePanels = 1502 };

class ME_PlugIn : public VPlugIn {
 public:
  ME_PlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data, ME_Document& document);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void TakeFocus() override;
  // Answers the area's first question with "takes clicks and keys": the editor is typed into.
  void HandleAreaEvent(AreaCallData& data) override;
  ME_EditorView& View() const { return *fView; }

  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  VDragDropProperties* GetDragDropProperties() override { return &fDragProperties; }
  // Drops: the frame tree asks AcceptsDrop, shows the feedback while the drag moves and leaves, and
  // hands over the drop.
  bool AcceptsDrop(VDragger* drag, const VPoint& point) override { return CanAcceptDrop(drag, point); }
  void DrawDropFeedback(VDragger* drag, int32_t x, int32_t y, VPainter* painter, int32_t phase) override;
  void Drop(VDragger* drag, int32_t x, int32_t y) override;

  bool CanAcceptDrop(VDragger* drag, const VPoint& point);
  // The document of a preview panel, which its area call-back made and deletes; null in an editor.
  ME_Document* PreviewDocument() const { return fPreviewDocument; }
  void SetPreviewDocument(ME_Document* document) { fPreviewDocument = document; }
  void DragOver(const VPoint& point, bool control);
  int32_t DropOffset() const { return fDropOffset; }

 private:
  // The document's view under a point of the panel, null for none.
  ME_EditorView* ViewAt(const VPoint& point);
  enum class DropKind { kNone, kEditorText, kObject, kScrap };
  static DropKind KindOf(VDragger* drag);

  DragDropPropertiesQ9Struct fDragProperties;
  ME_EditorView* fDropTarget = nullptr;
  int32_t fDropOffset = -1;  // -1 none, -2 no drop wanted here
  bool fDragFromHere = false;
  ME_Document* fPreviewDocument = nullptr;
  VViewSplitter* fScroller;  // the content, owned by the dock
  ME_EditorView* fView;      // the first pane's, owned by the splitter
};

class VDialQ9;

// The explorer's read-only method preview: the call-back of its area makes a document (no editor
// window, never locked, read-only) and a panel on the area's first event, hands the panel every event,
// and at the area's close event deletes the panel, then the document. The binding names the area
// object; a method is shown in a preview by its number.
void MethodPreviewAreaCallback(VPlugIn** panelSlot, AreaCallData* data, int32_t token, TbEventRecord* event);
void BindMethodPreviewArea(VDialQ9& dialog, const char* objectName);
void ShowMethodInPreview(VPlugIn* area, int16_t methodNumber);
