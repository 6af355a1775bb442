#include "design/formeditor/FormEditorState.h"

#include "design/formeditor/LayerPalette.h"
#include "design/formeditor/LayoutWindow.h"
#include "design/formeditor/PropertiesWindow.h"
#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("design/formeditor", ResetFormEditorState);

}  // namespace

FormEditorState& TheFormEditorState() {
  static FormEditorState state;
  return state;
}

void ResetFormEditorState() {
  // A reset keeps nothing of an open form.
  for (const auto& layout : TheFormEditorState().layouts)
    if (layout->editor) layout->editor->SetModified(false);
  CloseAllLayoutWindows();
  ClosePropertiesWindow();
  CloseLayerPalette();
  // The rest as at start: the chooser's options, the tab shown, the colours of new objects.
  TheFormEditorState() = FormEditorState{};
}
