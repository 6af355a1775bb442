#include "design/formeditor/FormEditorState.h"

#include "design/formeditor/LayoutWindow.h"
#include "platform/state/ProgramState.h"

namespace {

const bool kRegistered = RegisterStateReset("design/formeditor", ResetFormEditorState);

}  // namespace

FormEditorState& TheFormEditorState() {
  static FormEditorState state;
  return state;
}

void ResetFormEditorState() {
  CloseLayoutWindow();
  TheFormEditorState().editor.reset();
}
