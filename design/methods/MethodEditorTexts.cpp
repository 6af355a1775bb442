/*
 * Fetches the editor's messages from two string lists and fills the marks "^1" and "^2" in them.
 */
#include "design/methods/MethodEditorTexts.h"

#include "platform/porting/TbResources.h"

#include <utility>

std::string MethodEditorText(int16_t item) { return TbIndText(kMethodEditorAlerts, item); }

// Items 1 to 5 are reasons; item 6 is the sentence that holds them, so it bounds the range. Any
// other error gives an empty reason.
std::string UnreadableReason(int16_t error) {
  return error >= 1 && error < kUnreadableLineFormat ? TbIndText(kUnreadableLineTexts, error) : std::string();
}

std::string BlockCheckText(int16_t item) { return TbIndText(kUnreadableLineTexts, item); }

std::string ReplaceMarks(const std::string& text, const std::string& first, const std::string& second) {
  std::string out = text;
  // Each mark is replaced once, at its first place, and "^2" is looked for in the text that
  // already holds the first value.
  for (const auto& [mark, value] : {std::pair<const char*, const std::string&>{"^1", first}, {"^2", second}}) {
    const size_t at = out.find(mark);
    if (at != std::string::npos) out.replace(at, 2, value);
  }
  return out;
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
