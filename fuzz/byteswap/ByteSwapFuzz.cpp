// ByteSwapFuzz: the byte-order templates of "ByteSwap.txt" read from outside text, then every
// template walked over a record both ways, bounded by the record's length. An input is the text,
// then a zero byte and the record; without a zero byte the text is its own record.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartStreams.h"
#include "toolbox/streams/ByteSwapTemplates.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kMostTemplatesWalked = 300;

// The templates the programs ship, from the extensions folder beside this program.
std::vector<uint8_t> ShippedTemplates() {
  std::error_code error;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  std::ifstream in(program.parent_path() / "Q9 Extensions" / kByteSwapFileName, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<uint8_t> WithRecord(const std::string& text) {
  std::vector<uint8_t> bytes(text.begin(), text.end());
  bytes.push_back(0);
  for (int i = 0; i < 256; ++i) bytes.push_back(uint8_t(i * 7 + 1));
  return bytes;
}

void Walk(int16_t number, const uint8_t* record, size_t size, bool fromHost) {
  std::vector<uint8_t> copy(record, record + size);
  int32_t converted = 0;
  if (fromHost) {
    ByteSwapRecordByTemplateFromHost(number, copy.data(), 0, &converted, int32_t(size));
  } else {
    ByteSwapRecordByTemplate(number, copy.data(), 0, &converted, int32_t(size));
  }
}

}  // namespace

void FuzzStartUp() { StartStreamsForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  const std::string everyKind =
      "Every 1\n  byte [2]\n  word count\n  long [2]\n  pstring\n  filler 3\n  align2\n  extended\n"
      "  array count Element\n  fixedarray 2 Element\n  align4\n  switch count\n    case 1\n      word\n"
      "    endcase\n    case 2\n      long [2]\n    endcase\n  endswitch\nend\nElement 2\n  word\n  byte [3]\nend\n";
  std::vector<uint8_t> shipped = ShippedTemplates();
  const std::vector<uint8_t> record = WithRecord("");
  shipped.insert(shipped.end(), record.begin(), record.end());
  return {{"shipped", shipped}, {"every-kind", WithRecord(everyKind)}};
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  if (size > size_t(INT32_MAX)) return;
  const uint8_t* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  const size_t textSize = zero ? size_t(zero - data) : size;
  const uint8_t* record = zero ? zero + 1 : data;
  const size_t recordSize = zero ? size - textSize - 1 : size;

  TbHandle text = NewMemHandle(int32_t(textSize));
  if (!text) return;
  if (textSize) std::memcpy(*text, data, textSize);
  LoadByteSwapTemplatesFromText(text);
  const int32_t count = std::min(CountByteSwapTemplates(), kMostTemplatesWalked);
  for (int32_t number = 1; number <= count; ++number) {
    if (!GetByteSwapTemplate(int16_t(number))) continue;
    Walk(int16_t(number), record, recordSize, false);
    Walk(int16_t(number), record, recordSize, true);
  }
  const unsigned char name[] = "\x04Word";
  FindByteSwapTemplate(name);
}
