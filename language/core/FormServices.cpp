/*
 * Answers for the language core while no forms runtime is installed: null variable tables and
 * contexts, table 0, no form found.
 */
#include "language/core/FormServices.h"

#include <cstring>

#include "toolbox/values/LangValue.h"

namespace {
VQ9Variables* NoTable(void*, uint8_t) { return nullptr; }
void* Nothing(void*) { return nullptr; }
// Shares its name with the function above; the type of the member it initialises selects the
// overload.
int16_t NoTable(void*) { return 0; }
void OwnsNothing(TbHandle, bool) {}
// Table 0 of kind 0: the record's first eight bytes cleared.
void NoTablePointer(void*, PointerRecord* pointer) { std::memset(pointer, 0, 8); }
bool NoForm(void*, int16_t, FormCodeIdentity*) { return false; }

}  // namespace

template <>
const FormServices ServiceHook<FormServices>::kStandard = {
    .variableTable = NoTable,
    .entryContext = Nothing,
    .formTable = NoTable,
    .recordContext = Nothing,
    .formData = Nothing,
    .releaseObjectRecord = OwnsNothing,
    .formTablePointer = NoTablePointer,
    .describeFormCode = NoForm,
};
