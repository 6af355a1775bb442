// ErrorMessages: the error alerts of the program's message lists: string n of list 91, about a
// named thing (the database) string 1 of list 92 and the name, then the error code: the error form
// inside a process, else the alert without a form; and a
// message that is one string of a list. Like every alert, they become a line on the standard error
// where alerts are not allowed.
#pragma once

#include <cstdint>

constexpr int16_t kErrorMessageList = 91;
constexpr int16_t kErrorAboutList = 92;
// The subjects of list 92: before a name, before a number.
constexpr int16_t kSubjectName = 1, kSubjectNumber = 6;

void ShowErrorMessage(int16_t message, int16_t code);
void ShowErrorWithText(int16_t message, int16_t code, const unsigned char* name);
// The same with string 6 of list 92 and the number (a method's, say) as the subject.
void ShowErrorMessageForObject(int16_t message, int16_t code, int32_t number);
void ShowListMessage(int16_t list, int16_t item);
// The text the alert shows: "<string> (<code>)", or "<string> <string 1 of list 92> <name> (<code>)"
// when a name is given, as the engine's reports show theirs.
void ComposeErrorMessage(unsigned char* text, int16_t message, int16_t code, const unsigned char* name);
