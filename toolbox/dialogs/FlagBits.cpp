/*
 * Splits bit n into a byte index and a one-bit mask, then tests, sets or clears it in place: bit
 * 10 is byte 1, mask 4.
 */
#include "toolbox/dialogs/FlagBits.h"

namespace {

uint8_t Mask(int32_t number) { return uint8_t(1u << (uint32_t(number) % 8u)); }
uint32_t Byte(int32_t number) { return uint32_t(number) / 8u; }

}  // namespace

int16_t TestFlagBit(const void* bits, int32_t number) {
  return (static_cast<const uint8_t*>(bits)[Byte(number)] & Mask(number)) != 0 ? 1 : 0;
}

void SetFlagBit(void* bits, int32_t number) { static_cast<uint8_t*>(bits)[Byte(number)] |= Mask(number); }

void ClearFlagBit(void* bits, int32_t number) {
  // The complement keeps the byte's other seven bits.
  static_cast<uint8_t*>(bits)[Byte(number)] &= uint8_t(~Mask(number));
}
