#include "language/core/DesignServices.h"

namespace {
bool Unknown(int32_t) { return false; }
void NoResource(int32_t, TbTypeCode, int16_t) {}
void NoDisplay(int32_t) {}
void Nothing() {}
void NotPassed(const StructureNotification&) {}
int16_t NoneDesignated() { return 0; }

const DesignServices kDefaults{Unknown, NoResource, NoDisplay, NoDisplay, Nothing,
                               Nothing, Nothing,    NotPassed, NoneDesignated};
DesignServices gServices = kDefaults;

template <typename F>
void Take(F& slot, F given, F fallback) {
  slot = given ? given : fallback;
}
}  // namespace

void InstallDesignServices(const DesignServices& s) {
  const DesignServices& d = kDefaults;
  Take(gServices.objectKnown, s.objectKnown, d.objectKnown);
  Take(gServices.refreshObjectResource, s.refreshObjectResource, d.refreshObjectResource);
  Take(gServices.refreshObjectDisplay, s.refreshObjectDisplay, d.refreshObjectDisplay);
  Take(gServices.refreshTableDisplay, s.refreshTableDisplay, d.refreshTableDisplay);
  Take(gServices.refreshSharedList, s.refreshSharedList, d.refreshSharedList);
  Take(gServices.refreshSharedResource, s.refreshSharedResource, d.refreshSharedResource);
  Take(gServices.refreshMethodListDisplay, s.refreshMethodListDisplay, d.refreshMethodListDisplay);
  Take(gServices.passOnNotification, s.passOnNotification, d.passOnNotification);
  Take(gServices.interfaceProcess, s.interfaceProcess, d.interfaceProcess);
}

const DesignServices& CurrentDesignServices() { return gServices; }
