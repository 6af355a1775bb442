// TbFileTypes: the file-type table the program hands to the porting layer: entries of a four-character
// type, a three-character extension and a description, ended by an entry of type 0. The block stays
// the caller's; the porting layer only keeps it to name files by type.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

#pragma pack(push, 2)
struct TbFileTypeEntry {
  TbTypeCode type;
  char extension[3];
  char description[33];  // zero-terminated
};
#pragma pack(pop)
static_assert(sizeof(TbFileTypeEntry) == 40);

void TbSetFileTypeTable(const TbFileTypeEntry* table);
const TbFileTypeEntry* TbGetFileTypeTable();
