// The numeric functions and the conversions between numbers, dates, times and texts. Rounding
// goes through the floating-point layer's directions as the language defines it: halves away from
// zero (and a fraction within 1e-7 below one half with them); truncation is a floor with a small
// allowance for the binary noise of decimal fractions.
#include "language/commands/NumberFunctions.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/commands/TextParameters.h"
#include "language/core/CommandDispatch.h"
#include "language/core/DisplayFormats.h"
#include "language/core/NumberResults.h"
#include "language/core/RealComparison.h"
#include "language/core/RealTextConversion.h"
#include "platform/porting/TbFloat.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/PStrings.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/DateRec.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/NumberTexts.h"
#include "toolbox/values/ScalarConversions.h"
#include "toolbox/values/StringLocale.h"
#include "toolbox/values/TimeTexts.h"

namespace {

enum : int16_t {
  kCmdIntegralPart = 8,
  kCmdFractionalPart = 9,
  kCmdToText = 10,
  kCmdToNumber = 11,
  kCmdSine = 17,
  kCmdCosine = 18,
  kCmdTangent = 19,
  kCmdArctangent = 20,
  kCmdExponential = 21,
  kCmdLogarithm = 22,
  kCmdRound = 94,
  kCmdTruncate = 95,
  kCmdModulo = 98,
  kCmdAbsolute = 99,
  kCmdToDate = 102,
  kCmdToTime = 179,
  kCmdTimeToText = 180,
  kCmdSetRealComparisonTolerance = 623,
  kCmdConvertCurrency = 676,
};

// Below this, CmdIntegralPart cuts a positive number's text at the separator; from here up it
// takes the floor.
constexpr double kTextMethodLimit = 1e13;
constexpr double kFractionTextLimit = 1e18;
// Added to the scaled value before the floor: 1.15 * 100 is 114.99999999999999 in binary, and
// without the allowance truncating to two places would give 1.14.
constexpr double kTruncateAllowance = 9e-9;
constexpr double kNearHalf = 0.4999999;
constexpr int kShortTextLimit = 80;
constexpr TbTypeCode kEuroRateType = TbFourCC("euro");

// The tag the result slot arrives with is read as the type wanted. Routines must ask before they
// store, since storing can change the tag.
bool IsLongSlot(const CommandCall& call) {
  return call.result && (call.result->tag == kLangLong || call.result->tag == kLangLong8);
}

// The number texts hold single bytes, so a separator outside ASCII is replaced by a point.
unsigned char DecimalSeparator() {
  char16_t c = CurrentStringLocale().decimalSeparator;
  return c < 0x80 ? static_cast<unsigned char>(c) : '.';
}

// Rounds toward minus infinity, so -2.5 gives -3. The rounding direction is shared state: it is
// left at to-nearest, not at what it was before the call.
double FloorDownward(double x) {
  TbSetRound(kTbDownward);
  double r = TbRint(x);
  TbSetRound(kTbToNearest);
  return r;
}

// The integral part by the language's text of the number, cut at its decimal separator.
double IntegralByText(double x) {
  unsigned char text[256];
  RealToText(x, text, false);
  const unsigned char separator = DecimalSeparator();
  // Shortening the length byte cuts the text and also ends the loop: "12.75" has its separator at
  // 3, so the length becomes 2 and "12" is left.
  for (int i = 1; i <= text[0]; ++i)
    if (text[i] == separator) text[0] = uint8_t(i - 1);
  double value = 0;
  TextToReal(text, &value, false);
  return value;
}

// Only a long8 slot is converted here; every other slot goes through SetResultReal. Without a
// result slot the number is dropped.
void StoreNumber(CommandCall& call, double x) {
  if (!call.result) return;
  if (call.result->tag == kLangLong8) {
    call.result->long8 = TruncateRealToLong8(x);
    return;
  }
  SetResultReal(call, x);
}

// A copy, so that a missing parameter is a fresh undefined value rather than a shared one.
LangValue Param(const CommandCall& call, int16_t n) {
  const LangValue* v = ParamValueAt(call, n);
  return v ? *v : LangValue();
}

bool IsLongValue(const LangValue& v) { return v.tag == kLangLong || v.tag == kLangTime || v.tag == kLangInteger; }

}  // namespace

