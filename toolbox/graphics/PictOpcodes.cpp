/*
 * Works out how many data bytes of a picture opcode remain to be passed over. Fixed lengths come
 * from a table; for the others the helpers read length fields from the stream, and for pixel data
 * they also move past most of the bytes themselves. The answer therefore counts from where the
 * stream stands on return, not from the start of the opcode's data. The position is not put back,
 * even when the answer is -1, which means an unknown opcode, an unusable length or a stream error.
 */
#include "toolbox/graphics/PictOpcodes.h"

#include "toolbox/values/VStream.h"

namespace {

constexpr int32_t kUnknown = -1;

struct Reader {
  VStream& stream;
  bool ok() const { return stream.GetError() == 0; }
  // Goes through uint16_t, so a word such as 0x8001 reads as 32769 and not as a negative number.
  int32_t U16() { return int32_t(uint16_t(stream.GetWord())); }
  int32_t U8() { return int32_t(stream.GetByte()); }
  int32_t S32() { return stream.GetLong(); }
  // After an error nothing more is skipped, so helpers can chain reads and test ok() once before
  // they use the result.
  void Skip(int32_t count) {
    if (ok() && count > 0) stream.MovePos(count);
  }
};

// Opcodes whose data have a fixed length, as ranges [first, last].
struct FixedLength {
  uint16_t first;
  uint16_t last;
  int32_t length;
};

// A length of 0 marks a known opcode without data, which differs from kUnknown. The rows are not
// in opcode order, so the look-up scans from the top until one matches.
constexpr FixedLength kFixed[] = {
    {0x0000, 0x0000, 0},   {0x0002, 0x0002, 8},   {0x0009, 0x000A, 8},   {0x0010, 0x0010, 8},
    {0x0020, 0x0020, 8},   {0x002E, 0x002E, 8},   {0x0003, 0x0005, 2},   {0x0008, 0x0008, 2},
    {0x000D, 0x000D, 2},   {0x0011, 0x0011, 2},   {0x0015, 0x0016, 2},   {0x0023, 0x0023, 2},
    {0x00A0, 0x00A0, 2},   {0x0100, 0x0100, 2},   {0x01FF, 0x01FF, 2},   {0x02FF, 0x02FF, 2},
    {0x0006, 0x0007, 4},   {0x000B, 0x000C, 4},   {0x000E, 0x000F, 4},   {0x0021, 0x0021, 4},
    {0x0068, 0x006F, 4},   {0x0200, 0x0200, 4},   {0x001A, 0x001B, 6},   {0x001D, 0x001D, 6},
    {0x001F, 0x001F, 6},   {0x0022, 0x0022, 6},   {0x002D, 0x002D, 10},  {0x0060, 0x0064, 12},
    {0x0067, 0x0067, 12},  {0x0030, 0x0037, 8},   {0x0040, 0x0047, 8},   {0x0050, 0x0057, 8},
    {0x0017, 0x0019, 0},   {0x001C, 0x001C, 0},   {0x001E, 0x001E, 0},   {0x0038, 0x003F, 0},
    {0x0048, 0x004F, 0},   {0x0058, 0x005F, 0},   {0x0078, 0x007F, 0},   {0x0088, 0x008F, 0},
    {0x00CF, 0x00CF, 0},   {0x0B00, 0x0B00, 0},   {0x8000, 0x8000, 0},   {0x80FF, 0x80FF, 0},
    {0x0BFF, 0x0BFF, 22},  {0x0C00, 0x0C01, 24},  {0x7F00, 0x7F00, 254}, {0x7FFF, 0x7FFF, 254},
};

bool InRange(uint16_t opcode, uint16_t first, uint16_t last) { return opcode >= first && opcode <= last; }

// A 16-bit size that counts itself; below 2 it would step backwards.
int32_t SelfCountingSize(Reader& in) {
  int32_t size = in.U16();
  if (!in.ok() || size < 2) return kUnknown;
  // The two size bytes are already read, so a size of 10 leaves 8.
  return size - 2;
}

// Skip some bytes, read a length byte; the text follows, then the pad to an even offset.
int32_t Text(Reader& in, int32_t skip) {
  in.Skip(skip);
  int32_t length = in.U8();
  int32_t position = in.stream.GetPos();
  if (!in.ok() || position < 0) return kUnknown;
  // The pad follows the stream's own offset: 4 characters from position 101 end at 105, so 5 bytes
  // remain.
  return length + ((position + length) & 1);
}

// Rows of pixel data, each its byte count (16-bit for wide rows, else 8-bit) and its bytes.
bool SkipCountedRows(Reader& in, int32_t rows, bool wide) {
  for (int32_t row = 0; row < rows && in.ok(); ++row) in.Skip(wide ? in.U16() : in.U8());
  return in.ok();
}

int32_t PixelPattern(Reader& in) {
  int32_t type = in.U16();
  if (!in.ok()) return kUnknown;
  if (type == 2) return 14;
  in.Skip(8);
  in.S32();
  int32_t rowBytes = in.U16() & 0x7FFF;
  int32_t top = int16_t(in.U16());
  in.U16();
  int32_t bottom = int16_t(in.U16());
  in.Skip(2 + 2 + 2 + 3 * 4 + 4 * 2 + 3 * 4 + 6);
  int32_t tableSize = in.U16();
  // The stored number is one less than the count of 8-byte entries: 255 gives 2048 bytes.
  in.Skip(tableSize * 8 + 8);
  if (!in.ok()) return kUnknown;
  int32_t rows = bottom - top;
  // Rows under 8 bytes carry no counts, so their total is returned as the remainder; longer rows
  // are passed here and leave 0.
  if (rowBytes < 8) return rows > 0 ? rows * rowBytes : 0;
  return SkipCountedRows(in, rows, rowBytes > 250) ? 0 : kUnknown;
}

int32_t PadAfterPixels(Reader& in) {
  int32_t position = in.stream.GetPos();
  if (!in.ok() || position < 0) return kUnknown;
  return position % 2;
}

int32_t PackedBits(Reader& in) {
  int32_t rowBytes = in.U16() & 0x7FFF;
  in.Skip(4);
  int32_t bottom = int16_t(in.U16());
  in.U16();
  in.Skip(18);
  in.U16();  // pixel size
  in.Skip(22);
  int32_t tableSize = in.U16();
  in.Skip((tableSize + 1) * 8 + 18);
  if (!in.ok()) return kUnknown;
  if (rowBytes < 8) {
    // Unlike in PixelPattern, narrow rows are skipped at once, because the pad depends on the
    // position after the pixels.
    if (bottom > 0) in.Skip(bottom * rowBytes);
  } else if (!SkipCountedRows(in, bottom, rowBytes > 250)) {
    return kUnknown;
  }
  return PadAfterPixels(in);
}

int32_t DirectBits(Reader& in) {
  in.Skip(4);
  int32_t rowBytes = in.U16() & 0x7FFF;
  in.Skip(4);
  int32_t bottom = int16_t(in.U16());
  int32_t right = int16_t(in.U16());
  in.Skip(2);
  int32_t packType = in.U16();
  in.Skip(50);
  if (!in.ok()) return kUnknown;
  if (packType == 1) {
    // Two bytes a pixel without row counts: 100 by 50 pixels take 10000 bytes.
    if (bottom > 0 && right > 0) in.Skip(2 * right * bottom);
  } else if (packType == 4) {
    if (!SkipCountedRows(in, bottom, rowBytes > 250)) return kUnknown;
  } else {
    return kUnknown;
  }
  return PadAfterPixels(in);
}

// A 32-bit length that follows; a negative one would step backwards.
int32_t LongLength(Reader& in) {
  int32_t length = in.S32();
  return in.ok() && length >= 0 ? length : kUnknown;
}

}  // namespace

