// ServerListener: the body of the listener process (entry 2 of the process table). It waits until
// the server window process is ready, has the shell open the database (ChooseAndOpenDatabase) and
// run the server's start-up method, and only then publishes the server on the network components.
// A server left without a database has nothing to serve: the listener asks for the quit, and the
// program ends with the exit status 1; one that cannot listen on its port ends with the status 3.
#pragma once

constexpr int kNoDatabaseExitCode = 1;
constexpr int kNoPortExitCode = 3;

void ServerListenerProcess();
