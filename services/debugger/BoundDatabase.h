// BoundDatabase: the database bound to a program by a mark: in the folder "Server Database" (item 1
// of list 223) beside the program, the structure whose resource file (NAME.RSR) carries the same
// mark as its 'erka' 1. The server asks for it when it opens its database at start-up.
#pragma once

#include <string>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kBindingMarkType = TbFourCC("erka");
constexpr int16_t kBoundFolderList = 223;

// The structure file of the database whose resource file carries the mark (length-prefixed);
// false, spec unchanged, when no file of the folder carries it or its structure file is missing.
bool FindBoundDatabase(TbFileSpec* spec, const unsigned char* mark);
// The same in a given folder.
bool FindBoundDatabaseIn(const std::string& folder, TbFileSpec* spec, const unsigned char* mark);
