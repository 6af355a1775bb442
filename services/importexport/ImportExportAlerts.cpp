/*
 * Builds the wording of an import or export alert and shows it. ShowImportExportError composes the
 * sentence with ImportExportMessage and passes it to ShowImportExportText, which also takes
 * ready-made text and turns it into the length-prefixed string the alert needs.
 */
#include "services/importexport/ImportExportAlerts.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbTextConversion.h"
#include "toolbox/dialogs/Alerts.h"

std::string ImportExportMessage(int kind, int error, const std::string& name) {
  std::string message;
  switch (kind) {
    case kAlertExportFileNotMade: message = "The export file \"" + name + "\" could not be written"; break;
    case kAlertImportFileNotOpened:
      message = error == kNoFormatFits ? "The format of \"" + name + "\" is not one that can be imported"
                                       : "The import file \"" + name + "\" could not be opened";
      break;
    case kAlertSettingsFileNotMade: message = "The settings file \"" + name + "\" could not be made"; break;
    case kAlertUnknownSettingsVersion: message = "The import or export settings are of an unknown version"; break;
    case kAlertNoNewTableWhenCompiled:
      message = "No new table can be made in a database of compiled code: nothing was imported";
      break;
    default: message = "The import or export failed"; break;
  }
  // kNoFormatFits is 3, which strerror would read as an errno, so that pair gets no system reason.
  // An export with errno 2 does get one, after a colon.
  if (error > 0 && !(kind == kAlertImportFileNotOpened && error == kNoFormatFits))
    message += std::string(": ") + std::strerror(error);
  return message + ".";
}

void ShowImportExportError(int kind, int error, const std::string& name) {
  ShowImportExportText(ImportExportMessage(kind, error, name));
}

void ShowImportExportText(const std::string& message) {
  // Converted before the cut: Mac Roman has one byte a character, so stopping at 255 bytes, the
  // most the length byte can tell, splits no character.
  const std::string mac = TbUtf8ToMacRomanApproximately(message);
  unsigned char text[256];
  text[0] = uint8_t(std::min<size_t>(mac.size(), 255));
  std::memcpy(text + 1, mac.data(), text[0]);
  ShowAttentionAlert(text);
}
