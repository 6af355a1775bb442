#include "language/core/FormServices.h"

#include <cstring>

#include "toolbox/values/LangValue.h"

namespace {
VQ9Variables* NoTable(void*, uint8_t) { return nullptr; }
void* Nothing(void*) { return nullptr; }
int16_t NoTable(void*) { return 0; }
void OwnsNothing(TbHandle, bool) {}
// Table 0 of kind 0: the record's first eight bytes cleared.
void NoTablePointer(void*, PointerRecord* pointer) { std::memset(pointer, 0, 8); }

const FormServices kDefaults{NoTable, Nothing, NoTable, Nothing, Nothing, OwnsNothing, NoTablePointer};
FormServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}
}  // namespace

void InstallFormServices(const FormServices& services) {
  Take(gServices.variableTable, services.variableTable, kDefaults.variableTable);
  Take(gServices.entryContext, services.entryContext, kDefaults.entryContext);
  Take(gServices.formTable, services.formTable, kDefaults.formTable);
  Take(gServices.recordContext, services.recordContext, kDefaults.recordContext);
  Take(gServices.formData, services.formData, kDefaults.formData);
  Take(gServices.releaseObjectRecord, services.releaseObjectRecord, kDefaults.releaseObjectRecord);
  Take(gServices.formTablePointer, services.formTablePointer, kDefaults.formTablePointer);
}

const FormServices& CurrentFormServices() { return gServices; }