int32_t PictOpcodeDataLength(VStream& stream, uint16_t opcode) {
  Reader in{stream};
  if (!in.ok()) return kUnknown;
  for (const FixedLength& entry : kFixed)
    if (InRange(opcode, entry.first, entry.last)) return entry.length;

  if (opcode == 0x0001 || InRange(opcode, 0x0070, 0x0077) || InRange(opcode, 0x0080, 0x0087))
    return SelfCountingSize(in);
  if (InRange(opcode, 0x0024, 0x0027) || opcode == 0x002F || InRange(opcode, 0x0092, 0x0097) ||
      InRange(opcode, 0x009C, 0x009F) || opcode == 0x00A2 || opcode == 0x00AF) {
    // This length leaves out its own two bytes, so it is returned as read.
    int32_t length = in.U16();
    return in.ok() ? length : kUnknown;
  }
  switch (opcode) {
    case 0x00A1: {
      in.U16();
      int32_t size = in.U16();
      return in.ok() ? size : kUnknown;
    }
    case 0x00D0:
    case 0x00FE:
    case 0x8100:
    case 0x8201:
    case 0xFFFF:
      return LongLength(in);
    case 0x0028:
      // The number passed is how many bytes stand before the text's length byte.
      return Text(in, 4);
    case 0x0029:
    case 0x002A:
      return Text(in, 1);
    case 0x002B:
      return Text(in, 2);
    case 0x002C:
      return Text(in, 4);
    case 0x0012:
    case 0x0013:
    case 0x0014:
      return PixelPattern(in);
    case 0x0098:
      return PackedBits(in);
    case 0x009A:
      return DirectBits(in);
    default:
      return kUnknown;
  }
}
