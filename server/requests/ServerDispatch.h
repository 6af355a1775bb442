// ServerDispatch: the handlers of the request codes and the call of the one for a request. Before
// the session of the connection is open only the fixed list of codes is served; a code without a
// handler, or refused, gets the refusing reply. A handler that returns without having replied gets
// an empty reply, so that the client never waits for a reply that is not coming.
#pragma once

#include <cstdint>

// The request's data stay valid while the handler runs.
using ServerRequestHandler = void (*)(const uint8_t* data, int32_t length);

void SetServerRequestHandler(int16_t code, ServerRequestHandler handler);
ServerRequestHandler GetServerRequestHandler(int16_t code);
void ServerDispatchRequest(int16_t code, const uint8_t* data, int32_t length);
