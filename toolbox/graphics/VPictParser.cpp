/*
 * Reads a PICT from a big-endian stream, either whole or opcode by opcode. Open must succeed
 * before the other calls give results, and an open size of -1 marks the parser as closed. The
 * stream's position is shared state: FindOpcode carries on from it, while FindAnyOpcode and
 * ReadPictData set it themselves.
 */
#include "toolbox/graphics/VPictParser.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/PictOpcodes.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/values/VStream.h"

int32_t VPictParser::Open() {
  if (IsOpen()) return kStreamAlreadyOpen;
  int16_t error = fStream->OpenReading();
  if (error != 0) return error;
  fOpenSize = fStream->GetSize();
  fStream->SetByteOrder(kSetBigEndian, kSetLittleEndian);
  // The parser already counts as open here, so an error returned from this line still leaves a
  // Close to be done.
  return fStream->GetError();
}

void VPictParser::Close() {
  if (!IsOpen()) return;
  fStream->CloseReading();
  fOpenSize = -1;
}

// With the 512-byte file header the first opcode is at 512 + 10 = 522, without it at 10.
int32_t VPictParser::FirstOpcodeOffset() const {
  return (HasFileHeader() ? kPictFileHeaderSize : 0) + kPictHeaderSize;
}

bool VPictParser::StepOver(uint16_t opcode) {
  int32_t length = PictOpcodeDataLength(*fStream, opcode);
  if (length < 0) return false;
  return fStream->MovePos(length) == 0;
}

int32_t VPictParser::FindOpcode(uint16_t opcode) {
  if (!IsOpen()) return -1;
  // Position 0 means that no walk has begun; later calls continue behind the previous match, so
  // repeated calls list the occurrences in order.
  if (fStream->GetPos() == 0) fStream->SetPos(FirstOpcodeOffset());
  for (;;) {
    int16_t read = 0;
    if (fStream->GetWordInto(&read) != 0) return -1;
    uint16_t current = uint16_t(read);
    if (current == opcode) {
      // The opcode word has been read already, hence the 2: a match read at 522 leaves the
      // position at 524 and answers 522.
      int32_t offset = fStream->GetPos() - 2;
      // A match whose length is unknown leaves the walk at the end: later calls find nothing.
      if (!StepOver(current)) fStream->SetPos(fStream->GetSize() + 1);
      return offset;
    }
    if (current == kPictOpEnd || !StepOver(current)) return -1;
  }
}

// Each call starts again at the first opcode. After a match the stream stands just behind the
// opcode word, with its data not yet stepped over.
bool VPictParser::FindAnyOpcode(const uint16_t* opcodes, int32_t count) {
  if (!IsOpen() || !opcodes || count <= 0) return false;
  fOpenSize = fStream->GetSize();
  fStream->SetByteOrder(kSetBigEndian, kSetLittleEndian);
  fStream->SetPos(FirstOpcodeOffset());
  for (;;) {
    int16_t read = 0;
    if (fStream->GetWordInto(&read) != 0) return false;
    uint16_t current = uint16_t(read);
    for (int32_t i = 0; i < count; ++i)
      if (opcodes[i] == current) return true;
    if (current == kPictOpEnd || !StepOver(current)) return false;
  }
}

VPictData* VPictParser::ReadPictData() {
  if (!IsOpen()) return nullptr;
  int32_t start = HasFileHeader() ? kPictFileHeaderSize : 0;
  int32_t size = fStream->GetSize() - start;
  if (size < kPictHeaderSize || fStream->SetPos(start) != 0) return nullptr;
  TbHandle handle = TbNewHandle(size);
  if (!handle) return nullptr;
  int32_t count = size;
  TbHLock(handle);
  fStream->GetData(*handle, &count);
  SwapPictHeader(*handle, size);
  TbHUnlock(handle);
  // A short read counts as failure too, and the handle is freed here because no picture value owns
  // it yet.
  if (fStream->GetError() != 0 || count != size) {
    TbDisposeHandle(handle);
    return nullptr;
  }
  return new VPictData(handle, true);
}
