/*
 * Fills the toolbox's table of window kinds from a fixed list and handles the events of dialog
 * windows. BuildWindowKindTable walks the rows in order, picks a hook by the row's code and adds
 * the kind; a server build skips the rows not marked for it. DialogWindowKindHook is the hook
 * given to the dialogs' kind and passes what it receives on to the dialog routing or closes the
 * dialog.
 */
#include "app/shell/ApplicationWindowKinds.h"

#include "design/methods/CompilerWindow.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogRouting.h"
#include "toolbox/system/WindowKinds.h"
#include "toolbox/views/ClipboardWindow.h"
#include "design/structure/StructureHooks.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableChooser.h"

namespace {

struct KindRow {
  TbTypeCode code;
  bool idleEvents;
  bool onServer;
};

// Rows are added from top to bottom, so inserting or moving one shifts the place of those after
// it.
const KindRow kKinds[] = {
    {TbFourCC("PROC"), true, false},  {TbFourCC("ORGA"), false, false}, {TbFourCC("MENU"), false, false},
    {TbFourCC("ENUM"), false, false}, {TbFourCC("FORM"), false, false}, {TbFourCC("STRU"), true, false},
    {TbFourCC("EXPL"), false, false}, {TbFourCC("PIC#"), false, false}, {TbFourCC("SRCH"), false, false},
    {kCompilerWindowKind, false, false}, {TbFourCC("Objl"), false, false}, {TbFourCC("TlKt"), false, false},
    {TbFourCC("RtEx"), false, true},  {TbFourCC("TBQ9"), true, true},   {kDialogWindowKind, false, true},
    {kUserWindowKind, false, true},   {kTableWindowKind, false, true},  {kClipboardWindowKind, false, false},
    {kTableChooserKindCode, false, false},
};

enum : int16_t { kDialogEventPress = 1, kDialogEventKey = 3, kDialogEventUpdate = 4, kDialogEventActivate = 6 };

}  // namespace

void BuildWindowKindTable(bool server) {
  ClearWindowKindTable();
  for (const KindRow& k : kKinds) {
    // Skipped rows leave no gap: 'RtEx' is the thirteenth kind for the client and the first on the
    // server.
    if (server && !k.onServer) continue;
    WindowKindHookProc hook = k.code == kDialogWindowKind ? DialogWindowKindHook
                              : k.code == kClipboardWindowKind ? ClipboardWindowHandler
                              : k.code == kStructureWindowKind  ? StructureWindowKindHook
                              : k.code == kTableChooserKindCode ? TableChooserWindowKindHook
                              : k.code == kCompilerWindowKind   ? CompilerWindowEvents
                                                                : nullptr;
    AddWindowKind(k.code, hook, k.idleEvents, nullptr);
  }
}

// Answers 1 when the event was taken and 0 when not, except on close, where CloseDialog's own
// answer is returned.
int16_t DialogWindowKindHook(TbWindowPtr window, int32_t, int16_t event, const unsigned char*, intptr_t data) {
  switch (event) {
    case kDialogEventPress:
    case kDialogEventKey:
    case kDialogEventUpdate:
    case kDialogEventActivate: {
      // The data is read as an event record for these four events alone; a null one counts as not
      // handled.
      auto* record = reinterpret_cast<TbEventRecord*>(data);
      return record && RouteEventToDialog(record) ? 1 : 0;
    }
    case kWindowKindEventClose:
      if (DialogContext* context = GetWindowDialogContext(window)) return CloseDialog(context, false);
      return 0;
    default: return 0;
  }
}
