// The alert is the error form where a form can run (the message, its detail and the code's text), else
// the toolbox's: the message, then the code in parentheses. One report shows at a
// time: a failure met while an alert is up only records its code.
#include "toolbox/dialogs/ErrorReports.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/porting/TbCursor.h"
#include "platform/porting/TbDialogs.h"
#include "platform/porting/TbPorts.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/dialogs/SystemDialogs.h"
#include "toolbox/dialogs/LanguageErrorServices.h"
#include "toolbox/system/CenteredDialogs.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/LanguageCurrentState.h"
#include "toolbox/system/ProcessRecords.h"
#include "toolbox/system/ProgramKind.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/system/ToolboxStrings.h"
#include "toolbox/values/PStrings.h"

namespace {
constexpr int16_t kDetailItem = 1;
constexpr int16_t kTableItem = 7, kRecordItem = 8;
constexpr int16_t kOutOfRoomCode = 9999;
constexpr int16_t kOkItem = 1;
bool& ReportShowing() { return CurrentDialogsState().settings.reportShowing; }

// Marks a report as showing for the life of the object, so every way out of the block lowers the
// flag. It does not nest, because the destructor stores false instead of the earlier value; make
// one only after ReportShowing() was found false.
struct ShowingReport {
  ShowingReport() { ReportShowing() = true; }
  ~ShowingReport() { ReportShowing() = false; }
};

// The detail: item `item` of list 92 before the text.
void SubjectAndText(int16_t item, const unsigned char* text, unsigned char* detail) {
  GetIndexedString(detail, kFailureDetailList, item);
  ConcatPStrings(detail, 256, detail, ' ', text);
}

// The alert with a detail made already (empty or null for none).
void ShowFailureWithDetail(int16_t message, int16_t code, const unsigned char* given) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  // Returns without recording anything; setting the pending error is left to the callers.
  if (ReportShowing() || !s.alertsAllowed()) return;
  unsigned char line[256], number[16], detail[256] = {0};
  GetIndexedString(line, kFailureMessageList, message);
  NumToPString(code, number);
  const bool text = given && given[0];
  if (text) CopyPString(given, detail, 256);
  // Raised before the first alert and held through the fallback, so a failure reported while
  // either is up opens no second one.
  ShowingReport showing;
  // Any held value ends the report, false included; the plain alert is only for an empty optional.
  if (ShowErrorAlert(line, detail, nullptr, code)) return;
  if (text) ConcatPStrings(line, 256, line, ' ', detail);
  // Message M, detail D and code -43 become "M D (-43)"; without a detail, "M (-43)".
  ConcatPStrings(line, 256, line, ' ', '(', number, ')');
  ShowAlertWithoutForm(line);
}

void ShowFailure(int16_t message, int16_t code, const unsigned char* text) {
  // A null text leaves the detail empty, so the list's subject is not shown with nothing after it.
  unsigned char detail[256] = {0};
  if (text) SubjectAndText(kDetailItem, text, detail);
  ShowFailureWithDetail(message, code, detail);
}

void ToPascal(const std::string& text, size_t most, unsigned char* out) {
  // The length byte sets the limit of 255 whatever the caller asks: 300 characters with most 80
  // give 80, with most 400 give 255.
  const size_t length = std::min<size_t>({text.size(), most, 255});
  out[0] = uint8_t(length);
  std::memcpy(out + 1, text.data(), length);
}

// A report whose texts the caller made: guarded, and left to the error method when there is one. The
// caller goes on after it (its command reports the failure through OK), so only an error method is
// given the code to handle.
void ReportTexts(int16_t code, const std::string& message, const std::string& detail, const std::string& third) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (s.errorMethodInstalled()) {
    s.setPendingError(code);
    return;
  }
  if (!ReportShowing() && s.alertsAllowed()) {
    unsigned char line[256], detailText[256], thirdText[256];
    ToPascal(message, 255, line);
    ToPascal(detail, 255, detailText);
    ToPascal(third, 255, thirdText);
    ShowingReport showing;
    if (!ShowErrorAlert(line, detailText, thirdText, code)) {
      // The plain alert has one line, so message, detail and code are joined; the third text
      // appears only in the form.
      std::string plain = message + (detail.empty() ? "" : " " + detail) + " (" + std::to_string(code) + ")";
      ToPascal(plain, 255, line);
      ShowAlertWithoutForm(line);
    }
  }
}

void Report(int16_t message, int16_t code, const unsigned char* text) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  // An installed error method replaces the alert, but the code is made pending either way, unlike
  // in ReportTexts. It is set after the alert has closed.
  if (!s.errorMethodInstalled()) ShowFailure(message, code, text);
  s.setPendingError(code);
}
}  // namespace

