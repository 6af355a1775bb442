#include "app/connection/LostConnectionAlert.h"

#include "app/connection/ConnectionDialog.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

constexpr int16_t kLostConnectionText = 5;

bool gShown = false;

}  // namespace

bool LostConnectionAlertShown() { return gShown; }

void ShowLostConnectionAlert() {
  unsigned char text[256];
  TbGetIndString(text, kConnectionTextsID, kLostConnectionText);
  gShown = true;
  ShowToolboxAlert(text);
  gShown = false;
}
