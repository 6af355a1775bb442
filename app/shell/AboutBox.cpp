// The about item. The method named by SET ABOUT ITEM runs in the process that chose the item, as a
// menu's method does; one about runs at a time, since the method or the picture may wait for the
// user while the menus stay live.
#include "app/shell/AboutBox.h"

#include <algorithm>
#include <cstring>

#include "app/connection/ConnectionFile.h"
#include "app/connection/ConnectionState.h"
#include "app/connection/ServerRequestSender.h"
#include "app/shell/AppShellState.h"
#include "app/shell/ApplicationFolders.h"
#include "app/shell/HelpFiles.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/RuntimeHousekeeping.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/DialogMenuBars.h"
#include "toolbox/system/FrameClientBounds.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr TbTypeCode kPictureType = TbFourCC("PICT");
constexpr int16_t kPlainBoxWindow = 2;
constexpr uint8_t kKeyEnter = 3, kKeyReturn = 13;
constexpr int16_t kPictureTopMargin = 25;
constexpr const char* kDroppedEnding = ";(-";
constexpr const char* kStructureEndings[] = {".Q9B", ".Q9C"};

AboutItemState& About() { return CurrentAppShellState().about; }

// Ends the about's run however it leaves.
class AboutRun {
 public:
  // The flag is set without a look at its former value, so the caller must test it first: a nested
  // run would clear it on leaving while the outer one still went on.
  AboutRun() { About().running = true; }
  ~AboutRun() { About().running = false; }
};

// The size test comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// The structure file's name, without its folders.
std::string StructureFileName() {
  VStr<255> structure;
  VEngine::GetStructureName(structure);
  unsigned char pascal[256];
  structure.ToPString(pascal, 255, kCharSetMac);
  std::string name(reinterpret_cast<const char*>(pascal + 1), pascal[0]);
  // The name may use any of three separators, so the cut falls after the last of them:
  // "/db/Sales.Q9B" gives "Sales.Q9B". A name without a separator stays whole.
  if (const size_t slash = name.find_last_of("/\\:"); slash != std::string::npos) name.erase(0, slash + 1);
  return name;
}

// The method of the about in the running process, as a menu's method runs: false when it names none.
bool RunAboutMethod() {
  if (About().method.empty()) return false;
  unsigned char name[256];
  ToPString(About().method, name);
  MethodSite site;
  // The lookup gives a position in the method list, not the method's number, which is fetched from
  // that position below. Zero or less means not found, and the caller then falls back to the
  // picture.
  const int16_t position = FindProjectMethod(name, site);
  if (position <= 0) return false;
  const int16_t method = ProjectMethodAt(position).number;
  // A process that already has a language task runs the method in it; otherwise one is set up that
  // lasts just for this call.
  if (CurrentLanguageTask()) {
    RunProjectMethod(method, 0, nullptr);
  } else {
    LanguageTaskScope scope;
    RunProjectMethod(method, 0, nullptr);
  }
  // True says that a method was found and started, whatever came of it, so the picture never
  // follows a method.
  return true;
}

// Centred across the frame's client area, a third of the way down below the margin.
TbRect PictureWindowBounds(TbHandle picture) {
  // A picture starts with a two-byte size, then its frame as top, left, bottom and right, so the
  // width is frame[3] - frame[1]. The caller must have checked that the handle holds these 10
  // bytes.
  const auto* frame = reinterpret_cast<const int16_t*>(*picture + 2);
  const int16_t width = int16_t(frame[3] - frame[1]), height = int16_t(frame[2] - frame[0]);
  TbRect client{};
  GetMainClientBounds(&client, false);
  const int16_t clientWidth = int16_t(client.right - client.left), clientHeight = int16_t(client.bottom - client.top);
  TbRect r;
  r.left = int16_t(client.left + (clientWidth - width) / 2);
  // With a client area 625 high and a picture 300 high, (625 - 300 - 25) / 3 is 100, so the
  // window's top lies 125 below the client's.
  r.top = int16_t(client.top + kPictureTopMargin + (clientHeight - height - kPictureTopMargin) / 3);
  r.right = int16_t(r.left + width);
  r.bottom = int16_t(r.top + height);
  return r;
}

// The drawing is bracketed by the update calls, which mark the window's area as drawn; without
// them the same update event would keep coming. The caller's port is put back at the end.
void DrawPictureIn(TbWindowPtr window, TbHandle picture, int16_t width, int16_t height) {
  TbPort* previous = TbGetPort();
  TbSetPort(&window->port);
  TbBeginUpdate(window);
  const TbRect whole{0, 0, height, width};
  TbDrawPicture(picture, &whole);
  TbEndUpdate(window);
  TbSetPort(previous);
}

}  // namespace

