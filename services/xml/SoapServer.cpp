// SoapServer: the received parameters match input arguments by name; a positional input becomes
// the method's $N converted to the argument's type (a text sent as base64Binary becomes a BLOB), a
// named input is assigned to its variable. Parameters that match nothing are ignored. The outputs
// are $0 and the variables of output arguments, read once the method has run.
#include "services/xml/SoapServer.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/dataentry/WebValues.h"
#include "language/core/ApplicationServices.h"
#include "language/core/ArrayElements.h"
#include "language/core/ArrayValues.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodLookup.h"
#include "language/core/MethodRunner.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbMemory.h"
#include "services/web/WebContext.h"
#include "services/web/WebMethods.h"
#include "services/web/WebRequests.h"
#include "services/web/WebSettings.h"
#include "services/web/WebSoap.h"
#include "services/web/WebText.h"
#include "services/xml/PublishedMethods.h"
#include "services/xml/SoapCommands.h"
#include "services/xml/SoapHandlers.h"
#include "services/xml/SoapValues.h"
#include "toolbox/system/Scheduler.h"

namespace {

constexpr char kDocumentPrefix[] = "/Q9SOAP/DOC";

struct MethodRun {
  bool refusedAuthentication = false;
  bool failed = false;
  bool noText = false;  // the method could not be run
  std::string error;  // "<!--URL--> : message" after a failure
  std::string runtimeError;  // the language's message of the method's runtime error
  LangValue result;   // $0, owned by the argument list until it is read
  std::string resultText;
  std::string resultVariable;  // the variable $0 points to
  uint8_t resultScope = kScopeProcess;
};

// "<>name" names an interprocess variable, any other name a process variable.
uint8_t VariableScope(std::string* name) {
  if (name->rfind("<>", 0) == 0) {
    name->erase(0, 2);
    return kScopeInterprocess;
  }
  return kScopeProcess;
}

// A received text as a value of the argument's type.
void ReceivedValue(const SoapResultSlot& slot, const ProcInfoArgument& argument, LangValue& value) {
  value.tag = argument.type;
  std::string text = slot.value;
  if (slot.kind == kLangBlob) {
    std::string bytes;
    if (DecodeBase64(text, &bytes)) text = bytes;
    value.tag = kLangBlob;
  }
  if (value.tag == kLangUndefined) value.tag = kLangText;
  TextToSoapValue(text, value);
}

// The element kind of each array kind a message can announce.
uint8_t ElementTag(uint8_t arrayTag) {
  switch (arrayTag) {
    case kLangRealArray: return kLangReal;
    case kLangIntegerArray: return kLangInteger;
    case kLangLongArray: return kLangLong;
    case kLangDateArray: return kLangDate;
    case kLangBooleanArray: return kLangBoolean;
    case kLangTextArray: return kLangText;
    default: return kLangUndefined;
  }
}

// A received array into the array variable of that name, element by element from 1.
void StoreReceivedArray(const SoapResultSlot& slot, const ProcInfoArgument& argument, uint8_t scope,
                        const unsigned char* name) {
  uint8_t tag = slot.kind != 0 ? slot.kind : argument.type;
  if (ElementTag(tag) == kLangUndefined) tag = kLangTextArray;
  LangValue array;
  const int32_t count = int32_t(slot.elements.size());
  if (!DeclareArray(array, tag, count, true, 0, true)) return;
  LanguageTask* task = CurrentLanguageTask();
  const int32_t savedElement = task->element;
  for (int32_t i = 0; i < count; ++i) {
    LangValue element;
    element.tag = ElementTag(tag);
    TextToSoapValue(slot.elements[size_t(i)], element);
    task->element = i + 1;
    SetArrayElement(array, element);  // the element's text now belongs to the array
  }
  task->element = savedElement;
  PendingRuntimeError() = 0;
  SetNamedVariable(scope, name, array, 0);
}

void BindParameters(const SOAP_Handlers& request, ProcInfoCell& cell, MethodArgumentList& arguments) {
  for (int32_t i = 0; i < request.ResultCount(); ++i) {
    const SoapResultSlot& slot = request.Result(i);
    ProcInfoArgument* argument = cell.FindInputByName(slot.name);
    if (!argument) continue;
    if (slot.isArray) {
      std::string name = argument->GetArgumentVariable();
      const uint8_t scope = VariableScope(&name);
      if (argument->IsPositionalInput() || name.empty() || name.size() > 31) continue;
      unsigned char pascal[32];
      SoapPascal(name, 31, pascal);
      StoreReceivedArray(slot, *argument, scope, pascal);
      continue;
    }
    if (argument->IsPositionalInput()) {
      if (argument->number < 1 || argument->number >= arguments.Count()) continue;
      LangValue* target = arguments.Slot(argument->number);
      DisposeValue(*target);
      *target = LangValue();
      ReceivedValue(slot, *argument, *target);
    } else {
      std::string name = argument->GetArgumentVariable();
      const uint8_t scope = VariableScope(&name);
      if (name.empty() || name.size() > 31) continue;
      unsigned char pascal[32];
      SoapPascal(name, 31, pascal);
      LangValue value;
      ReceivedValue(slot, *argument, value);
      SetNamedVariable(scope, pascal, value, 0);
    }
  }
}

// The method runner of SOAP URLs: the web user authenticated, the method offered and its access
// group holding the user, then run with $1 to the highest input number.
void RunMethodForUrl(WebRequestState& r, const SOAP_Handlers& request, ProcInfoCell& cell, MethodRun* run) {
  const std::string url = "/Q9SOAP/" + cell.MethodName();
  auto fail = [&](const std::string& message) {
    run->failed = true;
    run->error = "<!--" + url + "--> : " + message;
  };
  if (!WebRequestAccepted(r)) {
    run->refusedAuthentication = true;
    return;
  }
  const int16_t at = FindMethodPosition(cell.MethodNumber());
  if (at <= 0) return fail("No such function is published on this server.");
  const ProjectMethodEntry entry = ProjectMethodAt(at);
  if (!(entry.attributes & kMethodOfferedAsWebService)) return fail("No such function is published on this server.");
  if (entry.accessGroup != 0 && !Installed<ApplicationServices>().isUserInGroup(entry.accessGroup))
    return fail("This user may not run the method.");
  MethodArgumentList arguments(int16_t(cell.HighestInputNumber() + 1));
  BindParameters(request, cell, arguments);
  LanguageTask* task = CurrentLanguageTask();
  ++task->webNesting;
  PendingRuntimeError() = 0;
  const bool ran = RunProjectMethod(entry.number, int16_t(arguments.Count() - 1), arguments.Slots());
  --task->webNesting;
  const int16_t code = PendingRuntimeError();
  PendingRuntimeError() = 0;
  if (code != 0 && code != kErrorAbortedByCommand) {
    run->runtimeError = GetErrorMessageText(code);
    return;
  }
  // A method that could not be run gives no result text at all.
  if (!ran) {
    run->noText = true;
    return;
  }
  const LangValue* zero = arguments.Slot(0);
  run->result.tag = zero->tag;
  run->resultText = SoapValueToText(*zero);
  // A result that points to a process or interprocess variable answers that variable.
  if (zero->tag == kLangPointer && zero->pointer && TbGetHandleSize(zero->pointer) >= int32_t(sizeof(PointerRecord))) {
    const PointerRecord& p = *reinterpret_cast<const PointerRecord*>(*zero->pointer);
    if (p.kind == 1 && (p.scope == kScopeProcess || p.scope == kScopeInterprocess)) {
      run->resultVariable.assign(reinterpret_cast<const char*>(p.name + 1), std::min<size_t>(p.name[0], 31));
      run->resultScope = p.scope;
    }
  }
}

// Element n of the array as the response writes it.
std::string ArrayElementToText(const LangValue& array, int32_t n) {
  LangValue element;
  GetArrayElement(array, n, -1, true, element);
  std::string text = SoapValueToText(element);
  DisposeValue(element);
  return text;
}

std::string Element(const std::string& name, const std::string& value, bool document, const std::string& type) {
  if (document) return "\t<ns1:" + name + ">" + value + "</ns1:" + name + ">\n";
  return "\t<" + name + " xsi:type=\"xsd:" + type + "\">" + value + "</" + name + ">\n";
}

// The value of one output: the method's $0, or the variable the argument names (an array's
// elements then, as texts).
struct OutputValue {
  uint8_t type = kLangText;
  std::string text;
  bool isArray = false;
  std::vector<std::string> items;
};

OutputValue ReadOutput(ProcInfoArgument& argument, const MethodRun& run) {
  OutputValue out;
  std::string name = argument.GetArgumentVariable();
  uint8_t scope = VariableScope(&name);
  if (argument.number == 0 && run.resultVariable.empty()) {
    out.type = run.result.tag;
    out.text = run.resultText;
    return out;
  }
  if (argument.number == 0) {
    name = run.resultVariable;
    scope = run.resultScope;
  }
  out.type = argument.type;
  if (name.empty() || name.size() > 31 || name[0] == '$') return out;
  unsigned char pascal[32];
  SoapPascal(name, 31, pascal);
  LangValue value;
  GetNamedVariable(scope, pascal, value, 0);
  PendingRuntimeError() = 0;  // a variable the method never set is answered empty
  if (value.tag == kLangUndefined) return out;
  out.type = value.tag;
  if (!IsLangArrayType(value.tag)) {
    out.text = SoapValueToText(value);
    return out;
  }
  out.isArray = true;
  if (!IsArrayType(value.tag)) return out;
  for (int32_t i = 1; i <= value.array.count; ++i) {
    out.items.push_back(ArrayElementToText(value, i));
    // A long array lets the other processes run between its elements.
    if (value.array.count > 100) YieldIfSliceOver();
  }
  PendingRuntimeError() = 0;
  return out;
}

std::string WriteArrayItems(const OutputValue& out, bool document) {
  std::string text;
  for (size_t i = 0; i < out.items.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    const std::string item = SoapEscaped(out.items[i]);
    text += document ? "<ns1:item>" + item + "</ns1:item>\n" : "<item" + n + ">" + item + "</item" + n + ">\n";
  }
  return text;
}

void WriteSoapResponse(WebRequestState& r, const SOAP_Handlers& request, ProcInfoCell& cell, const MethodRun& run) {
  const bool document = StartsWithNoCase(r.context.Path(), kDocumentPrefix);
  const bool version12 = request.EnvelopeVersion() == 1;
  const bool prefixed = !request.ElementNamespace().empty();
  const std::string method = SoapEscaped(cell.MethodName());
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + SoapEnvelopeStart(version12) + "<SOAP-ENV:Body>\n";
  xml += std::string(prefixed ? "<ns1:" : "<") + method + "Response";
  // The namespace is the caller's text: escaped, so that it stays one attribute value.
  if (prefixed) xml += " xmlns:ns1=\"" + SoapEscaped(Utf8ToMac(request.ElementNamespace())) + "\"";
  xml += ">\n";
  std::string arrays;  // rpc style: the multi-reference arrays after the response element
  int arrayCount = 0;
  int noResult = cell.FindArgumentByNumber(0) ? 0 : 1;
  for (int32_t i = 0; i < cell.Count(); ++i) {
    ProcInfoArgument& argument = cell.Argument(i);
    if (argument.direction != 1) continue;
    const OutputValue out = ReadOutput(argument, run);
    const std::string name = SoapEscaped(argument.GetArgumentName().empty() ? "res1" : argument.GetArgumentName());
    if (out.isArray) {
      const std::string id = std::to_string(++arrayCount);
      if (document) {
        xml += "\t<ns1:" + name + ">" + WriteArrayItems(out, true) + "\t</ns1:" + name + ">";
      } else {
        xml += "\t<" + name + " href=\"#ref-" + id + "\"/>";
        arrays += "<SOAP-ENC:Array id=\"ref-" + id + "\" SOAP-ENC:arrayType=\"xsd:" + XsdTypeName(out.type, 0) + "[" +
                  std::to_string(out.items.size()) + "]\">" + WriteArrayItems(out, false) + "</SOAP-ENC:Array>";
      }
      continue;
    }
    const bool base64 = out.type == kLangBlob && argument.type != kLangText;
    const std::string value = base64 ? Base64Encode(out.text) : SoapEscaped(out.text);
    if (!document && version12 && (argument.number == 0 || noResult == 1)) {
      xml += std::string("\t<rpc:result xmlns:rpc=\"") + kSoap12Rpc + "\">" + name + "</rpc:result>\n";
      noResult = 2;
    }
    xml += Element(name, value, document, XsdTypeName(out.type, argument.type == kLangText ? 2 : 1));
  }
  xml += std::string("</") + (prefixed ? "ns1:" : "") + method + "Response>\n";
  xml += arrays + "</SOAP-ENV:Body>\n</SOAP-ENV:Envelope>";
  SendSoapReply(r, 200, SoapMacToUtf8(xml));
}

void DispatchSoapCall(WebRequestState& r, SOAP_Handlers& request) {
  const bool version12 = request.EnvelopeVersion() == 1;
  auto fault = [&](int16_t kind, const std::string& message) { SendSoapFault(r, kind, message, version12); };
  if (!request.HasElement()) return fault(kSoapFaultClient, "Bad Request.");
  // The registry is held for the call: another process may rebuild it while the method runs.
  const std::shared_ptr<ProcInfoManager> registry = PublishedMethods();
  ProcInfoCell* cell = registry->FindOfferedByName(request.ElementName());
  if (!cell) return fault(kSoapFaultClient, "No such function is published on this server.");
  MethodRun run;
  const CurrentSoapCall serving(r, request);
  RunMethodForUrl(r, request, *cell, &run);
  if (run.refusedAuthentication) {
    // A name and a password that were refused are forbidden; without them the client is asked.
    SendSoapReply(r, !r.context.GetUserName().empty() && !r.context.GetPassword().empty() ? 403 : 401, std::string());
    return;
  }
  if (run.noText) return fault(kSoapFaultServer, "A problem occurred while calling the remote method.");
  if (!run.runtimeError.empty()) return fault(kSoapFaultServer, run.runtimeError);
  if (run.failed) return fault(kSoapFaultServer, run.error);
  if (request.HasServerFault()) return fault(int16_t(request.GetFaultKind()), request.GetFaultText());
  WriteSoapResponse(r, request, *cell, run);
}

}  // namespace

