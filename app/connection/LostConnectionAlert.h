// LostConnectionAlert: the alert that tells the user the connection to the server was lost (the
// toolbox's alert with text 5 of the client's server texts). While it is on screen
// LostConnectionAlertShown is true, and the processes that would ask the server wait for it to go.
// Where alerts are not allowed (no screen) the message is written as a line instead.
#pragma once

bool LostConnectionAlertShown();
void ShowLostConnectionAlert();
