// PluginServerRequests: what a client's plug-in asks of its copy on the server: its data (request
// 109: the server's copy called to give it), data sent to it (110: called to take it), and the
// server told that a plug-in's access group changed in the structure (132), so that it reads the
// group again. The head (id, value, word) travels in the server's order. The plug-ins reach the
// first two through selectors 102 and 103: 102 reads the id at 272, the value at 280 and the word
// at 284 and answers the data's handle at 266 (the caller frees it); 103 sends length 276 bytes
// from the address at 266 with the same head; both answer the request's error at 270.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// The data as a new handle the caller frees; null with *error set (0 when the server's copy gave
// nothing).
TbHandle GetPluginServerData(int16_t id, int32_t value, int16_t word, int16_t* error);
// 0 or the error.
int16_t SendPluginServerData(int16_t id, int32_t value, int16_t word, const void* data, int32_t length);
int16_t TellPluginGroupChanged(int16_t id);
