// ME_PlugIn: the panel of the method editor window's area "editor": a view splitter with both bars around
// the editor view of the window's document, filling the area; its split boxes cut it into panes that show
// the same document. The first view takes the keyboard focus when the panel does.
#pragma once

#include "toolbox/views/VPlugIn.h"

class ME_Document;
class ME_EditorView;
class VViewSplitter;

class ME_PlugIn : public VPlugIn {
 public:
  ME_PlugIn(VObject* dialog, const unsigned char* name, AreaCallData* data, ME_Document& document);

  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void TakeFocus() override;
  // Answers the area's first question with "takes clicks and keys": the editor is typed into.
  void HandleAreaEvent(AreaCallData& data) override;
  ME_EditorView& View() const { return *fView; }

 private:
  VViewSplitter* fScroller;  // the content, owned by the dock
  ME_EditorView* fView;      // the first pane's, owned by the splitter
};
