#include "services/xml/WebServiceTexts.h"

#include "toolbox/dialogs/Alerts.h"
#include "toolbox/system/IndexedStrings.h"

std::string WebServiceText(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void ShowWebServiceAlert(const std::string& message) {
  unsigned char text[256];
  const size_t length = message.size() < 255 ? message.size() : 255;
  text[0] = uint8_t(length);
  message.copy(reinterpret_cast<char*>(text + 1), length);
  ShowAttentionAlert(text);
}

void ShowWebServiceMessage(int16_t item, const std::string& after) {
  ShowWebServiceAlert(WebServiceText(kWebServiceMessages, item) + after);
}
