/*
 * Peels decimal digits off lowest first, then copies them reversed behind a length byte and any
 * minus sign.
 */
#include "platform/porting/TbNumbers.h"

void TbNumToString(int32_t number, unsigned char* text) {
  char digits[12];
  int n = 0;
  // In 64 bits, -2147483648 can be negated without overflow.
  int64_t v = number;
  bool negative = v < 0;
  if (negative) v = -v;
  do {
    digits[n++] = char('0' + v % 10);
    v /= 10;
  } while (v != 0);
  int length = 0;
  if (negative) text[1 + length++] = '-';
  while (n > 0) text[1 + length++] = static_cast<unsigned char>(digits[--n]);
  text[0] = static_cast<unsigned char>(length);
}
