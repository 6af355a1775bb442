/*
 * Encodes 8-bit pixels as a GIF file image, and renders a PICT into such pixels first when asked.
 * PictureToGif draws the picture offscreen, converts the pixels into a buffer of their own and
 * hands them to WriteGif, which writes header, colour table and image descriptor and leaves the
 * pixel data to an LzwEncoder. The encoder lives for one image; its string table, code width and
 * bit accumulator change together, so the order of the steps in Add and Output matters. All bytes
 * end in one ByteBuffer, whose error field decides success.
 */
#include "toolbox/graphics/GifWriter.h"

#include <cstring>
#include <vector>

#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/values/ByteBuffer.h"

namespace {

constexpr int32_t kMaxBits = 12;
constexpr int32_t kMaxCodes = 1 << kMaxBits;  // 4096
constexpr int32_t kHashSize = 5003;
// The length of a data sub-block goes out as a single byte, so this must stay at 255 or below.
constexpr int32_t kSubBlock = 254;
constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kGraphicControlLabel = 0xF9;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;

bool IsWhite(const TbColorSpec& e) { return e.red == 0xFFFF && e.green == 0xFFFF && e.blue == 0xFFFF; }

int32_t TransparentIndex(const std::vector<TbColorSpec>& table, int32_t start, uint8_t firstPixel) {
  if (start < 0) return -1;
  // The pixel's own index is preferred to the first white entry because a table may hold white
  // twice. With white at 0 and 255 and a top-left pixel of 255, the scan alone would give 0 and
  // leave the background opaque.
  if (firstPixel < table.size() && IsWhite(table[firstPixel])) return firstPixel;
  for (size_t i = 0; i < table.size(); ++i)
    if (IsWhite(table[i])) return int32_t(i);
  return start;
}

// The variable-length-code LZW of GIF: codes packed least significant bit first into data
// sub-blocks, the string table in an open-addressing hash.
class LzwEncoder {
 public:
  LzwEncoder(ByteBuffer* buffer, int32_t codeSize)
      : fBuffer(buffer), fInitBits(codeSize + 1), fClearCode(1 << codeSize), fEndCode(fClearCode + 1) {
    // Doubling 5003 passes 65536 after four steps, so the shift becomes 8 - 4 = 4. The first probe
    // in Add is then at most (255 << 4) ^ 4095, which stays below 4096 and so inside the table.
    fHashShift = 0;
    for (int32_t size = kHashSize; size < 65536; size *= 2) ++fHashShift;
    fHashShift = 8 - fHashShift;
    ResetTable();
  }

  void Encode(int32_t width, int32_t height, const GifPixelSource& pixels) {
    // The stream opens with a clear code. From then on prefix holds the code of the longest string
    // matched so far, which is still owed to the output when the rows run out.
    Output(fClearCode);
    bool first = true;
    int32_t prefix = 0;
    for (int32_t y = 0; y < height; ++y) {
      const uint8_t* row = pixels.rows + size_t(y) * pixels.rowBytes;
      for (int32_t x = 0; x < width; ++x) {
        int32_t pixel = row[x];
        if (first) {
          prefix = pixel;
          first = false;
          continue;
        }
        prefix = Add(prefix, pixel);
      }
    }
    Output(prefix);
    Output(fEndCode);
    FlushBits();
    FlushBlock();
  }

 private:
  // The prefix followed by the pixel: the code of the string when the table has it, else the
  // pixel starts a new string after the prefix's code went out.
  int32_t Add(int32_t prefix, int32_t pixel) {
    // The prefix is below 4096, so pixel and prefix occupy separate bits and each pair has its own
    // key. Keys are never negative, which frees -1 to mark an empty slot.
    int32_t key = (pixel << kMaxBits) + prefix;
    int32_t i = (pixel << fHashShift) ^ prefix;
    if (fHashKeys[size_t(i)] == key) return fCodes[size_t(i)];
    if (fHashKeys[size_t(i)] >= 0) {
      // A step of kHashSize - i would not move at all from slot 0, hence the 1. From slot 100 the
      // step is 4903, and the probes go to 200, 300 and on. The search ends because fewer than
      // 4096 strings are ever held in 5003 slots.
      int32_t step = i == 0 ? 1 : kHashSize - i;
      do {
        if ((i -= step) < 0) i += kHashSize;
        if (fHashKeys[size_t(i)] == key) return fCodes[size_t(i)];
      } while (fHashKeys[size_t(i)] >= 0);
    }
    // The prefix goes out before the new string gets its number, so Output judges the code width
    // by the strings numbered before this one.
    Output(prefix);
    if (fNextCode < kMaxCodes) {
      fCodes[size_t(i)] = fNextCode++;
      fHashKeys[size_t(i)] = key;
    } else {
      // All 4096 codes are used up. The table is emptied first, but the clear code must still go
      // out at the old width; fClearPending makes Output narrow the width only after writing it.
      ResetTable();
      fClearPending = true;
      Output(fClearCode);
    }
    return pixel;
  }

