// AnsiMacConversion: 8-bit to 8-bit between the ANSI code page and the Mac character set in the
// current manager's locale (0x0409 without one): byte for byte through a table for the common
// Western locales, unchanged for Chinese, Japanese and Korean, through UTF-16 for the others. True
// when the whole source was consumed.
#pragma once

#include <cstdint>

bool AnsiToMac(const uint8_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t length);
bool MacToAnsi(const uint8_t** source, uint8_t** destination, uint8_t* destinationEnd, int32_t length);
