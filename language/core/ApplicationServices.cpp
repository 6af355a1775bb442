#include "language/core/ApplicationServices.h"

namespace {
bool InEveryGroup(int16_t) { return true; }
bool No() { return false; }
int16_t FirstUser() { return 1; }
VPath* NoFolder(int16_t) { return nullptr; }

ApplicationServices gServices{InEveryGroup, No, FirstUser, No, NoFolder};
}  // namespace

void InstallApplicationServices(const ApplicationServices& services) { gServices = services; }

const ApplicationServices& CurrentApplicationServices() { return gServices; }
