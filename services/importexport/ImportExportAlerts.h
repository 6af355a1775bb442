// ImportExportAlerts: the one alert of the engine and its settings, by kind: the export file not
// made, the import file not opened or of no known format, a settings file not made or of an unknown
// version, a new table refused in a database of compiled code.
#pragma once

#include <string>

enum : int {
  kAlertExportFileNotMade = 2,
  kAlertImportFileNotOpened = 6,
  kAlertSettingsFileNotMade = 11,
  kAlertUnknownSettingsVersion = 14,
  kAlertNoNewTableWhenCompiled = 16,
};
// What an import file of no known format reports as its error.
constexpr int kNoFormatFits = 3;

// The message of the kind, naming the file (a native path) and the system's reason for an errno
// value above 0.
std::string ImportExportMessage(int kind, int error, const std::string& name);
void ShowImportExportError(int kind, int error, const std::string& name);
// Any other message of a run (native text).
void ShowImportExportText(const std::string& message);
