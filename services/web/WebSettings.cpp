/*
 * Turns the web server's stored resources into a settings record with defaults and limits applied,
 * and writes such a record back. Loading goes through small typed readers that map a setting's
 * number to the running program's own resource ID, then derives what depends on several settings:
 * the character set with its tables, and the resolved web folder. Saving applies the process
 * limits again on a copy, writes the values one by one and hands the new cache size to a server
 * that runs. The limit setters, the folder step and the character set loader need no stored
 * settings record, so each can also be called alone.
 */
#include "services/web/WebSettings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "language/core/StoredResources.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "services/web/WebCodes.h"
#include "services/web/WebPageCache.h"
#include "services/web/WebServer.h"
#include "services/web/WebText.h"
#include "toolbox/streams/PseudoResRemote.h"
#include "toolbox/system/ProgramKind.h"

namespace {

constexpr char kDefaultHomePage[] =
    "<HTML>\r\n<HEAD><TITLE>Q9 web server</TITLE></HEAD>\r\n<BODY>\r\n<P>The web server of this database runs.</P>\r\n"
    "</BODY>\r\n</HTML>\r\n";

constexpr TbTypeCode kCharacterTableType = TbFourCC("Webf");
constexpr TbTypeCode kProgramTableType = TbFourCC("MapC");
constexpr int16_t kCharacterSetNames = 874;
// Sets 1 to 3 are answered with UTF-8, and sets 5 to 11 use the program's tables; 4 and everything
// from 12 up have tables of their own.
constexpr int16_t kLastDoubleByteSet = 3;
constexpr char kUtf8Name[] = "UTF-8";
constexpr int16_t kLastNamedTableSet = 11;
constexpr int16_t kFallbackIncomingTable = -101, kFallbackOutgoingTable = -102;
constexpr int16_t kProgramIncomingTable = 128, kProgramOutgoingTable = 129;
// LoadWebSettings clamps to the same 10 and 32000 written out as numbers, so a change here has to
// be made there too.
constexpr int32_t kFewestProcesses = 10, kMostProcesses = 32000;

// Setting 2 is resource -2 in the server program and -102 elsewhere, so the two kinds of program
// never overwrite each other's values.
int16_t SettingId(int16_t n) { return int16_t(ProgramIsServer() ? -n : -100 - n); }
int32_t Long(TbTypeCode type, int16_t n, int32_t fallback) { return ReadResourceLong(type, SettingId(n), fallback); }

// Each set takes two neighbouring IDs, incoming then outgoing: set 4 has -116 and -117, set 12 has
// -132 and -133. For the sets from 4 up, these stay clear of the fallback tables at -101 and -102.
int16_t IncomingTableId(int16_t set) { return int16_t(-108 - 2 * set); }
int16_t OutgoingTableId(int16_t set) { return int16_t(-109 - 2 * set); }

// The set's name for pages: the item before " ("; false when the list has no such item.
bool CharacterSetName(int16_t set, std::string* name) {
  unsigned char item[256] = {0};
  // String list items count from 1 while sets count from 0, hence the added 1. The buffer starts
  // zeroed, so an item that is not there shows as length 0.
  TbGetIndString(item, kCharacterSetNames, int16_t(set + 1));
  if (item[0] == 0) return false;
  const std::string text(reinterpret_cast<char*>(item + 1), item[0]);
  // Without a " (" the search gives npos and substr keeps the whole item. The user's tables
  // succeed with an empty name, which callers must tell apart from the false of an unknown set.
  const size_t open = text.find(" (");
  *name = set == kUserTablesSet ? std::string() : text.substr(0, open);
  return true;
}

// A 256-byte table of the structure, or the fallback's; false when neither is whole.
bool ReadTable(int16_t id, int16_t fallback, uint8_t* table) {
  // The fallback is read into the same buffer only after the first read fails. After a false
  // result the buffer's contents are not to be used.
  return ReadResourceData(kCharacterTableType, id, table, 256, true) == 0 ||
         ReadResourceData(kCharacterTableType, fallback, table, 256, true) == 0;
}

// The upper half of a table from the program's own 'MapC' resource, when it has one.
void ReadProgramHalf(int16_t id, uint8_t* table) {
  TbHandle h = TbGetResource(kProgramTableType, id);
  // Only bytes 128 to 255 are replaced, so the caller must have filled the lower half already. A
  // resource shorter than 128 bytes is ignored whole rather than copied in part.
  if (h && *h && TbGetHandleSize(h) >= 128) std::memcpy(table + 128, *h, 128);
  if (h) TbReleaseResource(h);
}

// A stored empty text counts as no setting and gives the fallback, so an emptied home page reads
// back as "index.html".
std::string PString(TbTypeCode type, int16_t n, const std::string& fallback) {
  unsigned char text[256] = {0};
  ReadResourcePString(type, SettingId(n), text);
  return text[0] ? std::string(reinterpret_cast<char*>(text + 1), text[0]) : fallback;
}

bool IsPlainName(const std::string& name) { return name.find_first_of("/:\\") == std::string::npos; }

// A plain name that is not there becomes a folder holding the default home page; a home page that
// exists is never replaced.
void CreateWebFolder(const std::string& path) {
  // Any failure ends it here, a folder that already exists included, so the page is written only
  // into a folder just made. mkdir makes one level; the parent must exist.
  if (mkdir(path.c_str(), 0755) != 0) return;
  const std::string page = path + "/index.html";
  if (access(page.c_str(), F_OK) == 0) return;
  // The "x" mode makes the open fail if the file has appeared since the check above, so an
  // existing page is not truncated.
  if (FILE* f = std::fopen(page.c_str(), "wx")) {
    std::fwrite(kDefaultHomePage, 1, sizeof kDefaultHomePage - 1, f);
    std::fclose(f);
  }
}

}  // namespace

