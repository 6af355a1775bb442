// Alerts: a message shown until the user closes it. The toolbox's alert is the porting layer's
// dialog 301 with the message as its first alert text; the attention alert of a language process
// shows the same dialog in place of the "attention" form, and gives the activation back to the
// process's front window afterwards.
#pragma once

// The messages are length-prefixed Mac Roman.
void ShowToolboxAlert(const unsigned char* message);
void ShowAttentionAlert(const unsigned char* message);
