// AlertSelector: which alert depends on who asks: a language process of an open database has the
// attention alert; the scheduler, the start-up and the shut-down use the toolbox's own. The
// confirmation is the toolbox's for everyone.
#include "language/callback/AlertSelector.h"

#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/ShellGlobals.h"

void ShowAlertSelector(EngineBlock& block) {
  if (InsideProcess() && DatabaseOpenFlag) {
    ShowAttentionAlert(block.text);
  } else {
    ShowAlertWithoutForm(block.text);
  }
}

void ShowConfirmSelector(EngineBlock& block) { block.second = ShowConfirmDialog(nullptr, block.text) ? 1 : 0; }
