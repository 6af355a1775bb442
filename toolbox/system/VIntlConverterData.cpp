// VIntlConverterData: looks for a "UCVT" file of its set in the language-support folder beside the
// program (the first one in name order), maps it, and checks every table against the file before
// using it; a file that does not hold all four valid tables is given up for the resources, and the
// event log says which file and why. The
// compact tables of the resources are checked the same way and copied into blocks of this object.
#include "toolbox/system/VIntlConverterData.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host/HostProgramFolder.h"
#include "toolbox/system/EventLog.h"
#include "toolbox/system/IntlBuiltInTables.h"
#include "toolbox/values/IntlCharRoutines.h"
#include "toolbox/system/SystemCodes.h"
#include "platform/porting/TbMemory.h"

namespace {

constexpr size_t kFileHeaderSize = 44;
constexpr int32_t kMaxCharLength = 4;  // no code page has longer characters

bool IsToUniKind(uint32_t kind) { return kind == kTableMacToUni || kind == kTableWinToUni; }

// Gives the least size in bytes. Towards Unicode, a one-byte set has 256 two-byte units (512) and
// a two-byte set 65536 of them (131072). From Unicode there is one entry for each of the 65536
// UTF-16 units, one or two bytes wide.
size_t FlatTableSize(uint32_t kind, int16_t charSize) {
  if (IsToUniKind(kind)) return charSize == 1 ? kFlatHeaderSize + 512 : kFlatDoubleByteUnitsOffset + 131072;
  return charSize == 1 ? kFlatHeaderSize + 65536 : kFlatHeaderSize + 131072;
}

struct FileHeader {
  uint32_t magic;
  uint32_t tableSet;
  uint32_t offsets[4];  // macu, umac, winu, uwin
};

// The file is big-endian on any host, so the fields are read one by one. Bytes 4 to 7 are skipped:
// the set stands at 8 and the offsets at 12, 16, 20 and 24, so the caller must supply at least 28
// bytes.
FileHeader ReadFileHeader(const uint8_t* bytes) {
  FileHeader header{};
  header.magic = ReadBigEndian32(bytes);
  header.tableSet = ReadBigEndian32(bytes + 8);
  for (int i = 0; i < 4; ++i) header.offsets[i] = ReadBigEndian32(bytes + 12 + 4 * i);
  return header;
}

// Writes a length byte and then the text without a closing zero, so out needs room for 256 bytes.
// Longer text loses its end.
void PathToPString(const std::string& text, unsigned char* out) {
  const size_t length = std::min<size_t>(text.size(), 255);
  out[0] = uint8_t(length);
  std::memcpy(out + 1, text.data(), length);
}

// The first file of the folder, in name order, whose header names the set.
std::string FindTableFile(int32_t tableSet) {
  std::string folder = LanguageSupportFolder();
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (!dir) return {};
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) names.emplace_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    std::string path = folder + name;
    struct stat info;
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    uint8_t bytes[kFileHeaderSize];
    bool complete = read(fd, bytes, sizeof bytes) == ssize_t(sizeof bytes);
    close(fd);
    if (!complete) continue;
    FileHeader header = ReadFileHeader(bytes);
    // Only the header decides here. If MapTableFile later refuses the file for its tables, no
    // further file is tried.
    if (header.magic == kTableFileMagic && header.tableSet == uint32_t(tableSet)) return path;
  }
  return {};
}

// The event log says which file was given up and why (a warning: the resources' tables serve).
void ReportRefusedFile(const std::string& path, const std::string& reason) {
  unsigned char name[256];
  unsigned char why[256];
  PathToPString(path, name);
  PathToPString(reason, why);
  LogSystemEvent(kEventTableFileRefused, {name, why});
}

}  // namespace

std::string LanguageSupportFolder() {
  std::string folder = HostGetProgramFolder();
  if (folder.empty()) return folder;
  folder = HostFindFolderEntry(folder, "q9 extensions") + "/";
  return HostFindFolderEntry(folder, "Language Support") + "/";
}

