#include "toolbox/system/LanguageServices.h"

namespace {

// Without the language runtime: no process has messages waiting, nothing notifies it, and a record
// holds no language state to release.
void NoMessages() {}
void NoNotifications() {}
void NothingToRelease(int16_t) {}

}  // namespace

template <>
const LanguageServices ServiceHook<LanguageServices>::kStandard = {
    .deliverProcessResourceMessages = NoMessages,
    .handleLanguageNotifications = NoNotifications,
    .endLanguageProcess = NothingToRelease,
};
