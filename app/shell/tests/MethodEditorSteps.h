// MethodEditorSteps: a method's editor window run in its own process on the headless screen, with the
// test's steps taken in turn while it runs.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "design/methods/MethodEditor.h"
#include "platform/display/DisplayScreen.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbWindows.h"
#include "tests/LanguageProcess.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"

// The method's open editor, null while it is not (or no longer) open.
inline MethodEditor* OpenEditorOf(int16_t method) {
  MethodEditor* editor = FindMethodEditor(method);
  return editor && editor->IsOpen() ? editor : nullptr;
}

// The rectangle of a line of the editor's panel list in the window's content, once the editor is in
// front (it is brought there first); false until then, or when the line is not shown.
inline bool PanelLineInFront(MethodEditor* editor, int16_t panel, int32_t line, TbRect* row) {
  if (TbFrontWindow() != editor->GetNativeWindow()) {
    editor->BringToFront();
    return false;
  }
  HierList* list = editor->PanelList(panel);
  return list && list->lineHeight > 0 && GetHierListLineGeometry(list, line, row, nullptr);
}

// Opens the method's editor and takes the steps, each once the one before it is done (a step answers
// false to be tried again) and the screen's input has been taken; the last step closes the window.
inline void RunMethodEditorSteps(int16_t method, std::vector<std::function<bool()>> steps) {
  const int16_t n = OpenMethodEditor(method);
  ASSERT_GT(n, 0);
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  size_t next = 0;
  while (ProcessIsAlive(n) && std::chrono::steady_clock::now() < limit) {
    RunSchedulerPass(true);
    if (next < steps.size() && OpenEditorOf(method) && DisplayPendingInputCount() == 0 &&
        !TbEventAvail(kTbEveryEvent, nullptr) && steps[next]())
      ++next;
  }
  EXPECT_FALSE(ProcessIsAlive(n)) << "the editor did not close; steps done: " << next;
  EXPECT_EQ(next, steps.size());
}