// MapTableFile passes all the bytes from the table to the end of the file as size, so surplus
// bytes are accepted.
bool IsValidFlatTable(uint32_t kind, const uint8_t* table, size_t size, int16_t charSize) {
  if ((charSize != 1 && charSize != 2) || size < kFlatHeaderSize) return false;
  if (ReadBigEndian32(table) != kind || ReadBigEndian16(table + 8) != uint16_t(charSize)) return false;
  return size >= FlatTableSize(kind, charSize);
}

// The first word n is the character length, 1 to 4, and sets the entry width. Towards Unicode, n =
// 1 needs 512 bytes after that word; a larger n has a count, then two bytes plus the width per
// entry. From Unicode the table is a chain of ranges whose total size is known only by walking it.
bool IsValidCompactTable(uint32_t kind, const uint8_t* table, size_t size) {
  if (size < 4) return false;
  int32_t n = ReadHost16(table);
  if (n < 1 || n > kMaxCharLength) return false;
  size_t width = size_t(CompactEntryWidth(n));
  if (IsToUniKind(kind)) {
    if (n == 1) return size >= 2 + 512;
    return size >= 4 + ReadHost16(table + 2) * (2 + width);
  }
  int32_t ranges = ReadHost16(table + 2);
  size_t at = 4;
  int32_t previousLast = -1;
  for (int32_t i = 0; i < ranges; ++i) {
    if (size < at + 4) return false;
    int32_t first = ReadHost16(table + at);
    int32_t last = ReadHost16(table + at + 2);
    // Ranges must rise without overlap: after 0x20 to 0x7E the next may start at 0x7F at the
    // earliest. Starting from -1 lets the first range begin at 0.
    if (first > last || first <= previousLast) return false;
    // Both ends count, so 0x20 to 0x7E has 95 entries after the four bytes that hold the ends.
    at += 4 + size_t(last - first + 1) * width;
    if (size < at) return false;
    previousLast = last;
  }
  return true;
}

VIntlConverterData::VIntlConverterData(int32_t tableSet) : fTableSet(tableSet) {
  std::string path = FindTableFile(tableSet);
  if (!path.empty()) {
    fRefusedReason = MapTableFile(path.c_str());
    if (fRefusedReason.empty()) return;
    fRefusedFile = path;
    ReportRefusedFile(path, fRefusedReason);
  }
  CopyTableResources();
}

VIntlConverterData::~VIntlConverterData() {
  // Only copied tables are blocks to dispose; mapped ones go with the view in CloseTableFile. A
  // copied set may still have null tables, hence the test for each.
  if (fTablesCopied) {
    for (const uint8_t* table : {fMacToUni, fUniToMac, fWinToUni, fUniToWin}) {
      if (table) TbDisposePtr(reinterpret_cast<TbPtr>(const_cast<uint8_t*>(table)));
    }
  }
  CloseTableFile();
}

