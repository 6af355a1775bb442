/*
 * Connects the comment pane of a dialog area to the shell's state and saves its text as the
 * comment template. BindAutoCommentArea sets up the file and registers the hook, the hook notes
 * the pane when it appears in its slot, and the show and save calls then work on that noted pane.
 * ForgetAutoCommentArea clears all four values they share in AppShellState.
 */
#include "app/shell/AutoCommentArea.h"

#include "app/shell/AppShellState.h"
#include "design/methods/CommentEditor.h"
#include "design/methods/CommentRecord.h"
#include "toolbox/dialogs/AreaCallbacks.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/streams/VDesignResFile.h"
#include "toolbox/views/VPlugIn.h"

namespace {

constexpr unsigned char kArea[] = "\x0C" "vAutoComment";
// The answer of an active area that takes the keys as well as the clicks.
constexpr uint32_t kTakesClicksAndKeys = (1u << 8) | kAreaAnswerActive;

// The pane takes its clicks itself: the form hears nothing of them and keeps its focus elsewhere.
void FocusTheArea() {
  if (DialogContext* c = CurrentAppShellState().autoCommentDialog) FocusDialogObject(c, kArea);
}

// The pane's creation and its end are found by comparing the slot before and after
// CommentEditorHook, which does the real work. It runs first, so the answer to the active query
// set below is the one that stands.
void AutoCommentHook(VPlugIn** slot, AreaCallData* data, int32_t token, TbEventRecord* event) {
  VPlugIn* before = slot ? *slot : nullptr;
  CommentEditorHook(slot, data, token, event);
  AppShellState& s = CurrentAppShellState();
  if (!slot) return;
  // A text to type in, unlike the panes the area's answer takes for clicks only.
  if (event && event->what == kAreaActiveQuery && *slot)
    event->message = kTakesClicksAndKeys;
  // A new pane takes over the visibility remembered in autoCommentShown, since ShowAutoCommentArea
  // may have been called before there was a pane.
  if (*slot && *slot != before) {
    s.autoCommentPane = dynamic_cast<CommentEditor*>(*slot);
    if (s.autoCommentPane) {
      s.autoCommentPane->SetVisible(s.autoCommentShown);
      s.autoCommentPane->SetPressNotice(FocusTheArea);
      s.autoCommentPane->SetSavedByOwner(true);
    }
    if (s.autoCommentPane && s.autoCommentFile)
      s.autoCommentPane->ShowComment(s.autoCommentFile.get(), kCommentTemplate, kCommentTemplateNumber, false);
  } else if (!*slot && before) {
    // The slot was emptied, so the noted pointer is dropped before a later show or save could use
    // it.
    s.autoCommentPane = nullptr;
  }
}

}  // namespace

void BindAutoCommentArea(DialogContext* context) {
  AppShellState& s = CurrentAppShellState();
  s.autoCommentFile = std::make_shared<VDesignResFile>();
  s.autoCommentDialog = context;
  BindDialogAreaCallback(context, kArea, RegisterAreaCallback(AutoCommentHook, context));
}

void ShowAutoCommentArea(bool shown) {
  AppShellState& s = CurrentAppShellState();
  s.autoCommentShown = shown;
  if (s.autoCommentPane) s.autoCommentPane->SetVisible(shown);
}

bool SaveAutoComment() {
  CommentEditor* pane = CurrentAppShellState().autoCommentPane;
  VResourceFile* file = CurrentAppShellState().autoCommentFile.get();
  return pane && file && pane->SaveComment(file, kCommentTemplate, kCommentTemplateNumber);
}

void ForgetAutoCommentArea() {
  AppShellState& s = CurrentAppShellState();
  // The pane was handed the file's raw pointer, so it is detached before this reference to the
  // file is released.
  if (s.autoCommentPane) s.autoCommentPane->Detach();
  s.autoCommentPane = nullptr;
  s.autoCommentFile.reset();
  s.autoCommentShown = false;
  s.autoCommentDialog = nullptr;
}
