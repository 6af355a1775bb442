// HostCodePages: an ICU converter is reset before each character, so that no state of the previous
// one (a pending surrogate, a shift) leaks into the next; iconv is used for the few Macintosh code
// pages that ICU lacks, under glibc's names.
#include "platform/host/HostCodePages.h"

#include <iconv.h>
#include <unicode/ucnv.h>

#include <cstring>
#include <string>

namespace {

struct IconvName {
  int32_t codePage;
  const char* name;
};
// Consulted only when ICU cannot open the code page.
constexpr IconvName kIconvNames[] = {{10017, "MAC-UK"}, {10079, "MAC-IS"}};

}  // namespace

// Holds either an ICU converter or a pair of iconv descriptors. iconv_t(-1) is what iconv_open
// answers on failure, so the destructor also cleans up after a pair of which only one half opened.
struct HostCodePage::Converter {
  UConverter* icu = nullptr;
  iconv_t fromUnicode = iconv_t(-1);
  iconv_t toUnicode = iconv_t(-1);
  ~Converter() {
    if (icu) ucnv_close(icu);
    if (fromUnicode != iconv_t(-1)) iconv_close(fromUnicode);
    if (toUnicode != iconv_t(-1)) iconv_close(toUnicode);
  }
};

// Defined here because the unique_ptr's deleter needs the complete Converter, which only this
// source has.
HostCodePage::HostCodePage() = default;
HostCodePage::~HostCodePage() = default;

bool HostCodePage::Open(int32_t codePage) {
  // The old converter goes first, so after a failed Open the object is closed and its conversions
  // answer false.
  fConverter.reset();
  auto converter = std::make_unique<Converter>();
  UErrorCode error = U_ZERO_ERROR;
  converter->icu = ucnv_open(("windows-" + std::to_string(codePage)).c_str(), &error);
  if (U_FAILURE(error) || !converter->icu) {
    converter->icu = nullptr;
    for (const IconvName& known : kIconvNames) {
      if (known.codePage != codePage) continue;
      // Naming the byte order keeps iconv from writing a byte order mark, which would count as an
      // extra unit.
      converter->fromUnicode = iconv_open(known.name, "UTF-16LE");
      converter->toUnicode = iconv_open("UTF-16LE", known.name);
    }
    // Also catches a code page missing from the table, as both descriptors are then still -1.
    if (converter->fromUnicode == iconv_t(-1) || converter->toUnicode == iconv_t(-1)) return false;
  } else {
    ucnv_setFallback(converter->icu, false);
    error = U_ZERO_ERROR;
    // The stop callbacks turn an unmapped character into an error; ICU's default would put in a
    // substitute.
    ucnv_setFromUCallBack(converter->icu, UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
    error = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter->icu, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &error);
  }
  fConverter = std::move(converter);
  return true;
}

int32_t HostCodePage::MaxCharSize() const {
  if (!fConverter) return 0;
  return fConverter->icu ? ucnv_getMaxCharSize(fConverter->icu) : 1;
}

bool HostCodePage::FromUnit(char16_t unit, uint8_t bytes[4], int32_t* count) {
  *count = 0;
  if (!fConverter) return false;
  if (fConverter->icu) {
    ucnv_reset(fConverter->icu);
    UErrorCode error = U_ZERO_ERROR;
    // A result of exactly four bytes leaves no room for a terminator, which ICU reports as a
    // warning, not a failure. A longer one fails.
    const int32_t length = ucnv_fromUChars(fConverter->icu, reinterpret_cast<char*>(bytes), 4,
                                           reinterpret_cast<const UChar*>(&unit), 1, &error);
    if (U_FAILURE(error) || length <= 0 || length > 4) return false;
    *count = length;
    return true;
  }
  // A call without buffers returns iconv to its initial state.
  iconv(fConverter->fromUnicode, nullptr, nullptr, nullptr, nullptr);
  // Low byte first, to match UTF-16LE: 0x0419 is sent as 0x19, 0x04.
  char source[2] = {char(unit & 0xFF), char(unit >> 8)};
  char* in = source;
  size_t inLeft = 2;
  char* out = reinterpret_cast<char*>(bytes);
  size_t outLeft = 4;
  if (iconv(fConverter->fromUnicode, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0) return false;
  *count = int32_t(4 - outLeft);
  return *count > 0;
}

bool HostCodePage::ToUnit(const uint8_t* bytes, int32_t count, char16_t* unit) {
  if (!fConverter || count <= 0 || count > 4) return false;
  // Room for more than one unit lets a longer result be recognised and refused by the length check
  // below.
  char16_t units[4];
  int32_t length = 0;
  if (fConverter->icu) {
    ucnv_reset(fConverter->icu);
    UErrorCode error = U_ZERO_ERROR;
    length = ucnv_toUChars(fConverter->icu, reinterpret_cast<UChar*>(units), 4, reinterpret_cast<const char*>(bytes),
                           count, &error);
    if (U_FAILURE(error)) return false;
  } else {
    iconv(fConverter->toUnicode, nullptr, nullptr, nullptr, nullptr);
    // iconv wants a pointer to non-const input, so it gets a copy of the caller's bytes.
    char source[4];
    std::memcpy(source, bytes, size_t(count));
    char* in = source;
    size_t inLeft = size_t(count);
    char* out = reinterpret_cast<char*>(units);
    size_t outLeft = sizeof units;
    if (iconv(fConverter->toUnicode, &in, &inLeft, &out, &outLeft) == size_t(-1) || inLeft != 0) return false;
    // Bytes written become units: 8 - 6 = 2 bytes make one.
    length = int32_t((sizeof units - outLeft) / 2);
  }
  if (length != 1) return false;
  *unit = units[0];
  return true;
}
