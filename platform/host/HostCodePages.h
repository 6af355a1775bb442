// HostCodePages: the system's own conversions between a Windows-numbered code page and UTF-16, one
// character at a time, as the conversion-table builder probes them: ICU's "windows-N" converters,
// and iconv for the Macintosh code pages ICU does not have. No best-fit or fallback mapping is ever
// used, and no default character is put in: a unit without a mapping simply does not convert.
#pragma once

#include <cstdint>
#include <memory>

class HostCodePage {
 public:
  HostCodePage();
  HostCodePage(const HostCodePage&) = delete;
  HostCodePage& operator=(const HostCodePage&) = delete;
  ~HostCodePage();

  bool Open(int32_t codePage);  // false when neither ICU nor iconv knows it
  int32_t MaxCharSize() const;
  // The bytes of the unit (at most four); false when it has none in the code page.
  bool FromUnit(char16_t unit, uint8_t bytes[4], int32_t* count);
  // The one unit the bytes stand for; false when they are not exactly one character with one unit.
  bool ToUnit(const uint8_t* bytes, int32_t count, char16_t* unit);

 private:
  struct Converter;
  std::unique_ptr<Converter> fConverter;
};
