/*
 * Drops an object method's two stored parts in turn, either of which may be absent, then writes
 * the local resource file once if something was removed.
 */
#include "design/methods/ObjectMethods.h"

#include "design/methods/CommentRecord.h"
#include "design/methods/MethodEditor.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

bool DeleteObjectMethod(int16_t method) {
  if (method == 0) return true;
  // An editor left open would save the method back under its number.
  if (MethodEditor* editor = FindMethodEditor(method)) editor->Close(false);
  bool removed = false;
  for (TbTypeCode type : {kTypeMethodCode, kCommentMethod}) {
    TbHandle h = GetPseudoResource(type, method, false);
    if (!h) continue;
    // A handle is disposed only once it is out of the file; otherwise the file still refers to it.
    if (RemovePseudoResource(h)) {
      DisposeMemHandle(h);
      removed = true;
    }
  }
  PseudoResError = 0;
  if (removed && IsLocalPseudoResFile(CurPseudoResFile())) return UpdatePseudoResFile(CurPseudoResFile());
  return true;
}
