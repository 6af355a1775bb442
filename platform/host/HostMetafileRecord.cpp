// Recording: the metafile context appends records; closing it makes the metafile.
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

#include "HostDeviceContext.h"
#include "HostGdiInternal.h"
#include "HostMetafile.h"
#include "HostMetafileInternal.h"
#include "HostMetafileRecords.h"

namespace {

std::unordered_set<const HostMetafile*>& LiveMetafiles() {
  static std::unordered_set<const HostMetafile*> metafiles;
  return metafiles;
}

void Append(std::vector<uint8_t>* out, const void* data, size_t size) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

void AppendRecord(HostMetafileRecorder* r, uint32_t type, const int32_t* values, size_t count, const void* block,
                  size_t blockSize) {
  size_t padded = (blockSize + 3) & ~size_t(3);
  HostRecordHead head{type, uint32_t(kRecordHeadSize + count * 4 + padded), uint32_t(count), uint32_t(blockSize)};
  Append(&r->records, &head, sizeof head);
  Append(&r->records, values, count * 4);
  if (blockSize) Append(&r->records, block, blockSize);
  r->records.resize(r->records.size() + (padded - blockSize), 0);
  ++r->count;
}

int32_t StockNumber(GdiObject* object) {
  for (int which = 0; which <= DEFAULT_GUI_FONT; ++which)
    if (GdiStock(which) == object) return -1 - which;
  return 0;
}

void RecordPattern(std::vector<int32_t>* values, const GdiBrush& b) {
  values->push_back(int32_t(b.style));
  values->push_back(int32_t(b.color));
  values->push_back(b.hatch);
  values->push_back(b.patternWidth);
  values->push_back(b.patternHeight);
  values->push_back(b.patternMono ? 1 : 0);
}

HostMetafile* Adopt(HostMetafile* metafile) {
  LiveMetafiles().insert(metafile);
  return metafile;
}

std::u16string Description(const char* text) {
  std::u16string out;
  if (!text) return out;
  // Two zero-terminated parts, then the final zero.
  const char* p = text;
  for (int part = 0; part < 2; ++part) {
    size_t n = std::strlen(p);
    for (size_t i = 0; i < n; ++i) out.push_back(char16_t(uint8_t(p[i])));
    out.push_back(0);
    p += n + 1;
    if (part == 0 && n == 0) break;
  }
  out.push_back(0);
  return out;
}

}  // namespace

bool HostIsLiveMetafile(const HostMetafile* metafile) { return metafile && LiveMetafiles().count(metafile); }

bool GdiRecord(HDC dc, HostRecordType type, std::initializer_list<int32_t> values, const void* block, size_t blockSize) {
  if (!dc || !dc->recorder) return false;
  AppendRecord(dc->recorder.get(), type, values.begin(), values.size(), block, blockSize);
  return true;
}

int32_t GdiRecordObject(HDC dc, GdiObject* object) {
  if (!dc || !dc->recorder || !object) return -1;
  if (object->stock) return StockNumber(object);
  HostMetafileRecorder* r = dc->recorder.get();
  auto found = r->numbers.find(object->serial);
  if (found != r->numbers.end()) return found->second;
  int32_t number = r->nextNumber++;
  std::vector<int32_t> values{number};
  switch (object->kind) {
    case GdiKind::kPen: {
      auto* pen = static_cast<HPEN>(object);
      values.push_back(int32_t(pen->style));
      values.push_back(pen->width);
      values.push_back(int32_t(pen->color));
      GdiBrush none;
      RecordPattern(&values, pen->fill ? *pen->fill : none);
      const std::vector<uint32_t>& pattern = pen->fill ? pen->fill->pattern : none.pattern;
      AppendRecord(r, kRecCreatePen, values.data(), values.size(), pattern.data(), pattern.size() * 4);
      break;
    }
    case GdiKind::kBrush: {
      auto* brush = static_cast<HBRUSH>(object);
      RecordPattern(&values, *brush);
      AppendRecord(r, kRecCreateBrush, values.data(), values.size(), brush->pattern.data(), brush->pattern.size() * 4);
      break;
    }
    case GdiKind::kFont: {
      auto* font = static_cast<HFONT>(object);
      AppendRecord(r, kRecCreateFont, values.data(), values.size(), &font->logFont, sizeof(LOGFONTA));
      break;
    }
    default: return -1;
  }
  r->numbers[object->serial] = number;
  return number;
}

