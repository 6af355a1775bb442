// WebMethods: an expression is tokenised by the method editor's tokeniser and evaluated as a value in
// the web process; a method runs through the language's project-method call. A request's user is
// checked once per request when the settings ask for users, and methods run only when their
// attribute byte offers them to the web and does not refuse them.
#include "services/web/WebMethods.h"

#include <algorithm>
#include <cstring>

#include "language/commands/DatabaseAccess.h"
#include "language/core/ApplicationServices.h"
#include "language/core/DisplayFormats.h"
#include "forms/runtime/FormArrays.h"
#include "language/core/ArrayElements.h"
#include "language/core/ExpressionEvaluator.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RealTextConversion.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StructureCache.h"
#include "language/core/TokeniserServices.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbMemory.h"
#include "services/web/WebRequests.h"
#include "services/web/WebText.h"
#include "services/web/WebUserServices.h"
#include "services/web/WebCodes.h"
#include "toolbox/values/DateTexts.h"
#include "toolbox/values/TimeTexts.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr size_t kMostMethodName = 31;
constexpr size_t kMostVariableName = 31;
constexpr int32_t kMostPostedVariables = 1000;
constexpr size_t kMostCredentialLength = 31;
constexpr char kCompilerWebMethod[] = "COMPILER_WEB";

std::string ErrorMessage(int16_t code) {
  unsigned char message[256] = {0};
  RuntimeErrorMessage(code, 0, nullptr, 0, message);
  std::string text(reinterpret_cast<char*>(message + 1), message[0]);
  return text.empty() ? "error " + std::to_string(code) : text;
}


// A number's text through the display format, when one is given.
std::string FormattedNumber(unsigned char* text, const std::string& format) {
  if (!format.empty()) {
    unsigned char picture[256];
    BlockToPString(format, picture, 255);
    FormatNumberText(text, picture);
  }
  return std::string(reinterpret_cast<char*>(text + 1), text[0]);
}


// The expression's value; false with the message when it cannot be had.
bool EvaluateTagExpression(const std::string& expression, LangValue& result, std::string* error, int16_t mode = kValueMode) {
  TbHandle text = NewMemHandle(int32_t(expression.size()));
  if (!text) {
    *error = "out of memory";
    return false;
  }
  if (!expression.empty()) std::memcpy(*text, expression.data(), expression.size());
  TbHandle line = nullptr;
  const int16_t status =
      Installed<TokeniserServices>().tokenise(nullptr, &line, text, int32_t(expression.size()), 0);
  TbDisposeHandle(text);
  if (status != 0 || !line) {
    *error = ErrorMessage(kErrorSyntax);
    return false;
  }
  PendingRuntimeError() = 0;
  EvaluateLine(line, nullptr, nullptr, mode, &result, CurrentLanguageTask()->defaultTable, 0, nullptr, 0,
               nullptr, nullptr);
  TbDisposeHandle(line);
  const int16_t code = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (code != 0 || (mode == kValueMode && result.tag == kLangUndefined)) {
    DisposeValue(result);
    *error = ErrorMessage(code != 0 ? code : int16_t(kErrorSyntax));
    return false;
  }
  return true;
}

// The method of that name when the structure offers it to the web and its access group holds the
// request's user; 0 otherwise, with the reason (no such method, or refused).
int16_t WebMethodNumber(const std::string& name, int16_t* status = nullptr) {
  unsigned char pascal[256];
  BlockToPString(name, pascal, kMostMethodName);
  LoadMethodNameList();
  if (status) *status = kWebActionNoMethod;
  const int16_t at = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), pascal, false);
  if (at <= 0) return 0;
  const ProjectMethodEntry entry = ProjectMethodAt(at);
  if (!(entry.attributes & kMethodOfferedToWeb) || (entry.attributes & kMethodRefusedToWeb)) return 0;
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup)) {
    if (status) *status = kWebActionRefused;
    return 0;
  }
  if (status) *status = kWebActionDone;
  return entry.number;
}