// This standard service adds no segment and answers false, so with it ShowErrorAlert returns the
// form's own answer even after the add button.
template <>
const ServerErrorServices ServiceHook<ServerErrorServices>::kStandard = {
    .addDataSegment = [] { return false; },
};

// Finds the list and item of a code's text, first by ranges, then by the table of single codes.
// The sign is dropped, so -9752 and 9752 both give list 196, item 3. Item 0 means that the code
// has no text of its own.
ErrorTextPlace ErrorCodeTextPlace(int32_t code) {
  const int32_t a = code < 0 ? -code : code;
  auto in = [a](int32_t low, int32_t high) { return a >= low && a <= high; };
  if (in(9750, 9758)) return {196, int16_t(a - 9749)};
  if (a == 9760) return {196, 12};
  if (a == 9759) return {600, 10};
  if (a == 9850) return {kNetworkErrorList, 2};
  if (in(9851, 9869)) return {kNetworkErrorList, 3};
  // Each range has its own offset because the items leave gaps: 9914 gives 98, 9915 gives 101,
  // 9921 gives 107 and 9922 gives 109.
  if (in(9910, 9914)) return {kErrorCodeTextList, int16_t(a - 9816)};
  if (in(9915, 9921)) return {kErrorCodeTextList, int16_t(a - 9814)};
  if (in(9922, 9923)) return {kErrorCodeTextList, int16_t(a - 9813)};
  if (a == 9924) return {kErrorCodeTextList, 114};
  if (in(9925, 9935)) return {kErrorCodeTextList, int16_t(a - 9842)};
  if (in(10500, 10504)) return {kErrorCodeTextList, int16_t(a - 10500 + 34)};
  if (in(10505, 10507)) return {kErrorCodeTextList, int16_t(a - 10505 + 111)};
  struct Named {
    int16_t code, item;
  };
  // Pairs of code and item. Codes are written positive, as they are compared after the sign is
  // dropped; two codes may share an item, as 44 and 46 share 10.
  static constexpr Named kNamed[] = {
      {9938, 59}, {9948, 58}, {9949, 57}, {9950, 56}, {9955, 55}, {9956, 46}, {9958, 45}, {9976, 44}, {9977, 43},
      {9983, 42}, {9984, 41}, {9985, 40}, {9987, 39}, {9989, 33}, {9990, 32}, {9991, 31}, {9992, 30}, {9993, 29},
      {9994, 19}, {9995, 18}, {9996, 17}, {9997, 16}, {9998, 14}, {9999, 15}, {8150, 27}, {8151, 28}, {4100, 25},
      {4101, 26}, {17, 21},   {27, 22},   {33, 2},    {34, 3},    {35, 49},   {36, 4},    {37, 5},    {38, 50},
      {39, 6},    {40, 7},    {42, 8},    {43, 9},    {44, 10},   {46, 10},   {45, 11},   {47, 12},   {49, 12},
      {48, 13},   {51, 51},   {54, 52},   {108, 23},  {120, 53},  {124, 54},  {128, 24},  {200, 47},  {201, 48},
  };
  for (const Named& n : kNamed)
    if (n.code == a) return {kErrorCodeTextList, n.item};
  return {kErrorCodeTextList, 0};
}

void MakeNetworkErrorText(int16_t code, unsigned char* text) {
  GetIndexedString(text, kNetworkErrorList, 3);
  // The text shows the distance from 9850, so -9855 puts in 5. The code is widened before the sign
  // change, so the lowest int16_t value does not overflow.
  const int32_t value = (code < 0 ? -int32_t(code) : int32_t(code)) - 9850;
  unsigned char number[16];
  NumToPString(value, number);
  // Position 0 is the length byte, so the characters start at 1, and the bound keeps the look at
  // the next one inside the text.
  for (int16_t i = 1; i + 1 <= text[0]; ++i) {
    if (text[i] != '%' || (text[i + 1] != 'i' && text[i + 1] != 'S')) continue;
    DeletePChars(text, i, 2);
    InsertPString(number, text, i);
    // Only the first placeholder, "%i" or "%S", is replaced; stopping here also keeps the inserted
    // digits from being scanned.
    break;
  }
}

