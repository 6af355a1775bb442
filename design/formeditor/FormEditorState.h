// FormEditorState: the form editor's mutable state in one record: the layout editor's window with
// its editing context, the shown form of the runtime's preview, and the tool palette. One accessor,
// one reset for the test fixtures.
#pragma once

#include <cstdint>
#include <memory>

#include "design/formeditor/LayoutEditor.h"
#include "platform/porting/TbWindows.h"

struct FormEditorState {
  std::unique_ptr<LayoutEditor> editor;
  TbWindowPtr window = nullptr;   // the layout editor's window
  TbWindowPtr palette = nullptr;  // its tools
  void* preview = nullptr;        // the runtime's showing of the form in the window
};

FormEditorState& TheFormEditorState();
void ResetFormEditorState();
