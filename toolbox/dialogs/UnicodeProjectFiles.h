// UnicodeProjectFiles: the project files of the code-page diagnostics tool, which record its checked
// dialects (UnicodeProjectRecord) so that they can be built again. A project file is one of the
// shell's XML settings documents, so the shell installs the reading and writing.
#pragma once

#include <string>
#include <vector>

#include "toolbox/system/DialectMapEntry.h"
#include "toolbox/values/ServiceHook.h"

struct UnicodeProjectFileServices {
  // Writes the records, in order, as the file's whole content; false when it cannot be written.
  bool (*save)(const std::string& path, const std::vector<UnicodeProjectRecord>& records);
  // The file's records, in order; false when it does not read as a settings document.
  bool (*load)(const std::string& path, std::vector<UnicodeProjectRecord>* records);
};
// Without the shell's settings documents no project file is written or read.
template <>
const UnicodeProjectFileServices ServiceHook<UnicodeProjectFileServices>::kStandard;
