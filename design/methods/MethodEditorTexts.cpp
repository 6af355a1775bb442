#include "design/methods/MethodEditorTexts.h"

#include "platform/porting/TbResources.h"

std::string MethodEditorText(int16_t item) { return TbIndText(kMethodEditorAlerts, item); }

std::string UnreadableReason(int16_t error) {
  return error >= 1 && error < kUnreadableLineFormat ? TbIndText(kUnreadableLineTexts, error) : std::string();
}

std::string UnreadableLineText(int32_t line, int16_t error) {
  std::string text = TbIndText(kUnreadableLineTexts, kUnreadableLineFormat);
  const auto put = [&text](const char* mark, const std::string& value) {
    const size_t at = text.find(mark);
    if (at != std::string::npos) text.replace(at, 2, value);
  };
  put("^1", std::to_string(line));
  put("^2", UnreadableReason(error));
  return text;
}
