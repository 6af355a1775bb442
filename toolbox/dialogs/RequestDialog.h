// RequestDialog: the request for a text: a prompt, an entry field holding the text offered, and an
// accept and a cancel button, run as a modal dialog of the porting layer. Return accepts, Escape
// cancels; what was typed comes back either way.
#pragma once

// All texts length-prefixed Mac Roman; text holds 256 bytes. Empty titles keep "OK" and "Cancel".
// Where alerts are not allowed the prompt is written as a line and the request is cancelled.
bool ShowRequestDialog(const unsigned char* prompt, unsigned char* text, const unsigned char* acceptTitle,
                       const unsigned char* cancelTitle);
// The same with a third button beside the entry's: it accepts too, and sets *extraChosen.
bool ShowRequestDialogWithButton(const unsigned char* prompt, unsigned char* text, const unsigned char* acceptTitle,
                                 const unsigned char* cancelTitle, const unsigned char* extraTitle, bool* extraChosen);
