// WebSettings: the web server's settings as the structure keeps them (one small resource each; the
// server program under its own numbers -1 to -3, the client under -101 to -103), read with their
// defaults and limits when the server starts and written back by the settings' editor, the web
// character set with its translation tables, and the web folder they name.
#pragma once

#include <cstdint>
#include <string>

#include "services/web/WebText.h"

// The largest request body taken when the settings name none: room for a form with a few photos or
// documents attached, while a hundred web processes reading bodies at once stay within a few GB. A
// stored 'rmax' raises (or lowers) it.
constexpr int32_t kDefaultLargestRequest = 32 << 20;

struct WebSettings {
  bool autoStart = false;
  uint16_t port = 80;
  uint32_t listenAddress = 0;  // 0: every address
  std::string folderSetting = "WebFolder";
  std::string homePage = "index.html";
  bool tags = true;
  bool log = false;
  bool keepAlive = true;
  int32_t keepAliveMax = 100;
  int32_t keepAliveSeconds = 15;
  bool requireUser = false;     // connections without a user name refused
  bool checkPasswords = false;  // names and passwords compared with the database's users
  int16_t defaultUser = 1;      // the user a request runs for until its name is accepted
  bool removeSlash = false;     // the web connection method gets the URL without its leading "/"
  int32_t idleMinimum = 0;
  int32_t idleMaximum = 10;
  int32_t processMaximum = 100;
  int64_t largestRequest = kDefaultLargestRequest;
  bool extendedAsIs = false;
  bool pageCacheOn = false;
  int64_t pageCacheSize = 524288;
  bool contextless = true;      // off: each browser is served by a context process of its own
  bool baseUrl = true;          // context pages carry their marker in a base URL
  int32_t contextTimeOut = 18000;  // ticks a context waits for its next request (kNoTimeOut: never)
  bool secure = true;              // a second listener takes secure connections
  uint16_t securePort = 443;
  int32_t priority = 4;            // the web processes' time slice, in ticks
  int16_t sendYieldFrequency = 4;  // a sending process yields after twice as many pieces (0 never)
  bool entryChecks = false;        // form pages check their entries with scripts
  bool reuseContextProcess = false;
  bool connectPreference = false;  // kept with the settings, read by no one here
  bool soapAllowed = true;
  std::string soapService = "A_WebService";
  std::string soapNamespace = "http://www.q9.example/namespace/default";
  std::string soapPrefix = "proxy_";
  int16_t characterSetSetting = -1;  // as stored: below 0 the system's own
  WebCharacterSet characterSet;
  std::string folder;  // the web folder, links resolved; empty when it cannot be had
  std::string databaseName = "Q9";  // the name of the database's folder, for heads and realms
};

// The SOAP client's proxy, program-wide: the host (empty: no proxy) and port are those of the
// system's proxy settings once the client reads them. No SOAP client sends through it in this
// build, so its use flag stays off rather than offering a proxy nothing uses. The preferences
// dialog shows it and never stores it.
struct SoapProxySettings {
  bool use = false;
  std::string host;
  uint16_t port = 80;
};
SoapProxySettings ProgramProxySettings();

// Reads every setting; the web folder is resolved (and created with a home page when it is a plain
// name that does not exist yet and create is set).
WebSettings LoadWebSettings(bool create);
// The limits a setting is read with: at least 3 requests per kept connection (the number's size),
// 5 seconds for a keep-alive time-out of 0 or less, port 443 for a secure port of 0, and the
// sending processes' yield frequency the size of the priority setting, at most 4.
void SetKeepAliveMaxRequests(WebSettings& settings, int32_t most);
void SetKeepAliveTimeout(WebSettings& settings, int32_t seconds);
void SetSecurePort(WebSettings& settings, int32_t port);
void SetSendYieldFrequency(WebSettings& settings, int32_t frequency);
// The folder the settings name, links resolved, becomes the settings' web folder (empty when it
// cannot be had): the database's folder for an empty name or "/", a relative name inside it; with
// create, a plain name that does not exist is made a folder holding the default home page.
void PrepareWebFolder(WebSettings& settings, bool create);
// Writes every setting back (the limits applied first) but the secure-connection switch, which the
// secure-connection settings own; the translation tables under the character set's own numbers.
// 0, or the first write's error.
int16_t SaveWebSettings(const WebSettings& settings);
// The secure-connection switch, as the settings dialog writes it; 0 or the write's error.
int16_t SaveSecureWebSetting(bool on);
// The set of that number as the server uses it: UTF-8 for the system's own (below 0) and in place of
// a double-byte set, Latin-1 for a number no set has; the tables of a set that has its own from the
// structure.
WebCharacterSet LoadWebCharacterSet(int16_t set);
// The sets that translate through tables of their own (stored with the settings) rather than a named
// set's: the user's tables, and the sets past the named ones.
constexpr int16_t kUserTablesSet = 4;
constexpr int16_t kKeptOwnTablesSet = 12;  // kept when own tables are chosen; any other becomes the user's
bool SetHasOwnTables(int16_t set);
// The folder that relative web folder settings start from: the database's, else the working folder.
std::string GetDefaultFolder();
