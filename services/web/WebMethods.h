// WebMethods: what the web server runs in the language: the expressions of template tags, their
// loops, the methods of "/Q9ACTION/" and "/Q9METHOD/" URLs and of action tags, with the request's
// posted variables and under the web authentication (Basic credentials checked by the server's
// password check, CheckWebCredentials). Only methods the structure offers to the web run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/web/WebServer.h"
#include "toolbox/values/LangValue.h"

// Texts are in the program's characters; false with the language's message on an error. A number
// is written through the display format when one is given, a date in the style a format made of a
// control code names.
bool EvaluateWebValue(const std::string& expression, std::string* text, std::string* error,
                      const std::string& format = std::string());
bool EvaluateTagCondition(const std::string& expression, bool* value, std::string* error);

struct WebLoop {
  int kind = 0;  // 1 array variable, 2 table, 3 method
  std::string name;
  int16_t table = 0;
  int32_t count = 0;
  int16_t method = 0;
};
bool BeginWebLoop(const std::string& expression, WebLoop* loop, std::string* error);
bool StepTagLoop(WebLoop& loop, int32_t n, std::string* error);
// After each pass of a table's loop: its record is unloaded.
void EndTagLoopPass(WebLoop& loop);

// The inside of an action tag ("Q9ACTION/name/parameter"): the method's $0 as text, or an error
// text; kWebMethodRefused when no such method may run for the request.
int16_t RunWebMethod(const std::string& path, std::string* result);
// A "/Q9ACTION/" or "/Q9METHOD/" URL: the posted data decoded into process variables, the method run
// with the rest of the URL as $1; a method that sends nothing and answers $0 has $0 sent as a page.
int16_t RunUrlAction(WebRequestState& state);
// A URL action or connection request that carries posted data (a query or a body): under the web
// authentication, "COMPILER_WEB" runs and the data becomes process variables, then the action (mode
// kUrlActionMode) or the connection request (kConnectionRequestMode) runs; 0 for any other mode.
constexpr int16_t kConnectionRequestMode = 0;
constexpr int16_t kUrlActionMode = 1;
int16_t PrepareUrlAction(WebRequestState& state, int16_t mode);
// A URL that no file of the web folder answers: the database's web connection method runs (under
// the web authentication) and answers it with the web commands; not found when it has none.
int16_t RunConnectionRequest(WebRequestState& state);
// A value as the web writes it: numbers through the format when one is given (empty: none), dates
// in the style a control-code format names; a time in the style a control-code format names,
// hh:mm:ss otherwise; a BLOB as its bytes.
std::string LangValueToText(const LangValue& value, const std::string& format);
// The array kinds whose elements are shown as texts: reals, integers, long integers, dates, texts
// and strings.
bool IsArrayReference(const LangValue& value);
// The array's element as text, through the format when one is given.
std::string ArrayItemToText(const LangValue& array, int32_t element, const std::string& format);
// The array's size (cut to the elements its block holds) and its selected element; 0 and 0 for a
// value that is no such array.
void GetArrayChoice(const LangValue& array, int32_t* count, int32_t* selected);
// The text read as a value of the type the value has: a real, integer or long number, a date, a time,
// a fixed string cut to its length, a BLOB of the bytes; any other type becomes a text, cut to
// 32767 characters.
void TextToLangValue(const std::string& text, LangValue& value);
// The value becomes a text of the program's characters.
void SetWebText(LangValue& value, const std::string& text);
// A posted value into the running process's variable of that name (a variable's name only), as a
// value of the variable's type, a text when it has none; "OK" sets the OK flag when the value is
// not empty and clears it otherwise. kWebMissingName without a name.
int16_t SetPostedVariable(const std::string& name, const std::string& value, bool file = false);
// The project method of that name when the running process's user may run it (its access group),
// offered to the web or not; 0 otherwise.
int16_t MethodNumberForUser(const std::string& name);
// The language's message of a runtime error (or "error" and the code when it has none).
std::string GetErrorMessageText(int16_t code);
// A method's runtime error becomes the page the request answers with.
void SendMethodError(WebRequestState& state, const std::string& error);
// A project method of that name exists (offered to the web or not).
bool MethodExists(const std::string& name);
// A loop's text names a project method (the same question, asked where a tag's text is read).
bool IsProjectMethodName(const std::string& text);
// Runs a method chosen in a menu, without parameters; false with the message on an error.
bool RunChosenMethod(int16_t number, std::string* error);
// The one check of Basic credentials (the server's password check, through the users' hook), with
// the user they name.
bool CheckWebCredentials(const std::string& name, const std::string& password, int16_t* user);
// Whether the request may run methods; decided on its first method and kept for the request.
bool WebRequestAccepted(WebRequestState& state);
// The query's and an urlencoded body's variables become the running process's text variables.
void ApplyPostedVariables(WebRequestState& state);
// The boundary of a multipart/form-data body, from the request's Content-Type; empty without one or
// when it is longer than 255 characters.
std::string GetMultipartBoundary(const VWebContext& context);
// The pairs of posted data, each handed to the handler with whether it is a file: urlencoded data
// without a boundary (the first "." of a name made "_", a piece without "=" the beginning of the
// next name, data beginning with "=" no pair), the parts of a multipart body with one (a file's
// value is the rest of its part, from "; filename" on, its bytes as they came); other names and
// values in the program's characters.
void DecodeRequestData(std::string data, const std::string& boundary,
                       const std::function<void(const std::string&, const std::string&, bool)>& handler);
// name=value pairs of a query or an urlencoded body, decoded.
std::vector<std::pair<std::string, std::string>> DecodeFormData(const std::string& data);
