// TextParameters: texts of value parameters as their bytes (texts of up to 32,000 characters in
// a handle, fixed strings, short strings) and text results of any length, for the text functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "language/core/CommandCall.h"

constexpr int32_t kLongTextLimit = 32000;

bool IsTextParam(const CommandCall& call, int16_t n);
// The bytes of a text parameter ("" for another kind), at most 32,000.
std::string TextParam(const CommandCall& call, int16_t n);
// The same bytes where they lie, without a copy, for the routine's run: a handle never moves when
// others are allocated, and no value's text is purgeable.
std::string_view TextParamView(const CommandCall& call, int16_t n);
// At most 80 characters, length-prefixed; false for a parameter that is no text.
bool GetValueText80OfParam(const CommandCall& call, int16_t n, unsigned char* out);
// The result as a text in a new handle (at most 32,000 bytes), or cut to a fixed-string slot.
void SetResultBytes(CommandCall& call, std::string_view bytes);
