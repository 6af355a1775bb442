// TokenReader: reading and writing the tokens of a method line. A token is read in place (the line
// must stay locked while the pointer is used); reading at or past the end of the line's tokens
// gives the end-of-line token without advancing. A token whose kind is unknown (10, 37 and up), or
// that runs past the end of the line, is damaged: the reader gives a token of untokenisable text
// (kind 27), which the evaluator raises as runtime error 48, and moves to the end of the line, so a
// damaged method never reads outside its lines and never repeats a token.
#pragma once

#include <array>
#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int32_t kTokenCopySize = 88;
constexpr int32_t kRealConstantSlots = 16;

// The process's end-of-line token and the token that stands for damaged code.
const uint8_t* EndOfLineToken();
const uint8_t* DamagedToken();

// The size of the token at t with `available` bytes left in the line, or -1 when damaged.
int32_t TokenSize(const uint8_t* t, int32_t available);
// The size of the tokens whose size is fixed by their kind; 0 for the others.
extern const std::array<int8_t, 256> kFixedTokenSizes;

// ReadToken over a line's token data already bounded: tokens are the bytes after the line's head,
// end the number of token bytes the line holds.
void ReadTokenInData(const uint8_t* tokens, int16_t end, const uint8_t** token, int16_t* position);
// The same with the common tokens (fixed sizes and names) read without a call.
inline const uint8_t* ReadTokenFast(const uint8_t* tokens, int16_t end, int16_t* position) {
  int16_t p = *position;
  if (p >= 0 && p < end) {
    const uint8_t* t = tokens + p;
    int32_t size = kFixedTokenSizes[t[0]];
    if (size == 0 && end - p >= 4) {
      if (t[0] == 9 || t[0] == 26 || t[0] == 35) size = (t[2] + 2) / 2 * 2 + 2;
      else if (t[0] == 2 && (t[2] == 9 || t[2] == 11)) size = 8;
    }
    if (size > 0 && size <= end - p) {
      *position = int16_t(p + size);
      return t;
    }
  }
  const uint8_t* t;
  ReadTokenInData(tokens, end, &t, position);
  return t;
}
// Points at the token at the position and advances past it. A real constant is handed back as a
// copy whose value (at byte 4) is a double, from a ring of 16 slots.
void ReadToken(TbHandle line, const uint8_t** token, int16_t* position);
// The token at the position in the line's own block, a real constant as it is stored, and the
// position past it; at or past the end, or for a token of a kind unknown (10, 37 and up), the
// end-of-line token (the position then stays at the end, or passes the unknown token's kind and
// byte); a token cut by the end of the line is also the end-of-line token, the position at the end.
// Nothing is copied or allocated: the line must not move while the pointer is used.
void ReadNextTokenInPlace(TbHandle line, const uint8_t** token, int16_t* position);
// A copy of the token (at most 88 bytes); a real constant's value converted to a double.
void ReadTokenCopy(TbHandle line, uint8_t* out, int16_t* position);
// The same with a field path of at most 5 steps, variable tokens of 8 or 14 bytes, method and
// plug-in names of 18 bytes, and kinds from 36 up invalid.
void ReadTokenCopyLimited(TbHandle line, uint8_t* out, int16_t* position);
// Appends a token (a double constant stored as an extended real); nothing when the line cannot grow.
void AppendToken(TbHandle line, const uint8_t* token);
// The same for a line whose first word is its capacity, which grows by 1024 bytes when needed.
void AppendTokenGrowing(TbHandle line, const uint8_t* token);
// The double of a real constant token's extended value, from the ring of 16 slots.
const double* ExtendedConstantToDouble(const uint8_t* token);
