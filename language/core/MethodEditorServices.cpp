#include "language/core/MethodEditorServices.h"

namespace {
bool NoText(TbHandle, int16_t, MethodLineText*) { return false; }
bool NoEditor(int16_t, int32_t, const unsigned char*, bool) { return false; }
bool NotOpen(int16_t) { return false; }

}  // namespace

template <>
const MethodEditorServices ServiceHook<MethodEditorServices>::kStandard = {
    .lineText = NoText, .openMethodAtLine = NoEditor, .isObjectOpenInEditor = NotOpen};
