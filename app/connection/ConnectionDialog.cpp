#include "app/connection/ConnectionDialog.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "app/connection/ConnectionFile.h"
#include "app/connection/ConnectionState.h"
#include "app/network/NetComponentCall.h"
#include "app/network/NetworkOptions.h"
#include "app/connection/ServerRequestSender.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/Alerts.h"
#include "app/network/ClientServerProtocol.h"
#include "toolbox/system/ShellGlobals.h"

namespace {

constexpr int16_t kRowHeight = 16;
constexpr int16_t kRowInset = 4;
constexpr int16_t kAddressColumn = 190;  // from the list's left
constexpr uint8_t kUpArrow = 30;
constexpr uint8_t kDownArrow = 31;
constexpr uint8_t kTabKey = 9;
constexpr uint8_t kReturnKey = 13;
constexpr uint8_t kEnterKey = 3;
constexpr uint8_t kEscapeKey = 27;
constexpr int16_t kFocusOutset = 2;  // the list's focus frame lies this far outside its frame
constexpr uint8_t kBackgroundPattern[8] = {};  // every bit clear: the background colour
enum : int16_t { kUnreachableText = 1, kErrorText = 2, kNothingChosenText = 3, kThisComputerText = 4 };

std::string Pascal(const unsigned char* text) { return std::string(reinterpret_cast<const char*>(text + 1), text[0]); }

void ToPascal(const std::string& text, unsigned char* out) {
  const size_t n = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, text.data(), n);
}

std::string Text(int16_t index) {
  unsigned char text[256];
  TbGetIndString(text, kConnectionTextsID, index);
  return Pascal(text);
}

}  // namespace

// The state of one run of the dialog: its list, the row chosen in it, and where the last click was.
// The run going on is the connection's windows' connectionDialog.
struct ConnectionDialogRun {
  TbDialogPtr dialog = nullptr;
  std::vector<ServerListEntry> servers;
  int selected = -1;
  TbPoint click{};
  bool listFocused = false;  // the keyboard is the list's, not the address field's
};

namespace {

ConnectionDialogRun*& CurrentRun() { return CurrentConnectionState().windows.connectionDialog; }

TbRect ListRect(TbDialogPtr dialog) {
  TbRect r{};
  TbGetDialogItem(dialog, kConnectionListItem, nullptr, &r);
  return r;
}

TbRect RowRect(const TbRect& list, int row) {
  const int16_t top = int16_t(list.top + 1 + row * kRowHeight);
  return TbRect{top, int16_t(list.left + 1), int16_t(top + kRowHeight), int16_t(list.right - 1)};
}

int VisibleRows(const TbRect& list) { return (list.bottom - list.top - 2) / kRowHeight; }

void DrawRowText(const TbRect& row, int16_t left, const std::string& text) {
  unsigned char pascal[256];
  ToPascal(text, pascal);
  TbMoveTo(left, int16_t(row.bottom - kRowInset));
  TbDrawString(pascal);
}

// The list's frame and rows, the chosen one inverted, drawn in the dialog's port.
void DrawList(const ConnectionDialogRun& run) {
  TbPort* saved = TbGetPort();
  TbSetPort(&run.dialog->port);
  const TbRect list = ListRect(run.dialog);
  TbEraseRect(&list);
  TbFrameRect(&list);
  const int rows = std::min<int>(VisibleRows(list), int(run.servers.size()));
  for (int n = 0; n < rows; ++n) {
    const TbRect row = RowRect(list, n);
    DrawRowText(row, int16_t(row.left + kRowInset), run.servers[size_t(n)].name);
    DrawRowText(row, int16_t(list.left + kAddressColumn), run.servers[size_t(n)].address);
    if (n == run.selected) TbInvertRect(&row);
  }
  // The focus frame, or the dialog's background where it was.
  TbRect focus = list;
  TbInsetRect(&focus, -kFocusOutset, -kFocusOutset);
  if (!run.listFocused) TbPenPat(kBackgroundPattern);
  TbFrameRect(&focus);
  TbPenNormal();
  TbSetPort(saved);
}

void Choose(ConnectionDialogRun& run, int row) {
  if (row < 0 || row >= int(run.servers.size()) || row >= VisibleRows(ListRect(run.dialog))) return;
  run.selected = row;
  unsigned char name[256];
  ToPascal(run.servers[size_t(row)].name, name);
  TbSetDialogItemText(run.dialog, kConnectionTypedItem, name);
  DrawList(run);
}

void FocusList(ConnectionDialogRun& run, bool focused) {
  if (run.listFocused == focused) return;
  run.listFocused = focused;
  DrawList(run);
}

// Tab moves the keyboard between the address field and the list, and is never typed; the arrows
// move the choice wherever the keyboard is; what else the list is typed to goes to the field.
void TakeKey(ConnectionDialogRun& run, TbEventRecord* event) {
  const uint8_t key = uint8_t(event->message & 0xFF);
  if (key == kTabKey) {
    FocusList(run, !run.listFocused);
    event->what = kTbNullEvent;
  } else if (key == kUpArrow || key == kDownArrow) {
    const int last = std::min<int>(int(run.servers.size()), VisibleRows(ListRect(run.dialog))) - 1;
    const int row = key == kUpArrow ? std::max(run.selected - 1, 0) : std::min(run.selected + 1, last);
    Choose(run, row);
    event->what = kTbNullEvent;
  } else if (key != kReturnKey && key != kEnterKey && key != kEscapeKey) {
    FocusList(run, false);
  }
}

// Draws the list with the dialog's updates, keeps where a click was, takes the keys the field
// does not, and ends the dialog when the program is asked to quit.
bool Filter(TbDialogPtr dialog, TbEventRecord* event, int16_t* itemHit) {
  ConnectionDialogRun* run = CurrentRun();
  if (!run || dialog != run->dialog) return false;
  // The close of the screen's window asks the program to quit, as the signals do; either ends the
  // dialog as a cancel.
  if (QuitAskedDuringDialog(*event)) {
    *itemHit = kConnectionCancelItem;
    return true;
  }
  if (event->what == kTbUpdateEvt && TbWindowFromMessage(event->message) == dialog) {
    TbBeginUpdate(dialog);
    TbDrawDialog(dialog);
    DrawList(*run);
    TbEndUpdate(dialog);
    event->what = kTbNullEvent;
  } else if (event->what == kTbMouseDown) {
    run->click = event->where;
  } else if (event->what == kTbKeyDown || event->what == kTbAutoKey) {
    TakeKey(*run, event);
  }
  return false;
}

void ClickInList(ConnectionDialogRun& run) {
  TbPoint local = run.click;
  TbPortGlobalToLocal(&run.dialog->port, &local);
  const TbRect list = ListRect(run.dialog);
  if (local.v <= list.top) return;
  run.listFocused = true;
  Choose(run, (local.v - list.top - 1) / kRowHeight);
  DrawList(run);
}

// A typed text that is no longer the chosen server's name leaves the list without a choice; the
// field that was typed into or clicked has the keyboard.
void Typed(ConnectionDialogRun& run) {
  FocusList(run, false);
  if (run.selected < 0) return;
  unsigned char typed[256];
  TbGetDialogItemText(run.dialog, kConnectionTypedItem, typed);
  if (Pascal(typed) == run.servers[size_t(run.selected)].name) return;
  run.selected = -1;
  DrawList(run);
}

void ShowStatus(const ConnectionDialogRun& run, const std::string& text) {
  unsigned char status[256];
  ToPascal(text, status);
  TbSetDialogItemText(run.dialog, kConnectionStatusItem, status);
}

// The address of a choice: the chosen row's, a listed server's by its name (in any case), else a
// named server's or the text itself.
std::string AddressOf(const ConnectionDialogRun& run, const std::string& chosen) {
  if (run.selected >= 0 && run.servers[size_t(run.selected)].name == chosen) return run.servers[size_t(run.selected)].address;
  for (const ServerListEntry& s : run.servers)
    if (strcasecmp(s.name.c_str(), chosen.c_str()) == 0) return s.address;
  return ResolveServerName(chosen);
}

int16_t ConnectCallingProcess(const std::string& address, void*) { return ConnectProcess(address.c_str()); }

}  // namespace

