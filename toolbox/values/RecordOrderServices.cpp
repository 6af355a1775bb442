#include "toolbox/values/RecordOrderServices.h"

namespace {

// Without the templates no record has one: it is left as it is, as for a number without a template.
int16_t NoTemplate(int16_t, void*, int32_t, int32_t*, int32_t) { return 0; }

RecordOrderServices gServices{NoTemplate, NoTemplate};

}  // namespace

void InstallRecordOrderServices(const RecordOrderServices& services) { gServices = services; }

const RecordOrderServices& GetRecordOrderServices() { return gServices; }
