// AboutBox: what the client shows about itself from the Help menu's about item: the about method the
// application chose (SET ABOUT ITEM), else the about picture ('PICT' 4423) in a window of its own until
// a click or Return. With Alt held the item also writes a saved connection to this server (".PTH",
// the structure's name) into the program's folder, for the next start to connect without asking.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbMenus.h"

constexpr int16_t kAboutPictureId = 4423;
constexpr size_t kLongestAboutText = 80;
constexpr size_t kLongestAboutMethod = 30;
constexpr const char* kSavedConnectionExtension = ".PTH";

// The item's text (cut to 80 characters, without a final ";(-"; empty: the program's own text) and
// the method it runs (cut to 30 characters; empty: the picture).
void SetAboutItem(const std::string& text, const std::string& method);
// The item's text in the Help menu as it is made or changed.
void ApplyAboutItemText(TbMenuHandle helpMenu);
const std::string& AboutMethodName();

// The about item chosen; optionDown: the Alt key was held.
void AboutCommand(bool optionDown);
// The about picture in a window without a title over the frame's client area, until a click, Return
// or Enter; nothing without the picture.
void ShowAboutPicture();
// The saved connection's file name for the structure file's: a final ".Q9B" or ".Q9C" replaced by
// ".PTH", any other name given it after its own.
std::string SavedConnectionName(const std::string& structureFileName);
// The saved connection of the about item with Alt, to the server of the first login, for the user
// now logged in, without a password: written into the folder (ending in '/') under the structure's
// name; the file's path, empty when it was not written.
std::string WriteAboutConnectionFile(const std::string& folder, const std::string& structureFileName);
