// CommandSyntax: the syntax line of a command, the first line of the 'TEXT' resource of its number
// in the application's companion resource file (item 2 of string list 2 with the extension "rsr",
// the auxiliary file of the preferences' start-up). The file is opened on the first request and
// stays open.
#pragma once

#include <cstdint>

#include "toolbox/values/VSharedUniString.h"

constexpr int32_t kMostSyntaxCharacters = 255;

// Empty when the file is not open or holds no syntax for the command.
void GetCommandSyntax(int16_t command, VSharedUniString& text);
