#include "app/shell/WebPreferencesPage.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <string>
#include <vector>

#include "app/network/NetComponentCall.h"
#include "app/network/SecureSockets.h"
#include "app/shell/AppShellState.h"
#include "app/shell/CharacterMapDialog.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/UserPopups.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbResources.h"
#include "services/web/WebCodes.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebServer.h"
#include "services/xml/HttpClient.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"

namespace {

constexpr char kPageForm[] = "WebSettingsPage";
constexpr int16_t kServerPage = 1, kSoapPage = 2;
constexpr int16_t kAnyAddressText = 29;
constexpr size_t kAddressCapacity = 16;  // as many as the network component lists
constexpr int16_t kCharacterSetNames = 874;
constexpr int16_t kIncomingTableLabel = 12, kOutgoingTableLabel = 11;
constexpr int32_t kNeverPosition = 50;
constexpr int32_t kTicksPerMinute = 3600;
constexpr int16_t kSecureFilesMissingText = 33, kRestartFailedText = 34, kHomePageOutsideText = 35;

DialogContext*& OpenPage() { return CurrentAppShellState().openWebPage; }

// A number typed into a field; `fallback` when the field holds none.
int64_t Number(DialogContext* c, const char* name, int64_t fallback) {
  const std::string text = DialogVariableString(c, name);
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return fallback;
  int64_t n = 0;
  const auto [end, error] = std::from_chars(text.data() + first, text.data() + text.size(), n);
  return error == std::errc() ? n : fallback;
}

void SetCheck(DialogContext* c, const char* name, bool on) { SetDialogVariableLong(c, name, on ? 1 : 0); }
bool Checked(DialogContext* c, const char* name) { return GetDialogVariableLong(c, name) != 0; }

void TellWithText(int16_t item, const std::string& detail) {
  unsigned char text[256] = {0};
  TbGetIndString(text, kWebTextList, item);
  std::string message(reinterpret_cast<const char*>(text + 1), text[0]);
  message += detail;
  CopyCStringToPascal(message.c_str(), text);
  ShowAttentionAlert(text);
}

// The secure listener serves only with the server's certificate and key beside the database (none
// is built in): the box ticked without them says so, as nothing would listen on the secure port.
void TellWhenSecureFilesMissing(DialogContext* c) {
  if (!Checked(c, "WebSSL") || SecureServerFilesUsable(SecureSocketFilesIn(GetDefaultFolder()))) return;
  TellWithText(kSecureFilesMissingText, GetDefaultFolder());
}

// A running web server listens where the applied settings say at once: started again when its
// port, its secure port or switch, or its address changed.
void ListenWhereApplied(const WebSettings& chosen, const WebSettings& shown) {
  if (!WebServerRuns()) return;
  if (chosen.port == shown.port && chosen.securePort == shown.securePort && chosen.secure == shown.secure &&
      chosen.listenAddress == shown.listenAddress)
    return;
  StopWebServer();
  if (!StartWebServer(false)) TellWithText(kRestartFailedText, "port " + std::to_string(chosen.port));
}

// The folder the page's web folder field names now, resolved as the server resolves it; empty
// when it names none.
std::string ShownWebFolder(DialogContext* c) {
  WebSettings s;
  s.folderSetting = DialogVariableString(c, "WebPath");
  PrepareWebFolder(s, false);
  return s.folder;
}

// The web folder chosen in the folder dialog, starting where the field points.
void BrowseWebFolder(DialogContext* c) {
  FileDialogRequest request;
  const std::string shown = ShownWebFolder(c);
  request.initialFolder = shown.empty() ? GetDefaultFolder() : shown;
  FileDialogAnswer answer;
  if (RunFolderDialog(request, &answer) != 0 || answer.path.empty()) return;
  std::string path = answer.path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  SetDialogVariableString(c, "WebPath", path);
}

// The home page chosen in the open dialog, in the web folder. The server serves it from the web
// folder, so it is kept as its path there; a document elsewhere could never be served and is
// refused with a word, the field left as it was.
void BrowseHomePage(DialogContext* c) {
  const std::string folder = ShownWebFolder(c);
  FileDialogRequest request;
  request.initialFolder = folder.empty() ? GetDefaultFolder() : folder;
  FileDialogFilter all;
  all.allFiles = true;
  request.filters.push_back(all);
  FileDialogAnswer answer;
  if (RunOpenFileDialog(request, &answer) != 0 || answer.path.empty()) return;
  std::error_code error;
  const std::filesystem::path real = std::filesystem::weakly_canonical(answer.path, error);
  std::string inside;
  if (!error && !folder.empty()) {
    const std::filesystem::path relative = real.lexically_relative(folder);
    if (!relative.empty() && *relative.begin() != ".." && relative != ".") inside = relative.generic_string();
  }
  if (inside.empty()) {
    TellWithText(kHomePageOutsideText, folder.empty() ? DialogVariableString(c, "WebPath") : folder);
    return;
  }
  SetDialogVariableString(c, "WebHomePage", inside);
}

}  // namespace

