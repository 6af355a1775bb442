/*
 * Supplies the standard colour chooser, which returns false and leaves both arguments untouched.
 */
#include "toolbox/system/ColorDialogServices.h"

namespace {

bool NoColorDialog(uint32_t*, uint32_t*) { return false; }

}  // namespace

template <>
const ColorDialogServices ServiceHook<ColorDialogServices>::kStandard = {
    .chooseColor = NoColorDialog,
};
