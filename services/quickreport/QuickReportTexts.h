// QuickReportTexts: the quick report's texts of the program's resource file: the operation labels, the
// names of the predefined formats and the messages.
#pragma once

#include <cstdint>
#include <string>

class VString;
class VValue;

constexpr int16_t kQRPictureFormatsList = 75;
constexpr int16_t kQRDateFormatsList = 73;
constexpr int16_t kQRTimeFormatsList = 148;
constexpr int16_t kQRDocumentTypesList = 14900;

enum : int16_t {
  kQRProgressTitle = 1,
  kQRCannotRunMessage = 2,
  kQRPreviewTitle = 3,
  kQRPathsDisagreeMessage = 4,
};

// Item 1 to 6 of list 135.
void QROperationLabel(int32_t item, VString& label);
void QRMessage(int16_t item, VString& text);
// The items of the format list of a type code (pictures, dates, times); -1 for the other types,
// whose formats are free texts.
int32_t PredefinedFormatCount(int16_t type);
// The list of a type code's predefined formats, 0 for the other types.
int16_t FormatListOfType(int16_t type);

// A one-character format of code 1 to 9 is handed on as its decimal text, which the values read as
// their predefined formats; other formats are used as they are.
void QRFormatForOutput(const VString& format, VString& out);
// The value's text with the format (empty for a null value).
void QRValueText(const VValue* value, const VString& format, VString& out);
// UTF-8 of a text, and back.
std::string QRUtf8(const VString& text);
void QRFromUtf8(VString& text, const std::string& utf8);