std::string VIntlConverterData::MapTableFile(const char* path) {
  fFile = open(path, O_RDONLY | O_CLOEXEC);
  if (fFile < 0) return "it cannot be opened";
  struct stat info;
  if (fstat(fFile, &info) != 0 || size_t(info.st_size) < kFileHeaderSize) {
    CloseTableFile();
    return "it is shorter than its header";
  }
  fViewSize = size_t(info.st_size);
  void* view = mmap(nullptr, fViewSize, PROT_READ, MAP_SHARED, fFile, 0);
  if (view == MAP_FAILED) {
    CloseTableFile();
    return "it cannot be mapped";
  }
  // Stored only after the check, because CloseTableFile unmaps any non-null fView and MAP_FAILED
  // is not null.
  fView = view;
  const uint8_t* bytes = static_cast<const uint8_t*>(fView);
  FileHeader header = ReadFileHeader(bytes);
  if (header.magic != kTableFileMagic) {
    CloseTableFile();
    return "it is not a conversion-table file";
  }
  const uint32_t kinds[4] = {kTableMacToUni, kTableUniToMac, kTableWinToUni, kTableUniToWin};
  const char* names[4] = {"Mac to Unicode", "Unicode to Mac", "Windows to Unicode", "Unicode to Windows"};
  // The set's character size is the one of its UTF-16-to-Mac table.
  int16_t charSize = 0;
  // An offset too near the end leaves 0, so such a file is refused for its character size before
  // its tables are checked.
  if (header.offsets[1] <= fViewSize - kFlatHeaderSize) charSize = int16_t(ReadBigEndian16(bytes + header.offsets[1] + 8));
  if (charSize != 1 && charSize != 2) {
    CloseTableFile();
    return "its character size is neither 1 nor 2";
  }
  const uint8_t* tables[4] = {};
  for (int i = 0; i < 4; ++i) {
    uint32_t offset = header.offsets[i];
    // The offset is tested first so that the subtraction cannot wrap below zero.
    if (offset >= fViewSize || !IsValidFlatTable(kinds[i], bytes + offset, fViewSize - offset, charSize)) {
      CloseTableFile();
      return std::string("its ") + names[i] + " table is damaged or lies outside the file";
    }
    tables[i] = bytes + offset;
  }
  // The members are set only once all four tables have passed. CloseTableFile does not clear them,
  // so setting them earlier would leave pointers into an unmapped view after a refusal.
  fMacToUni = tables[0];
  fUniToMac = tables[1];
  fWinToUni = tables[2];
  fUniToWin = tables[3];
  fCharSize = charSize;
  fLoaded = true;
  return {};
}

// Works from any state, nothing open or fully mapped, and resets the members so that a second call
// does nothing.
void VIntlConverterData::CloseTableFile() {
  if (fView) munmap(fView, fViewSize);
  fView = nullptr;
  fViewSize = 0;
  if (fFile >= 0) close(fFile);
  fFile = -1;
}

// A missing or invalid resource, or a failed allocation, leaves that table null while the others
// are still copied; HasTables tells whether the set is complete.
void VIntlConverterData::CopyTableResources() {
  struct Slot {
    uint32_t kind;
    const uint8_t** table;
  };
  const Slot slots[4] = {{kTableMacToUni, &fMacToUni},
                         {kTableUniToMac, &fUniToMac},
                         {kTableWinToUni, &fWinToUni},
                         {kTableUniToWin, &fUniToWin}};
  for (const Slot& slot : slots) {
    TbHandle h = NewIntlTableFromResources(slot.kind, int16_t(fTableSet));
    if (!h) continue;
    int32_t size = TbGetHandleSize(h);
    if (IsValidCompactTable(slot.kind, reinterpret_cast<const uint8_t*>(*h), size_t(size))) {
      TbPtr copy = TbNewPtr(size);
      if (copy) {
        std::memcpy(copy, *h, size_t(size));
        *slot.table = reinterpret_cast<const uint8_t*>(copy);
      }
    }
    TbDisposeHandle(h);
  }
  fTablesCopied = true;
}

// A compact table starts with its character length, so the answer can reach 4 here, while a mapped
// set gives 1 or 2. It is 0 without a UTF-16-to-Mac table.
int16_t VIntlConverterData::GetCharSize() const {
  if (fLoaded) return fCharSize;
  return fUniToMac ? int16_t(ReadHost16(fUniToMac)) : 0;
}

// Hands out pointers, not copies, so they hold only while this object lives. The loaded byte tells
// the layouts apart: 1 for flat tables, 0 for compact ones.
void VIntlConverterData::GetDescriptor(ConverterDescriptor* descriptor) const {
  descriptor->loaded = fLoaded ? 1 : 0;
  descriptor->padding = 0;
  descriptor->macToUni = fMacToUni;
  descriptor->uniToMac = fUniToMac;
  descriptor->uniToWin = fUniToWin;
  descriptor->winToUni = fWinToUni;
}
