#include "language/commands/ToolkitCommandServices.h"

namespace {

int16_t NoToolkit(int16_t) { return kNoToolkit; }

}  // namespace

template <>
const ToolkitCommandServices ServiceHook<ToolkitCommandServices>::kStandard = {.openToolkit = NoToolkit};
