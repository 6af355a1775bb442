/*
 * Supplies the default folder and byte-order hooks: a new path for the extensions folder, null for
 * every other kind, and a resource swap that touches nothing and answers 0.
 */
#include "toolbox/streams/ApplicationFileServices.h"

#include "toolbox/streams/ExtensionsFolder.h"

namespace {

VPath* FolderBesideProgram(int16_t kind, int16_t) {
  return kind == kApplicationExtensionsFolder ? NewExtensionsFolderBesideProgram() : nullptr;
}

int32_t LeftAsTheyAre(uint8_t, TbTypeCode, int32_t, void*) { return 0; }

}  // namespace

template <>
const ApplicationFileServices ServiceHook<ApplicationFileServices>::kStandard = {
    .getApplicationFolder = FolderBesideProgram,
    .swapApplicationResource = LeftAsTheyAre,
};
