// NewValueOfKind: a new owning value of a kind code with its initial contents, for code that holds
// the current element of an array or reads a value whose kind it learns from a stream.
#pragma once

#include <cstdint>

class VValue;

// 0 empty; 1 false; 2, 3 zero; 4 a 16-byte big integer 0; 5 0.0; 6 an Hour of -1; 7 the empty
// date; 8 an empty VStr<255>; 100 to 102 and 104 to 107 an empty array of that kind; any other
// code a null VEmpty. Null when memory is out.
VValue* NewValueOfKind(int32_t kind);