void ErrorCodeToText(int16_t code, unsigned char* text) {
  text[0] = 0;
  const ErrorTextPlace place = ErrorCodeTextPlace(code);
  if (place.item > 0) {
    // Item 3 of the network list is a pattern shared by codes 9851 to 9869 and needs its number
    // put in; 9850 has item 2 and is read as it stands.
    if (place.list == kNetworkErrorList && place.item == 3) MakeNetworkErrorText(code, text);
    else GetIndexedString(text, place.list, place.item);
  }
  // Tests the text instead of the place, so a list string that comes back empty gets the generic
  // wording too, as a code without an item does.
  if (text[0]) return;
  unsigned char prefix[256], number[16];
  GetIndexedString(prefix, kErrorCodeTextList, kGenericCodeItem);
  NumToPString(code, number);
  ConcatPStrings(text, 256, prefix, ' ', number);
}

// Three answers matter to callers: an empty optional sends them to the plain alert, while true and
// false both end the report. That is why the cases where nothing may open return false and not an
// empty optional.
std::optional<bool> ShowErrorAlert(const unsigned char* message, const unsigned char* detail,
                                   const unsigned char* third, int16_t code) {
  static const unsigned char kEmpty[] = {0};
  // Inside a dialog's own variable scope an error is only recorded, so that a failing dialog opens no
  // alert inside itself; a process being ended shows none either.
  if (InDialogVariableScope()) return false;
  if (const taskuser* p = gCurrentTaskUser; p && p->fAbortRequested) return false;
  TbInitCursor();
  unsigned char codeText[256];
  ErrorCodeToText(code, codeText);
  const bool withThird = third && third[0];
  // Both signs count, since ReportDatabaseError turns 9999 into -9999 while other callers pass
  // their code unchanged.
  const bool fullDataFile = ProgramIsServer() && (code == kOutOfRoomCode || code == -kOutOfRoomCode);
  bool addChosen = false;
  SystemDialogRun run;
  // The callbacks capture locals of this function by reference, so they must not be kept or called
  // after it returns. The four variables are all set, with an empty text where there is nothing to
  // say.
  run.fill = [&](DialogContext* c) {
    SetDialogVariableText(c, "Mess0", message ? message : kEmpty);
    SetDialogVariableText(c, "Mess1", detail ? detail : kEmpty);
    SetDialogVariableText(c, "Mess2", codeText);
    SetDialogVariableText(c, "Mess3", withThird ? third : kEmpty);
  };
  if (fullDataFile) {
    run.object = [&addChosen](DialogContext* c, const unsigned char* name) {
      // The literal is split because b, A and d are hexadecimal digits and would otherwise be read
      // as part of the escape. The comparison covers five bytes, the length and four characters,
      // so a longer name beginning with bAdd does not match.
      static const unsigned char kAdd[] = "\x04" "bAdd";
      if (!name || std::memcmp(name, kAdd, sizeof kAdd - 1) != 0) return;
      addChosen = true;
      AcceptDialogLater(c);  // the segments dialog opens once this one has closed
    };
  }
  // The third text chooses the ErrorRuntime forms, and a full data file on the server the ones
  // ending in 1: code -9999 without a third text opens "ErrorAction1".
  const char* form = withThird ? (fullDataFile ? "ErrorRuntime1" : "ErrorRuntime")
                               : (fullDataFile ? "ErrorAction1" : "ErrorAction");
  const std::optional<bool> answer = RunSystemDialog(form, run);
  // Runs once the form has closed. A segment added turns the answer into false; a failed or
  // unwanted addition leaves the form's answer as it was.
  if (answer && addChosen && Installed<ServerErrorServices>().addDataSegment()) return false;
  return answer;
}

void ReportError(int16_t message, int16_t code) { Report(message, code, nullptr); }

void ReportErrorWithText(int16_t message, int16_t code, const unsigned char* text) { Report(message, code, text); }

void ReportDatabaseError(int16_t message, int16_t code, int16_t table, int32_t record, bool quiet) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  // Done before anything else, so the alert and the pending error carry the same negative code.
  if (code == kOutOfRoomCode) code = -kOutOfRoomCode;
  // Quiet suppresses the alert alone; the error still becomes pending below.
  if (!quiet && !s.errorMethodInstalled()) {
    unsigned char name[256], detail[256];
    s.tableName(table, name);
    SubjectAndText(kTableItem, name, detail);
    // A negative record means none is named, while 0 is shown. Record 12 makes the detail item 7,
    // the table name, item 8 and "12", parted by spaces.
    if (record >= 0) {
      unsigned char number[16], recordPart[256];
      NumToPString(record, number);
      SubjectAndText(kRecordItem, number, recordPart);
      ConcatPStrings(detail, 256, detail, ' ', recordPart);
    }
    // The detail has its subjects already; ShowFailure would put item 1 in front of it.
    ShowFailureWithDetail(message, code, detail);
  }
  s.setPendingError(code);
}

