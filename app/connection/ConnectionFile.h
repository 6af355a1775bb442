// ConnectionFile: how a client finds its server without the connection dialog. A connection file
// (type 'paTH', 148 bytes: the server address as a length-prefixed string of at most 81
// characters, "^" first when the connection is encrypted; the user name and the scrambled
// password, length-prefixed in 32 bytes each; the 16-bit number of the network component) names
// the server and the preset login. A server name given on the command line or in the file may be
// one of the TCP/IP component's named servers in "Q9NCTCP.INI" (section [Servers], name=host,port);
// otherwise it is the address itself ("host,port" or "host:port").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kConnectionFileBytes = 148;
constexpr const char* kNamedServersFile = "Q9NCTCP.INI";

struct ConnectionFileContents {
  std::string address;
  bool encrypted = false;
  std::string user;
  std::string scrambledPassword;
  int16_t component = 1;
};

// 0, or -39 for a file of another size, -50 for a field whose length runs past it, the file's error.
int16_t ReadConnectionFile(const std::string& path, ConnectionFileContents* out);
// Writes the 148 bytes, replacing any file of that path whole (a crash leaves the old file or the
// new one). The file is readable by its owner only, since it may hold a password. 0, -50 for a
// field too long for its place, or the file's error.
int16_t WriteConnectionFile(const std::string& path, const ConnectionFileContents& contents);
// The address of a named server, or the text itself when no server has that name.
std::string ResolveServerName(const std::string& nameOrAddress);

struct NamedServer {
  std::string name;
  std::string address;
};
// The named servers of "Q9NCTCP.INI", in the file's order; a name without an address is left out.
std::vector<NamedServer> NamedServers();
// The bytes made the whole file of that path, readable by its owner only: a crash leaves the old
// file or the new one. 0, -43 for a missing folder or -36.
int16_t ReplaceOwnerOnlyFile(const std::string& path, const std::vector<uint8_t>& bytes);
