// WebSoap: the fault is written as the SOAP server writes its own (the envelope's attributes in
// their fixed order, tabs before the inner elements), so that a client sees one form of refusal.
#include "services/web/WebSoap.h"

#include <vector>

#include "services/web/WebCodes.h"
#include "services/web/WebReplyHead.h"
#include "services/web/WebRequests.h"
#include "services/web/WebText.h"
#include "toolbox/values/ByteBuffer.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/values/VText.h"

namespace {

// Recognises SOAP and WSDL requests by their URL and passes them to the installed WebSoapServices,
// or turns them away when the settings do not allow SOAP. The table's standard entries refuse as
// well, so a request is answered the same way in both cases. A fault is put together in the
// program's Macintosh characters with its message escaped, converted to UTF-8 as a whole and
// handed to SendSoapReply. That last step replaces whatever reply the request state held and marks
// it as sent.
constexpr char kSoapPrefix[] = "/Q9SOAP";
constexpr char kWsdlPrefix[] = "/Q9WSDL";
constexpr char kNotActivated[] = "SOAP is not activated on this Server.";

// The fault is already the whole reply, so the result is 0 and not a web server result such as
// kWebNotFound.
int16_t RefuseSoap(WebRequestState& r) {
  SendSoapFault(r, kSoapFaultServer, kNotActivated);
  return 0;
}

int16_t NoDescription(WebRequestState&) { return kWebNotFound; }

// SOAP 1.2 renamed two of the four words: Client became Sender and Server became Receiver. A kind
// outside the enum gets the server's word.
const char* CodeWord(int16_t kind, bool version12) {
  switch (kind) {
    case kSoapFaultVersion: return "VersionMismatch";
    case kSoapFaultMustUnderstand: return "MustUnderstand";
    case kSoapFaultClient: return version12 ? "Sender" : "Client";
    default: return version12 ? "Receiver" : "Server";
  }
}

}  // namespace

std::string SoapEscaped(const std::string& text) {
  ByteBuffer buffer;
  InitWriteBuffer(&buffer, false, false);
  WriteBufferEscaped(&buffer, text.data(), int32_t(text.size()));
  const char* data = static_cast<const char*>(GetWriteBufferData(&buffer));
  // The copy is made before the buffer is disposed of, since data belongs to the buffer; a null
  // pointer gives an empty text.
  const std::string escaped = data ? std::string(data, size_t(GetWriteBufferPosition(&buffer))) : std::string();
  DisposeWriteBuffer(&buffer);
  return escaped;
}

std::string SoapMacToUtf8(const std::string& mac) {
  VText text;
  text.FromCString(mac.c_str(), kCharSetMac);
  // UTF-8 takes at most four bytes for a character, and one more holds the ending zero.
  std::vector<char> bytes(size_t(text.GetLength()) * 4 + 1);
  text.ToCString(bytes.data(), int32_t(bytes.size()), kCharSetUtf8);
  return bytes.data();
}

namespace {

std::string Attribute(const char* name, const char* value) { return std::string(" ") + name + "=\"" + value + "\""; }

}  // namespace

std::string SoapEnvelopeStart(bool version12) {
  std::string tag = "<SOAP-ENV:Envelope";
  if (version12) {
    tag += Attribute("xmlns:SOAP-ENV", "http://www.w3.org/2003/05/soap-envelope");
    tag += Attribute("xmlns:SOAP-ENC", "http://www.w3.org/2003/05/soap-encoding");
    tag += Attribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
    tag += Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
    tag += Attribute("SOAP-ENV:encodingStyle", "http://www.w3.org/2003/05/soap-encoding");
  } else {
    tag += Attribute("SOAP-ENV:encodingStyle", "http://schemas.xmlsoap.org/soap/encoding/");
    tag += Attribute("xmlns:SOAP-ENV", "http://schemas.xmlsoap.org/soap/envelope/");
    tag += Attribute("xmlns:SOAP-ENC", "http://schemas.xmlsoap.org/soap/encoding/");
    tag += Attribute("xmlns:xsd", "http://www.w3.org/2001/XMLSchema");
    tag += Attribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance");
  }
  return tag + ">\n";
}

template <>
const WebSoapServices ServiceHook<WebSoapServices>::kStandard{
    .handleSoapRequest = RefuseSoap,
    .sendWsdl = NoDescription,
};

bool IsSoapRequest(const WebRequestState& r) {
  return r.context.Method() == kHttpPost && StartsWithNoCase(r.context.Path(), kSoapPrefix);
}

bool IsWsdlRequest(const WebRequestState& r) {
  const std::string& path = r.context.Path();
  // sizeof counts the ending zero, so the prefix is 7 long and path[7] is the byte after it:
  // "/q9wsdl" and "/Q9WSDL/x" match, "/Q9WSDLx" does not.
  return StartsWithNoCase(path, kWsdlPrefix) && (path.size() == sizeof kWsdlPrefix - 1 || path[sizeof kWsdlPrefix - 1] == '/');
}

int16_t ServeSoapRequest(WebRequestState& r) {
  // Set before the choice below, so that a handler which leaves the flag alone ends the connection
  // too.
  r.keepAlive = false;
  if (!CurrentWebSettings().soapAllowed) return RefuseSoap(r);
  return Installed<WebSoapServices>().handleSoapRequest(r);
}

// With SOAP switched off there is no description either: the URL is a page that does not exist.
int16_t ServeWsdlRequest(WebRequestState& r) {
  if (!CurrentWebSettings().soapAllowed) return kWebNotFound;
  return Installed<WebSoapServices>().sendWsdl(r);
}

void SendSoapFault(WebRequestState& r, int16_t kind, const std::string& message, bool version12) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n" + SoapEnvelopeStart(version12);
  xml += "<SOAP-ENV:Body>\n\t<SOAP-ENV:Fault>\n";
  // The message is escaped before it joins the markup; escaping the finished text would turn the
  // tags into plain characters.
  const std::string text = SoapEscaped(message.empty() ? std::string("Undefined error.") : message);
  const std::string code = CodeWord(kind, version12);
  if (version12) {
    xml += "\t\t<SOAP-ENV:Code>\n\t\t\t<SOAP-ENV:Value>SOAP-ENV:" + code + "</SOAP-ENV:Value>\n\t\t</SOAP-ENV:Code>\n";
    xml += "\t\t<SOAP-ENV:Reason>" + text + "</SOAP-ENV:Reason>\n";
  } else {
    xml += "\t\t<faultcode>SOAP-ENV:" + code + "</faultcode>\n\t\t<faultstring>" + text + "</faultstring>\n";
  }
  xml += "\t</SOAP-ENV:Fault>\n</SOAP-ENV:Body>\n</SOAP-ENV:Envelope>";
  // The conversion comes before the head is written, because the head gives the body's size in
  // UTF-8 bytes: é is one byte in the Macintosh set and two in UTF-8.
  SendSoapReply(r, 500, SoapMacToUtf8(xml));
}

void SendSoapReply(WebRequestState& r, int32_t status, const std::string& body) {
  // The connection ends after a SOAP reply: the head says so.
  const std::vector<std::string> names{"Connection"}, values{"close"};
  r.keepAlive = false;
  // Output gathered earlier for this request is dropped, so that the head comes first.
  r.out.clear();
  WriteReplyHead(r.out, 0, status, nullptr, int64_t(body.size()), &names, &values, &r.context.reply);
  r.out += body;
  r.collectedBody.clear();
  r.replyHeadWritten = true;
  r.replySent = true;
}
