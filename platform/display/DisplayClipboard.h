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

// Data of the desktop's other types on the clipboard, each under its target's name ("image/png",
// "text/rtf", ...), with the text that goes with them (empty: none). The next text put replaces all.
struct DisplayClipboardItem {
  std::string target;
  std::vector<uint8_t> data;
};
void DisplayPutClipboardItems(const std::vector<DisplayClipboardItem>& items, const std::string& utf8);
// False (and the bytes empty) when the clipboard holds nothing of the target. Another program's is
// asked for and waited for a bounded time.
bool DisplayGetClipboardItem(const std::string& target, std::vector<uint8_t>* data);
// The names of the targets the clipboard offers besides its text (TARGETS, TIMESTAMP and the like
// left out); empty when it holds none or its owner does not answer in time.
std::vector<std::string> DisplayClipboardTargets();

// A picture (a PNG file's bytes) on the clipboard, with its text: an item "image/png".
void DisplayPutClipboardImage(const std::vector<uint8_t>& png, const std::string& utf8);
bool DisplayGetClipboardImage(std::vector<uint8_t>* png);

// The desktop's picture clipboard: the descriptor of its connection (-1 before its first use), which
// the program's wait point watches, the requests of other programs answered, and its end with the screen.
int DisplayClipboardDescriptor();
// While the program's own picture is on the desktop's clipboard: true, with the text put with it
// (SDL would ask the program itself for it, and wait for an answer that cannot come).
bool DisplayClipboardHeldText(std::string* utf8);
void DisplayPumpClipboard();
void DisplayCloseClipboard();
