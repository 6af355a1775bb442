// TextKeyTypes: the toolbox's key types (VKeySwitch::GetKeyType) that the text editors and the input
// filters tell apart.
#pragma once

#include <cstdint>

enum : int16_t {
  kTypeTab = 9,
  kTypeReturn = 13,
  kTypeHome = 138,
  kTypeEnd = 139,
  kTypePageUp = 140,
  kTypePageDown = 141,
  kTypeLeft = 142,
  kTypeRight = 143,
  kTypeUp = 144,
  kTypeDown = 145,
  kTypeBackspace = 149,
  kTypeDelete = 150,
  kTypeEnter = 152,
  kTypeEscape = 153,
};