// Rounds the magnitude and puts the sign back, which sends halves away from zero. For 1.005 to two
// places, the scaled value 100.49999999999999 has a fraction above kNearHalf, so 0.51 is added and
// the floor is 101, giving 1.01. Places of -1 mean no scaling at all, so the value is rounded to a
// whole number and not to tens.
double RoundToPlaces(int32_t places, double value) {
  double f = 1;
  if (places != -1) {
    f = TbPower(10, places);
    value *= f;
  }
  TbSetRound(kTbToNearest);
  TbSetRound(kTbDownward);
  const bool negative = value < 0;
  double a = negative ? -value : value;
  // With the direction set downward, TbRint is a floor, here and for the sum below.
  const double whole = TbRint(a);
  a = a - whole >= kNearHalf ? a + 0.51 : a + 0.5;
  value = TbRint(a);
  if (negative) value = -value;
  // The direction goes back before returning because CmdAbsolute calls TbRint without setting one.
  TbSetRound(kTbToNearest);
  if (places != -1) value /= f;
  return value;
}

namespace {

void CmdIntegralPart(CommandCall& call) {
  // Param returns a copy; binding it to a const reference keeps that copy alive to the end of the
  // routine.
  const LangValue& v = Param(call, 1);
  if (IsLongSlot(call)) {
    if (IsLongValue(v)) StoreNumber(call, v.longValue);
    else StoreNumber(call, ValueToReal(v));
    return;
  }
  if (IsLongValue(v)) {
    SetResultReal(call, v.longValue);
    return;
  }
  const double x = ValueToReal(v);
  // Zero, negative and very large numbers take the floor, so -2.5 answers -3, while 2.5 answers 2
  // through its text.
  SetResultReal(call, x > 0 && x < kTextMethodLimit ? IntegralByText(x) : FloorDownward(x));
}

void CmdFractionalPart(CommandCall& call) {
  const LangValue& v = Param(call, 1);
  // A long slot cannot hold a fraction and a long value has none, so both answer 0.
  if (IsLongSlot(call) || IsLongValue(v)) {
    StoreNumber(call, 0);
    return;
  }
  const double x = ValueToReal(v);
  if (std::fabs(x) < kFractionTextLimit) {
    unsigned char text[256];
    RealToText(x, text, false);
    const unsigned char separator = DecimalSeparator();
    double result = 0;
    // The digits after the separator are put behind a "0" and read back, so the sign is lost:
    // "-2.75" becomes "0.75". A text without a separator leaves the result at 0.
    for (int i = 1; i <= text[0]; ++i) {
      if (text[i] != separator) continue;
      unsigned char fraction[256];
      fraction[0] = 0;
      ConcatPStrings(fraction, 256, '0', separator);
      // The limit of 255 keeps the length byte from wrapping round.
      for (int k = i + 1; k <= text[0] && fraction[0] < 255; ++k) fraction[++fraction[0]] = text[k];
      TextToReal(fraction, &result, false);
      break;
    }
    SetResultReal(call, result);
    return;
  }
  // Magnitudes of 1e18 and more arrive here. Doubles of that size are whole, so a finite one
  // answers 0.
  const double a = std::fabs(x);
  double d = a - FloorDownward(a);
  if (d > 0.9999999999999991) d = 1;
  SetResultReal(call, d < std::ldexp(1.0, -50) ? 0 : d);
}

void CmdRoundOrTruncate(CommandCall& call) {
  const double x = ValueToReal(Param(call, 1));
  const double f = TbPower(10, ValueToReal(Param(call, 2)));
  // The scaling is done here and RoundToPlaces gets -1, so that a request for -1 places works:
  // 1234 becomes 123.4, then 123, then 1230. Truncation is a floor for negative numbers too: -1.25
  // to one place gives -1.3.
  const double r = call.command == kCmdRound ? RoundToPlaces(-1, x * f) / f : FloorDownward(x * f + kTruncateAllowance) / f;
  StoreNumber(call, r);
}

// A divisor of 0, or the smallest long by -1, answers 0: the hardware would trap on either.
void CmdModulo(CommandCall& call) {
  const LangValue& a = Param(call, 1);
  const LangValue& b = Param(call, 2);
  // The pure integer path needs both operands and the slot to be long. Its remainder takes the
  // sign of the dividend: -7 by 3 gives -1.
  if (a.tag == kLangLong && b.tag == kLangLong && call.result && call.result->tag == kLangLong) {
    const int32_t divisor = b.longValue;
    call.result->longValue = divisor == 0 || (divisor == -1 && a.longValue == INT_MIN) ? 0 : a.longValue % divisor;
    return;
  }
  TbSetRound(kTbToNearest);
  // Both operands are rounded to whole numbers first: 7.6 by 3 is worked out as 8 by 3 and gives
  // 2. A divisor such as 0.3 becomes 0 and is caught below.
  const double x = TbRint(ValueToReal(a)), y = TbRint(ValueToReal(b));
  if (y == 0) {
    StoreNumber(call, 0);
    return;
  }
  double q = x / y;
  // The quotient is cut toward zero by working on its magnitude, which matches the integer path:
  // -7 / 3 becomes -2, and the remainder is -1. From 1e18 up the floor is used.
  q = std::fabs(q) < kFractionTextLimit ? (q >= 0 ? IntegralByText(q) : -IntegralByText(-q)) : FloorDownward(q);
  StoreNumber(call, x - q * y);
}

void CmdAbsolute(CommandCall& call) {
  const LangValue& v = Param(call, 1);
  if (IsLongSlot(call)) {
    // A long is widened to double before the sign is dropped, because the magnitude of the
    // smallest long does not fit a long. Other values are rounded to a whole number first.
    const double x = IsLongValue(v) ? double(v.longValue) : TbRint(ValueToReal(v));
    StoreNumber(call, std::fabs(x));
    return;
  }
  SetResultReal(call, std::fabs(ValueToReal(v)));
}

// Angles are in radians. The logarithm is the default case, and its results for 0 (minus infinity)
// and for negative numbers (not a number) are stored as they are.
void CmdTrigonometry(CommandCall& call) {
  const double x = ValueToReal(Param(call, 1));
  double r = 0;
  switch (call.command) {
    case kCmdSine: r = std::sin(x); break;
    case kCmdCosine: r = std::cos(x); break;
    case kCmdTangent: r = std::tan(x); break;
    case kCmdArctangent: r = std::atan(x); break;
    case kCmdExponential: r = std::exp(x); break;
    default: r = std::log(x); break;
  }
  if (call.result) {
    // The old value is disposed of while its tag still tells what it is. The slot then becomes a
    // real whatever type it had before.
    DisposeValue(*call.result);
    call.result->tag = kLangReal;
    call.result->real = r;
  }
}

void CmdSetRealComparisonTolerance(CommandCall& call) {
  const double x = ValueToReal(Param(call, 1));
  // A value out of range, or one that is not a number, fails the comparisons and leaves the
  // tolerance unchanged.
  if (x >= 0 && x <= kMaxRealEpsilon) SetRealEpsilon(x);
}

void CmdToText(CommandCall& call) {
  const LangValue& v = Param(call, 1);
  const LangValue* format = ParamValueAt(call, 2);
  unsigned char text[256];
  text[0] = 0;
  if (v.tag == kLangDate || v.tag == kLangTime) {
    // For dates and times only a numeric second parameter counts, as a style; a text there gives
    // style 0. For all other values it is the reverse: only a text counts, as a picture.
    int16_t style = format && IsNumberKind(format->tag) ? int16_t(GetParamLong(call, 2)) : 0;
    if (v.tag == kLangDate) FormatDate(DateRec{v.date.day, v.date.month, v.date.year}, text, style);
    else FormatTime(v.longValue, text, style);
    SetResultText(call, text);
    return;
  }
  if (v.tag == kLangLong || v.tag == kLangInteger) NumToPString(v.tag == kLangLong ? v.longValue : v.integer, text);
  else if (IsNumberKind(v.tag)) RealToText(ValueToReal(v), text, false);
  else if (!GetValueText80OfParam(call, 1, text)) text[0] = 0;
  // The picture works on the text made above, so it also applies when the value itself was a text.
  if (format && IsTextParam(call, 2)) {
    unsigned char picture[256];
    GetValueText80OfParam(call, 2, picture);
    FormatNumberText(text, picture);
  }
  SetResultText(call, text);
}

void CmdToNumber(CommandCall& call) {
  const LangValue& v = Param(call, 1);
  if (v.tag == kLangBoolean) {
    StoreNumber(call, v.boolean ? 1 : 0);
    return;
  }
  // A parameter that is neither boolean nor text stores nothing, and the slot keeps what it had.
  if (!IsTextParam(call, 1)) return;
  unsigned char text[256];
  GetValueText80OfParam(call, 1, text);
  if (call.result && call.result->tag == kLangLong) {
    call.result->longValue = PStringToLong(text);
    return;
  }
  double x = 0;
  TextToReal(text, &x, false);
  // An infinite or undefined number is stored as 0.
  StoreNumber(call, std::isfinite(x) ? x : 0);
}

void CmdToDateOrTime(CommandCall& call) {
  unsigned char text[256];
  // The text is taken from the parameter before the result slot is disposed of and retagged. A
  // time is kept as seconds in longValue.
  GetValueText80OfParam(call, 1, text);
  if (!call.result) return;
  DisposeValue(*call.result);
  if (call.command == kCmdToDate) {
    DateRec date{0, 0, 0};
    PStringToDate(text, &date);
    call.result->tag = kLangDate;
    call.result->date = LangDatePayload{date.day, date.month, date.year};
    return;
  }
  int32_t seconds = 0;
  PStringToTime(text, &seconds);
  call.result->tag = kLangTime;
  call.result->longValue = seconds;
}

void CmdTimeToText(CommandCall& call) {
  unsigned char text[256];
  FormatTime(GetParamLong(call, 1), text, 1);
  SetResultText(call, text);
}

// The rate of a currency: units of it per euro, from the program's 'euro' resource of that code
// (a big-endian double).
double EuroRate(const unsigned char* code) {
  TbHandle h = TbGetNamedResource(kEuroRateType, code);
  // A missing or too short resource gives a rate of 0, which CmdConvertCurrency turns into an
  // amount of 0.
  if (!h || TbGetHandleSize(h) < 8) return 0;
  uint8_t bytes[8];
  // The bytes are reversed for a little-endian host, then copied into the double, which avoids an
  // unaligned read.
  for (int i = 0; i < 8; ++i) bytes[i] = uint8_t((*h)[7 - i]);
  double rate;
  std::memcpy(&rate, bytes, 8);
  return std::isfinite(rate) ? rate : 0;
}

// The codes are compared byte for byte, so one in lower case, like any code not listed, gets two
// decimals.
int32_t CurrencyDecimals(const unsigned char* code) {
  static const char* const kWithout[] = {"ESP", "BEF", "ITL", "LUF"};
  for (const char* c : kWithout)
    if (std::memcmp(code + 1, c, 3) == 0) return 0;
  return 2;
}

// Conversion goes through the euro, and only the final amount is rounded. With rates of 2 and 3
// units per euro, 10 becomes 5 euros and then 15.
void CmdConvertCurrency(CommandCall& call) {
  const double amount = ValueToReal(Param(call, 1));
  unsigned char from[256], to[256];
  GetValueText80OfParam(call, 2, from);
  GetValueText80OfParam(call, 3, to);
  // Longer texts are cut to three characters, so "EURO" counts as "EUR".
  TruncatePString(from, 3);
  TruncatePString(to, 3);
  static const unsigned char kEuro[] = "\x03" "EUR";
  double result;
  // The length byte takes part in the comparison, so codes of different length never match. Equal
  // codes return the amount unrounded, without looking up a rate.
  if (std::memcmp(from, to, size_t(from[0]) + 1) == 0) {
    result = amount;
  } else if (std::memcmp(from, kEuro, 4) == 0) {
    result = RoundToPlaces(CurrencyDecimals(to), amount * EuroRate(to));
  } else {
    const double rate = EuroRate(from);
    // A rate of 0 would divide by zero, so it answers 0 euros instead.
    const double euros = rate == 0 ? 0 : amount / rate;
    result = std::memcmp(to, kEuro, 4) == 0 ? RoundToPlaces(2, euros)
                                              : RoundToPlaces(CurrencyDecimals(to), euros * EuroRate(to));
  }
  StoreNumber(call, result);
}

}  // namespace

