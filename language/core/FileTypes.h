// FileTypes: the program's table of file types, their three-character extensions and the
// descriptions the file dialogs show: one block for the whole program, built on first use from every
// 'ExtW' resource of the open resource files (their 40-byte entries in resource order), ended by an
// entry of type 0 with the extension "???", and handed to the porting layer. The descriptions stay in
// the Macintosh set here; the file dialogs take them in the native set.
#pragma once

#include <cstdint>

#include "platform/porting/TbFileTypes.h"
#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kFileTypeResource = TbFourCC("ExtW");
constexpr int16_t kFileDialogStrings = 128;

// The table, built on first use.
TbHandle GetFileTypeTable();
// Builds the table again from the 'ExtW' resources and hands it to the porting layer.
void LoadFileTypeTable();
// True when the type is in the table; its extension (zero-terminated) and description
// (length-prefixed) when asked for.
bool FindFileType(TbTypeCode type, char* extension, unsigned char* description);
// Adds the type with the first three characters of the extension and at most 33 of the description,
// unless the type is present.
void AddFileType(TbTypeCode type, const unsigned char* extension, const unsigned char* description);
// The type's extension and description: the table's, or else the type's first three characters in
// upper case and item 7 of string list 128.
void FileTypeNames(TbTypeCode type, char* extension, unsigned char* description);