bool SetHasOwnTables(int16_t set) { return set == kUserTablesSet || set > kLastNamedTableSet; }

// A copy of the defaults each time: a constant record holding a string is no constant expression to
// every compiler, and a static one would be state.
SoapProxySettings ProgramProxySettings() { return SoapProxySettings{}; }

// Gives an empty string when no database folder is known and the working folder cannot be read
// either.
std::string GetDefaultFolder() {
  std::string folder = ServedDatabaseFolder();
  if (folder.empty()) {
    char here[4096];
    if (getcwd(here, sizeof here)) folder = here;
  }
  return folder;
}

WebSettings LoadWebSettings(bool create) {
  WebSettings s;
  s.autoStart = Long(kSettingAutoStart, 1, 0) != 0;
  // Only the low 16 bits count: 70000 becomes port 4464, and 65536 becomes 0 and so 80.
  s.port = uint16_t(Long(kSettingPort, 1, 80) & 0xFFFF);
  if (s.port == 0) s.port = 80;
  s.listenAddress = uint32_t(Long(kSettingListenAddress, 1, 0));
  s.folderSetting = PString(kSettingPath, 1, "WebFolder");
  s.homePage = PString(kSettingHomePage, 1, "index.html");
  s.tags = Long(kSettingTags, 1, 1) != 0;
  s.log = Long(kSettingLog, 1, 0) != 0;
  s.keepAlive = Long(kSettingKeepAlive, 1, 1) != 0;
  SetKeepAliveMaxRequests(s, Long(kSettingKeepAliveMax, 1, 100));
  SetKeepAliveTimeout(s, Long(kSettingKeepAliveTimeOut, 1, 15));
  s.checkPasswords = Long(kSettingPasswords, 1, 0) != 0;
  s.requireUser = Long(kSettingPasswords, 2, 0) != 0;
  s.defaultUser = int16_t(Long(kSettingDefaultUser, 1, 1));
  s.removeSlash = Long(kSettingRemoveSlash, 1, 0) != 0;
  // The maximum must be settled before the two idle bounds, which are cut to it: a stored maximum
  // of 5 becomes 10, and a stored idle maximum of 50 then becomes 10 as well.
  s.processMaximum = std::clamp<int32_t>(Long(kSettingProcesses, 3, 100), 10, 32000);
  s.idleMaximum = std::min(Long(kSettingProcesses, 2, 10), s.processMaximum);
  s.idleMinimum = std::min(Long(kSettingProcesses, 1, 0), s.processMaximum);
  s.largestRequest = std::max<int32_t>(0, Long(kSettingLargestRequest, 1, kDefaultLargestRequest));
  s.pageCacheOn = Long(kSettingPageCacheOn, 1, 0) != 0;
  const std::string database = ServedDatabaseFolder();
  if (const size_t slash = database.rfind('/'); slash != std::string::npos) s.databaseName = database.substr(slash + 1);
  s.pageCacheSize = std::max<int32_t>(0, Long(kSettingPageCacheSize, 1, 524288));
  s.contextless = Long(kSettingContextless, 1, 1) != 0;
  s.baseUrl = Long(kSettingBaseUrl, 1, 1) != 0;
  s.contextTimeOut = Long(kSettingTimeOut, 1, 18000);
  if (s.contextTimeOut <= 0) s.contextTimeOut = kNoTimeOut;
  s.secure = Long(kSettingSecure, 1, 1) != 0;
  SetSecurePort(s, Long(kSettingSecurePort, 1, 443));
  const int32_t priority = Long(kSettingPriority, 1, 4);
  s.priority = std::clamp<int32_t>(priority, 1, kMostWebSlice);
  // The yield frequency comes from the stored number, not the clamped slice: a stored 0 gives a
  // slice of 1 but a frequency of 0.
  SetSendYieldFrequency(s, priority);
  s.entryChecks = Long(kSettingEntryChecks, 1, 0) != 0;
  s.reuseContextProcess = Long(kSettingReuseContext, 1, 0) != 0;
  s.connectPreference = Long(kSettingConnectPreference, 1, 0) != 0;
  s.soapAllowed = Long(kSettingSoapAllowed, 1, 1) != 0;
  s.soapService = PString(kSettingSoapService, 1, s.soapService);
  s.soapNamespace = PString(kSettingSoapNamespace, 1, s.soapNamespace);
  s.soapPrefix = PString(kSettingSoapPrefix, 1, s.soapPrefix);
  s.characterSetSetting = int16_t(Long(kSettingCharacterSet, 1, -1));
  s.characterSet = LoadWebCharacterSet(s.characterSetSetting);
  // The default depends on the character set, so this has to follow its loading: on for UTF-8 or a
  // numbered set, off for Latin-1.
  s.extendedAsIs = Long(kSettingExtendedChars, 1, s.characterSet.number > 0 || s.characterSet.utf8 ? 1 : 0) != 0;

  PrepareWebFolder(s, create);
  return s;
}

