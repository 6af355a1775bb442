// ExtensionsFolder: the application's extensions folder ("Q9 Extensions" in the program's folder,
// which Q9_APPLICATION_FOLDER may move), where the byte-order templates and the language support
// files lie. A built application may carry its own name for the folder, item 5 of 'STR#' 10135 of
// the program's companion resource file ("<program>.rsr").
#pragma once

#include <cstdint>
#include <string>

class VPath;

constexpr char kExtensionsFolderName[] = "Q9 Extensions";
constexpr int16_t kExtensionsFolderNameList = 10135, kExtensionsFolderNameItem = 5;

// Whether a name can name the folder beside the program: not empty, at most 31 characters, no
// folder separator of either system, no control character, not "." or "..".
bool IsExtensionsFolderName(const std::string& name);
// The companion file's name when it gives a valid one, else the standard name.
std::string ExtensionsFolderNameOfProgram();
// A new path of the folder, its name matched exactly, then without regard to case; null when it
// does not exist. The caller deletes it.
VPath* NewExtensionsFolderBesideProgram();
