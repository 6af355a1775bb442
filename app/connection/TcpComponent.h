// TcpComponent: the built-in TCP/IP network component over the host's sockets. Connections are
// numbered from 1; every socket is non-blocking, and an operation that must wait for the peer waits
// as NetComponentCall says, up to the 'time' option's seconds (then -10066).
#pragma once

#include <cstdint>

#include "app/connection/NetComponentCall.h"

int32_t TcpComponentOperation(NetParamBlock& block);
int16_t TcpAcceptConnection(int32_t words[2]);
uint32_t TcpConnectionPeer(int32_t connection);
