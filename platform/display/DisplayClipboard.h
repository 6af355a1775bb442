// DisplayClipboard: the screen's clipboard: text in UTF-8 and pictures as PNG files. On the SDL2 screen it is the desktop's
// clipboard, shared with the other programs; on the headless screen it is a text kept in the
// program. The change count moves with every change, one made by another program too, so that a
// caller can tell that what it holds is out of date.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

void DisplayPutClipboardText(const std::string& utf8);
// False (and the text empty) when the clipboard holds no text.
bool DisplayGetClipboardText(std::string* utf8);
uint32_t DisplayClipboardChangeCount();

// A picture (a PNG file's bytes) on the clipboard, with the text that goes with it (empty: none);
// the desktop's other programs read it as image/png. The next text put replaces both.
void DisplayPutClipboardImage(const std::vector<uint8_t>& png, const std::string& utf8);
// False (and the bytes empty) when the clipboard holds no picture. Another program's is asked for
// and waited for a bounded time.
bool DisplayGetClipboardImage(std::vector<uint8_t>* png);

// The desktop's picture clipboard: the descriptor of its connection (-1 before its first use), which
// the program's wait point watches, the requests of other programs answered, and its end with the screen.
int DisplayClipboardDescriptor();
// While the program's own picture is on the desktop's clipboard: true, with the text put with it
// (SDL would ask the program itself for it, and wait for an answer that cannot come).
bool DisplayClipboardHeldText(std::string* utf8);
void DisplayPumpClipboard();
void DisplayCloseClipboard();
