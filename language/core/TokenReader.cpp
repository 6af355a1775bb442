/*
 * Steps through the tokens of a code line, sizing each from its kind and contents, and appends
 * tokens to a line. Readers give the token at a byte position and move the position past it; the
 * end of the line and malformed bytes are answered with fixed tokens, so a caller gets a readable
 * token in either case. Lines store real constants in 80 bits, while ReadToken hands them out as
 * doubles in shared slots used in turn, and appending converts them back. The pointers lead into
 * the line's block or into those slots, so a token that must last has to be copied.
 */
#include "language/core/TokenReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "language/core/LanguageCoreState.h"
#include "language/core/MethodCode.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/ByteSwap.h"

namespace {

constexpr int32_t kExtendedSize = 10;
constexpr int32_t kAppendSlack = 20;
constexpr int32_t kGrowingStep = 1024;
constexpr uint8_t kLastKind = kTokenNamedConstant;

const uint8_t kEndOfLine[2] = {kTokenEndOfLine, 0};
// A whole token of untokenisable text, empty: a reader of its text's length byte stays inside it.
const uint8_t kDamaged[6] = {kTokenUntokenised, 0, 0, 0, 0, 0};

// The length byte plus the characters, rounded up to an even size: 3 characters take 4 bytes, and
// 4 take 6.
int32_t Even(int32_t length) { return (length + 2) / 2 * 2; }

RealSlots& Slots() { return CurrentLanguageCoreState().realSlots; }

int32_t ConstantSize(const uint8_t* t, int32_t available) {
  if (available < 4) return -1;
  switch (t[2]) {
    // A string of 5 characters takes 4 + 6 = 10 bytes. TokenSize then checks the answer against
    // the bytes available.
    case kConstantString: return available >= 5 ? Even(t[4]) + 4 : -1;
    case kConstantReal: return kRealTokenSize;
    case kConstantDate: return 10;
    case kConstantLong:
    case kConstantTime: return 8;
    case kConstantLong8: return 12;
    default: return -1;
  }
}

// The stored 80-bit form (sign and exponent, then the mantissa with its integer bit, big-endian) of
// a normal number whose mantissa fits a double's: built directly, as it needs no rounding (the
// constants of methods mostly are such); false for any other, which the general conversion takes.
bool ExactExtendedToDouble(const uint8_t* extended, double* value) {
  const uint32_t head = uint32_t(extended[0]) << 8 | extended[1];
  uint64_t mantissa = 0;
  for (int i = 0; i < 8; ++i) mantissa = mantissa << 8 | extended[2 + i];
  // Moves the exponent from a bias of 16383 to one of 1023: the stored 0x3FFF of 1.0 becomes 1023.
  const int32_t exponent = int32_t(head & 0x7FFF) - 16383 + 1023;
  constexpr uint64_t kIntegerBit = uint64_t(1) << 63;
  constexpr uint64_t kDroppedBits = (uint64_t(1) << 11) - 1;
  // A double keeps 52 bits and implies the integer bit, so of the 64 the low 11 must be zero for
  // an exact result. Exponents 1 to 2046 leave out zero, subnormals and infinities. For 1.0 the
  // bits come to 0x3FF0000000000000.
  if (!(mantissa & kIntegerBit) || (mantissa & kDroppedBits) || exponent < 1 || exponent > 2046) return false;
  const uint64_t bits = uint64_t(head >> 15) << 63 | uint64_t(exponent) << 52 | ((mantissa & ~kIntegerBit) >> 11);
  std::memcpy(value, &bits, sizeof bits);
  return true;
}

const uint8_t* ConvertedRealConstant(const uint8_t* token) {
  // Slots are taken in turn, so a converted token lasts until the ring comes round to it.
  // ExtendedConstantToDouble advances the same counter, and its calls shorten that time too.
  int slot = Slots().next;
  Slots().next = (slot + 1) % kRealConstantSlots;
  uint8_t* copy = Slots().tokens[slot];
  std::memcpy(copy, token, 4);
  double value;
  if (!ExactExtendedToDouble(token + 4, &value)) Extended80ToDouble(token + 4, &value);
  std::memcpy(copy + 4, &value, sizeof value);
  return copy;
}

// A token of kind k that takes a name: its length byte at 2.
bool IsNameKind(uint8_t k) {
  return k == kTokenProcessVariable || k == kTokenMethod || k == kTokenPluginRoutine || k == kTokenLocalVariable ||
         k == kTokenInterprocessVariable || k == kTokenNamedConstant;
}

// With capacityWord nonzero the line's first two bytes are its capacity, and the block grows by
// 1024 when that is used up; otherwise the handle is resized at each call to the need plus 20
// bytes. A malformed token or a failed resize leaves the line's tokens as they were, without a
// sign to the caller.
void Append(TbHandle line, const uint8_t* token, int32_t capacityWord) {
  uint8_t stored[kTokenCopySize];
  int32_t size = TokenSize(token, kTokenCopySize);
  if (size < 0) return;
  // Copied before the resize, which may move the line, so a token that lies in the line itself can
  // be appended.
  std::memcpy(stored, token, size_t(size));
  // In memory the token carries a double, as ConvertedRealConstant leaves it; the line takes the
  // 80-bit form.
  if (token[0] == kTokenConstant && token[2] == kConstantReal) {
    double value;
    std::memcpy(&value, token + 4, sizeof value);
    DoubleToExtended80(&value, stored + 4);
  }
  int16_t bytes = LineTokenBytes(line);
  int32_t needed = kCodeLineHeaderSize + bytes + size;
  if (capacityWord) {
    int16_t capacity;
    std::memcpy(&capacity, *line, 2);
    if (needed > capacity) {
      if (SetMemHandleSize(line, capacity + kGrowingStep) != 0) return;
      capacity = int16_t(capacity + kGrowingStep);
      std::memcpy(*line, &capacity, 2);
    }
  } else if (SetMemHandleSize(line, needed + kAppendSlack) != 0) {
    return;
  }
  std::memcpy(*line + kCodeLineHeaderSize + bytes, stored, size_t(size));
  int16_t grown = int16_t(bytes + size);
  std::memcpy(*line + 2, &grown, 2);
}

constexpr std::array<int8_t, 256> FixedSizes() {
  // Kinds left at 0 are those whose size depends on their contents, or invalid ones. The sizes
  // must agree with those TokenSize gives.
  std::array<int8_t, 256> sizes{};
  for (uint8_t k : {kTokenOperator, kTokenCommand, kTokenParameter}) sizes[k] = 4;
  for (uint8_t k = kTokenOpen; k <= kTokenEndOfLine; ++k) sizes[k] = 2;
  sizes[kTokenComputedName] = 2;
  for (uint8_t k = kTokenWhile; k <= kTokenEndCase; ++k) sizes[k] = 2;
  sizes[kTokenOpenIndex] = sizes[kTokenCloseIndex] = 2;
  for (uint8_t k = kTokenArrow; k <= kTokenCloseChar; ++k) sizes[k] = 2;
  return sizes;
}
}  // namespace