std::vector<ServerListEntry> ConnectionDialogServers() {
  std::vector<ServerListEntry> servers;
  for (const NamedServer& s : NamedServers()) servers.push_back({s.name, s.address});
  const int32_t setPort = GetNetworkOption(kNetOptionPort);
  const int32_t port = setPort > 0 && setPort <= 0xFFFF ? setPort : kDefaultServerPort;
  for (uint32_t host : NetLocalAddresses())
    servers.push_back({Text(kThisComputerText), DottedAddress(host) + "," + std::to_string(port)});
  return servers;
}

bool RunServerConnectionDialog(const std::string& selectName, ServerConnectionAttempt attempt, void* context,
                               ServerConnectionAnswer* out) {
  *out = ServerConnectionAnswer{};
  if (!AlertsAllowed()) return false;  // nobody could choose: as a cancel
  ConnectionDialogRun run;
  run.servers = ConnectionDialogServers();
  run.dialog = TbGetNewDialog(kConnectionDialogID, nullptr, kTbInFrontOfAll);
  if (!run.dialog) return false;
  ConnectionDialogRun* outer = CurrentRun();
  CurrentRun() = &run;
  DrawList(run);
  unsigned char typed[256];
  ToPascal(selectName, typed);
  TbSetDialogItemText(run.dialog, kConnectionTypedItem, typed);
  for (size_t n = 0; n < run.servers.size(); ++n)
    if (!selectName.empty() && strcasecmp(run.servers[n].name.c_str(), selectName.c_str()) == 0) {
      Choose(run, int(n));
      break;
    }
  bool connected = false;
  for (;;) {
    int16_t hit = 0;
    TbModalDialog(Filter, &hit);
    if (!TbIsWindow(run.dialog) || hit == kConnectionCancelItem) break;
    if (hit == kConnectionListItem) ClickInList(run);
    if (hit == kConnectionTypedItem) Typed(run);
    if (hit != kConnectionConnectItem) continue;
    TbGetDialogItemText(run.dialog, kConnectionTypedItem, typed);
    const std::string chosen = Pascal(typed);
    if (chosen.empty()) {
      ShowStatus(run, Text(kNothingChosenText));
      continue;
    }
    out->name = chosen;
    const std::string address = AddressOf(run, chosen);
    const int16_t error = (attempt ? attempt : ConnectCallingProcess)(address, context);
    if (error == 0) {
      out->address = address;
      connected = true;
      break;
    }
    ShowStatus(run, Text(kUnreachableText) + address + Text(kErrorText) + std::to_string(error));
  }
  CurrentRun() = outer;
  if (TbIsWindow(run.dialog)) TbDisposeDialog(run.dialog);
  return connected;
}

bool AskServerConnection(char* name, char* address, int32_t capacity) {
  ServerConnectionAnswer answer;
  const bool connected = RunServerConnectionDialog("", nullptr, nullptr, &answer);
  if (capacity <= 0) return connected;
  auto copy = [capacity](const std::string& text, char* out) {
    const size_t n = std::min<size_t>(text.size(), size_t(capacity - 1));
    std::memcpy(out, text.data(), n);
    out[n] = 0;
  };
  copy(answer.name, name);
  copy(answer.address, address);
  return connected;
}