void LoadAddressList(DialogContext* c, uint32_t current, std::vector<uint32_t>* addresses, size_t capacity) {
  NewDialogTextArray(c, "ipaddrlist");
  unsigned char any[256] = {0};
  TbGetIndString(any, kWebTextList, kAnyAddressText);
  SetDialogArrayElementText(c, "ipaddrlist", -1, any);
  *addresses = NetLocalAddresses();
  if (addresses->size() > capacity) addresses->clear();  // a list that does not fit is not shown
  int32_t place = 1;
  for (size_t n = 0; n < addresses->size(); ++n) {
    unsigned char quad[32];
    const std::string text = DottedAddress((*addresses)[n]);
    quad[0] = uint8_t(text.size());
    std::copy(text.begin(), text.end(), quad + 1);
    SetDialogArrayElementText(c, "ipaddrlist", -1, quad);
    if (current != 0 && (*addresses)[n] == current) place = int32_t(n) + 2;
  }
  SetDialogArraySelection(c, "ipaddrlist", place);
}

uint32_t GetChosenAddress(DialogContext* c, const std::vector<uint32_t>& addresses) {
  const int32_t place = GetDialogArraySelection(c, "ipaddrlist");
  return place >= 2 && size_t(place - 2) < addresses.size() ? addresses[size_t(place - 2)] : 0;
}

namespace {

// Whether the page still shows the character set it was opened with: a set below 0 (the system's
// own) is shown as the first choice and kept while that choice stays. With own tables chosen the
// user's tables are the set, but for the one own-table set that stays.
int16_t ChosenCharacterSet(DialogContext* c, int16_t stored) {
  const int32_t chosen = GetDialogArraySelection(c, "WebCharSet");
  int16_t set = stored;
  if (chosen > 0 && !(stored < 0 && chosen == 1)) set = int16_t(chosen - 1);
  if (Checked(c, "bXuserSet")) return set == kKeptOwnTablesSet ? set : kUserTablesSet;
  return set;
}

// The set's pop-up is chosen from only while the standard sets are; the tables are edited only while
// own tables are.
void EnableCharacterSets(DialogContext* c) {
  const bool own = Checked(c, "bXuserSet");
  EnableDialogObject(c, "WebCharSet", !own);
  for (const char* name : {"EditFilterInText", "WebFIn", "EditFilterOutText", "WebFOut"}) EnableDialogObject(c, name, own);
}

// The tables the editor works on while the page runs: those of the set shown, the identity for a
// set that translates without tables.
WebCharacterSet EditedTables(const WebCharacterSet& shown) {
  WebCharacterSet set = shown;
  if (!set.tables)
    for (int code = 0; code < 256; ++code) set.incoming[code] = set.outgoing[code] = uint8_t(code);
  return set;
}

// The tables of own tables as the page leaves them: the ones edited, under the set chosen.
void KeepEditedTables(WebSettings* chosen, const WebCharacterSet& edited) {
  if (!SetHasOwnTables(chosen->characterSetSetting)) return;
  WebCharacterSet& set = chosen->characterSet;
  set.number = chosen->characterSetSetting;
  set.tables = true;
  std::copy_n(edited.incoming, 256, set.incoming);
  std::copy_n(edited.outgoing, 256, set.outgoing);
}

// A client shows the page and changes nothing.
void DisablePage(DialogContext* c) {
  DisablePageObjects(c, {"bweb",         "TCPport",        "sslport",     "WebSSL",         "ipaddrlist",   "WebGenUser",
                         "WebPath",      "BtnBrowse1",     "WebHomePage", "BtnBrowse2",     "WebVars",     "WebExtChars",    "WebLog",       "WebJSControl",
                         "WebUseKeepAlive", "WebKAMax",    "WebKATimeout", "WebPriority",   "WebMaxTasks",  "ReuseContext",
                         "WebNoContext", "bAllowWebCache", "WebCache",    "WebCacheClear",  "xtimeoutw",    "WebRemoveSlash",
                         "WebDvPass",    "WebQ9Pass",      "WebAllowQ9Connect", "WebCharSet", "bStandardSet", "bXuserSet",
                         "WebFIn",       "WebFOut",        "vSoapAllow",  "vSoapServiceName", "vSoapNamespace", "vSoapPrefix",
                         "Apply"});
}

void EnablePasswordCheck(DialogContext* c) {
  const bool on = Checked(c, "WebDvPass");
  if (!on) SetCheck(c, "WebQ9Pass", false);
  EnableDialogObject(c, "WebQ9Pass", on);
}

}  // namespace