// A method run for the web is marked in its process while it runs (the web commands answer to it).
void BeginWebMethodRun() { ++CurrentLanguageTask()->webNesting; }
void EndWebMethodRun() { --CurrentLanguageTask()->webNesting; }

// Runs the method with $1 the text and answers $0 as text; false with the message on an error.
bool RunMethodWithText(int16_t number, const std::string& parameter, std::string* result, std::string* error) {
  MethodArgumentList arguments(2);
  LangValue* zero = arguments.Slot(0);
  SetValueText(reinterpret_cast<const unsigned char*>("\0"), *zero);
  LangValue* one = arguments.Slot(1);
  one->tag = kLangText;
  one->text.length = int16_t(std::min<size_t>(parameter.size(), 32767));
  one->text.handle = one->text.length > 0 ? NewMemHandle(one->text.length) : nullptr;
  if (one->text.handle) std::memcpy(*one->text.handle, parameter.data(), size_t(one->text.length));
  BeginWebMethodRun();
  PendingRuntimeError() = 0;
  const bool ran = RunProjectMethod(number, 1, arguments.Slots());
  EndWebMethodRun();
  const int16_t code = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (!ran || (code != 0 && code != -1000)) {
    *error = ErrorMessage(code != 0 ? code : int16_t(kErrorNotAvailable));
    return false;
  }
  *result = LangValueToText(*arguments.Slot(0), std::string());
  return true;
}

void SetText(LangValue& v, const std::string& text) {
  DisposeValue(v);
  v.tag = kLangText;
  v.text.length = int16_t(std::min<size_t>(text.size(), 32767));
  v.text.handle = v.text.length > 0 ? NewMemHandle(v.text.length) : nullptr;
  if (v.text.handle) std::memcpy(*v.text.handle, text.data(), size_t(v.text.length));
}

// The parameters of the web database methods: $1 the URL, $2 the request's head, $3 and $4 the
// client's and the server's address, $5 and $6 the name and password (empty unless the database's
// authentication method judges them).
void BuildWebMethodParams(MethodArgumentList& arguments, WebRequestState& r, const std::string& name,
                          const std::string& password) {
  SetText(*arguments.Slot(1), r.context.GetFullUrl());
  SetText(*arguments.Slot(2), r.context.Head());
  SetText(*arguments.Slot(3), FormatIPv4(r.context.peer));
  SetText(*arguments.Slot(4), FormatIPv4(r.context.LocalAddress()));
  SetText(*arguments.Slot(5), name);
  SetText(*arguments.Slot(6), password);
}

// Runs a database method of the web in the serving process; false after a runtime error, with its
// message.
bool RunWebDatabaseMethod(MethodInvocation& method, MethodArgumentList& arguments, std::string* error = nullptr) {
  BeginWebMethodRun();
  PendingRuntimeError() = 0;
  method.RunMethod(arguments);
  EndWebMethodRun();
  const int16_t code = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (code == 0 || code == kErrorAbortedByCommand) return true;
  if (error) *error = ErrorMessage(code);
  return false;
}

// The database's web authentication method; its $0, true to begin with, accepts the request. A
// runtime error refuses it.
bool AuthenticationMethodAccepts(MethodInvocation& method, WebRequestState& r, const std::string& name,
                                 const std::string& password) {
  MethodArgumentList arguments(7);
  arguments.SetArgumentBoolean(0, true);
  BuildWebMethodParams(arguments, r, name, password);
  if (!RunWebDatabaseMethod(method, arguments)) return false;
  const LangValue* result = arguments.Slot(0);
  return result && result->tag == kLangBoolean && result->boolean;
}

