// ClientOpening: a client's opening without the connection dialog: the server named at start, as
// a connection file (its address, encryption and preset login), one of the TCP/IP component's
// named servers or an address; the first process's connection to it; the mirror of the server's
// structure (and of its alternate file) with their cache files in the client's folder for that
// server; the tables and fields read from it, the project methods, the variables every opening
// makes and the check of its compiled code; and the session's login.
#pragma once

#include <cstdint>
#include <string>

// How the first process opens the database: the user environment with the built-in menus, or the
// application with the structure's menu bars (a client without a screen has no user environment).
constexpr int16_t kOpenUserEnvironment = 1;
constexpr int16_t kOpenApplication = 2;

struct ServerChoice {
  std::string address;
  bool encrypted = false;
  std::string user;      // the preset login, empty when none
  std::string password;  // scrambled, as the file keeps it
  int16_t openMode = kOpenApplication;
};

// Request 72: whether the Designer has a password (the server's reply carries data then).
bool AskServerFlag72();
// 0, or the connection file's error when the argument is a file that is not one.
int16_t ChooseServer(const std::string& argument, ServerChoice* out);
// 0 with the first process's session open on the server, or the error; without a preset login the
// session is refused (-9978) and the connection stays open for the login that follows.
int16_t ConnectFirstProcess(const ServerChoice& choice);

// The client's folder of a server: the address with ",", "." and ":" made "_", under `root`.
std::string ClientServerFolder(const std::string& root, const std::string& address);
// The name of the client's copy of the server's structure in that folder.
const char* ClientStructureFileName();

struct ClientDatabase {
  int16_t structure = 0;  // the mirror's reference number
  int16_t alternate = 0;  // the structure's alternate file's mirror; 0 when the server has none
  int16_t tables = 0;
  int16_t methods = 0;    // the project methods the structure lists
  int16_t compiledCode = 0;  // CheckCompiledCode's answer
  const char* failedStep = nullptr;  // what could not be read or done when the opening failed
};

// 4 when the structure holds compiled variables ('VART' 0) without native code this machine runs
// ('MX64' 0; another machine's 'MX86' does not count), else 0; asked of the current structure's map,
// nothing fetched.
constexpr int16_t kCompiledCodeMissing = 4;
int16_t CheckCompiledCode();
// The interprocess long integers "OK" and "OKGS", made 0.
void InitOpeningVariables();
// The mode of the last opening.
int16_t GetOpenMode();

// Items of list 91 the opening shows with an error: a general failure, the method list unread (the
// table definitions' is the language core's).
constexpr int16_t kMessageOpeningFailed = 5;
constexpr int16_t kMessageMethodListUnread = 6;
// After a step that showed no message of its own failed: message 5 with the opening's last error,
// the opening marked failed, and every loaded menu bar, menu and the bar index ('BAQ9', 'MENQ',
// 'LIBA') given back and freed.
void ReleaseAfterFailedOpening();
// The progress function of the opening's long file operations: other processes run when the
// current one's time slice is over; on the scheduler fiber they run at most once a tick, in a pass
// that does not wait for input. It never cancels.
int16_t YieldCallback(int32_t done, int32_t total, void* userData);

// The whole opening: connected, the structure mirrored (its cache files in the client's folder of
// the server under `root`) and made current with the mirror of the server's alternate file as its
// alternate file, its tables and project methods known, the opening's variables made, its compiled
// code checked, and the client's plug-ins loaded (ClientPlugins: those the server's table marks as
// not to be called disabled; their failure goes through ReleaseAfterFailedOpening). The mirror's
// cache is compared with YieldCallback as its progress; a table definition that cannot be read
// shows message 3 of list 91, a method list message 6. Then the login: when the server says the Designer has no password the session
// opens as the Designer (or the preset user); otherwise with the preset login, which a headless
// client must have (-9978 without). After it every table's cached records are dropped (request 7)
// and the server is polled once. While compiled code is installed the mirrors poll the server at
// the longer interval. Every step's error stops the opening (out->failedStep names it); the
// connection is closed again then.
int16_t OpenClientDatabase(const ServerChoice& choice, const std::string& root, ClientDatabase* out);
// The structure's mirror closed (its cache written, its alternate file's with it) and its tables forgotten.
void CloseStructureFiles(ClientDatabase& database);
// As CloseStructureFiles, after the session's user logged out and the components closed.
void CloseStructureAfterFailure(ClientDatabase& database);
// The mirrors closed (their caches written), the plug-ins released, the connections ended, the poll interval the usual.
void CloseClientDatabase(ClientDatabase& database);
// The interval of the client's structure polls: the longer one while the database runs compiled.
// The opening chooses it, and so does whoever starts or stops the compiled code after it.
void ChooseStructurePollInterval();
