/*
 * Gives field access something to call before a database access is installed: no reference
 * resolves, and reads and writes answer -1 without touching their arguments.
 */
#include "language/core/RecordAccessServices.h"

namespace {
constexpr int16_t kNoRecord = -1;

bool NoField(const ValueReference&, int16_t, void*, FieldAccess*) { return false; }
int16_t NoRead(const FieldAccess&, LangValue&) { return kNoRecord; }
int16_t NoWrite(const FieldAccess&, const LangValue&) { return kNoRecord; }

}  // namespace

template <>
const RecordAccessServices ServiceHook<RecordAccessServices>::kStandard = {
    .resolveField = NoField,
    .readField = NoRead,
    .writeField = NoWrite,
};
