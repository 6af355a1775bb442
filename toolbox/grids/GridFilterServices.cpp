/*
 * Supplies the standard filter answers: no text compiles to a filter, keys are taken, and text
 * passes unchanged between value and editor.
 */
#include "toolbox/grids/GridFilterServices.h"

namespace {

void* NoFilter(const std::string&, std::string* mask) {
  mask->clear();
  return nullptr;
}
void NothingToDispose(void*) {}
bool NoMask(const void*) { return false; }
int16_t TakeEveryKey(const void*, uint8_t, std::string*, int32_t*, int32_t) { return kGridFilterKeyTaken; }
// The caret goes behind the last character, so a value of three characters puts it at 3.
void ShowAsIs(const void*, const std::string& value, std::string* shown, int32_t* caret) {
  *shown = value;
  *caret = int32_t(value.size());
}
void ValueAsShown(const void*, const std::string& shown, std::string* value) { *value = shown; }

}  // namespace

template <>
const GridFilterServices ServiceHook<GridFilterServices>::kStandard = {
    .compileFilter = NoFilter,
    .disposeFilter = NothingToDispose,
    .hasMask = NoMask,
    .filterKey = TakeEveryKey,
    .showThroughFilter = ShowAsIs,
    .unfilterText = ValueAsShown,
};