// Whether the request may go on. Without the settings' passwords
// every request is the default web user's; with them a name must come with the right password (the
// server's check) and its user then runs the request, and a request without a name is refused when
// names are required (unless the users have no passwords at all). A database with a web
// authentication method leaves the name and password to it. The password is never logged.
bool AuthenticateWebUser(std::string& name, std::string& password, WebRequestState& r, bool* judged) {
  const WebSettings& s = CurrentWebSettings();
  MethodInvocation method;
  const bool hasMethod = method.SelectDatabaseMethod(kWebAuthenticationMethodKind);
  bool accepted;
  if (!s.requireUser && !s.checkPasswords) {
    name.clear();
    password.clear();
    accepted = true;
  } else if (hasMethod) {
    accepted = true;
  } else if (name.empty()) {
    accepted = !s.requireUser || (s.checkPasswords && !Installed<WebUserServices>().passwordSystemActive());
  } else {
    int16_t user = 0;
    accepted = CheckWebCredentials(name, password, &user);
    if (accepted) {
      SetWebProcessUser(user);
      r.webUser = user;
    }
  }
  if (accepted && hasMethod) accepted = AuthenticationMethodAccepts(method, r, name, password);
  *judged = accepted && hasMethod;
  return accepted;
}

// The request's check, made on its first method and kept for the request; a refusal is counted.
bool CheckWebAuthentication(WebRequestState& r) {
  if (r.authentication != 0) {
    // A context's process, asked again for the same request, runs it as the user it accepted.
    if (r.authentication > 0 && r.webUser != 0) SetWebProcessUser(r.webUser);
    return r.authentication > 0;
  }
  std::string name = r.context.GetUserName().substr(0, kMostCredentialLength);
  std::string password = r.context.GetPassword().substr(0, kMostCredentialLength);
  bool judged = false;
  const bool accepted = AuthenticateWebUser(name, password, r, &judged);
  if (!accepted) CountRefusedWebAuthentication();
  r.authentication = accepted ? 1 : -1;
  if (judged) {
    r.judgedName = name;
    r.judgedPassword = password;
  }
  return accepted;
}

// A posted value takes the type the variable has (a method such as the compiler's web method may
// have declared it); a variable of no such type, or none yet, becomes a text.
void SetTypedVariable(const std::string& name, const std::string& value) {
  unsigned char pascal[256];
  BlockToPString(name, pascal, kMostVariableName);
  LangValue current;
  GetNamedVariable(kScopeProcess, pascal, current, 0);
  LangValue v;
  v.tag = current.tag;
  if (v.tag == kLangFixedString) v.fixed.capacity = current.fixed.capacity;
  TextToLangValue(value, v);
  SetNamedVariable(kScopeProcess, pascal, v, 0);
}

bool IsVariableName(const std::string& name) {
  if (name.empty() || name.size() > kMostVariableName) return false;
  for (unsigned char c : name)
    if (!(std::isalnum(c) || c == '_')) return false;
  return !std::isdigit(static_cast<unsigned char>(name[0]));
}

// The project method "COMPILER_WEB", when there is one and the request's user is in its access
// group, runs before posted values become variables, so that it can declare them.
void RunCompilerWebMethod() {
  unsigned char pascal[256];
  BlockToPString(kCompilerWebMethod, pascal, kMostMethodName);
  LoadMethodNameList();
  const int16_t at = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), pascal, true);
  if (at <= 0) return;
  const ProjectMethodEntry entry = ProjectMethodAt(at);
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup)) return;
  MethodArgumentList arguments(1);
  PendingRuntimeError() = 0;
  RunProjectMethod(entry.number, 0, arguments.Slots());
  PendingRuntimeError() = 0;
}

// The query's and an urlencoded body's variables become the process's text variables.
void DecodePostedVariables(WebRequestState& r) {
  if (r.postedDecoded) return;
  r.postedDecoded = true;
  std::string type;
  r.context.GetRequestField("Content-Type", &type);
  const bool form = StartsWithNoCase(type, "application/x-www-form-urlencoded") && !r.context.body.empty();
  const std::string boundary = r.context.body.empty() ? std::string() : GetMultipartBoundary(r.context);
  if (!form && boundary.empty() && r.context.Query().empty()) return;
  RunCompilerWebMethod();
  const auto set = [](const std::string& name, const std::string& value, bool file) { SetPostedVariable(name, value, file); };
  if (!boundary.empty()) DecodeRequestData(r.context.body, boundary, set);
  DecodeRequestData(r.context.Query(), std::string(), set);
  if (form) DecodeRequestData(r.context.body, std::string(), set);
}