constinit const std::array<int8_t, 256> kFixedTokenSizes = FixedSizes();

const uint8_t* EndOfLineToken() { return kEndOfLine; }
const uint8_t* DamagedToken() { return kDamaged; }

int32_t TokenSize(const uint8_t* t, int32_t available) {
  if (available < 2) return -1;
  uint8_t k = t[0];
  int32_t size;
  if (k == kTokenOperator || k == kTokenCommand || k == kTokenParameter) {
    size = 4;
  } else if (k == kTokenConstant) {
    size = ConstantSize(t, available);
  } else if (k == kTokenField) {
    if (available < 8) return -1;
    int16_t n;
    std::memcpy(&n, t + 6, 2);
    // Eight bytes and two for each path step: a field reached through 3 steps takes 14.
    size = n < 0 ? -1 : 8 + 2 * n;
  } else if (IsNameKind(k)) {
    size = available >= 3 ? Even(t[2]) + 2 : -1;
  } else if (k == kTokenComment || k == kTokenUntokenised) {
    size = available >= 5 ? Even(t[4]) + 4 : -1;
  } else if (k == kTokenInvalid || k > kLastKind) {
    return -1;
  } else {
    size = 2;
  }
  // A token cut off by the end counts as malformed, so an answer other than -1 means that all its
  // bytes can be read.
  return size > available ? -1 : size;
}

void ReadTokenInData(const uint8_t* tokens, int16_t end, const uint8_t** token, int16_t* position) {
  if (*position < 0 || *position >= end) {
    *token = kEndOfLine;
    return;
  }
  const uint8_t* t = tokens + *position;
  int32_t size = TokenSize(t, end - *position);
  // Sizes come from the tokens themselves, so nothing behind a malformed one can be located;
  // moving to the end lets a reading loop finish.
  if (size < 0) {
    *token = kDamaged;
    *position = end;
    return;
  }
  *position = int16_t(*position + size);
  *token = (t[0] == kTokenConstant && t[2] == kConstantReal) ? ConvertedRealConstant(t) : t;
}

