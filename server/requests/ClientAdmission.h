// ClientAdmission: what a connection may hold before its session is open. Peers that connect and
// never log in must not take every descriptor: from each address only so many connections wait for
// their login, and once the program runs short of descriptors the connection that has waited the
// longest without logging in makes room for the new one. A connection without its session is also
// given only a short time between its requests (ServerClientLoop), and the server raises its
// descriptor limit to the most it may have when it starts to listen.
#pragma once

#include <cstdint>

// Connections from one address waiting for their login: room for a burst of clients behind one
// address, and for others beside them at the usual limit of 1,024 descriptors.
constexpr int32_t kMostConnectionsBeforeLoginPerAddress = 512;
// Descriptors kept for the database's files, the journal, the logs and the web.
constexpr int32_t kReservedDescriptors = 64;
// How long a connection without its session may stay silent, and how long a request's bytes may
// take to come once its head is there, before the connection is closed. A client that has asked
// something (it reads the structure before its login) may be waiting for someone to type the
// password: it is given longer.
constexpr uint32_t kLoginIdleMilliseconds = 30000;
constexpr uint32_t kLoginDialogMilliseconds = 600000;
constexpr uint32_t kRequestStallMilliseconds = 30000;

// Called for a connection just accepted: older connections without their session asked to end to
// make room; false when there is no room for it.
bool AdmitClientConnection(int32_t connection);
// The limits in force (the tests shorten them).
void SetConnectionTimeLimits(uint32_t loginIdleMilliseconds, uint32_t requestStallMilliseconds);
uint32_t LoginIdleMilliseconds();
uint32_t RequestStallMilliseconds();
