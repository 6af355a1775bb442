// NamedConstants: the table of the language's named constants, which the application shell builds
// at start-up from the 'Q9K#' resources and hands to the language core; none until it does.
#pragma once

#include <cstdint>

#include "toolbox/values/LangValue.h"

class VQ9Variables;

constexpr uint32_t kConstantListType = 0x51394B23;  // 'Q9K#'

void SetNamedConstantTable(VQ9Variables* table);
VQ9Variables* NamedConstantTable();
// The value of a named-constant token: by its name, or for a compact reference (a 5-byte name whose
// first byte is 2: list number, entry) by the part of that entry of the list before its colon.
void ReadNamedConstant(const uint8_t* token, LangValue& value);
