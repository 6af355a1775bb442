/*
 * Keeps the structure's folder and name, because the whole spec is copied before its extension is
 * exchanged.
 */
#include "server/engine/DefaultDataFileSpec.h"

#include "language/core/FileNames.h"

void MakeDefaultDataFileSpec(const TbFileSpec& structure, const char* extension, TbFileSpec* spec) {
  *spec = structure;
  ReplaceFileExtension(spec->name, extension);
}
