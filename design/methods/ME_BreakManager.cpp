/*
 * Refreshes a document's breakpoint marks whenever the debugger announces a change. Registration
 * and queries go through the installed shell services; a message reaches HandleMessage, which
 * refills the document's own vector and then asks its views to redraw.
 */
#include "design/methods/ME_BreakManager.h"

#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/MethodEditorState.h"
#include "toolbox/views/FrameMessages.h"

void GetMethodBreakpoints(int16_t methodNumber, std::vector<uint16_t>* marks) {
  marks->clear();
  Installed<MethodEditorShellServices>().methodBreakpoints(methodNumber, marks);
}

void RegisterBreakListener(VMsgHandler* handler) { Installed<MethodEditorShellServices>().registerBreakListener(handler); }

void UnregisterBreakListener(VMsgHandler* handler) {
  Installed<MethodEditorShellServices>().unregisterBreakListener(handler);
}

ME_BreakManager::ME_BreakManager(ME_Document& document) : fDocument(document) { RegisterBreakListener(this); }

// The listener was registered by its address, so it must be withdrawn before the object goes. The
// document is held by reference and must outlive it.
ME_BreakManager::~ME_BreakManager() { UnregisterBreakListener(this); }

bool ME_BreakManager::ReceiveMessage(VObject*, int32_t code, intptr_t, intptr_t) { return HandleMessage(code); }

bool ME_BreakManager::HandleMessage(int32_t code) {
  // False leaves other messages unhandled.
  if (code != kMsgDebuggerChanged) return false;
  // A document not loaded yet has no method whose marks it could show.
  if (fDocument.MethodNumber() == 0) return true;
  GetMethodBreakpoints(fDocument.MethodNumber(), &fDocument.BreakMarks());
  // The marks sit in the gutter: the lines keep their measures.
  for (ME_EditorView* view : fDocument.Views()) view->Invalidate(kRedrawLater);
  return true;
}
