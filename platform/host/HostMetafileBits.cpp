// The metafiles as bytes: enhanced metafiles are adopted only when their header and every record
// hold what they say (so a damaged field from a database or a file is refused, not played), and
// answer their bits, header, description and copies from those bits.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "platform/host/HostMetafile.h"
#include "platform/host/HostMetafileBytes.h"
#include "platform/host/HostMetafileFormats.h"
#include "platform/host/HostMetafileInternal.h"
#include "platform/host/HostState.h"

namespace {

// The metafiles that exist in the current host state. A handle is looked up here before it is
// dereferenced.
std::unordered_set<const HostMetafile*>& LiveMetafiles() { return CurrentHostState().objects.metafiles; }

RECT RectAt(HostBytesIn& in, size_t at) { return RECT{in.I32(at), in.I32(at + 4), in.I32(at + 8), in.I32(at + 12)}; }

// The header's fields; false when the bits do not start with an enhanced metafile's header.
bool ReadHeader(HostBytesIn& in, ENHMETAHEADER* h) {
  // A field outside the bits reads as zero and marks the reader, so the one Failed test after the
  // reads covers them together.
  h->iType = in.U32(0);
  h->nSize = in.U32(4);
  h->rclBounds = RectAt(in, 8);
  h->rclFrame = RectAt(in, 24);
  h->dSignature = in.U32(40);
  h->nVersion = in.U32(44);
  h->nBytes = in.U32(48);
  h->nRecords = in.U32(52);
  h->nHandles = in.U16(56);
  h->sReserved = in.U16(58);
  h->nDescription = in.U32(60);
  h->offDescription = in.U32(64);
  h->nPalEntries = in.U32(68);
  h->szlDevice = SIZE{in.I32(72), in.I32(76)};
  h->szlMillimeters = SIZE{in.I32(80), in.I32(84)};
  if (in.Failed() || h->iType != EMR_HEADER || h->dSignature != kEmfSignature) return false;
  // The bits may be longer than nBytes, since HostAdoptMetafile cuts the rest off, but not
  // shorter. The records start at nSize, so it has to keep the 4-byte step.
  if (h->nSize < kEmfSmallestHeader || h->nSize % 4 || h->nBytes < h->nSize || h->nBytes > in.Size()) return false;
  // nDescription counts UTF-16 units, hence the doubling: 20 units at offset 100 need bytes 100 to
  // 139.
  if (h->nDescription &&
      (h->offDescription < kEmfSmallestHeader || !in.Has(h->offDescription, size_t(h->nDescription) * 2) ||
       h->offDescription + size_t(h->nDescription) * 2 > h->nBytes))
    return false;
  // These four sizes scale the frame in HostFrameInPixels, where the millimetres are divisors.
  return h->szlDevice.cx > 0 && h->szlDevice.cy > 0 && h->szlMillimeters.cx > 0 && h->szlMillimeters.cy > 0;
}

// Every record inside the metafile's bytes, each at least its type and size, in 4-byte steps.
bool RecordsHold(HostBytesIn& in, uint32_t start, uint32_t end) {
  uint32_t at = start;
  while (at < end) {
    // The room left is compared by subtraction, because at + size could wrap round in 32 bits.
    // With 12 bytes left, a size of 16 is refused.
    if (end - at < 8) return false;
    uint32_t size = in.U32(at + 4);
    if (size < 8 || size % 4 || size > end - at) return false;
    at += size;
  }
  return true;
}

}  // namespace

RECT HostFrameInPixels(const ENHMETAHEADER& h) {
  auto pixels = [](int32_t hundredths, int32_t device, int32_t millimetres) {
    // A frame edge at 21000 (210 mm) on a device of 1920 pixels over 480 mm gives 21000 * 1920 /
    // 48000 = 840. The clamp comes before the cast, as a double beyond int32_t has no defined
    // conversion.
    double v = std::round(hundredths * double(device) / (millimetres * 100.0));
    return int32_t(std::clamp(v, double(-kMetafilePlane), double(kMetafilePlane)));
  };
  if (h.szlMillimeters.cx <= 0 || h.szlMillimeters.cy <= 0) return RECT{0, 0, 0, 0};
  return RECT{pixels(h.rclFrame.left, h.szlDevice.cx, h.szlMillimeters.cx),
              pixels(h.rclFrame.top, h.szlDevice.cy, h.szlMillimeters.cy),
              pixels(h.rclFrame.right, h.szlDevice.cx, h.szlMillimeters.cx),
              pixels(h.rclFrame.bottom, h.szlDevice.cy, h.szlMillimeters.cy)};
}

