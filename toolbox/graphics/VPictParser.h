// VPictParser: the reader of the toolbox's PICT format, and the walker over its opcodes that
// answers where an opcode occurs. The walk stops quietly at an opcode it cannot step over, a read
// error or the end of the picture, and then reports "not found".
#pragma once

#include <cstdint>

#include "toolbox/graphics/VImageParser.h"

class VPictParser : public VImageParser {
 public:
  using VImageParser::VImageParser;

  int32_t GetInfo() override { return 0; }
  // The picture from the stream's first picture byte (after a file header), its header turned
  // from the file's big-endian order to host order.
  VPictData* ReadPictData() override;
  VEmfData* ReadEmfData() override { return nullptr; }
  // 202 when already open; else the stream's error after opening it, big-endian on host order.
  int32_t Open() override;
  void Close() override;

  bool IsOpen() const { return fOpenSize != -1; }

  // Offset from the stream's start of the next occurrence, stepping over it; -1 when none.
  int32_t FindOpcode(uint16_t opcode);
  // Whether one of the opcodes occurs, walking from the first opcode.
  bool FindAnyOpcode(const uint16_t* opcodes, int32_t count);

 private:
  int32_t FirstOpcodeOffset() const;
  // Steps over the data of the opcode just read; false when the walk must end.
  bool StepOver(uint16_t opcode);

  int32_t fOpenSize = -1;
};
