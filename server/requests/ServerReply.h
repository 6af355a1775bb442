// ServerReply: the answers of the process serving a client. Before the final reply of a request
// the notices waiting for the client go out as interim replies (statuses 3, 4, 5); the final reply
// clears the reply the process owes. A handler that sends no reply of its own gets an empty one
// from the dispatcher. Raw bytes travel outside the framing for the requests that need them.
#pragma once

#include <cstdint>

// 0 when sent; the connection's error otherwise (the process's record is then marked broken).
int16_t ServerReply(const void* data, int32_t length, int16_t status);
// The refusing reply: length -1 and the status.
int16_t ServerRefuseRequest(int16_t status);
// The shut-down notice waiting for the running process's client, sent now as an interim reply.
int16_t ServerSendShutDownNotice();
int16_t ServerWriteRaw(const void* data, int32_t length);
int16_t ServerReadRaw(void* data, int32_t length);
bool ServerReplyOwed();

// Replies with numbers in the server's order (the client converts).
int16_t ServerReplyLong(int32_t value);
int16_t ServerReplyWord(int16_t value);
inline int16_t ServerReplyStatus(int16_t status) { return ServerReply(nullptr, 0, status); }
