// HelpFiles: the help the client opens: its own help pages and the database's help page (named after
// the structure file), HTML files found in the program's folder or the database's local folder and
// opened in the desktop's browser; the Help menu ('MENU' 16490) that lists them, with the local web
// site. Windows help files have no viewer on this system, so only HTML pages are looked for.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kHelpMenuId = 16490;
constexpr int16_t kHelpWebSiteItem = 1;
constexpr int16_t kHelpMainItem = 3;  // the first item added for the database
constexpr int16_t kHelpFormatHtml = 2;
// The folder codes: the program's folder, the database's local folder, and the three folders that
// the help menu lists (the platform's plug-ins folder and two that this system does not have).
constexpr int16_t kHelpProgramFolder = 1, kHelpLocalFolder = 2, kHelpPluginsFolder = 3, kHelpLastFolder = 5;

// "file://" and the path escaped for a URL, with "#topic" when the topic is not 0.
std::string MakeHelpURL(const std::string& path, int32_t topic);
// The URL opened with the desktop's handler of its scheme (browser, mail program); false when it
// could not be started or the URL was refused.
bool OpenURLInBrowser(const std::string& url);
// The database's web site on this machine: http://localhost/, with the port of the web settings
// when it is not 80.
bool OpenLocalWebSite();
// The folder of the code (program, local folder of the database, the listed folders), ending in '/';
// empty for none.
std::string HelpFolderOfKind(int16_t kind);
// Looks for name.htm in the folder of *folderKind (0: each kind in turn) and opens it, at the topic
// when there is one, unless only probing; *folderKind and *format tell where it was found.
bool OpenHelpFile(const std::string& name, int16_t* folderKind, int16_t* format, int32_t topic, bool probeOnly);
// The structure file's name without its extension, the name of the database's help page.
std::string DatabaseHelpName();
// The help key in an entry: the database's help page at the topic; whether it was found.
bool OpenDatabaseHelp(int32_t topic);
// The program's own help page, at the topic when it is not 0 (the method editor's F1: a command's
// number); whether it was found.
bool OpenProgramHelp(int32_t topic);
// The help asked for with the help character (16; any other is not handled) where it was asked: a
// key (kHelpContextKey), a menu (kHelpContextMenu) or the database's own (kHelpContextDatabase). In
// the design process the design help page (string list 13 item 10) answers a key or a menu; in a
// user's process a key opens the database's page and a menu the program's; the server's key always
// opens the database's. Whether a page was found.
constexpr int16_t kHelpContextKey = 0, kHelpContextMenu = 2, kHelpContextDatabase = 3;
constexpr uint8_t kHelpCharacter = 16;
bool OpenContextHelp(uint8_t character, int16_t mode, int32_t topic);
// Whether the program's own help page is in the program's folder (the Help menu lists it only then).
bool HasMainHelp();
// Whether the database's help page is in its local folder or the folder listed after it.
bool HasDatabaseHelp();
// An item of the Help menu chosen; true when it was one the menu has.
bool HandleHelpMenuItem(int16_t item);
