// IconEditorArea: the panel that puts the picture editor into a dialog form's plug-in area: the
// editor view in a scroller, the editor's tool bar above it, and the editor's numbered commands
// turned into calls on the view that last took the focus.
#pragma once

#include <cstdint>

#include "toolbox/views/VPlugIn.h"

class VIconEditorView;

// The editor's numbered commands that its tool bar sends up to the dialog and the dialog hands back to
// the panel.
bool IsEditorPanelCommand(int32_t code);

class VIconEditorArea : public VPlugIn {
 public:
  VIconEditorArea(VObject* dialog, const unsigned char* name, AreaCallData* data);

  VIconEditorView* GetCurrentView() const { return fCurrentView; }
  // Every command is taken.
  bool HandleCommand(VFrame* sender, int32_t code, intptr_t parameter) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  int32_t GetCursorIdAt(const VPoint&) override { return 0; }
  // The area takes the keys: the arrows, Delete and Enter act on a floating selection.
  void HandleAreaEvent(AreaCallData& data) override;

 private:
  VIconEditorView* fCurrentView = nullptr;
};
