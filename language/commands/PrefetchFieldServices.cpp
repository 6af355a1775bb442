#include "language/commands/PrefetchFieldServices.h"

namespace {

void NoRegistration(int16_t, int16_t) {}
bool NotServed(int16_t) { return false; }
bool NotCached(int16_t, int16_t, LangValue*) { return false; }

}  // namespace

template <>
const PrefetchFieldServices ServiceHook<PrefetchFieldServices>::kStandard{
    .registerField = NoRegistration,
    .servesTable = NotServed,
    .cachedField = NotCached,
};
