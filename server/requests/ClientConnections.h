// ClientConnections: the server's side of its clients' connections. The server is published on
// the TCP/IP component's port; the scheduler's housekeeping polls for a connection and hands it to
// the listener process, which takes the others waiting with it and starts one language process per
// connection (or, when none can be made or ClientAdmission finds no room, sends the 2-byte -108 and
// closes it). The client's process runs the database method for opening connections (a non-zero
// result refuses the client with -12), greets the client with -1, agrees on byte order and session
// key, serves requests until the connection ends, runs the method for closing connections and leaves
// nothing behind: its records' locks, selections and transaction are released by the engine.
#pragma once

#include <cstdint>

// 0 when the server listens on the port; the program's descriptor limit is raised first.
int16_t PublishServerConnections(uint16_t port, int32_t* reason = nullptr);
void WithdrawServerConnections();
// Makes the running process the listener the scheduler hands connections to.
void BecomeClientListener();
// The listener's step: starts the process of a connection handed over and of every other one
// waiting (up to a bound); true when one was handed over.
bool AcceptHandedConnection();
// The listener's body for a server that has nothing else for it to do: accepts until *stop is set.
void ServeClientConnections(const volatile uint8_t* stop);
// Serves the open database's clients on the port until *stop is set: the listener process and the
// scheduler's passes; then every client process is asked to end and given up to 600 ticks, and
// those still there are ended with their engine state released. `published` is told whether the
// port could be taken. Answers whether the client processes ended by themselves.
bool ServeDatabaseOnPort(uint16_t port, const volatile uint8_t* stop, void (*published)(bool));
// A client process that did not end within its grace time: its connection closed, the process
// killed (its language state ends with it), its engine state and edit locks released, its record
// forgotten.
void ForceEndClientProcess(int16_t process);
// The number of processes serving clients.
int16_t ConnectedClientCount();
