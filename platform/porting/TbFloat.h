// TbFloat: the porting layer's floating-point environment and numeric conversions: the rounding
// direction, rounding to an integral value in it, powers, and the conversion of a double to a
// decimal record (sign, exponent, significant digits).
#pragma once

#include <cstdint>

// Rounding directions.
enum : int16_t {
  kTbToNearest = 0,
  kTbUpward = 1,
  kTbDownward = 2,
  kTbTowardZero = 3,
};

void TbSetRound(int16_t direction);  // other values are ignored
int16_t TbGetRound();
double TbRint(double x);  // to an integral value in the current direction
double TbPower(double base, double exponent);

enum : int16_t {
  kTbFloatDecimal = 0,  // digits: significant digits
  kTbFixedDecimal = 1,  // digits: digits after the point
};
struct TbDecForm {
  int16_t style;
  int16_t digits;
};
// value = (-1)^sign x digits x 10^exponent; digits a length-prefixed string of at most 20 digits
// ("0" for zero, "N" for a value that is not a number, "I" for an infinity).
struct TbDecimal {
  int8_t sign;
  int16_t exponent;
  unsigned char digits[21];
};
void TbNum2Dec(const TbDecForm* form, double x, TbDecimal* decimal);
