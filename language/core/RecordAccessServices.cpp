#include "language/core/RecordAccessServices.h"

namespace {
constexpr int16_t kNoRecord = -1;

bool NoField(const ValueReference&, int16_t, void*, FieldAccess*) { return false; }
int16_t NoRead(const FieldAccess&, LangValue&) { return kNoRecord; }
int16_t NoWrite(const FieldAccess&, const LangValue&) { return kNoRecord; }

RecordAccessServices gServices{NoField, NoRead, NoWrite};
}  // namespace

void InstallRecordAccessServices(const RecordAccessServices& services) { gServices = services; }

const RecordAccessServices& CurrentRecordAccessServices() { return gServices; }
