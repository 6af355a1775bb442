#include "toolbox/values/RecordOrderServices.h"

namespace {

int16_t NoTemplate(int16_t, void*, int32_t, int32_t*, int32_t) { return 0; }

}  // namespace

constexpr RecordOrderServices kRecordOrderDefaults{NoTemplate, NoTemplate};
static RecordOrderServices gInstalled = kRecordOrderDefaults;

void InstallRecordOrderServices(const RecordOrderServices& services) { gInstalled = services; }

const RecordOrderServices& InstalledRecordOrderServices() { return gInstalled; }
