// TcpComponent: the built-in TCP/IP network component over the host's sockets. Connections are
// numbered from 1; every socket is non-blocking, and an operation that must wait for the peer waits
// as NetComponentCall says, up to the 'time' option's seconds (then -10066).
#pragma once

#include <cstdint>

#include "app/network/NetComponentCall.h"

int32_t TcpComponentOperation(NetParamBlock& block);
int16_t TcpAcceptConnection(int32_t words[2]);
uint32_t TcpConnectionPeer(int32_t connection);
// Sets *readyWord to 1 until the connection has data (or fails); the connection is armed in the
// readiness set, which the scheduler's idle work and its sleep look at once for every connection.
int32_t TcpWatchConnection(int32_t connection, int32_t* readyWord);
void TcpIdle(int32_t optionWord);
// For a moment after each answer queued for the sending threads (the next requests are due then).
bool TcpKeepsAwake();
int32_t TcpReceiveWithin(int32_t connection, void* data, int32_t length, uint32_t milliseconds);
int32_t TcpDescriptorsLeft(int32_t connection);
