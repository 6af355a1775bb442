/*
 * Walks a picture's opcodes with a VPictParser over a stream on the same bytes, then examines or
 * patches the data behind each match. Parser and stream share one read position, so moving the
 * stream decides where the next search starts. The handle versions turn away null and purged
 * handles, then hold a HandleStateSaver while bare pointers into the block are in use.
 */
#include "toolbox/graphics/PictSearches.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPictParser.h"
#include "toolbox/streams/VPtrStream.h"

namespace {

// The component size sits 38 bytes after the opcode: opcode, base address, then the pixel map.
constexpr int32_t kComponentSizeOffset = 38;
constexpr int16_t kLargestComponentSize = 8;

// Patches the picture's bytes in place without changing their number. The field is a big-endian
// word, so 00 10 (16) becomes 00 08.
bool LowerComponentSizes(VPictParser& parser, uint8_t* bytes, int32_t size, uint16_t opcode) {
  bool changed = false;
  for (int32_t c = parser.FindOpcode(opcode); c >= 0; c = parser.FindOpcode(opcode)) {
    // Both bytes of the field must lie inside the picture: with 100 bytes, an opcode at 60 is the
    // last one examined.
    if (c <= 0 || c + kComponentSizeOffset + 2 > size) continue;
    uint8_t* field = bytes + c + kComponentSizeOffset;
    int32_t componentSize = int16_t((field[0] << 8) | field[1]);
    if (componentSize > kLargestComponentSize) {
      field[0] = 0;
      field[1] = uint8_t(kLargestComponentSize);
      changed = true;
    }
  }
  return changed;
}

}  // namespace

bool PictHasQuickTimeImage(const void* bytes, int32_t size) {
  if (!bytes) return false;
  VPtrStream stream(bytes, size);
  VPictParser parser(&stream, false);
  if (parser.Open() != 0) return false;
  const uint16_t opcodes[] = {kPictOpQuickTimeCompressed, kPictOpQuickTimeUncompressed};
  bool found = parser.FindAnyOpcode(opcodes, 2);
  parser.Close();
  return found;
}

bool PictHasMarkerComment(const void* bytes, int32_t size) {
  if (!bytes) return false;
  VPtrStream stream(bytes, size);
  VPictParser parser(&stream, false);
  if (parser.Open() != 0) return false;
  bool found = false;
  for (int32_t at = parser.FindOpcode(kPictOpLongComment); at >= 1 && !found;
       at = parser.FindOpcode(kPictOpLongComment)) {
    // Returns to the opcode itself, so the three words read are opcode, kind and length.
    stream.SetPos(at);
    stream.GetWord();
    int16_t kind = stream.GetWord();
    // Taken as unsigned, so a length of FF F0 moves 65520 bytes forward, not 16 back.
    int32_t length = uint16_t(stream.GetWord());
    if (stream.GetError() != 0) break;
    if (kind == kPictMarkerCommentKind) {
      uint32_t marker = uint32_t(stream.GetLong());
      if (stream.GetError() != 0) break;
      found = marker == kPictMarker;
      // The marker just read was the first four bytes of the comment's data.
      if (!found) stream.MovePos(length - 4);
    } else {
      stream.MovePos(length);
    }
  }
  parser.Close();
  return found;
}

bool LimitPictComponentSize(TbHandle picture) {
  if (!picture || !*picture) return false;
  HandleStateSaver saver(picture);
  int32_t size = TbGetHandleSize(picture);
  auto* bytes = reinterpret_cast<uint8_t*>(*picture);
  VPtrStream stream(bytes, size);
  VPictParser parser(&stream, false);
  if (parser.Open() != 0) return false;
  bool changed = LowerComponentSizes(parser, bytes, size, kPictOpDirectBitsRect);
  // The first search leaves the stream at its end, so the second needs a rewind.
  stream.SetPos(0);
  // The call stands left of the || so that it runs even when the first pass changed something.
  changed = LowerComponentSizes(parser, bytes, size, kPictOpDirectBitsRegion) || changed;
  parser.Close();
  return changed;
}

bool PictHandleHasQuickTimeImage(TbHandle picture) {
  if (!picture || !*picture) return false;
  HandleStateSaver saver(picture);
  return PictHasQuickTimeImage(*picture, TbGetHandleSize(picture));
}

bool PictHandleHasMarkerComment(TbHandle picture) {
  if (!picture || !*picture) return false;
  HandleStateSaver saver(picture);
  return PictHasMarkerComment(*picture, TbGetHandleSize(picture));
}