void GdiRecordSelect(HDC dc, GdiObject* object) {
  if (object->kind != GdiKind::kPen && object->kind != GdiKind::kBrush && object->kind != GdiKind::kFont) return;
  int32_t number = GdiRecordObject(dc, object);
  GdiRecord(dc, kRecSelectObject, {number});
}

HDC CreateEnhMetaFileA(HDC reference, const char* fileName, const RECT* frame, const char* description) {
  if (reference && !GdiIsLiveDC(reference)) return nullptr;
  HDC screen = reference ? nullptr : GetDC(nullptr);
  HDC ref = reference ? reference : screen;
  HDC dc = GdiNewDC(DCKind::kMetafile, nullptr, 0, 0);
  dc->logPixelsX = ref->logPixelsX;
  dc->logPixelsY = ref->logPixelsY;
  dc->horzRes = ref->horzRes;
  dc->vertRes = ref->vertRes;
  auto recorder = std::make_unique<HostMetafileRecorder>();
  recorder->device = SIZE{GetDeviceCaps(ref, HORZRES), GetDeviceCaps(ref, VERTRES)};
  recorder->millimetres = SIZE{GetDeviceCaps(ref, HORZSIZE), GetDeviceCaps(ref, VERTSIZE)};
  recorder->frame = frame ? *frame
                          : RECT{0, 0, recorder->millimetres.cx * 100, recorder->millimetres.cy * 100};
  recorder->pixelWidth = int(std::lround((recorder->frame.right - recorder->frame.left) * double(recorder->device.cx) /
                                         (recorder->millimetres.cx * 100.0)));
  recorder->pixelHeight = int(std::lround((recorder->frame.bottom - recorder->frame.top) * double(recorder->device.cy) /
                                          (recorder->millimetres.cy * 100.0)));
  recorder->description = Description(description);
  if (fileName) recorder->fileName = fileName;
  dc->recorder = std::move(recorder);
  if (screen) ReleaseDC(nullptr, screen);
  return dc;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc) {
  if (!GdiIsLiveDC(dc) || !dc->recorder) return nullptr;
  std::unique_ptr<HostMetafileRecorder> r = std::move(dc->recorder);
  GdiDeleteDC(dc);
  auto* m = new HostMetafile;
  m->records = std::move(r->records);
  m->description = std::move(r->description);
  m->pixelWidth = r->pixelWidth;
  m->pixelHeight = r->pixelHeight;
  ENHMETAHEADER& h = m->header;
  h.iType = 1;
  h.rclBounds = RECT{0, 0, std::max(0, r->pixelWidth - 1), std::max(0, r->pixelHeight - 1)};
  h.rclFrame = r->frame;
  h.dSignature = kMetafileSignature;
  h.nVersion = 1;
  h.nRecords = r->count;
  h.nHandles = uint16_t(std::min<int32_t>(r->nextNumber + 1, 0xFFFF));
  h.nDescription = uint32_t(m->description.size());
  h.offDescription = m->description.empty() ? 0 : uint32_t(sizeof(ENHMETAHEADER));
  h.szlDevice = r->device;
  h.szlMillimeters = r->millimetres;
  std::vector<uint8_t> bits = HostMetafileBits(*m);
  h.nSize = uint32_t(sizeof(ENHMETAHEADER) + ((m->description.size() * 2 + 3) & ~size_t(3)));
  h.nBytes = uint32_t(bits.size());
  if (!r->fileName.empty()) {
    std::ofstream file(r->fileName, std::ios::binary | std::ios::trunc);
    bits = HostMetafileBits(*m);
    file.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
  }
  return Adopt(m);
}

std::vector<uint8_t> HostMetafileBits(const HostMetafile& m) {
  std::vector<uint8_t> out;
  ENHMETAHEADER h = m.header;
  size_t descriptionBytes = (m.description.size() * 2 + 3) & ~size_t(3);
  h.nSize = uint32_t(sizeof h + descriptionBytes);
  h.nBytes = uint32_t(sizeof h + descriptionBytes + m.records.size());
  Append(&out, &h, sizeof h);
  Append(&out, m.description.data(), m.description.size() * 2);
  out.resize(sizeof h + descriptionBytes, 0);
  Append(&out, m.records.data(), m.records.size());
  return out;
}