int32_t ContextTimeOutPosition(int32_t ticks) {
  if (ticks <= 0 || ticks >= kNoTimeOut) return kNeverPosition;
  return std::clamp(ticks / kTicksPerMinute, 1, kNeverPosition - 1);
}

int32_t ContextTimeOutTicks(int32_t position) {
  if (position >= kNeverPosition) return kNoTimeOut;
  return std::max(position, 1) * kTicksPerMinute;
}

void FillWebPreferencesPage(DialogContext* c, const WebSettings& s, std::vector<uint32_t>* addresses) {
  SetCheck(c, "bweb", s.autoStart);
  SetDialogVariableString(c, "TCPport", std::to_string(s.port));
  SetDialogVariableString(c, "sslport", std::to_string(s.securePort));
  SetCheck(c, "WebSSL", s.secure);
  LoadAddressList(c, s.listenAddress, addresses, kAddressCapacity);
  LoadUserPopup(c, "WebGenUser", s.defaultUser, true);
  SetDialogVariableString(c, "WebPath", s.folderSetting);
  SetDialogVariableString(c, "WebHomePage", s.homePage);
  SetCheck(c, "WebVars", s.tags);
  SetCheck(c, "WebExtChars", s.extendedAsIs);
  SetCheck(c, "WebLog", s.log);
  SetCheck(c, "WebJSControl", s.entryChecks);
  SetCheck(c, "WebUseKeepAlive", s.keepAlive);
  SetDialogVariableString(c, "WebKAMax", std::to_string(s.keepAliveMax));
  SetDialogVariableString(c, "WebKATimeout", std::to_string(s.keepAliveSeconds));
  SetDialogVariableString(c, "WebPriority", std::to_string(s.priority));
  SetDialogVariableString(c, "WebMaxTasks", std::to_string(s.processMaximum));
  SetCheck(c, "ReuseContext", s.reuseContextProcess);
  SetCheck(c, "WebNoContext", s.contextless);
  SetCheck(c, "bAllowWebCache", s.pageCacheOn);
  SetDialogVariableString(c, "WebCache", std::to_string(s.pageCacheSize / 1024));
  SetDialogVariableString(c, "xtimeoutw", std::to_string(ContextTimeOutPosition(s.contextTimeOut)));
  SetCheck(c, "WebRemoveSlash", s.removeSlash);
  SetCheck(c, "WebDvPass", s.requireUser);
  SetCheck(c, "WebQ9Pass", s.requireUser && s.checkPasswords);
  EnablePasswordCheck(c);
  SetCheck(c, "WebAllowQ9Connect", s.connectPreference);
  FillDialogArrayFromResource(c, "WebCharSet", TbFourCC("STR#"), kCharacterSetNames);
  SetDialogArraySelection(c, "WebCharSet", s.characterSetSetting < 0 ? 1 : s.characterSetSetting + 1);
  const bool own = SetHasOwnTables(s.characterSetSetting);
  unsigned char label[256] = {0};
  TbGetIndString(label, kCharacterMapTexts, kIncomingTableLabel);
  SetDialogVariableText(c, "EditFilterInText", label);
  TbGetIndString(label, kCharacterMapTexts, kOutgoingTableLabel);
  SetDialogVariableText(c, "EditFilterOutText", label);
  SetCheck(c, "bStandardSet", !own);
  SetCheck(c, "bXuserSet", own);
  EnableCharacterSets(c);
  SetCheck(c, "vSoapAllow", s.soapAllowed);
  SetDialogVariableString(c, "vSoapServiceName", s.soapService);
  SetDialogVariableString(c, "vSoapNamespace", s.soapNamespace);
  SetDialogVariableString(c, "vSoapPrefix", s.soapPrefix);
  // The web-service client's proxy, as the user's settings name it.
  const HttpProxySettings& proxy = ProgramHttpProxy();
  SetCheck(c, "vSoapUseProxy", proxy.use && !proxy.host.empty());
  SetDialogVariableString(c, "vSoapProxyAddress", proxy.host);
  SetDialogVariableString(c, "vSoapProxyPort", std::to_string(proxy.port));
  // Shown and never stored: the program's proxy is not a setting of the database.
  DisablePageObjects(c, {"vSoapUseProxy", "vSoapProxyAddress", "vSoapProxyPort"});
}

