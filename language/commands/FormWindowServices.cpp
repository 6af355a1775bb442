/*
 * Supplies the answers the window and form commands get while data entry has installed nothing:
 * plain functions that ignore their arguments and report failure.
 */
#include "language/commands/FormWindowServices.h"

namespace {

bool NoForm(int16_t, const unsigned char*, FormWindowFacts*) { return false; }
bool NoPlace(int16_t, TbRect*) { return false; }
// 0 would read as a dialog not accepted.
int16_t NoDialog(int16_t, const unsigned char*) { return -1; }
TbWindowPtr NoFormWindow() { return nullptr; }
bool NoResize(int16_t, int16_t) { return false; }

}  // namespace

template <>
const FormWindowServices ServiceHook<FormWindowServices>::kStandard{
    .describeForm = NoForm,
    .keptPlace = NoPlace,
    .runFormDialog = NoDialog,
    .currentFormWindow = NoFormWindow,
    .resizeCurrentFormWindow = NoResize,
};
