// UsersResourceServices: how the users-and-groups resources ('PAQ9') are hidden in a structure: each
// is combined byte by byte with a key of the program's, which the byte-order converter must undo
// before it can walk the records and apply again after. The application shell installs the key;
// without it the resources are taken as they are.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct UsersResourceServices {
  // Combining twice gives the bytes back.
  void (*combineWithUsersKey)(uint8_t* data, size_t length);
};
template <>
const UsersResourceServices ServiceHook<UsersResourceServices>::kStandard;
