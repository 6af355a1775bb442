#include "toolbox/streams/PseudoResDialogServices.h"

#include <cstdio>

namespace {

void AlertOnStandardError(const unsigned char* message) {
  if (message) std::fprintf(stderr, "%.*s\n", int(message[0]), reinterpret_cast<const char*>(message + 1));
}

bool Declined(TbWindowPtr, const unsigned char*) { return false; }

}  // namespace

template <>
const PseudoResDialogServices ServiceHook<PseudoResDialogServices>::kStandard = {
    .showAlert = AlertOnStandardError,
    .showConfirmDialog = Declined,
};
