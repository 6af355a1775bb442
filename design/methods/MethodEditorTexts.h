// MethodEditorTexts: the method editor's messages, items of its string lists in the program's resources.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kMethodEditorAlerts = 188;
constexpr int16_t kUnreadableLineTexts = 876;
enum : int16_t {
  kTextLineLimit = 1,
  kTextAlreadyEdited = 2,
  kTextChangedOnServer = 4,
  kTextEmptyMethodName = 5,
  kTextMethodNameTaken = 6,
  kTextNotAServiceName = 7,
  kTextNoGroup = 8,
  kTextFlowchartMethod = 9,
};
// The error message (list 91) of a method whose code could not be read.
constexpr int16_t kMethodLoadFailedMessage = 15;
constexpr int16_t kUnreadableLineFormat = 6;  // "^1" the line, "^2" the reason
// The block check's messages, items of the unreadable lines' list: "^1" and "^2" keyword names.
enum : int16_t {
  kTextBlockWithoutOpener = 7,
  kTextBlockExpected = 8,
  kTextBlockOutside = 9,
};

std::string MethodEditorText(int16_t item);
std::string BlockCheckText(int16_t item);
// The reason of a parser error (1 to 4) or of a line that holds what was not text (5).
std::string UnreadableReason(int16_t error);
// "Line n cannot be stored: reason".
std::string UnreadableLineText(int32_t line, int16_t error);
// A message of the unreadable lines' list with its marks "^1" and "^2" replaced.
std::string ReplaceMarks(const std::string& text, const std::string& first, const std::string& second);
