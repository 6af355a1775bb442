// SoapClient: the envelope is written in the language's characters and sent in UTF-8; the answer's
// results come back in the language's characters from the SOAP reader. Parameters and credentials
// serve one call; options, results and the last error stay with the process's client.
#include "services/xml/SoapClient.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "app/dataentry/WebValues.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "services/web/WebSoap.h"
#include "services/web/WebText.h"
#include "services/xml/HttpClient.h"
#include "services/xml/SoapCodes.h"
#include "services/xml/SoapValues.h"
#include "services/xml/WebServiceTexts.h"
#include "services/xml/XmlCommandValues.h"
#include "services/xml/XmlDomSupport.h"
#include "services/xml/XmlState.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/values/LangValue.h"

namespace {

enum : int16_t {
  kCmdSetWebServiceParameter = 777,
  kCmdCallWebService = 778,
  kCmdGetWebServiceResult = 779,
  kCmdGetWebServiceInformation = 780,
  kCmdAuthenticateWebService = 786,
  kCmdSetWebServiceOption = 901,
};

enum : int32_t {
  kOptionTimeOut = 1,
  kOptionVersion = 3,
};

SoapClient& ClientOfThisProcess() {
  std::shared_ptr<SoapClient>& client = CurrentXmlState().soapClients[CurrentProcessNumber()];
  if (!client) client = std::make_shared<SoapClient>();
  return *client;
}

SoapClient* ExistingClient() {
  const auto found = CurrentXmlState().soapClients.find(CurrentProcessNumber());
  return found == CurrentXmlState().soapClients.end() ? nullptr : found->second.get();
}

std::string ShortText(CommandCall& call, int16_t n) { return ParamToText(call, n).substr(0, 255); }

// Not empty, no blank, no digit first.
bool IsValidXmlTagName(const std::string& name) {
  return !name.empty() && name.find(' ') == std::string::npos && !std::isdigit(static_cast<unsigned char>(name[0]));
}

std::string Lower(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

void CmdSetWebServiceParameter(CommandCall& call) {
  SoapClient& client = ClientOfThisProcess();
  client.ClearError();
  SoapParameter p;
  p.name = ShortText(call, 1);
  if (!p.name.empty() && !IsValidXmlTagName(p.name)) {
    client.SetError(kSoapClientValue, kWebServiceBadName, "");
    if (!CurrentLanguageTask()->errorMethodArmed) client.parameters.clear();
    return;
  }
  LangValue value;
  const uint8_t kind = GetParameterKind(call, 2);
  if (kind == kLangTextArray || kind == kLangStringArray) {
    p.isArray = true;
    p.kind = kLangTextArray;
    const int32_t count = FetchTextArrayParameter(call, 2);
    for (int32_t i = 1; i <= count; ++i) {
      unsigned char element[256];
      GetFetchedTextArrayElement(i, element);
      p.elements.emplace_back(reinterpret_cast<char*>(element + 1), element[0]);
    }
  } else if (kind == kLangLongArray || kind == kLangIntegerArray) {
    p.isArray = true;
    p.kind = kLangLongArray;
    LangValue array;
    const int32_t count = FetchNumericArrayParameter(call, 2, &array);
    for (int32_t i = 1; i <= count; ++i) p.elements.push_back(std::to_string(GetNumericArrayElement(array, i)));
  } else if (TbHandle blob = GetParameterBlob(call, 2, value)) {
    p.kind = kLangBlob;
    p.text.assign(*blob, size_t(TbGetHandleSize(blob)));
  } else {
    p.kind = value.tag == kLangShortString || value.tag == kLangFixedString ? uint8_t(kLangText) : value.tag;
    p.text = SoapValueToText(value);
  }
  if (call.paramCount >= 3) p.type = ShortText(call, 3);
  client.parameters.push_back(std::move(p));
}

void CmdCallWebService(CommandCall& call) {
  SoapClient& client = ClientOfThisProcess();
  int32_t mode = 0;
  if (call.paramCount >= 5) mode = GetParamLong(call, 5);
  const int16_t result = client.Call(TbMacRomanToUtf8(ShortText(call, 1)), TbMacRomanToUtf8(ShortText(call, 2)),
                                     ShortText(call, 3), ShortText(call, 4), mode);
  SetOK(result == 0);
}

// A new array of the variable's kind, one element for each of the result's: numbers into a number
// array, texts into any other.
void StoreArrayResult(CommandCall& call, const std::vector<std::string>& elements) {
  const uint8_t kind = GetParameterKind(call, 1);
  const int32_t count = int32_t(elements.size());
  if (kind == kLangLongArray || kind == kLangIntegerArray || kind == kLangRealArray) {
    LangValue work;
    if (PrepareNumericArrayParameter(call, 1, count, work)) return;
    for (int32_t i = 0; i < count; ++i) SetNumericArrayElement(work, i + 1, int32_t(std::atol(elements[size_t(i)].c_str())));
    StoreNumericArrayParameter(call, 1, work);
    return;
  }
  PrepareTextArrayParameter(call, 1, count);
  for (int32_t i = 0; i < count; ++i) {
    unsigned char element[256];
    element[0] = uint8_t(std::min<size_t>(elements[size_t(i)].size(), 255));
    std::memcpy(element + 1, elements[size_t(i)].data(), element[0]);
    SetFetchedTextArrayElement(i + 1, element);
  }
  StoreTextArrayParameter(call, 1);
}

void CmdGetWebServiceResult(CommandCall& call) {
  SoapClient* client = ExistingClient();
  if (!client) return;
  client->ClearError();
  const std::string name = call.paramCount >= 2 ? ShortText(call, 2) : std::string();
  const bool clear = name.empty() || (call.paramCount >= 3 && IsStarParameter(call, 3));
  if (!client->faultText.empty() && client->mode <= 1) {
    client->errorCode = kSoapClientFault;
    return;
  }
  if (client->mode >= 2) {
    StoreTextInParam(call, 1, client->bodyXml);
  } else {
    const SoapResultSlot* found = nullptr;
    for (int32_t i = 0; client->answer && i < client->answer->ResultCount() && !found; ++i) {
      const SoapResultSlot& slot = client->answer->Result(i);
      if (name.empty() || Lower(slot.name) == Lower(name)) found = &slot;
    }
    if (!found || (!found->hasValue && !found->isArray)) {
      client->SetError(kSoapClientValue, kWebServiceNoResult, "");
      return;
    }
    if (found->kind == kLangBlob) {
      std::string bytes;
      if (!DecodeBase64(found->value, &bytes)) {
        client->SetError(kSoapClientValue, kWebServiceNotStored, "");
        return;
      }
      StoreTextInParam(call, 1, bytes);
    } else if (found->isArray) {
      StoreArrayResult(call, found->elements);
    } else {
      LangValue value;
      value.tag = GetParameterKind(call, 1);
      if (value.tag == kLangUndefined) value.tag = found->kind == 0 ? uint8_t(kLangText) : found->kind;
      if (value.tag == kLangText || value.tag == kLangShortString || value.tag == kLangFixedString) {
        StoreTextInParam(call, 1, found->value);
      } else {
        TextToSoapValue(found->value, value);
        StoreValueInParameterVariable(call, 1, value);
      }
    }
  }
  if (clear) {
    client->answer.reset();
    client->faultKind = 0;
    client->faultText.clear();
  }
}

void CmdGetWebServiceInformation(CommandCall& call) {
  SetResultLanguageText(call, ClientOfThisProcess().Info(GetParamLong(call, 1)));
}

void CmdAuthenticateWebService(CommandCall& call) {
  SoapClient& client = ClientOfThisProcess();
  client.user = TbMacRomanToUtf8(ShortText(call, 1));
  client.password = TbMacRomanToUtf8(ShortText(call, 2));
}

void CmdSetWebServiceOption(CommandCall& call) {
  SoapClient& client = ClientOfThisProcess();
  switch (GetParamLong(call, 1)) {
    case kOptionTimeOut: client.timeOut = GetParamLong(call, 2); break;
    case kOptionVersion: client.version = GetParamLong(call, 2) == 1 ? 1 : 0; break;
    default: break;
  }
}

}  // namespace

void SoapClient::ClearError() {
  SetOK(true);
  errorCode = 0;
  errorText.clear();
}

void SoapClient::SetError(int16_t code, int16_t message, const std::string& detail) {
  errorCode = code;
  ReportErrorWithHandleText(message, code, detail, &errorText);
  SetOK(false);
}

std::string SoapClient::Info(int32_t selector) const {
  static const char* const kFaultNames[] = {"", "Version Mismatch", "Must Understand", "Client Fault", "Server Fault",
                                            "Unknown Encoding"};
  switch (selector) {
    case 0: return std::to_string(errorCode);
    case 1: return errorCode == kSoapClientFault ? faultText : errorText;
    case 2: return std::to_string(httpStatus);
    case 3: return errorCode == kSoapClientFault && faultKind >= 0 && faultKind <= 5 ? kFaultNames[faultKind] : "";
    default: return {};
  }
}

std::string SoapClient::Envelope(const std::string& method, const std::string& space) const {
  const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + SoapEnvelopeStart(version == 1) +
                           "<SOAP-ENV:Body>\n";
  const std::string tail = "</SOAP-ENV:Body>\n</SOAP-ENV:Envelope>";
  if (mode == 1 || mode == 3) {
    // The caller's XML is the body: a document by its reference, or the parameter's own text.
    std::string xml = TbMacRomanToUtf8(head);
    for (const SoapParameter& p : parameters) {
      std::string part;
      uint32_t document = 0, node = 0;
      if (p.text.size() == 16) DecodeXMLReference(p.text, &document, &node);
      if (XMLQ9Doc* doc = document ? CurrentXMLMgr().FindDocument(document) : nullptr)
        part = SerialiseXmlNode(*doc, nullptr, "UTF-8", false);
      else
        part = p.kind == kLangBlob ? p.text : TbMacRomanToUtf8(p.text);
      xml += SkipXmlDeclaration(part);
    }
    return xml + TbMacRomanToUtf8(tail);
  }
  std::string xml = head + "<mns:" + SoapEscaped(method) + " xmlns:mns=\"" + SoapEscaped(space) + "\">\n";
  for (const SoapParameter& p : parameters) {
    const std::string type = p.type.empty() ? XsdTypeName(p.kind, 1) : p.type;
    const std::string name = SoapEscaped(p.name);
    if (p.isArray) {
      const std::string count = std::to_string(p.elements.size());
      xml += version == 1 ? "<" + name + " SOAP-ENC:itemType=\"xsd:" + type + "\" SOAP-ENC:arraySize=\"" + count + "\">\n"
                          : "<" + name + " SOAP-ENC:arrayType=\"xsd:" + type + "[" + count + "]\">\n";
      for (size_t i = 0; i < p.elements.size(); ++i) {
        const std::string item = version == 1 ? "item" : "item" + std::to_string(i);
        xml += "\t<" + item + ">" + SoapEscaped(p.elements[i]) + "</" + item + ">\n";
      }
      xml += "</" + name + ">\n";
      continue;
    }
    const std::string value = p.kind == kLangBlob ? Base64Encode(p.text) : SoapEscaped(p.text);
    xml += "<" + SoapEscaped(p.name) + " xsi:type=\"xsd:" + type + "\">" + value + "</" + SoapEscaped(p.name) + ">\n";
  }
  return TbMacRomanToUtf8(xml + "</mns:" + SoapEscaped(method) + ">\n" + tail);
}

int16_t SoapClient::Call(const std::string& address, const std::string& action, const std::string& method,
                         const std::string& space, int32_t callMode) {
  mode = callMode >= 1 && callMode <= 3 ? callMode : 0;
  httpStatus = 0;
  ClearError();
  answer.reset();
  faultKind = 0;
  faultText.clear();
  bodyXml.clear();
  int16_t result = 0;
  if (!IsValidXmlTagName(method)) {
    SetError(kSoapClientValue, kWebServiceBadName, "");
    result = kSoapClientValue;
  } else {
    for (const SoapParameter& p : parameters)
      if (p.type.empty() && XsdTypeName(p.kind, 1).empty()) SetError(kSoapClientValue, kWebServiceNoSchemaType, "");
    std::string contentType = "text/xml; charset=utf-8";
    if (version == 1) contentType = action.empty() ? "application/soap+xml" : "application/soap+xml; action=" + action;
    HTTP request(address, contentType, true, false, true);
    if (version == 0) request.AddHeader("SOAPAction", "\"" + action + "\"");
    if (!user.empty()) request.SetBasicAuthorization(user, password);
    request.SetTimeOut(timeOut);
    const int32_t exchanged = request.SendRequest(kHttpMethodPost, Envelope(method, space));
    if (exchanged != kHttpDone) {
      SetError(kSoapClientExchange, exchanged == kHttpHostUnknown ? kWebServiceUnknownHost : kWebServiceFetchFailed,
               request.ErrorText(exchanged));
      result = kSoapClientExchange;
    } else if (!request.ResponseBody().empty()) {
      httpStatus = request.GetStatusCode();
      const std::string& body = request.ResponseBody();
      if (httpStatus == 200 || httpStatus == 500) {
        answer = ParseSoapResponse(body.data(), int32_t(body.size()));
        if (httpStatus == 500 || answer->FaultKind() != kSoapFaultNone) {
          if (answer->ErrorState() == kSoapParseFine && answer->FaultKind() != kSoapFaultNone &&
              !answer->FaultText().empty()) {
            faultKind = answer->FaultKind();
            faultText = answer->FaultText();
            SetError(kSoapClientFault, kWebServiceFault, faultText);
            result = kSoapClientFault;
          } else {
            SetError(kSoapClientAnswer, kWebServiceNoSoapAnswer, body.substr(0, 255));
            result = kSoapClientAnswer;
          }
        } else if (answer->ErrorState() != kSoapParseFine && mode < 2) {
          SetError(kSoapClientReader, kWebServiceUnreadable, answer->Messages());
          result = kSoapClientReader;
        } else if (mode >= 2) {
          bodyXml = body;
        }
      } else if (httpStatus >= 301 && httpStatus <= 399) {
        std::string location;
        request.GetResponseHeader("Location", &location);
        SetError(kSoapClientAnswer, kWebServiceMoved, location);
        result = kSoapClientAnswer;
      } else {
        SetError(kSoapClientAnswer, kWebServiceNoSoapAnswer, request.GetStatusLine());
        result = kSoapClientAnswer;
      }
    }
  }
  user.clear();
  password.clear();
  parameters.clear();
  return result;
}

void RegisterSoapClientCommands() {
  RegisterCommandRoutine(kCmdSetWebServiceParameter, CmdSetWebServiceParameter);
  RegisterCommandRoutine(kCmdCallWebService, CmdCallWebService);
  RegisterCommandRoutine(kCmdGetWebServiceResult, CmdGetWebServiceResult);
  RegisterCommandRoutine(kCmdGetWebServiceInformation, CmdGetWebServiceInformation);
  RegisterCommandRoutine(kCmdAuthenticateWebService, CmdAuthenticateWebService);
  RegisterCommandRoutine(kCmdSetWebServiceOption, CmdSetWebServiceOption);
}