  void ResetTable() {
    fHashKeys.assign(kHashSize, -1);
    fCodes.assign(kHashSize, 0);
    // The two codes after the pixel values are the clear and end codes, so with a code size of 8
    // the first string gets 258.
    fNextCode = fClearCode + 2;
  }

  void Output(int32_t code) {
    // At most 7 bits are left over from the last call and a code adds up to 12, so the 32-bit
    // accumulator cannot overflow.
    fAccumulator |= uint32_t(code) << fAccumulatedBits;
    fAccumulatedBits += fBits;
    while (fAccumulatedBits >= 8) {
      Byte(uint8_t(fAccumulator));
      fAccumulator >>= 8;
      fAccumulatedBits -= 8;
    }
    // The width changes only after the code is written. Starting at 9 bits, the code written while
    // fNextCode is 512 still takes 9 bits, and the next one takes 10. At 12 bits it stops growing.
    if (fClearPending) {
      fBits = fInitBits;
      fMaxCode = (1 << fBits) - 1;
      fClearPending = false;
    } else if (fNextCode > fMaxCode && fBits < kMaxBits) {
      ++fBits;
      fMaxCode = fBits == kMaxBits ? kMaxCodes : (1 << fBits) - 1;
    }
  }

  // The last byte may be only partly filled; its upper bits stay zero.
  void FlushBits() {
    while (fAccumulatedBits > 0) {
      Byte(uint8_t(fAccumulator));
      fAccumulator >>= 8;
      fAccumulatedBits -= 8;
    }
    fAccumulatedBits = 0;
  }

  void Byte(uint8_t b) {
    fBlock[fBlockSize++] = b;
    if (fBlockSize >= kSubBlock) FlushBlock();
  }

  void FlushBlock() {
    if (fBlockSize == 0) return;
    WriteBufferByte(fBuffer, uint8_t(fBlockSize));
    WriteBufferBytes(fBuffer, fBlock, fBlockSize);
    fBlockSize = 0;
  }

  ByteBuffer* fBuffer;
  int32_t fInitBits;
  int32_t fClearCode;
  int32_t fEndCode;
  int32_t fHashShift = 0;
  // This and fMaxCode are computed from fInitBits, so they must stay declared after it.
  int32_t fBits = fInitBits;
  int32_t fMaxCode = (1 << fInitBits) - 1;
  int32_t fNextCode = 0;
  bool fClearPending = false;
  std::vector<int32_t> fHashKeys;
  std::vector<int32_t> fCodes;
  uint32_t fAccumulator = 0;
  int32_t fAccumulatedBits = 0;
  uint8_t fBlock[kSubBlock] = {};
  int32_t fBlockSize = 0;
};

}  // namespace

