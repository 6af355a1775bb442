// AnotherDatabase: the chosen server is not connected to from the dialog: the open database still holds
// the connection and its structure's files, and a second opening beside them would mix two structures.
// The program starts over with the address instead; a server that cannot be reached then shows the
// connection dialog again, as at any start.
#include "app/shell/AnotherDatabase.h"

#include <utility>

#include "app/connection/ConnectionDialog.h"
#include "app/shell/AppShellState.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr int16_t kNewDatabaseText = 6;  // in the client's texts about its server

// The dialog's try: the address is only kept; the opening comes with the start over.
int16_t KeepChosenServer(const std::string& address, void* context) {
  *static_cast<std::string*>(context) = address;
  return 0;
}

}  // namespace

bool OpenOrCreateDatabase(int16_t mode) {
  if (mode == kNewDatabase) {
    unsigned char text[256];
    TbGetIndString(text, kConnectionTextsID, kNewDatabaseText);
    if (text[0]) ShowAlertWithoutForm(text);
  }
  std::string chosen;
  ServerConnectionAnswer answer;
  if (!RunServerConnectionDialog("", KeepChosenServer, &chosen, &answer) || chosen.empty()) return false;
  CurrentAppShellState().anotherDatabase = chosen;
  RequestApplicationQuit();
  return true;
}

std::string TakeAnotherDatabase() { return std::exchange(CurrentAppShellState().anotherDatabase, std::string()); }