void RegisterNumberFunctions() {
  RegisterCommandRoutine(kCmdIntegralPart, CmdIntegralPart);
  RegisterCommandRoutine(kCmdFractionalPart, CmdFractionalPart);
  RegisterCommandRoutine(kCmdRound, CmdRoundOrTruncate);
  RegisterCommandRoutine(kCmdTruncate, CmdRoundOrTruncate);
  RegisterCommandRoutine(kCmdModulo, CmdModulo);
  RegisterCommandRoutine(kCmdAbsolute, CmdAbsolute);
  // The loop relies on commands 17 to 22 being consecutive. A command of another kind numbered in
  // that range would be registered here too and answered as a logarithm.
  for (int16_t c = kCmdSine; c <= kCmdLogarithm; ++c) RegisterCommandRoutine(c, CmdTrigonometry);
  RegisterCommandRoutine(kCmdSetRealComparisonTolerance, CmdSetRealComparisonTolerance);
  RegisterCommandRoutine(kCmdToText, CmdToText);
  RegisterCommandRoutine(kCmdToNumber, CmdToNumber);
  RegisterCommandRoutine(kCmdToDate, CmdToDateOrTime);
  RegisterCommandRoutine(kCmdToTime, CmdToDateOrTime);
  RegisterCommandRoutine(kCmdTimeToText, CmdTimeToText);
  RegisterCommandRoutine(kCmdConvertCurrency, CmdConvertCurrency);
}