WebSettings ReadWebPreferencesPage(DialogContext* c, const WebSettings& base, const std::vector<uint32_t>& addresses) {
  WebSettings s = base;
  const auto port = [&](const char* name, uint16_t shown) {
    const int64_t n = Number(c, name, shown);
    return n >= 1 && n <= 0xFFFF ? uint16_t(n) : shown;
  };
  const auto positive = [&](const char* name, int32_t shown) {
    const int64_t n = Number(c, name, shown);
    return n >= 1 && n <= INT32_MAX ? int32_t(n) : shown;
  };
  s.autoStart = Checked(c, "bweb");
  s.port = port("TCPport", base.port);
  s.securePort = port("sslport", base.securePort);
  s.secure = Checked(c, "WebSSL");
  s.listenAddress = GetChosenAddress(c, addresses);
  if (const int16_t user = GetChosenUser(c, "WebGenUser", true); user != 0) s.defaultUser = user;
  s.folderSetting = DialogVariableString(c, "WebPath");
  s.homePage = DialogVariableString(c, "WebHomePage");
  s.tags = Checked(c, "WebVars");
  s.extendedAsIs = Checked(c, "WebExtChars");
  s.log = Checked(c, "WebLog");
  s.entryChecks = Checked(c, "WebJSControl");
  s.keepAlive = Checked(c, "WebUseKeepAlive");
  s.keepAliveMax = positive("WebKAMax", base.keepAliveMax);
  s.keepAliveSeconds = positive("WebKATimeout", base.keepAliveSeconds);
  s.priority = std::clamp(positive("WebPriority", base.priority), 1, int32_t(kMostWebSlice));
  s.processMaximum = positive("WebMaxTasks", base.processMaximum);
  s.reuseContextProcess = Checked(c, "ReuseContext");
  s.contextless = Checked(c, "WebNoContext");
  s.pageCacheOn = Checked(c, "bAllowWebCache");
  const int64_t kilobytes = Number(c, "WebCache", base.pageCacheSize / 1024);
  if (kilobytes >= 0 && kilobytes <= INT32_MAX / 1024) s.pageCacheSize = kilobytes * 1024;
  const int64_t position = Number(c, "xtimeoutw", ContextTimeOutPosition(base.contextTimeOut));
  s.contextTimeOut = ContextTimeOutTicks(int32_t(std::clamp<int64_t>(position, 1, kNeverPosition)));
  s.removeSlash = Checked(c, "WebRemoveSlash");
  s.requireUser = Checked(c, "WebDvPass");
  s.checkPasswords = s.requireUser && Checked(c, "WebQ9Pass");
  s.connectPreference = Checked(c, "WebAllowQ9Connect");
  s.characterSetSetting = ChosenCharacterSet(c, base.characterSetSetting);
  if (s.characterSetSetting != base.characterSetSetting) s.characterSet = LoadWebCharacterSet(s.characterSetSetting);
  s.soapAllowed = Checked(c, "vSoapAllow");
  s.soapService = DialogVariableString(c, "vSoapServiceName");
  s.soapNamespace = DialogVariableString(c, "vSoapNamespace");
  s.soapPrefix = DialogVariableString(c, "vSoapPrefix");
  // The dialog keeps the base-URL mode off, as it stores its hidden switch cleared.
  s.baseUrl = false;
  return s;
}