int16_t HandleSoapRequest(WebRequestState& r) {
  const std::string& body = r.context.GetRequestData();
  const int64_t most = CurrentWebSettings().largestRequest;
  if (int64_t(body.size()) >= most) {
    SendSoapFault(r, kSoapFaultClient, "Request too big. Processing denied.");
    return 0;
  }
  if (body.empty()) {
    SendSoapFault(r, kSoapFaultClient, "No XML was provided.");
    return 0;
  }
  std::unique_ptr<SOAP_Handlers> request = ParseSoapResponse(body.data(), int32_t(body.size()));
  if (request->ErrorState() != kSoapParseFine) {
    std::string messages = request->Messages();
    while (!messages.empty() && (messages.back() == '\n' || messages.back() == '\r')) messages.pop_back();
    SendSoapFault(r, kSoapFaultClient, messages);
    return 0;
  }
  const bool version12 = request->EnvelopeVersion() == 1;
  if (!CurrentWebSettings().soapAllowed) {
    SendSoapFault(r, kSoapFaultServer, "SOAP is not activated on this Server.", version12);
    return 0;
  }
  const std::string& url = r.context.Path();
  if (url.empty()) {
    SendSoapFault(r, kSoapFaultClient, "Bad Url.", version12);
    return 0;
  }
  if (!StartsWithNoCase(url, "/Q9SOAP")) {
    SendSoapFault(r, kSoapFaultClient, "SOAP Urls must start with /Q9SOAP", version12);
    return 0;
  }
  DispatchSoapCall(r, *request);
  return 0;
}