// The cut to length comes before the search for the ending, so the ending is looked for in the
// shortened text: "About Sales;(-" is kept as "About Sales". The state is set before the menu is
// touched, since ApplyAboutItemText reads the text from there; with no help menu yet, only the
// state changes.
void SetAboutItem(const std::string& text, const std::string& method) {
  std::string item = text.substr(0, kLongestAboutText);
  if (EndsWith(item, kDroppedEnding)) item.resize(item.size() - std::strlen(kDroppedEnding));
  About().text = item;
  About().method = method.substr(0, kLongestAboutMethod);
  TbMenuHandle help = CurrentAppShellState().menuBars.helpMenu;
  if (help) {
    ApplyAboutItemText(help);
    TbDrawMenuBar();
  }
}

void ApplyAboutItemText(TbMenuHandle helpMenu) {
  // The about item is taken to be the last one of the menu, so a menu without items has nothing to
  // rename.
  if (!helpMenu || TbCountMenuItems(helpMenu) < 1) return;
  unsigned char text[256];
  if (About().text.empty()) {
    // The program's own text, from the menu's resource.
    text[0] = 0;
    // A second copy of the menu is loaded for its text, because the item on show may already carry
    // an application's text. If the load fails, the length stays 0 and the item is left as it is.
    if (TbMenuHandle original = MenuFromResource(kHelpMenuId)) {
      if (TbCountMenuItems(original) >= 1) TbGetMenuItemText(original, TbCountMenuItems(original), text);
      TbDisposeMenu(original);
    }
    if (text[0] == 0) return;
  } else {
    ToPString(About().text, text);
  }
  TbSetMenuItemText(helpMenu, TbCountMenuItems(helpMenu), text);
}

const std::string& AboutMethodName() { return About().method; }

// "Sales.Q9B" becomes "Sales.PTH". The comparison is case-sensitive, so "Sales.q9b" becomes
// "Sales.q9b.PTH". A name that is nothing but an ending yields an empty string, on which
// WriteAboutConnectionFile writes nothing.
std::string SavedConnectionName(const std::string& structureFileName) {
  std::string name = structureFileName;
  for (const char* ending : kStructureEndings)
    if (EndsWith(name, ending)) name.resize(name.size() - std::strlen(ending));
  return name.empty() ? std::string() : name + kSavedConnectionExtension;
}

std::string WriteAboutConnectionFile(const std::string& folder, const std::string& structureFileName) {
  const std::string name = SavedConnectionName(structureFileName);
  if (name.empty() || folder.empty()) return {};
  const ServerLogin& login = CurrentConnectionState().connections.firstLogin;
  ConnectionFileContents contents;
  contents.address = login.address;
  contents.encrypted = login.encrypted;
  // The length byte starts at 0, so the name is empty unless the call fills it in.
  unsigned char user[256] = {0};
  GetCurrentUserName(user);
  contents.user.assign(reinterpret_cast<const char*>(user + 1), user[0]);
  return WriteConnectionFile(folder + name, contents) == 0 ? folder + name : std::string();
}

// The saved connection is written before the checks, so holding Alt saves it even while another
// about runs; the outcome is not reported to the user. The picture is the fallback for a process
// with a server connection only.
void AboutCommand(bool optionDown) {
  if (optionDown) WriteAboutConnectionFile(GetApplicationFolderPath(kApplicationProgramFolder, 0), StructureFileName());
  if (About().running || ProcessBeingStopped()) return;
  // Lives until the return, so the flag covers both the method and the picture's event loop.
  AboutRun run;
  if (RunAboutMethod()) return;
  if (CurrentServerConnection()) ShowAboutPicture();
}

void ShowAboutPicture() {
  TbHandle picture = TbGetResource(kPictureType, kAboutPictureId);
  // Ten bytes are the size word and the four frame numbers that PictureWindowBounds reads.
  if (!picture || !*picture || TbGetHandleSize(picture) < 10) return;
  const TbRect bounds = PictureWindowBounds(picture);
  const int16_t width = int16_t(bounds.right - bounds.left), height = int16_t(bounds.bottom - bounds.top);
  static const unsigned char kNoTitle[] = {0};
  TbWindowPtr window = TbNewCWindow(nullptr, &bounds, kNoTitle, true, kPlainBoxWindow, kTbInFrontOfAll, false, 0);
  if (!window) return;
  // The wait is bounded, so a process told to stop leaves the loop even when no event comes.
  // Events other than the three handled here are taken and dropped, and a click ends the loop
  // wherever it falls.
  for (bool done = false; !done && !ProcessBeingStopped();) {
    TbEventRecord event;
    if (!TbWaitNextEvent(kTbEveryEvent, &event, 30, nullptr)) continue;
    const uint8_t character = uint8_t(event.message & 0xFF);
    if (event.what == kTbMouseDown) done = true;
    else if (event.what == kTbKeyDown && (character == kKeyReturn || character == kKeyEnter)) done = true;
    else if (event.what == kTbUpdateEvt && TbWindowFromMessage(event.message) == window)
      DrawPictureIn(window, picture, width, height);
  }
  // The window goes first, since its drawing uses the picture.
  TbDisposeWindow(window);
  TbReleaseResource(picture);
}
