// ErrorReports: failures reported to the user as a numbered message of string list 91 with a code,
// and the stack-full alert. Every report leaves its code as the running process's pending runtime
// error; a process with an error-handling method only records it, for that method to read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "toolbox/values/ServiceHook.h"

constexpr int16_t kFailureMessageList = 91;
constexpr int16_t kFailureDetailList = 92;
constexpr int16_t kErrorCodeTextList = 90;
constexpr int16_t kGenericCodeItem = 1;
constexpr int16_t kAbortedErrorCode = 10001;  // a memory shortage already reported
constexpr int16_t kStackFullCode = -9996;
constexpr int16_t kStackFullDialog = 999;

constexpr int16_t kCommandErrorList = 93;
constexpr int16_t kWebServiceMessageList = 94;  // the web-service client's and wizard's messages
constexpr int16_t kNetworkErrorList = 14903;
constexpr int16_t kOdbcMessageList = 49;  // item n: the text of ODBC code 9901 + n
constexpr int16_t kOdbcDriverCode = 9900, kOdbcFirstListed = 9902, kOdbcLastListed = 9911;

// Where the text of a code lies (list and item, by the code's magnitude); item 0 for a code no item
// names.
struct ErrorTextPlace {
  int16_t list;
  int16_t item;
};
ErrorTextPlace ErrorCodeTextPlace(int32_t code);
// The text of a code; a code no item names, or whose item is empty, gives item 1 of list 90 and the
// code.
void ErrorCodeToText(int16_t code, unsigned char* text);
// Item 3 of list 14903 with its first "%i" or "%S" replaced by |code| - 9850.
void MakeNetworkErrorText(int16_t code, unsigned char* text);
// What the server's error alert of a full data file (code 9999 or -9999) needs of the server: its
// Add Segment button runs the segments dialog with one segment added; true when a segment was added
// and taken into use. The server's shell installs it; without it no segment is added.
struct ServerErrorServices {
  bool (*addDataSegment)() = nullptr;
};
template <>
const ServerErrorServices ServiceHook<ServerErrorServices>::kStandard;

// The error form ("ErrorRuntime" with a third text, else "ErrorAction") with the message, detail, the
// code's text and the third text; whether it was accepted, nothing when no form could run. On the
// server a full data file's code shows "ErrorRuntime1" or "ErrorAction1", whose Add Segment button
// ends the alert and opens the segments dialog: a segment added answers false (the operation is not
// to go on as if nothing happened), else the answer is the accept's. Inside a dialog's own variable
// scope, and in a process being ended, nothing shows and the answer is false.
std::optional<bool> ShowErrorAlert(const unsigned char* message, const unsigned char* detail,
                                   const unsigned char* third, int16_t code);
void ReportError(int16_t message, int16_t code);
// The alert adds item 1 of list 92 and the text.
void ReportErrorWithText(int16_t message, int16_t code, const unsigned char* text);
// A document that could not be read, written or made: the alert names it.
inline void ReportFileError(int16_t message, int16_t code, const unsigned char* documentName) {
  ReportErrorWithText(message, code, documentName);
}
// As ReportError, the alert adding the table's name and, for a record number of 0 or more, the record;
// quiet records the code without the alert. Code 9999 is recorded as -9999.
void ReportDatabaseError(int16_t message, int16_t code, int16_t table, int32_t record, bool quiet);
// Shown when alerts are allowed; the pending error becomes 10001, which stops the running method
// without calling an error method (on the server the code itself).
void ReportErrorAndMarkReported(int16_t message, int16_t code);
// An ODBC failure (texts in Macintosh characters): code 9900 the driver's, its text as the detail and its
// state and native error as the third text; 9902 to 9911 a message of list 49, which replaces the text;
// any other code the bare message. A process with an error method sees no alert: the method is given
// the code; any other goes on after the alert, the command's OK telling the failure.
void ReportODBCError(int16_t code, std::string* text, const std::string& sqlState, int32_t nativeError);
// A command's failure: item `message` of list 93 with the detail (Macintosh characters, none when
// null) and the code. A process with an error method only gives the method the code; any other sees
// the alert (when alerts are allowed and no report is up) and goes on, its command's OK telling it.
void ReportErrorFromList93(int16_t message, int16_t code, const std::string* detail);
// A failure of the web-service client: item `message` of list 94 with the detail (Macintosh
// characters, none when empty) and the code; the error's text, the message, " : " and the detail, goes
// into `text`. A process with an error method only gives the method the code; any other sees the alert
// (when alerts are allowed and no report is up) and goes on.
void ReportErrorWithHandleText(int16_t message, int16_t code, const std::string& detail, std::string* text);
// An XSLT failure (code 9980): "XSLT Error" with the start of the processor's text (Macintosh
// characters) and, for a line other than 0, "Line : l, Column : c" as the third text. A process with
// an error method only gives the method the code.
void ReportXSLTError(const std::string& text, int32_t line, int32_t column);
// A failure told by its message alone (Macintosh characters; none for null) and the code. A process
// with an error method only gives the method the negated code; any other sees the alert (when
// alerts are allowed and no report is up) and goes on.
void ReportErrorText(int16_t code, const std::string& message);
void ReportErrorTextOrEmpty(int16_t code, const std::string* message);
// Dialog 999 until dismissed; then the pending error and the memory error are -9996.
void ShowStackOverflowAlert();
