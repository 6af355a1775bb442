// GridKeys: the key types of the key switch (VKeySwitch::GetKeyType) that the grids answer.
#pragma once

#include <cstdint>

enum : int16_t {
  kGridTabKey = 9,
  kGridReturnKey = 13,
  kGridHomeKey = 138,
  kGridEndKey = 139,
  kGridPageUpKey = 140,
  kGridPageDownKey = 141,
  kGridUpKey = 144,
  kGridDownKey = 145,
  kGridEnterKey = 152,
  kGridEscapeKey = 153,
};
