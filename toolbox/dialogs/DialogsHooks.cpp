#include "toolbox/dialogs/DialogsHooks.h"

#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/streams/PseudoResDialogServices.h"

void InstallDialogsHooks() {
  InstallPseudoResDialogServices({ShowToolboxAlert, ShowConfirmDialog});
}
