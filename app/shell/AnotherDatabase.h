// AnotherDatabase: opening another database from a running client. A client reaches a database only
// through the server that serves it, so both the open and the new command choose a server in the
// connection dialog; the choice is kept and the program starts over with it once the open database
// has closed (the quit path: the exit method runs, the processes end), as a fresh start would open it.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kNewDatabase = 1;
constexpr int16_t kOpenDatabase = 2;

// The design environment's new-database (kNewDatabase) and open-database (kOpenDatabase) commands:
// the connection dialog, then, when a server was chosen, the quit that ends in the start over.
// A new database is made on the server itself: the new command says so before the dialog. True when
// a server was chosen.
bool OpenOrCreateDatabase(int16_t mode);

// The server chosen to open next ("" when none): the program's start takes it once.
std::string TakeAnotherDatabase();