void ReportErrorAndMarkReported(int16_t message, int16_t code) {
  ShowFailure(message, code, nullptr);
  // Outside the server the pending error becomes kAbortedErrorCode in place of the reported code.
  // The alert above comes without asking for an error method.
  Installed<LanguageErrorServices>().setPendingError(ProgramIsServer() ? code : kAbortedErrorCode);
}

// The text parameter changes its part with the code: for kOdbcDriverCode it is read as the
// driver's message, for a listed code it receives the list's string, and for other codes it is
// left alone. A null one is allowed in each case.
void ReportODBCError(int16_t code, std::string* text, const std::string& sqlState, int32_t nativeError) {
  static const char kOwnMessage[] = "Q9 ODBC error";
  if (code == kOdbcDriverCode) {
    const std::string detail = text ? text->substr(0, 255) : std::string();
    ReportTexts(code, "ODBC error", detail,
                "SQLState : " + sqlState + "\r\nNative Error : " + std::to_string(nativeError));
    return;
  }
  if (code >= kOdbcFirstListed && code <= kOdbcLastListed) {
    unsigned char item[256];
    // Items are counted from the driver code: kOdbcDriverCode + 5 reads item 4.
    GetIndexedString(item, kOdbcMessageList, int16_t(code - kOdbcDriverCode - 1));
    const std::string listed(reinterpret_cast<const char*>(item + 1), item[0]);
    if (text) *text = listed;
    ReportTexts(code, kOwnMessage, listed, std::string());
    return;
  }
  ReportTexts(code, kOwnMessage, std::string(), std::string());
}

void ReportErrorFromList93(int16_t message, int16_t code, const std::string* detail) {
  unsigned char line[256];
  GetIndexedString(line, kCommandErrorList, message);
  ReportTexts(code, std::string(reinterpret_cast<const char*>(line + 1), line[0]), detail ? *detail : std::string(),
              std::string());
}

void ReportErrorWithHandleText(int16_t message, int16_t code, const std::string& detail, std::string* text) {
  constexpr size_t kMostDetail = 255;
  unsigned char line[256];
  GetIndexedString(line, kWebServiceMessageList, message);
  const std::string said(reinterpret_cast<const char*>(line + 1), line[0]);
  // The caller gets the whole detail, as "message : detail", while the alert below takes its first
  // 255 characters. Without a detail the separator is left out too.
  if (text) *text = detail.empty() ? said : said + " : " + detail;
  ReportTexts(code, said, detail.substr(0, kMostDetail), std::string());
}

void ReportXSLTError(const std::string& text, int32_t line, int32_t column) {
  constexpr int16_t kXsltCode = 9980;
  constexpr size_t kMostDetail = 80;
  const std::string place =
      line != 0 ? "Line : " + std::to_string(line) + ", Column : " + std::to_string(column) : std::string();
  ReportTexts(kXsltCode, "XSLT Error", text.substr(0, kMostDetail), place);
}

void ReportErrorText(int16_t code, const std::string& message) {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (s.errorMethodInstalled()) {
    // An error method is given the negated code, 9980 as -9980. Returning here keeps ReportTexts
    // from making the unnegated one pending.
    s.setPendingError(int16_t(-code));
    return;
  }
  ReportTexts(code, message, std::string(), std::string());
}

void ReportErrorTextOrEmpty(int16_t code, const std::string* message) {
  ReportErrorText(code, message ? *message : std::string());
}

// Uses a dialog resource and the toolbox's own modal loop instead of the error form. An installed
// error method does not suppress it, and the code is recorded whether or not the alert showed.
void ShowStackOverflowAlert() {
  const LanguageErrorServices& s = Installed<LanguageErrorServices>();
  if (!ReportShowing() && s.alertsAllowed()) {
    ShowingReport showing;
    // Saved before the dialog is made and put back even when none could be, so the caller goes on
    // drawing in its own port.
    TbPort* saved = TbGetPort();
    if (TbDialogPtr dialog = GetNewDialogCentered(kStackFullDialog, nullptr, kTbInFrontOfAll)) {
      // Other items keep the dialog up; OK ends the loop, as does the window's disappearance.
      for (int16_t hit = 0; hit != kOkItem && TbIsWindow(dialog);) {
        TbModalDialog(nullptr, &hit);
        // No item hit means the modal call returned without a choice, and asking again could loop
        // without end.
        if (hit == 0) break;
      }
      TbDisposeDialog(dialog);
    }
    TbSetPort(saved);
  }
  s.setPendingError(kStackFullCode);
  LastMemError = kStackFullCode;
}