int16_t WriteGif(ByteBuffer* buffer, int32_t width, int32_t height, bool interlace, uint8_t background,
                 int32_t transparencyStart, TbHandle colorTable, const GifPixelSource& pixels) {
  if (!buffer || width <= 0 || height <= 0 || !pixels.rows) return kBufferCannotWrite;
  std::vector<TbColorSpec> table = TbColorTableEntries(colorTable);
  // Finds the smallest power of two that holds the table, from 2 to 256 entries: 5 colours give 3
  // bits and a table of 8.
  int32_t bits = 1;
  while (bits < 8 && int32_t(table.size()) > (1 << bits)) ++bits;
  int32_t tableLength = 1 << bits;
  int32_t transparent = TransparentIndex(table, transparencyStart, pixels.rows[0]);

  WriteBufferBytes(buffer, transparent >= 0 ? "GIF89a" : "GIF87a", 6);
  WriteBufferWord(buffer, int16_t(width));
  WriteBufferWord(buffer, int16_t(height));
  WriteBufferByte(buffer, uint8_t(0x80 | ((bits - 1) << 5) | (bits - 1)));
  WriteBufferByte(buffer, background);
  WriteBufferByte(buffer, 0);
  for (int32_t i = 0; i < tableLength; ++i) {
    // Entries beyond the real colours are written as black, since the file must hold the full
    // power of two. Each 16-bit component keeps its high byte.
    TbColorSpec e = size_t(i) < table.size() ? table[size_t(i)] : TbColorSpec{0, 0, 0, 0};
    WriteBufferByte(buffer, uint8_t(e.red >> 8));
    WriteBufferByte(buffer, uint8_t(e.green >> 8));
    WriteBufferByte(buffer, uint8_t(e.blue >> 8));
  }
  if (transparent >= 0) {
    // The 4 is the block's length, 0x01 says that the transparent index counts, the two zeros are
    // the delay, and the last zero ends the extension.
    const uint8_t control[] = {kExtensionIntroducer, kGraphicControlLabel, 4, 0x01, 0, 0, uint8_t(transparent), 0};
    WriteBufferBytes(buffer, control, sizeof control);
  }
  WriteBufferByte(buffer, kImageSeparator);
  WriteBufferWord(buffer, 0);
  WriteBufferWord(buffer, 0);
  WriteBufferWord(buffer, int16_t(width));
  WriteBufferWord(buffer, int16_t(height));
  WriteBufferByte(buffer, interlace ? 0x40 : 0);
  // GIF does not allow a code size below 2, even for a two-colour image.
  int32_t codeSize = bits < 2 ? 2 : bits;
  WriteBufferByte(buffer, uint8_t(codeSize));
  LzwEncoder(buffer, codeSize).Encode(width, height, pixels);
  // An empty sub-block ends the pixel data.
  WriteBufferByte(buffer, 0);
  WriteBufferByte(buffer, kTrailer);
  return buffer->error;
}

TbHandle PictureToGif(TbHandle picture) {
  if (!picture || !*picture || TbGetHandleSize(picture) < kPictHeaderSize) return nullptr;
  TbPort* savedPort = TbGetPort();
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, false, true);
  if (buffer.error != 0) return nullptr;
  TbRect frame;
  std::memcpy(&frame, *picture + 2, sizeof frame);
  // Moves the frame to the origin, so that right and bottom can serve as width and height: left 10
  // and right 110 become 0 and 100.
  TbOffsetRect(&frame, int16_t(-frame.left), int16_t(-frame.top));
  TbPort* savedWorld = nullptr;
  void* savedDevice = nullptr;
  TbGetGWorld(&savedWorld, &savedDevice);
  TbGWorldPtr world = nullptr;
  TbHandle result = nullptr;
  if (TbNewGWorld(&world, 8, &frame, nullptr, nullptr, 0) == 0) {
    TbSetGWorld(&world->port, nullptr);
    TbHandle map = TbGetGWorldPixMap(world);
    TbLockPixels(map);
    TbRGBBackColor(&kRGBWhite);
    TbEraseRect(&frame);
    TbClipRect(&frame);
    TbDrawPicture(picture, &frame);
    auto* pixMap = reinterpret_cast<TbPixMap*>(*map);
    // The conversion puts a new buffer into the pixel map. The old address is kept and put back
    // once the new buffer is freed, so that the world is disposed of with its own pixels.
    TbPtr previous = pixMap->baseAddr;
    if (TbConvertPixMap(map, map, &frame, &frame, kTbConvertToNewBuffer) == 0) {
      // The mask takes the flag bits off the row length.
      GifPixelSource pixels{reinterpret_cast<const uint8_t*>(pixMap->baseAddr), pixMap->rowBytes & 0x3FFF};
      // A transparency start of 0 means there is always a transparent colour: index 0 when the
      // table has no white.
      if (WriteGif(&buffer, frame.right, frame.bottom, false, 0, 0, pixMap->pmTable, pixels) == 0)
        result = TrimWriteBuffer(&buffer);
      TbDisposePtr(pixMap->baseAddr);
      pixMap->baseAddr = previous;
    }
    TbUnlockPixels(map);
    TbSetGWorld(savedWorld, savedDevice);
    TbDisposeGWorld(world);
  }
  // Without a result the buffer is still owned here, whichever step failed.
  if (!result) DisposeWriteBuffer(&buffer);
  TbSetPort(savedPort);
  return result;
}
