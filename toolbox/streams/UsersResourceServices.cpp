/*
 * Fills the standard hook with a no-op, which keeps the combining-twice rule.
 */
#include "toolbox/streams/UsersResourceServices.h"

namespace {

void Plain(uint8_t*, size_t) {}

}  // namespace

template <>
const UsersResourceServices ServiceHook<UsersResourceServices>::kStandard = {.combineWithUsersKey = Plain};