bool DeleteEnhMetaFile(HENHMETAFILE metafile) {
  if (!HostIsLiveMetafile(metafile)) return false;
  LiveMetafiles().erase(metafile);
  delete metafile;
  return true;
}

uint32_t GetEnhMetaFileBits(HENHMETAFILE metafile, uint32_t size, uint8_t* data) {
  if (!HostIsLiveMetafile(metafile)) return 0;
  std::vector<uint8_t> bits = HostMetafileBits(*metafile);
  if (!data) return uint32_t(bits.size());
  if (size < bits.size()) return 0;
  std::memcpy(data, bits.data(), bits.size());
  return uint32_t(bits.size());
}

HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data) {
  if (!data || size < sizeof(ENHMETAHEADER)) return nullptr;
  ENHMETAHEADER h;
  std::memcpy(&h, data, sizeof h);
  if (h.iType != 1 || h.dSignature != kMetafileSignature || h.nSize < sizeof h || h.nSize > size ||
      h.nBytes != size || h.nDescription > (h.nSize - sizeof h) / 2)
    return nullptr;
  if (h.nDescription && h.offDescription != sizeof h) return nullptr;
  if (h.szlMillimeters.cx <= 0 || h.szlMillimeters.cy <= 0 || h.szlDevice.cx <= 0 || h.szlDevice.cy <= 0) return nullptr;
  // Every record must lie inside the bits and hold what its head says.
  uint32_t offset = h.nSize, count = 0;
  while (offset < size) {
    if (size - offset < kRecordHeadSize) return nullptr;
    HostRecordHead head;
    std::memcpy(&head, data + offset, sizeof head);
    if (head.size < kRecordHeadSize || head.size % 4 || head.size > size - offset) return nullptr;
    uint64_t needed = uint64_t(kRecordHeadSize) + uint64_t(head.argumentCount) * 4 + head.blockSize;
    if (needed > head.size) return nullptr;
    offset += head.size;
    ++count;
  }
  if (count != h.nRecords) return nullptr;
  auto* m = new HostMetafile;
  m->header = h;
  m->description.resize(h.nDescription);
  std::memcpy(m->description.data(), data + sizeof h, size_t(h.nDescription) * 2);
  m->records.assign(data + h.nSize, data + size);
  m->pixelWidth = int(std::lround((h.rclFrame.right - h.rclFrame.left) * double(h.szlDevice.cx) / (h.szlMillimeters.cx * 100.0)));
  m->pixelHeight = int(std::lround((h.rclFrame.bottom - h.rclFrame.top) * double(h.szlDevice.cy) / (h.szlMillimeters.cy * 100.0)));
  return Adopt(m);
}

HENHMETAFILE CopyEnhMetaFileA(HENHMETAFILE metafile, const char* fileName) {
  if (!HostIsLiveMetafile(metafile)) return nullptr;
  std::vector<uint8_t> bits = HostMetafileBits(*metafile);
  if (fileName) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
    if (!file) return nullptr;
  }
  return SetEnhMetaFileBits(uint32_t(bits.size()), bits.data());
}

HENHMETAFILE GetEnhMetaFileA(const char* fileName) {
  if (!fileName) return nullptr;
  std::ifstream file(fileName, std::ios::binary);
  if (!file) return nullptr;
  std::vector<uint8_t> bits((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return SetEnhMetaFileBits(uint32_t(bits.size()), bits.data());
}

uint32_t GetEnhMetaFileHeader(HENHMETAFILE metafile, uint32_t size, ENHMETAHEADER* header) {
  if (!HostIsLiveMetafile(metafile)) return 0;
  if (!header) return sizeof(ENHMETAHEADER);
  if (size < sizeof(ENHMETAHEADER)) return 0;
  std::vector<uint8_t> bits = HostMetafileBits(*metafile);
  std::memcpy(header, bits.data(), sizeof(ENHMETAHEADER));
  return sizeof(ENHMETAHEADER);
}

uint32_t GetEnhMetaFileDescriptionA(HENHMETAFILE metafile, uint32_t size, char* description) {
  if (!HostIsLiveMetafile(metafile)) return 0;
  const std::u16string& d = metafile->description;
  if (!description) return uint32_t(d.size());
  uint32_t n = std::min<uint32_t>(size, uint32_t(d.size()));
  for (uint32_t i = 0; i < n; ++i) description[i] = d[i] < 256 ? char(d[i]) : '?';
  return n;
}
