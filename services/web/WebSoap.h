// WebSoap: the web server's side of SOAP: a POST whose URL begins with "/Q9SOAP" is a SOAP request,
// served without a context by the SOAP server of the XML and web services through WebSoapServices,
// and "/Q9WSDL" URLs by its description writer. The web server refuses a SOAP request itself with a
// SOAP fault when its settings do not accept SOAP, and so does the standard of the table: the system
// without the XML and web services publishes no method.
#pragma once

#include <cstdint>
#include <string>

#include "services/web/WebServer.h"
#include "toolbox/values/ServiceHook.h"

enum : int16_t {
  kSoapFaultVersion = 1,
  kSoapFaultMustUnderstand = 2,
  kSoapFaultClient = 3,
  kSoapFaultServer = 4,
};

struct WebSoapServices {
  // Answers the SOAP request into the state's reply; 0, or a web server result.
  int16_t (*handleSoapRequest)(WebRequestState& state);
  // Answers a "/Q9WSDL" URL; a web server result (not found when there is no description).
  int16_t (*sendWsdl)(WebRequestState& state);
};
template <>
const WebSoapServices ServiceHook<WebSoapServices>::kStandard;

bool IsSoapRequest(const WebRequestState& state);
bool IsWsdlRequest(const WebRequestState& state);
int16_t ServeSoapRequest(WebRequestState& state);
int16_t ServeWsdlRequest(WebRequestState& state);
// A SOAP 1.1 fault (SOAP 1.2 when asked) with status 500: the kind's code word and the message, in
// the program's characters, escaped and sent in UTF-8.
// A text of the program's characters escaped as XML text, and in UTF-8.
std::string SoapEscaped(const std::string& text);
std::string SoapMacToUtf8(const std::string& mac);
// The XML declaration's line and the Envelope's start tag (its attributes in their fixed order).
std::string SoapEnvelopeStart(bool version12);
void SendSoapFault(WebRequestState& state, int16_t kind, const std::string& message, bool version12 = false);
// A SOAP reply of that status and body (UTF-8) with the head WriteReplyHead writes; the connection
// ends after it.
void SendSoapReply(WebRequestState& state, int32_t status, const std::string& body);
