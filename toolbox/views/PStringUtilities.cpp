/*
 * Converts between the two string forms by moving the bytes and writing a length byte or a
 * terminating zero.
 */
#include "toolbox/views/PStringUtilities.h"

#include <cstring>

#include "platform/porting/TbMemory.h"
#include "toolbox/values/PStrings.h"

void PStringToCString(const unsigned char* text, char* buffer) {
  if (!buffer) return;
  TbBlockMove(text + 1, buffer, text[0]);
  buffer[text[0]] = 0;
}

void BytesToPString(const void* bytes, int16_t count, unsigned char* out) { MakePStringFromBytes(out, bytes, 0, count); }

unsigned char* CToPascalInPlace(char* buffer) {
  if (!buffer) return nullptr;
  const size_t length = std::strlen(buffer);
  // The ranges overlap, hence memmove. The last character lands on the old terminating zero, so
  // the buffer needs no extra byte.
  std::memmove(buffer + 1, buffer, length);
  buffer[0] = char(uint8_t(length));
  return reinterpret_cast<unsigned char*>(buffer);
}