// The sign is dropped before the lower limit applies: -50 gives 50, while 2 and 0 give 3.
void SetKeepAliveMaxRequests(WebSettings& s, int32_t most) { s.keepAliveMax = std::max<int32_t>(3, std::abs(most)); }

void SetKeepAliveTimeout(WebSettings& s, int32_t seconds) { s.keepAliveSeconds = seconds <= 0 ? 5 : seconds; }

void SetSecurePort(WebSettings& s, int32_t port) {
  s.securePort = uint16_t(port & 0xFFFF);
  if (s.securePort == 0) s.securePort = 443;
}

void SetSendYieldFrequency(WebSettings& s, int32_t frequency) {
  s.sendYieldFrequency = int16_t(std::min<int32_t>(4, std::abs(frequency)));
}

// With the database in /data/Shop, "WebFolder" becomes /data/Shop/WebFolder, while a setting that
// starts with "/" is taken as it stands.
void PrepareWebFolder(WebSettings& s, bool create) {
  std::string path = s.folderSetting;
  if (path.empty() || path == "/") path = GetDefaultFolder();
  else if (path[0] != '/') path = GetDefaultFolder() + "/" + path;
  std::string real = RealPathOf(path);
  // The setting is tested rather than the path, which holds slashes by now. A nested or absolute
  // setting is therefore never created, and the path is resolved again after creation because the
  // first attempt had nothing to resolve.
  if (real.empty() && create && IsPlainName(s.folderSetting)) {
    CreateWebFolder(path);
    real = RealPathOf(path);
  }
  struct stat st{};
  // A path that resolves to something other than a directory also leaves the folder empty.
  s.folder = !real.empty() && stat(real.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? real : std::string();
}

WebCharacterSet LoadWebCharacterSet(int16_t number) {
  WebCharacterSet set;
  // The system's own set is UTF-8 here, which also takes the place of the double-byte sets this
  // system does not convert; a number no set has is Latin-1.
  if (number < 0 || (number > 0 && number <= kLastDoubleByteSet)) {
    set.number = number;
    set.name = kUtf8Name;
    set.utf8 = true;
    return set;
  }
  // An unknown number takes the name of set 0 and keeps the record's initial number and no tables.
  // The stored number survives in characterSetSetting, so saving does not lose it.
  if (number == 0 || !CharacterSetName(number, &set.name)) {
    CharacterSetName(0, &set.name);
    return set;
  }
  set.number = number;
  set.tables = true;
  // Both tables start by mapping each byte to itself, so bytes pass unchanged wherever no table
  // can be read.
  for (int c = 0; c < 256; ++c) set.incoming[c] = set.outgoing[c] = uint8_t(c);
  if (SetHasOwnTables(number)) {
    // Reading goes through scratch buffers so that a failed read cannot spoil the identity mapping
    // in the set.
    uint8_t incoming[256], outgoing[256];
    if (ReadTable(IncomingTableId(number), kFallbackIncomingTable, incoming)) std::memcpy(set.incoming, incoming, 256);
    if (ReadTable(OutgoingTableId(number), kFallbackOutgoingTable, outgoing)) std::memcpy(set.outgoing, outgoing, 256);
  } else {
    ReadProgramHalf(kProgramIncomingTable, set.incoming);
    ReadProgramHalf(kProgramOutgoingTable, set.outgoing);
  }
  return set;
}

int16_t SaveSecureWebSetting(bool on) { return WriteResourceLong(kSettingSecure, SettingId(1), on ? 1 : 0); }

int16_t SaveWebSettings(const WebSettings& given) {
  WebSettings s = given;
  s.processMaximum = std::clamp(s.processMaximum, kFewestProcesses, kMostProcesses);
  s.idleMaximum = std::min(s.idleMaximum, s.processMaximum);
  s.idleMinimum = std::min(s.idleMinimum, s.processMaximum);
  int16_t first = 0;
  // Keeps the first error only; the remaining settings are still written after a failure.
  const auto note = [&first](int16_t err) {
    if (first == 0) first = err;
  };
  // The wide parameter takes unsigned values too. A listen address of 4000000000 is stored as
  // -294967296, and the cast in LoadWebSettings restores the same bits.
  const auto writeLong = [&](TbTypeCode type, int16_t n, int64_t value) {
    note(WriteResourceLong(type, SettingId(n), int32_t(value)));
  };
  const auto writeText = [&](TbTypeCode type, int16_t n, const std::string& text) {
    unsigned char pascal[256];
    BlockToPString(text, pascal, 255);
    note(WriteResourcePString(type, SettingId(n), pascal));
  };
  writeLong(kSettingAutoStart, 1, s.autoStart);
  writeLong(kSettingPort, 1, s.port);
  writeLong(kSettingListenAddress, 1, s.listenAddress);
  writeText(kSettingPath, 1, s.folderSetting);
  writeText(kSettingHomePage, 1, s.homePage);
  writeLong(kSettingTags, 1, s.tags);
  writeLong(kSettingLog, 1, s.log);
  writeLong(kSettingKeepAlive, 1, s.keepAlive);
  writeLong(kSettingKeepAliveMax, 1, s.keepAliveMax);
  writeLong(kSettingKeepAliveTimeOut, 1, s.keepAliveSeconds);
  writeLong(kSettingPasswords, 1, s.checkPasswords);
  writeLong(kSettingPasswords, 2, s.requireUser);
  writeLong(kSettingDefaultUser, 1, s.defaultUser);
  writeLong(kSettingRemoveSlash, 1, s.removeSlash);
  writeLong(kSettingProcesses, 1, s.idleMinimum);
  writeLong(kSettingProcesses, 2, s.idleMaximum);
  writeLong(kSettingProcesses, 3, s.processMaximum);
  // Capped before the narrowing to 32 bits: 3221225472 would otherwise turn negative and be read
  // back as 0.
  writeLong(kSettingLargestRequest, 1, std::min<int64_t>(s.largestRequest, INT32_MAX));
  writeLong(kSettingExtendedChars, 1, s.extendedAsIs);
  writeLong(kSettingPageCacheOn, 1, s.pageCacheOn);
  writeLong(kSettingPageCacheSize, 1, std::min<int64_t>(s.pageCacheSize, INT32_MAX));
  writeLong(kSettingContextless, 1, s.contextless);
  writeLong(kSettingBaseUrl, 1, s.baseUrl);
  writeLong(kSettingTimeOut, 1, s.contextTimeOut);
  writeLong(kSettingSecurePort, 1, s.securePort);
  writeLong(kSettingPriority, 1, s.priority);
  writeLong(kSettingEntryChecks, 1, s.entryChecks);
  writeLong(kSettingReuseContext, 1, s.reuseContextProcess);
  writeLong(kSettingConnectPreference, 1, s.connectPreference);
  writeLong(kSettingSoapAllowed, 1, s.soapAllowed);
  writeText(kSettingSoapService, 1, s.soapService);
  writeText(kSettingSoapNamespace, 1, s.soapNamespace);
  writeText(kSettingSoapPrefix, 1, s.soapPrefix);
  // The number as chosen is stored, not characterSet.number, which may differ after a fall back to
  // Latin-1.
  writeLong(kSettingCharacterSet, 1, s.characterSetSetting);
  const WebCharacterSet& set = s.characterSet;
  // Named sets are skipped, since their tables are rebuilt from the program's resources at each
  // load.
  if (set.tables && SetHasOwnTables(set.number)) {
    note(WriteResourceData(kCharacterTableType, IncomingTableId(set.number), set.incoming, 256, true));
    note(WriteResourceData(kCharacterTableType, OutgoingTableId(set.number), set.outgoing, 256, true));
  }
  // A running server's cache takes its new size at once.
  if (first == 0 && WebServerRuns()) ApplyPageCacheSettings(s.pageCacheOn ? s.pageCacheSize : 0);
  return first;
}
