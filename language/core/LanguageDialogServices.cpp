// LanguageDialogServices: the standard of a program whose dialogs nobody can answer.
#include "language/core/LanguageDialogServices.h"

#include "toolbox/dialogs/Alerts.h"

namespace {

// Shows only the first text, in an attention alert; the other three are ignored.
void StandardShowRecordInUseDialog(const unsigned char* message, const unsigned char*, const unsigned char*,
                                   const unsigned char*) {
  ShowAttentionAlert(message);
}

// Shows nothing and answers at once as if the dialog had been closed, so a run without users does
// not wait here.
int16_t StandardRunRuntimeErrorDialog(const unsigned char*, const unsigned char*, bool, bool) {
  return kErrorDialogClosed;
}

}  // namespace

template <>
const LanguageDialogServices ServiceHook<LanguageDialogServices>::kStandard = {
    .showRecordInUseDialog = StandardShowRecordInUseDialog,
    .runRuntimeErrorDialog = StandardRunRuntimeErrorDialog,
};
