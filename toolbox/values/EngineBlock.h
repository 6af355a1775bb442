// EngineBlock: the parameter block of the engine call-back. The fields keep the order and meaning
// of the 400-byte interface block; those that carry a handle, an address or a 32-bit value are
// pointer-sized here, so the block is larger than 400 bytes on this platform.
#pragma once

#include <cstdint>

struct EngineBlock {
  int16_t table = 0;        // table number, or another small number
  int16_t field = 0;        // field number, or a second small number
  int32_t record = 0;       // record number or a position in the selection
  uint8_t flag = 0;         // first flag, or a one-byte result
  uint8_t secondFlag = 0;
  uint8_t text[256] = {};   // length-prefixed, Mac Roman
  intptr_t handle = 0;      // a handle, a pointer or a small value
  int16_t error = 0;        // 0 = done
  intptr_t first = 0;       // parameters or results; addresses in some selectors
  intptr_t second = 0;
  intptr_t third = 0;
  intptr_t fourth = 0;
  double real = 0;
  int16_t small[4] = {};
  intptr_t fifth = 0;
  int16_t sixth = 0;
  uint8_t secondText[82] = {};
  int16_t seventh = 0;
  intptr_t valueHandle = 0;
  uint8_t lastFlag = 0;
  uint8_t formMarker = 0;   // set to 1 by the entry on every call
};

// The entry area that the sort, query and linked-array selectors read after the block (a 16-bit
// count, then the entries); their callers allocate the block with room for every entry.
inline uint8_t* EngineBlockArea(EngineBlock* block) { return reinterpret_cast<uint8_t*>(block + 1); }
