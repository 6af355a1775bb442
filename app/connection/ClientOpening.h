// ClientOpening: the first step of a client's opening without the connection dialog: the server
// named at start, as a connection file (its address, encryption and preset login), one of the
// TCP/IP component's named servers or an address, and the first process's connection to it.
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