// The pairs of urlencoded data: each name runs from the position to the next "=", its first "."
// made "_" (an image input's "v.x" is "v_x"), its value to the next "&"; a piece without "=" is the
// beginning of the next pair's name. Data beginning with "=" hold no pair.
void DecodeUrlEncodedData(const std::string& data,
                          const std::function<void(const std::string&, const std::string&, bool)>& handler) {
  size_t at = 0;
  for (int32_t pairs = 0; pairs < kMostPostedVariables; ++pairs) {
    const size_t equal = data.find('=', at);
    if (equal == std::string::npos || equal == 0) return;
    std::string name = data.substr(at, equal - at);
    if (const size_t dot = name.find('.'); dot != std::string::npos) name[dot] = '_';
    const size_t ampersand = data.find('&', equal + 1);
    const std::string value = data.substr(equal + 1, ampersand == std::string::npos ? std::string::npos : ampersand - equal - 1);
    handler(UrlDecodeIncoming(name), UrlDecodeIncoming(value), false);
    if (ampersand == std::string::npos) return;
    at = ampersand + 1;
  }
}

}  // namespace

void TextToLangValue(const std::string& text, LangValue& v) {
  unsigned char pascal[256];
  BlockToPString(text, pascal, 255);
  const auto number = [&] {
    double d = 0;
    TextToReal(pascal, &d, false);
    return d;
  };
  switch (v.tag) {
    case kLangReal: v.real = number(); return;
    case kLangInteger: v.integer = int16_t(std::clamp(number(), -32768.0, 32767.0)); return;
    case kLangLong: v.longValue = int32_t(std::clamp(number(), -2147483648.0, 2147483647.0)); return;
    case kLangDate: {
      DateRec date{};
      PStringToDate(pascal, &date);
      v.date = LangDatePayload{date.day, date.month, date.year};
      return;
    }
    case kLangTime: {
      int32_t seconds = 0;
      PStringToTime(pascal, &seconds);
      v.longValue = seconds;
      return;
    }
    case kLangFixedString: {
      const int16_t capacity = std::clamp<int16_t>(v.fixed.capacity, 1, 255);
      v.fixed.capacity = capacity;
      BlockToPString(text, v.fixed.string, size_t(capacity));
      return;
    }
    case kLangBlob: {
      if (text.empty()) {
        v.sized = LangSizedPayload{0, nullptr};
        return;
      }
      TbHandle bytes = NewMemHandle(int32_t(std::min<size_t>(text.size(), INT32_MAX)));
      if (!bytes) break;
      std::memcpy(*bytes, text.data(), TbGetHandleSize(bytes));
      v.sized.size = TbGetHandleSize(bytes);
      v.sized.handle = bytes;
      return;
    }
    default: break;
  }
  v = LangValue();
  SetText(v, text);
}

void SendMethodError(WebRequestState& r, const std::string& error) {
  r.replySent = false;
  r.hasPendingText = true;
  r.pendingType = "text/html";
  r.pendingText = "<HTML><BODY><P>" + HtmlEncodeBlock(error) + "</P></BODY></HTML>";
}

bool WebRequestAccepted(WebRequestState& r) { return CheckWebAuthentication(r); }

std::string GetErrorMessageText(int16_t code) { return ErrorMessage(code); }

bool IsArrayReference(const LangValue& value) { return IsChoiceArray(value.tag); }

void GetArrayChoice(const LangValue& array, int32_t* count, int32_t* selected) {
  const bool choice = IsArrayReference(array);
  *count = choice ? HeldElementCount(array) : 0;
  *selected = choice ? array.array.current : 0;
}

std::string ArrayItemToText(const LangValue& array, int32_t element, const std::string& format) {
  int32_t count = 0, selected = 0;
  GetArrayChoice(array, &count, &selected);
  if (element < 0 || element > count) return {};
  LangValue item;
  GetArrayElement(array, element, 0, true, item);
  std::string text = LangValueToText(item, format);
  DisposeValue(item);
  return text;
}

