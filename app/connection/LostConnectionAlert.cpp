/*
 * Shows the lost-connection text as an alert and keeps a flag in the session state raised for as
 * long as the alert call lasts.
 */
#include "app/connection/LostConnectionAlert.h"

#include "app/connection/ConnectionDialog.h"
#include "app/connection/ConnectionState.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

ClientSessionState& Session() { return CurrentConnectionState().session; }

constexpr int16_t kLostConnectionText = 5;

}  // namespace

bool LostConnectionAlertShown() { return Session().lostConnectionShown; }

void ShowLostConnectionAlert() {
  unsigned char text[256];
  TbGetIndString(text, kConnectionTextsID, kLostConnectionText);
  Session().lostConnectionShown = true;
  // Returns once the alert is over, so the flag spans exactly its life.
  ShowAlertWithoutForm(text);
  Session().lostConnectionShown = false;
}
