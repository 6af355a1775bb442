/*
 * Builds the texts of error alerts from string lists and picks the way to show them. The ShowError
 * functions all end in ShowAbout: it writes one line where alerts are not allowed, else tries the
 * error form with message and detail apart, else shows one composed line without a form.
 * ShowListMessage goes straight to that last alert.
 */
#include "toolbox/dialogs/ErrorMessages.h"

#include <cstring>
#include <string>

#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/PStrings.h"

namespace {

void Append(std::string& text, const unsigned char* p) { text.append(reinterpret_cast<const char*>(p + 1), p[0]); }

// "<string> [<subject> <name>] (<code>)", the subject an item of list 92.
void Compose(unsigned char* text, int16_t message, int16_t code, int16_t subject, const unsigned char* name) {
  unsigned char item[256];
  TbGetIndString(item, kErrorMessageList, message);
  std::string out;
  Append(out, item);
  if (name && name[0]) {
    TbGetIndString(item, kErrorAboutList, subject);
    out += " ";
    Append(out, item);
    out += " ";
    Append(out, name);
  }
  out += " (" + std::to_string(code) + ")";
  // The length byte holds at most 255, so a longer text loses its end, where the code stands.
  if (out.size() > 255) out.resize(255);
  text[0] = uint8_t(out.size());
  std::memcpy(text + 1, out.data(), out.size());
}

void ShowAbout(int16_t message, int16_t code, int16_t subject, const unsigned char* name) {
  if (!AlertsAllowed()) {
    unsigned char line[256];
    Compose(line, message, code, subject, name);
    WriteMessageLine(line);
    return;
  }
  unsigned char line[256], detail[256] = {0};
  TbGetIndString(line, kErrorMessageList, message);
  if (name && name[0]) {
    TbGetIndString(detail, kErrorAboutList, subject);
    ConcatPStrings(detail, 256, detail, ' ', name);
  }
  // The result is an optional, true here whenever it holds a value, even false. Only an empty one,
  // from a form that could not run, leads to the plain alert.
  if (ShowErrorAlert(line, detail, nullptr, code)) return;
  unsigned char text[256];
  Compose(text, message, code, subject, name);
  ShowAlertWithoutForm(text);
}

}  // namespace

void ComposeErrorMessage(unsigned char* text, int16_t message, int16_t code, const unsigned char* name) {
  Compose(text, message, code, kSubjectName, name);
}

void ShowErrorMessage(int16_t message, int16_t code) { ShowErrorWithText(message, code, nullptr); }

void ShowErrorWithText(int16_t message, int16_t code, const unsigned char* name) {
  ShowAbout(message, code, kSubjectName, name);
}

void ShowErrorMessageForObject(int16_t message, int16_t code, int32_t number) {
  // Eleven characters are the most an int32_t needs, sign included, so 16 bytes suffice; -42 is
  // stored as length 3 and its characters.
  unsigned char digits[16];
  const std::string text = std::to_string(number);
  digits[0] = uint8_t(text.size());
  std::memcpy(digits + 1, text.data(), text.size());
  ShowAbout(message, code, kSubjectNumber, digits);
}

void ShowListMessage(int16_t list, int16_t item) {
  unsigned char text[256];
  TbGetIndString(text, list, item);
  ShowAlertWithoutForm(text);
}