std::string LangValueToText(const LangValue& v, const std::string& format) {
  unsigned char text[256] = {0};
  // An array stands for its current element's number, as a loop over it sets it.
  if (IsLangArrayType(v.tag)) return std::to_string(v.array.current);
  const auto number = [&](const std::string& digits) {
    BlockToPString(digits, text, 80);
    return FormattedNumber(text, format);
  };
  switch (v.tag) {
    case kLangText: {
      if (!v.text.handle || v.text.length <= 0) return {};
      return std::string(*v.text.handle, size_t(v.text.length));
    }
    case kLangShortString:
    case kLangFixedString:
      GetValueText255(v, text);
      return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    case kLangLong: return number(std::to_string(v.longValue));
    case kLangInteger: return number(std::to_string(v.integer));
    case kLangLong8: return number(std::to_string(v.long8));
    case kLangReal:
      RealToText(v.real, text, false);
      return FormattedNumber(text, format);
    case kLangBoolean: return v.boolean ? "True" : "False";
    case kLangDate: {
      // A format whose first character is a control code names the date's style.
      const int16_t style = !format.empty() && uint8_t(format[0]) < 32 ? int16_t(format[0]) : 0;
      FormatDate(DateRec{v.date.day, v.date.month, v.date.year}, text, style);
      return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    case kLangTime: {
      const int16_t style = !format.empty() && uint8_t(format[0]) < 32 ? int16_t(format[0]) : 1;
      FormatTime(v.longValue, text, style);
      return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    case kLangBlob:
      if (!v.sized.handle || v.sized.size <= 0) return {};
      return std::string(*v.sized.handle, size_t(v.sized.size));
    default: return {};
  }
}

void SetWebText(LangValue& value, const std::string& text) { SetText(value, text); }

int16_t SetPostedVariable(const std::string& name, const std::string& value, bool) {
  if (name.empty()) return kWebMissingName;
  // "OK" is the language's OK variable: set by any text, cleared by none.
  if (name.size() == 2 && StartsWithNoCase(name, "OK")) {
    if (LanguageTask* task = CurrentLanguageTask()) task->okFlag = value.empty() ? 0 : 1;
    return 0;
  }
  // A name is taken as a variable's only: never read as an expression, nor as a field or an element.
  if (IsVariableName(name)) SetTypedVariable(name, value);
  return 0;
}

int16_t MethodNumberForUser(const std::string& name) {
  unsigned char pascal[256];
  BlockToPString(name, pascal, kMostMethodName);
  LoadMethodNameList();
  const int16_t at = FindMethodByName(ProjectMethodList(), ProjectMethodCount(), pascal, false);
  if (at <= 0) return 0;
  const ProjectMethodEntry entry = ProjectMethodAt(at);
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup)) return 0;
  return entry.number;
}

bool RunChosenMethod(int16_t number, std::string* error) {
  MethodArgumentList arguments(1);
  LanguageTask* task = CurrentLanguageTask();
  ++task->webNesting;
  PendingRuntimeError() = 0;
  const bool ran = RunProjectMethod(number, 0, arguments.Slots());
  --task->webNesting;
  const int16_t code = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (!ran || (code != 0 && code != kErrorAbortedByCommand)) {
    *error = ErrorMessage(code != 0 ? code : int16_t(kErrorNotAvailable));
    return false;
  }
  return true;
}

void ApplyPostedVariables(WebRequestState& r) { DecodePostedVariables(r); }

namespace {

// The connection method runs in the running process with the six parameters of the URL.
void StartConnectionMethod(WebRequestState& r, MethodInvocation& method) {
  r.methodRun = true;
  r.keepAlive = false;
  MethodArgumentList arguments(7);
  BuildWebMethodParams(arguments, r, r.judgedName, r.judgedPassword);
  const std::string& url = r.context.GetFullUrl();
  if (CurrentWebSettings().removeSlash && url.size() > 1 && url[0] == '/') SetText(*arguments.Slot(1), url.substr(1));
  std::string error;
  if (!RunWebDatabaseMethod(method, arguments, &error)) SendMethodError(CurrentWebRequest() ? *CurrentWebRequest() : r, error);
}

}  // namespace

