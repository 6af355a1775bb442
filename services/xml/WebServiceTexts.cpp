/*
 * Fetches message texts by list and item through a 256-byte Pascal string, whose first byte holds
 * the length, and shows them in an attention alert, alone or with text appended.
 */
#include "services/xml/WebServiceTexts.h"

#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/PStrings.h"

std::string WebServiceText(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ShowWebServiceAlert(const std::string& message) {
  unsigned char text[256];
  ToPString(message, text);
  ShowAttentionAlert(text);
}

void ShowWebServiceMessage(int16_t item, const std::string& after) {
  ShowWebServiceAlert(WebServiceText(kWebServiceMessages, item) + after);
}
