/*
 * Supplies the standard closeAreaWindow, which ignores its reference and answers false.
 */
#include "language/commands/AreaWindowServices.h"

template <>
const AreaWindowServices ServiceHook<AreaWindowServices>::kStandard{
    .closeAreaWindow = [](int32_t) { return false; },
};