int16_t RunConnectionRequest(WebRequestState& r) {
  MethodInvocation method;
  if (!method.SelectDatabaseMethod(kWebConnectionMethodKind)) return kWebNotFound;
  if (!CheckWebAuthentication(r)) {
    r.authenticationFailed = true;
    return 0;
  }
  DecodePostedVariables(r);
  StartConnectionMethod(r, method);
  return 0;
}

bool CheckWebCredentials(const std::string& name, const std::string& password, int16_t* user) {
  return Installed<WebUserServices>().checkWebUser(name, password, user) == 0;
}

std::string GetMultipartBoundary(const VWebContext& c) {
  std::string type;
  if (!c.GetRequestField("Content-Type", &type) || !StartsWithNoCase(type, "multipart/form-data")) return {};
  const size_t equal = type.find('=');
  if (equal == std::string::npos) return {};
  const std::string boundary = type.substr(equal + 1);
  return boundary.size() > 255 ? std::string() : boundary;
}

void DecodeRequestData(std::string data, const std::string& boundary,
                       const std::function<void(const std::string&, const std::string&, bool)>& handler) {
  while (!data.empty() && (data.back() == '\r' || data.back() == '\n' || data.back() == '\0')) data.pop_back();
  if (data.empty()) return;
  if (boundary.empty()) {
    DecodeUrlEncodedData(data, handler);
    return;
  }
  // Each part runs from the line after a boundary to the line end before the next; a malformed
  // part ends the decoding there.
  size_t at = data.find(boundary);
  int32_t parts = 0;
  while (at != std::string::npos && parts < kMostPostedVariables) {
    at += boundary.size() + 2;
    if (at >= data.size()) return;
    const size_t next = data.find(boundary, at);
    if (next == std::string::npos) return;
    const size_t end = data.rfind('\r', next);
    if (end == std::string::npos || end < at) return;
    const std::string part = data.substr(at, end - at);
    const size_t headEnd = part.find("\r\n\r\n");
    if (headEnd == std::string::npos) return;
    const size_t disposition = part.find("Content-Disposition: form-data; name");
    if (disposition == std::string::npos || disposition > headEnd) return;
    const bool file = part.find("; filename", disposition) < headEnd;
    const size_t open = part.find('"', disposition);
    const size_t close = open == std::string::npos ? std::string::npos : part.find('"', open + 1);
    if (close == std::string::npos) return;
    size_t value = close + 1;
    while (value < part.size() && (part[value] == '\r' || part[value] == '\n')) ++value;
    // A file's bytes are handed over as they came.
    const std::string text = part.substr(value);
    handler(ConvertIncoming(part.substr(open + 1, close - open - 1)), file ? text : ConvertIncoming(text), file);
    ++parts;
    at = next;
  }
}

std::vector<std::pair<std::string, std::string>> DecodeFormData(const std::string& data) {
  std::vector<std::pair<std::string, std::string>> out;
  size_t at = 0;
  while (at < data.size() && int32_t(out.size()) < kMostPostedVariables) {
    size_t end = data.find('&', at);
    if (end == std::string::npos) end = data.size();
    const std::string pair = data.substr(at, end - at);
    at = end + 1;
    if (pair.empty()) continue;
    const size_t equal = pair.find('=');
    out.emplace_back(ConvertIncoming(UrlDecode(pair.substr(0, equal))),
                     equal == std::string::npos ? std::string() : ConvertIncoming(UrlDecode(pair.substr(equal + 1))));
  }
  return out;
}

bool MethodExists(const std::string& name) {
  unsigned char pascal[256];
  BlockToPString(name, pascal, 255);
  LoadMethodNameList();
  return FindMethodByName(ProjectMethodList(), ProjectMethodCount(), pascal, false) > 0;
}

