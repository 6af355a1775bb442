// PluginServerData: how a plug-in's copy on the server is called for the data its copy on a client
// sends or asks for (requests 110 and 109): with the selector -206 it takes the bytes sent; with -205
// it gives the bytes to send back (its own memory, which it may free when it is called with -207
// once the reply left). The client's 32-bit and 16-bit values come with both.
#pragma once

#include <cstdint>

struct PluginServerDataBlock {
  int32_t value = 0;
  int16_t word = 0;
  int16_t reserved = 0;
  void* data = nullptr;  // -206: the bytes sent; -205: set by the plug-in
  int32_t length = 0;
};

enum : int32_t {
  kPluginGiveServerData = -205,
  kPluginTakeServerData = -206,
  kPluginServerDataSent = -207,
};

// The head of both requests: the plug-in's id (16-bit), the value (32-bit), the word (16-bit).
constexpr int32_t kPluginServerDataHeadBytes = 8;
