// StructurePluginList: the structure's list of the plug-ins whose commands its methods use ('CPEL' 0):
// a 16-bit count, two reserved bytes, then 64-byte records, each a plug-in's name and, in its last
// 16-bit word, the resource file of the loaded plug-in of that name. Tokenised methods name a
// plug-in of id 15000 or more by its position here, which the language resolves to that resource
// file. The list is read at each opening with every file unknown (-1) and filled as plug-ins register.
#pragma once

#include <cstdint>

constexpr int32_t kStructurePluginRecordSize = 64;

void LoadStructurePluginList();
// Every record named like the plug-in (names compared as the language compares them) gets its file.
void RecordPluginResourceFile(const unsigned char* name, int16_t resFile);
int16_t StructurePluginCount();
// The resource file recorded for a position from 0; -1 outside the list or when none is loaded.
int16_t StructurePluginFile(int16_t position);
