/*
 * Fills all five entries with functions that answer false or 0, so callers can ask without first
 * testing for null.
 */
#include "toolbox/streams/FileTypeServices.h"

namespace {

bool NoMap() { return false; }
TbTypeCode NoCode(TbTypeCode) { return 0; }
bool NoType(TbTypeCode) { return false; }

}  // namespace

template <>
const FileTypeServices ServiceHook<FileTypeServices>::kStandard = {
    .hasFileTypeMap = NoMap,
    .getTypeForExtension = NoCode,
    .getExtensionForType = NoCode,
    .getSecondCodeForType = NoCode,
    .isKnownFileType = NoType,
};
