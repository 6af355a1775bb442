// Alerts: a message shown until the user closes it. The toolbox's alert is the porting layer's
// dialog 301 with the message as its first alert text; the attention alert of a language process
// shows the same dialog in place of the "attention" form, and gives the activation back to the
// process's front window afterwards. Where nobody can answer a dialog (a server without a desktop,
// one on the headless screen) alerts are not allowed: the message goes to the standard error as one
// line, with the program's name, and the program goes on.
#pragma once

#include <cstdint>

// The messages are length-prefixed Mac Roman.
void ShowAlertWithoutForm(const unsigned char* message);
void ShowAttentionAlert(const unsigned char* message);
// Three messages, items of string list `list`; an index of 0 leaves its message empty. Without a form
// the three go in one alert, a line each.
void ShowAttentionAlert3(int16_t list, int16_t index0, int16_t index1, int16_t index2);

// Allowed unless the program says otherwise.
void SetAlertsAllowed(bool allowed);
bool AlertsAllowed();
// The line of a message that is not shown: "<program>: <message>" on the standard error.
void WriteMessageLine(const unsigned char* message);
