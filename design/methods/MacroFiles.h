// MacroFiles: the macros read from the macros files of the user's data folder: the main file (item 1
// of list 187, created from 'TEXT' 1000 when missing) and the ".xml" files of its "Macros" folder.
// The files are scanned by hand in the Windows ANSI set, not by an XML parser, so that a file a user
// broke halfway still gives the macros before the break. One list for the program, reloaded when a
// file's modification date moves.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/values/VSharedUniString.h"

class ME_MacroArray;

constexpr int16_t kDefaultMacrosText = 1000;  // 'TEXT'
constexpr int16_t kMacroMenu = 46;

// Nothing when the list exists; else reads every file into a new list (an empty one without a data
// folder) and tells the macro menu and lists.
void LoadMacros();
// The list read again when the newest modification date of the files differs from the one kept.
void ReloadMacrosIfChanged();
void DeleteMacros();

// The macros of one file's text (line ends already carriage returns), appended in file order.
void ParseMacroFile(const std::u16string& text, ME_MacroArray& into);

// The names of the macros that are not hidden, in list order: the items of the macro menu and the
// entries of the macro list (item n runs the n-th of them).
std::vector<VSharedUniString> VisibleMacroNames();
// Counts every load of the list, so that a menu or list built from it can tell it is out of date.
uint32_t MacrosGeneration();