// The pointer is compared, not dereferenced, so the question may be put about a handle already
// deleted.
bool HostIsLiveMetafile(const HostMetafile* metafile) { return metafile && LiveMetafiles().count(metafile); }

// The way in for bits from memory, from files and from copies. ReadHeader goes first because
// RecordsHold relies on nSize and nBytes lying inside the bits. On success the caller holds a
// handle to end with DeleteEnhMetaFile.
HENHMETAFILE HostAdoptMetafile(std::vector<uint8_t> bits) {
  HostBytesIn in(bits.data(), bits.size());
  ENHMETAHEADER header;
  if (!ReadHeader(in, &header) || !RecordsHold(in, header.nSize, header.nBytes)) return nullptr;
  bits.resize(header.nBytes);  // what follows the metafile is not part of it
  auto* m = new HostMetafile;
  m->bits = std::move(bits);
  m->header = header;
  m->frameDevice = HostFrameInPixels(header);
  LiveMetafiles().insert(m);
  return m;
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!HostIsLiveMetafile(metafile)) return false;
  // Taken out of the set before the memory goes, so the set holds no pointer to a freed metafile.
  LiveMetafiles().erase(metafile);
  delete metafile;
  return true;
}

uint32_t GetEnhMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* data) {
  if (!HostIsLiveMetafile(metafile)) return 0;
  const std::vector<uint8_t>& bits = metafile->bits;
  if (!data) return uint32_t(bits.size());
  if (size < bits.size()) return 0;
  std::memcpy(data, bits.data(), bits.size());
  return uint32_t(bits.size());
}

HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data) {
  if (!data || size < kEmfSmallestHeader) return nullptr;
  return HostAdoptMetafile(std::vector<uint8_t>(data, data + size));
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, const char* fileName) {
  if (!HostIsLiveMetafile(metafile)) return nullptr;
  if (fileName) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(metafile->bits.data()), std::streamsize(metafile->bits.size()));
    // A file that could not be opened leaves the stream failed as well, so that case ends here
    // too, without a copy.
    if (!file) return nullptr;
  }
  // The copy has its own bytes and its own handle; deleting one metafile leaves the other usable.
  return HostAdoptMetafile(metafile->bits);
}

HENHMETAFILE GetEnhMetaFileA(const char* fileName) {
  if (!fileName) return nullptr;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return nullptr;
  // The extra parentheses round the first iterator keep this from being parsed as a function
  // declaration.
  std::vector<uint8_t> bits((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return HostAdoptMetafile(std::move(bits));
}

uint32_t GetEnhMetaFileHeader(HENHMETAFILE metafile, uint32_t size, ENHMETAHEADER* header) {
  if (!HostIsLiveMetafile(metafile)) return 0;
  if (!header) return sizeof(ENHMETAHEADER);
  if (size < sizeof(ENHMETAHEADER)) return 0;
  *header = metafile->header;
  return sizeof(ENHMETAHEADER);
}

uint32_t GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, uint32_t size, char* description) {
  if (!HostIsLiveMetafile(metafile)) return 0;
  const ENHMETAHEADER& h = metafile->header;
  if (!description) return h.nDescription;
  HostBytesIn in(metafile->bits.data(), metafile->bits.size());
  // A short buffer gets the first part of the text, with no zero added after it. Units of 256 and
  // above become '?', the others are narrowed to one byte unchanged.
  uint32_t n = std::min(size, h.nDescription);
  for (uint32_t i = 0; i < n; ++i) {
    uint16_t c = in.U16(h.offDescription + size_t(i) * 2);
    description[i] = c < 256 ? char(c) : '?';
  }
  return n;
}