DialogContext* OpenWebPreferencesPage() { return OpenPage(); }

WebPageEnd RunWebPreferencesPage(bool readOnly) {
  TbPort* savedPort = nullptr;
  DialogContext* c = OpenPreferencesPageForm(kPageForm, &savedPort);
  if (!c) return WebPageEnd::kCancelled;
  WebPageEnd end = WebPageEnd::kCancelled;
  if (!c->closed) {
    const WebSettings shown = LoadWebSettings(false);
    std::vector<uint32_t> addresses;
    RetainDialog(c);
    FillWebPreferencesPage(c, shown, &addresses);
    if (readOnly) DisablePage(c);
    ReleaseDialog(c);
    OpenPage() = c;
    WebCharacterSet tables = EditedTables(shown.characterSet);
    unsigned char object[32];
    bool cancelled = false;
    bool done = false;
    while (!done && !RunDialogStep(c, object, &cancelled) && !gCurrentTaskUser->fAbortRequested) {
      const std::string name(reinterpret_cast<const char*>(object + 1), object[0]);
      RetainDialog(c);
      if (name == "b_PageWeb") GotoDialogPage(c, kServerPage);
      else if (name == "b_PageSoap") GotoDialogPage(c, kSoapPage);
      else if (name == "WebDvPass") EnablePasswordCheck(c);
      else if (name == "WebSSL" && !readOnly) TellWhenSecureFilesMissing(c);
      else if (name == "bStandardSet") EnableCharacterSets(c);
      else if (name == "bXuserSet") {
        EnableCharacterSets(c);
        // Own tables chosen over a standard set start from the user's stored tables.
        if (!readOnly && !SetHasOwnTables(tables.number)) tables = EditedTables(LoadWebCharacterSet(kUserTablesSet));
      } else if (name == "WebCharSet" && !readOnly) {
        const int16_t set = int16_t(GetDialogArraySelection(c, "WebCharSet") - 1);
        if (SetHasOwnTables(set)) tables = EditedTables(LoadWebCharacterSet(set));
      } else if (name == "WebFIn" && !readOnly) EditCharacterMap(CharacterMapKind::kWebIncoming, tables.incoming);
      else if (name == "WebFOut" && !readOnly) EditCharacterMap(CharacterMapKind::kWebOutgoing, tables.outgoing);
      else if (name == "WebCacheClear" && !readOnly) ClearPageCache();
      else if (name == "BtnBrowse1" && !readOnly) BrowseWebFolder(c);
      else if (name == "BtnBrowse2" && !readOnly) BrowseHomePage(c);
      else if (name == "b_PageBackup" || name == "b_PagePub") {
        end = name == "b_PagePub" ? WebPageEnd::kPublicationPage : WebPageEnd::kBackupPages;
        done = true;
      } else if (name == "Apply") {
        WebSettings chosen = ReadWebPreferencesPage(c, shown, addresses);
        KeepEditedTables(&chosen, tables);
        if (!readOnly && SaveWebSettings(chosen) == 0 &&
            (chosen.secure == shown.secure || SaveSecureWebSetting(chosen.secure) == 0)) {
          end = WebPageEnd::kApplied;
          // A running web server translates with the tables at once.
          UseWebCharacterSet(chosen.characterSet);
          ListenWhereApplied(chosen, shown);
        }
        done = true;
      }
      ReleaseDialog(c);
    }
    OpenPage() = nullptr;
  }
  ClosePreferencesPageForm(c, savedPort);
  return end;
}
