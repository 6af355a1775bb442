// AlertSelector: which alert depends on who asks: a language process of an open database has the
// attention alert; the scheduler, the start-up and the shut-down use the toolbox's own.
#include "AlertSelector.h"

#include "Alerts.h"
#include "ProcessTable.h"
#include "ShellGlobals.h"

void ShowAlertSelector(EngineBlock& block) {
  if (InsideProcess() && DatabaseOpenFlag) {
    ShowAttentionAlert(block.text);
  } else {
    ShowToolboxAlert(block.text);
  }
}
