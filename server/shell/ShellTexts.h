// ShellTexts: the server shell's texts of its string lists as strings, and strings into the items
// of its dialogs, cut to the 255 characters a length-prefixed text holds.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbWindows.h"

// Item `index` (from 1) of the 'STR#' list; empty when there is none.
std::string ListText(int16_t list, int16_t index);
// A text too long for the item keeps its end (a path keeps its file's name).
void SetItemString(TbWindowPtr dialog, int16_t item, const std::string& text);