void ReadToken(TbHandle line, const uint8_t** token, int16_t* position) {
  int16_t end = LineTokenBytes(line);
  // The null pointer of an empty line is not followed, because every position is then outside the
  // line.
  const uint8_t* tokens = end > 0 ? reinterpret_cast<const uint8_t*>(*line) + kCodeLineHeaderSize : nullptr;
  ReadTokenInData(tokens, end, token, position);
}

// Unlike ReadToken, leaves real constants in their 80-bit form, which ExtendedConstantToDouble
// reads. An unknown kind moves the position on by two bytes and answers end of line, so the
// position, not the token, tells whether the line is finished.
void ReadNextTokenInPlace(TbHandle line, const uint8_t** token, int16_t* position) {
  const int16_t end = LineTokenBytes(line);
  *token = kEndOfLine;
  if (end <= 0 || *position < 0 || *position >= end) return;
  const uint8_t* t = reinterpret_cast<const uint8_t*>(*line) + kCodeLineHeaderSize + *position;
  const uint8_t kind = t[0];
  if (kind == kTokenInvalid || kind > kLastKind) {
    *position = int16_t(std::min<int32_t>(*position + 2, end));
    return;
  }
  const int32_t size = TokenSize(t, end - *position);
  if (size < 0) {
    *position = end;
    return;
  }
  *position = int16_t(*position + size);
  *token = t;
}

void ReadTokenCopy(TbHandle line, uint8_t* out, int16_t* position) {
  const uint8_t* t;
  ReadToken(line, &t, position);
  int32_t size = TokenSize(t, kTokenCopySize);
  // A token larger than the copy size is cut to its first two bytes, though the position has
  // passed all of it.
  if (size < 0) size = 2;
  std::memcpy(out, t, size_t(size));
}

void ReadTokenCopyLimited(TbHandle line, uint8_t* out, int16_t* position) {
  int16_t start = *position;
  const uint8_t* t;
  ReadToken(line, &t, position);
  // Kinds from kTokenNamedConstant up are answered as end of line, and the position goes just two
  // bytes past the start. The damaged token is recognised by its address and let through.
  if (t[0] >= kTokenNamedConstant && t != kDamaged) {
    *position = int16_t(start + 2);
    std::memcpy(out, kEndOfLine, 2);
    return;
  }
  int32_t size = TokenSize(t, kTokenCopySize);
  if (size < 0) size = 2;
  if (t[0] == kTokenField) {
    int16_t n;
    std::memcpy(&n, t + 6, 2);
    if (n > 5) size = 8 + 2 * 5;
  } else if (t[0] == kTokenProcessVariable || t[0] == kTokenLocalVariable || t[0] == kTokenInterprocessVariable) {
    size = t[1] < 6 ? 8 : 14;
  } else if (t[0] == kTokenMethod || t[0] == kTokenPluginRoutine) {
    size = 18;
  }
  // The sizes chosen above can exceed the token's own, so the copy below stops at the token's end
  // and the rest stays zero.
  std::memset(out, 0, kTokenCopySize);
  int32_t available = TokenSize(t, kTokenCopySize);
  std::memcpy(out, t, size_t(available > 0 && available < size ? available : size));
  // A path cut to five steps needs its count lowered too, or a reader of the copy would look for
  // steps that were not copied.
  if (t[0] == kTokenField) {
    int16_t n;
    std::memcpy(&n, out + 6, 2);
    if (n > 5) {
      n = 5;
      std::memcpy(out + 6, &n, 2);
    }
  }
}

void AppendToken(TbHandle line, const uint8_t* token) { Append(line, token, 0); }

void AppendTokenGrowing(TbHandle line, const uint8_t* token) { Append(line, token, 1); }

// Takes a token in the line's own form; one from ReadToken already holds a double and would be
// misread. The pointer's value lasts until its slot is used again.
const double* ExtendedConstantToDouble(const uint8_t* token) {
  int slot = Slots().next;
  Slots().next = (slot + 1) % kRealConstantSlots;
  if (!ExactExtendedToDouble(token + 4, &Slots().values[slot])) Extended80ToDouble(token + 4, &Slots().values[slot]);
  return &Slots().values[slot];
}
