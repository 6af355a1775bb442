#include "language/core/MethodEditorServices.h"

namespace {
bool NoText(TbHandle, int16_t, MethodLineText*) { return false; }

}  // namespace

template <>
const MethodEditorServices ServiceHook<MethodEditorServices>::kStandard = {.lineText = NoText};
