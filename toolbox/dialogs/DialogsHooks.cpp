#include "toolbox/dialogs/DialogsHooks.h"

#include "toolbox/dialogs/AIcon.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/graphics/DialogIconServices.h"
#include "toolbox/streams/PseudoResDialogServices.h"

namespace {

TbHandle LoadFrameworkIcon(int16_t number) { return AIcon(number, 0).DetachData(); }

}  // namespace

void InstallDialogsHooks() {
  InstallPseudoResDialogServices({ShowToolboxAlert, ShowConfirmDialog});
  InstallDialogIconServices({LoadFrameworkIcon});
}
