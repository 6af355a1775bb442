// ClientOpening: a client's opening without the connection dialog: the server named at start, as
// a connection file (its address, encryption and preset login), one of the TCP/IP component's
// named servers or an address; the first process's connection to it; the mirror of the server's
// structure (and of its alternate file) with their cache files in the client's folder for that
// server; the tables and fields read from it; and the session's login.
#pragma once

#include <cstdint>
#include <string>

struct ServerChoice {
  std::string address;
  bool encrypted = false;
  std::string user;      // the preset login, empty when none
  std::string password;  // scrambled, as the file keeps it
};

// 0, or the connection file's error when the argument is a file that is not one.
int16_t ChooseServer(const std::string& argument, ServerChoice* out);
// 0 with the first process's session open on the server, or the error; without a preset login the
// session is refused (-9978) and the connection stays open for the login that follows.
int16_t ConnectFirstProcess(const ServerChoice& choice);

// The client's folder of a server: the address with ",", "." and ":" made "_", under `root`.
std::string ClientServerFolder(const std::string& root, const std::string& address);

struct ClientDatabase {
  int16_t structure = 0;  // the mirror's reference number
  int16_t alternate = 0;  // 0 when the server has no alternate file
  int16_t tables = 0;
};

// The whole opening: connected, the structure mirrored (its cache files in the client's folder of
// the server under `root`) and made current, its tables known, then the login: when the server
// says the Designer has no password the session opens as the Designer (or the preset user);
// otherwise with the preset login, which a headless client must have (-9978 without). Every step's
// error stops the opening; the connection is closed again then.
int16_t OpenClientDatabase(const ServerChoice& choice, const std::string& root, ClientDatabase* out);
// The mirrors closed (their caches written) and the connections ended.
void CloseClientDatabase(ClientDatabase& database);
