/*
 * Supplies one default for both directions, which leaves the record and *convertedLength
 * untouched.
 */
#include "toolbox/values/RecordOrderServices.h"

namespace {

int16_t NoTemplate(int16_t, void*, int32_t, int32_t*, int32_t) { return 0; }

}  // namespace

template <>
const RecordOrderServices ServiceHook<RecordOrderServices>::kStandard = {
    .swapRecordToHost = NoTemplate,
    .swapRecordFromHost = NoTemplate,
};