bool IsProjectMethodName(const std::string& text) { return MethodExists(text); }

bool EvaluateWebValue(const std::string& expression, std::string* text, std::string* error,
                      const std::string& format) {
  LangValue v;
  if (!EvaluateTagExpression(expression, v, error)) return false;
  *text = LangValueToText(v, format);
  DisposeValue(v);
  return true;
}

bool EvaluateTagCondition(const std::string& expression, bool* value, std::string* error) {
  LangValue v;
  if (!EvaluateTagExpression(expression, v, error)) return false;
  const bool boolean = v.tag == kLangBoolean;
  *value = boolean && v.boolean;
  DisposeValue(v);
  if (!boolean) *error = ErrorMessage(kErrorConditionNotBoolean);
  return boolean;
}

bool BeginWebLoop(const std::string& expression, WebLoop* loop, std::string* error) {
  std::string e = expression;
  while (!e.empty() && e.back() == ' ') e.pop_back();
  if (e.size() > 2 && e.front() == '[' && e.back() == ']') {
    const std::string name = e.substr(1, e.size() - 2);
    unsigned char first[256] = {0};
    StructureTableName(1, first);
    if (first[0] == 0) ReadStructureProperties();  // a web process may be the first to ask
    for (int16_t t = 1; t <= TableCountOfStructure(); ++t) {
      unsigned char tableName[256] = {0};
      StructureTableName(t, tableName);
      if (std::string(reinterpret_cast<char*>(tableName + 1), tableName[0]) != name) continue;
      // A page lists a table's records only for a user of its read group.
      if (!Installed<ApplicationServices>().checkTableAccess(t)) {
        *error = "access refused";
        return false;
      }
      loop->kind = 2;
      loop->table = t;
      loop->count = SelectionSizeOf(t);
      return true;
    }
    *error = "no table of that name";
    return false;
  }
  if (IsProjectMethodName(e)) {
    int16_t status = 0;
    const int16_t number = WebMethodNumber(e, &status);
    if (number == 0) {
      *error = status == kWebActionRefused ? "access refused" : "no such method for the web";
      return false;
    }
    loop->kind = 3;
    loop->method = number;
    return true;
  }
  LangValue v;
  if (!EvaluateTagExpression(e, v, error)) return false;
  const bool array = IsLangArrayType(v.tag);
  loop->count = array ? v.array.count : 0;
  DisposeValue(v);
  if (!array) {
    *error = ErrorMessage(kErrorNotAnArray);
    return false;
  }
  loop->kind = 1;
  loop->name = e;
  return true;
}

// One answer of a loop's method: it runs with $0 a Boolean and $1 the turn, and its $0 tells
// whether the turn exists.
static bool StepTagLoopMethod(int16_t method, int32_t n, std::string* error) {
  MethodArgumentList arguments(2);
  arguments.SetArgumentBoolean(0, false);
  arguments.SetArgumentLong(1, n);
  PendingRuntimeError() = 0;
  const bool ran = RunProjectMethod(method, 1, arguments.Slots());
  const int16_t code = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (!ran || code != 0) {
    *error = ErrorMessage(code != 0 ? code : int16_t(kErrorNotAvailable));
    return false;
  }
  return arguments.GetArgumentBoolean(0);
}

bool StepTagLoop(WebLoop& loop, int32_t n, std::string* error) {
  switch (loop.kind) {
    case 1:
      if (n > loop.count) return false;
      {
        // Element n becomes the array's current one, as the page's tags see it.
        std::string ignored;
        LangValue v;
        EvaluateTagExpression(loop.name + ":=" + std::to_string(n), v, &ignored, kStatementMode);
        DisposeValue(v);
      }
      return true;
    case 2:
      if (n > loop.count) return false;
      SetSelectionPosition(loop.table, n - 1);
      LoadTableRecord(GetSelectionRecordNumber(n - 1, loop.table), loop.table, false);
      return true;
    case 3: return StepTagLoopMethod(loop.method, n - 1, error);
    default: return false;
  }
}

