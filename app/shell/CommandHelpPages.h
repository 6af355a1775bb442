// CommandHelpPages: the help page of each command of the language ("CMF/CMF00012.HTM" for command 12,
// "V6U/..." for the second kind of page), under the documentation's web address or its folder beside
// the program, opened in the desktop's browser. The 'DOCH' resources choose: 2 the web address, 3 the
// folder, 4 (a non-zero 32-bit value) the web rather than the folder; those of the settings file (the
// database properties keep them there) before the program's; string list 875 gives them and the
// pages' name formats otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

constexpr TbTypeCode kDocumentationType = TbFourCC("DOCH");
constexpr int16_t kDocumentationWebId = 2, kDocumentationFolderId = 3, kDocumentationFromWebId = 4;

constexpr const char* kDefaultHelpWebBase = "https://q9.invalid/documentation/";
constexpr const char* kDefaultHelpFolderBase = "./Documentation/";

// The documentation's web address, ending in "/".
std::string GetHelpWebBase();
// The documentation's folder: ":" turned into the folder separator, a leading one made relative
// ("."), "./Documentation/" without a setting.
std::string GetHelpFolderBase();
// Whether the pages are read from the web rather than from the folder.
bool HelpPagesFromWeb();
// The page of the command (kind 0) or of the second kind (1), relative to the base.
std::string CommandHelpPageName(int32_t number, int16_t kind);
// The page opened in the browser: from the web when 'DOCH' 4 asks, else from the folder (taken from
// the program's folder when relative), where a page that is not there opens nothing. Whether it was
// opened.
bool OpenCommandHelp(int32_t number, int16_t kind);
