/*
 * Supplies do-nothing defaults for the design services: the functions answer false or 0 or return
 * at once, and the standard table points every field at one of them.
 */
#include "language/core/DesignServices.h"

namespace {
bool Unknown(int32_t) { return false; }
void NoResource(int32_t, TbTypeCode, int16_t) {}
void NoDisplay(int32_t) {}
void Nothing() {}
void NotListed(int16_t) {}
void NotPassed(const StructureNotification&) {}
int16_t NoneDesignated() { return 0; }
// Without the design environment no method is renamed.
bool NotRenamed(int16_t, std::string*) { return false; }

}  // namespace

// Designated initialisers must follow the struct's field order, and a field left out here would be
// null.
template <>
const DesignServices ServiceHook<DesignServices>::kStandard = {
    .objectKnown = Unknown,
    .refreshObjectResource = NoResource,
    .refreshObjectDisplay = NoDisplay,
    .refreshTableDisplay = NoDisplay,
    .refreshSharedList = Nothing,
    .refreshSharedResource = Nothing,
    .refreshMethodListDisplay = Nothing,
    .passOnNotification = NotPassed,
    .interfaceProcess = NoneDesignated,
    .designProcess = NoneDesignated,
    .projectMethodAdded = NotListed,
    .renameProjectMethod = NotRenamed,
};