void EndTagLoopPass(WebLoop& loop) {
  if (loop.kind == 2) UnloadCurrentRecord(loop.table);
}

int16_t RunWebMethod(const std::string& path, std::string* result) {
  // "Q9ACTION/name/parameter" or "Q9SCRIPT/name/parameter": the name ends at a "/" or at the
  // first "?" after it; the parameter is the rest, its query included.
  const size_t first = path.find('/');
  const std::string rest = first == std::string::npos ? std::string() : path.substr(first + 1);
  const size_t question = rest.find('?');
  const size_t second = std::min(rest.find('/'), question == 0 ? std::string::npos : question);
  const std::string name = rest.substr(0, std::min(second, size_t(80)));
  const std::string parameter = second == std::string::npos ? std::string() : rest.substr(second);
  WebRequestState* r = CurrentWebRequest();
  if (r && !CheckWebAuthentication(*r)) {
    r->authenticationFailed = true;
    *result = "<!--" + path + "--> : access refused";
    return kWebMethodRefused;
  }
  int16_t status = 0;
  const int16_t number = WebMethodNumber(name, &status);
  std::string error;
  if (status == kWebActionRefused || number == 0) {
    *result = "<!--" + path + (status == kWebActionRefused ? "--> : access refused" : "--> : no such method for the web");
    return kWebMethodRefused;
  }
  if (!RunMethodWithText(number, parameter, result, &error)) *result = "<!--" + path + "--> : " + error;
  return 0;
}

int16_t PrepareUrlAction(WebRequestState& r, int16_t mode) {
  if (r.context.Path().empty()) return kWebMissingName;
  // A HEAD request runs nothing.
  if (r.context.Method() == kHttpHead) return mode == kUrlActionMode ? RunUrlAction(r) : kWebNotFound;
  // Posted values reach the language only for a request its authentication accepts.
  if (!CheckWebAuthentication(r)) {
    r.authenticationFailed = true;
    return 0;
  }
  if (LanguageTask* task = CurrentLanguageTask()) task->okFlag = 0;
  DecodePostedVariables(r);
  SetOKVariable();
  switch (mode) {
    case kUrlActionMode: return RunUrlAction(r);
    case kConnectionRequestMode: return RunConnectionRequest(r);
    default: return 0;
  }
}

int16_t RunUrlAction(WebRequestState& r) {
  if (r.context.Method() == kHttpHead) {
    ComposeReply(r, 200, "text/html", "");
    return 0;
  }
  if (!CheckWebAuthentication(r)) {
    r.authenticationFailed = true;
    return 0;
  }
  const std::string& path = r.context.Path();
  const size_t afterKeyword = path.find('/', 1);
  const std::string rest = path.substr(afterKeyword + 1);
  const size_t slash = rest.find('/');
  std::string name = rest.substr(0, std::min(slash, size_t(80)));
  if (name.size() > kMostMethodName) name.resize(kMostMethodName);
  int16_t status = 0;
  const int16_t number = WebMethodNumber(name, &status);
  if (status == kWebActionRefused) {
    r.authenticationFailed = true;
    return 0;
  }
  if (number == 0) return kWebNotFound;
  std::string parameter = slash == std::string::npos ? std::string() : rest.substr(slash);
  if (r.context.HasQuery()) parameter += "?" + ConvertIncoming(r.context.Query());
  DecodePostedVariables(r);
  r.methodRun = true;
  r.keepAlive = false;
  std::string result, error;
  const bool ran = RunMethodWithText(number, parameter, &result, &error);
  // A method that showed a form went on in a later request of its context: that one is answered.
  WebRequestState& now = CurrentWebRequest() ? *CurrentWebRequest() : r;
  if (!ran) {
    SendMethodError(now, error);
    return 0;
  }
  if (!now.replySent && now.pendingRedirect.empty() && !now.hasPendingText && now.pendingPage.empty() && !result.empty()) {
    now.hasPendingText = true;
    now.pendingType = "text/html";
    now.pendingText = result;
  }
  return 0;
}
