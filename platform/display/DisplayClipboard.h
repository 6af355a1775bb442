// DisplayClipboard: the screen's text clipboard, in UTF-8. On the SDL2 screen it is the desktop's
// clipboard, shared with the other programs; on the headless screen it is a text kept in the
// program. The change count moves with every change, one made by another program too, so that a
// caller can tell that what it holds is out of date.
#pragma once

#include <cstdint>
#include <string>

void DisplayPutClipboardText(const std::string& utf8);
// False (and the text empty) when the clipboard holds no text.
bool DisplayGetClipboardText(std::string* utf8);
uint32_t DisplayClipboardChangeCount();
