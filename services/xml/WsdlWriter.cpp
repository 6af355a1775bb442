// WsdlWriter: the document is written in the program's characters and sent in UTF-8; names are
// escaped, the publication log (a comment) is not. Array complex types are written once per base
// type, whatever the number of methods that use them.
#include "services/xml/WsdlWriter.h"

#include <set>
#include <string>
#include <vector>

#include "app/dataentry/WebValues.h"
#include "language/core/MethodLookup.h"
#include "services/web/WebContext.h"
#include "services/web/WebReplyHead.h"
#include "services/web/WebRequests.h"
#include "services/web/WebSettings.h"
#include "services/web/WebSoap.h"
#include "services/web/WebText.h"
#include "services/xml/PublishedMethods.h"
#include "services/xml/SoapHandlers.h"

namespace {

constexpr char kDocumentPrefix[] = "/Q9WSDL/DOC";

// The arrays a description names by a complex type of their own, and that type's base type: the
// arrays of one base type share one complex type.
bool IsDescribedArray(uint8_t type) {
  // The range test relies on the numeric order of the type constants: a new constant placed
  // between these two would count as a described array.
  return (type >= kLangRealArray && type <= kLangTextArray) || type == kLangStringArray || type == kLangBooleanArray;
}

std::string ArrayBaseType(uint8_t type) {
  switch (type) {
    case kLangRealArray: return "float";
    // Integer and long arrays share the base "int", which is why the complex types are counted by
    // base and not by array type.
    case kLangIntegerArray:
    case kLangLongArray: return "int";
    case kLangDateArray: return "date";
    case kLangBooleanArray: return "boolean";
    default: return "string";
  }
}

// Each name has to equal "ArrayOf" plus ArrayBaseType of the same type, since WriteWsdlArrayType
// builds the definition's name that way; otherwise a "tns:" reference would point at nothing.
std::string ArrayTypeName(uint8_t type) {
  switch (type) {
    case kLangRealArray: return "ArrayOffloat";
    case kLangIntegerArray:
    case kLangLongArray: return "ArrayOfint";
    case kLangDateArray: return "ArrayOfdate";
    case kLangBooleanArray: return "ArrayOfboolean";
    default: return "ArrayOfstring";
  }
}

std::string TypeName(uint8_t type) {
  if (!IsDescribedArray(type)) return "xsd:" + XsdTypeName(type, 0);
  return "tns:" + ArrayTypeName(type);
}

// The cell is borrowed from the registry, which GenerateWsdl holds until the document is written.
struct WsdlMethod {
  ProcInfoCell* cell;
  std::string name;  // escaped
};

// Collects the document in text, to which GenerateWsdl also appends directly. Types and elements
// come first, then CloseTypes, then the messages. The namespace is passed in unescaped, as the
// constructor escapes it.
class Writer {
 public:
  Writer(bool document, const std::string& ns) : fDocument(document), fNamespace(SoapEscaped(ns)) {}
  std::string text;

  // Called before each type or element, so the section is opened once and only if something goes
  // into it.
  void OpenTypes() {
    if (fTypesOpen) return;
    fTypesOpen = true;
    text += "<types><schema targetNamespace=\"" + fNamespace;
    if (fDocument)
      text += std::string("\" \t\t\telementFormDefault=\"qualified\" \t\t\txmlns=\"") + kXmlSchema +
              "\" \t\t\txmlns:SOAP-ENC=\"" + kSoap11Encoding + "\">\n";
    else
      text += std::string("\"\t\t\txmlns=\"") + kXmlSchema + "\"\t\t\txmlns:SOAP-ENC=\"" + kSoap11Encoding + "\">\n";
  }
  // The document form lists repeated items and the rpc form restricts the SOAP array type. "int"
  // without a prefix works in the first because the schema element makes XML Schema the default
  // namespace; arrayType needs the wsdl prefix declared, because a default namespace does not
  // apply to attributes.
  void WriteWsdlArrayType(const std::string& base) {
    OpenTypes();
    text += "<complexType name=\"ArrayOf" + base;
    if (fDocument)
      text += "\">" + std::string(9, '\t') + " <sequence>" + std::string(10, '\t') +
              "<element minOccurs=\"0\" maxOccurs=\"unbounded\" name=\"item\" nillable=\"true\" type=\"" + base +
              "\"/>" + std::string(9, '\t') + " </sequence>" + std::string(8, '\t') + "</complexType>\n";
    else
      text += std::string("\" xmlns:wsdl=\"") + kWsdlNamespace + "\">\t\t\t<complexContent>\t\t\t\t" +
              "<restriction base=\"SOAP-ENC:Array\">\t\t\t\t\t<attribute ref=\"SOAP-ENC:arrayType\" wsdl:arrayType=\"xsd:" +
              base + "[]\"/>\t\t\t\t</restriction>\t\t\t</complexContent>\t\t</complexType>\n";
  }
  // Writes one wrapper element per method with the arguments of one direction, 0 for input and 1
  // for output. A method without such arguments gets no wrapper, and Message then leaves out the
  // part that would refer to it.
  void Elements(const std::vector<WsdlMethod>& methods, int32_t direction, const char* suffix) {
    for (const WsdlMethod& m : methods) {
      bool any = false;
      for (int32_t i = 0; i < m.cell->Count(); ++i) {
        ProcInfoArgument& a = m.cell->Argument(i);
        if (a.direction != direction) continue;
        OpenTypes();
        if (!any) text += "<element name=\"" + m.name + suffix + "\"> <complexType> <sequence>";
        any = true;
        text += "<element minOccurs=\"1\" maxOccurs=\"1\" name=\"" + SoapEscaped(a.GetArgumentName()) + "\" type=\"" +
                TypeName(a.type) + "\"/>\n";
      }
      if (any) text += "</sequence></complexType></element>\n";
    }
  }
  // The flag stays set, so a type written after this would land behind the closed schema.
  void CloseTypes() {
    if (fTypesOpen) text += "</schema>" + std::string(9, '\t') + " </types>\n";
  }
  // The message is written even without arguments, because the port type names both messages of
  // every method. In rpc form each argument is a part; in document form a single part refers to
  // the wrapper, as "Q9_ArgOut" to "tns:FooResponse" for a method Foo.
  void Message(const WsdlMethod& m, int32_t direction, const char* suffix, const char* part, const char* element) {
    text += "\t<message name=\"" + m.name + suffix + "\">\n";
    bool any = false;
    for (int32_t i = 0; i < m.cell->Count(); ++i) {
      ProcInfoArgument& a = m.cell->Argument(i);
      if (a.direction != direction) continue;
      if (!fDocument)
        text += "\t\t<part name=\"" + SoapEscaped(a.GetArgumentName()) + "\" type=\"" + TypeName(a.type) + "\"/>\n";
      any = true;
    }
    if (fDocument && any) text += std::string("\t\t<part name=\"") + part + "\" element=\"tns:" + m.name + element + "\"/>\n";
    text += "\t</message>\n";
  }

 private:
  bool fDocument;
  std::string fNamespace;
  bool fTypesOpen = false;
};

std::string SoapAddress(WebRequestState& r, bool document) {
  std::string host;
  r.context.GetRequestField("Host", &host);
  std::string address = r.context.IsSecure() ? "https://" : "http://";
  address += SoapEscaped(host);
  const uint16_t port = CurrentWebSettings().port;
  // The configured port is added only on a plain connection when it is not a usual one and the
  // Host field has none: "box" with port 8080 gives "box:8080", and "box:8080" stays as it is.
  if (port != 80 && port != 443 && host.find(':') == std::string::npos && !r.context.IsSecure()) address += ":" + std::to_string(port);
  return address + (document ? "/Q9SOAP/DOC" : "/Q9SOAP/");
}

}  // namespace

// Writes the whole reply, head and body, into r.out. The path chooses between the document and the
// rpc description, and the two differ in types, messages, binding and SOAP address.
int16_t GenerateWsdl(WebRequestState& r) {
  const bool document = StartsWithNoCase(r.context.Path(), kDocumentPrefix);
  const WebSettings& settings = CurrentWebSettings();
  const std::string service = SoapEscaped(settings.soapService);
  const std::string ns = SoapEscaped(settings.soapNamespace);
  const std::shared_ptr<ProcInfoManager> registry = PublishedMethods();
  Writer w(document, settings.soapNamespace);
  std::string& t = w.text;
  t = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<!-- this WSDL file was automatically generated by Q9 -->\n";
  t += "<definitions name=\"" + service + "\" targetNamespace=\"" + ns + "\"";
  t += std::string(" xmlns=\"") + kWsdlNamespace + "\" xmlns:http=\"" + kWsdlHttpNamespace + "\" xmlns:SOAP-ENC=\"" +
       kSoap11Encoding + "\" xmlns:soap=\"" + kWsdlSoapNamespace + "\" xmlns:tns=\"" + ns + "\" xmlns:xsd=\"" +
       kXmlSchema + "\" xmlns:xsi=\"" + kXmlSchemaInstance + "\">\n";
  if (registry->CollectWsdlTypes())
    t += "<!--\nSome errors were encountered when generating the WSDL:\n" + registry->PublicationLog() + "-->\n";
  std::vector<WsdlMethod> methods;
  // The registry keeps the position between these calls, so the loop cannot be nested in another
  // one over the same registry. A method without a cell is left out.
  for (int16_t at = registry->FirstWsdlMethod(); at > 0; at = registry->NextWsdlMethod())
    if (ProcInfoCell* cell = registry->FindCell(ProjectMethodNumberAt(at))) methods.push_back({cell, SoapEscaped(cell->MethodName())});
  std::set<std::string> written;
  for (uint8_t type : registry->TypeSet()) {
    if (type == kLangUndefined) break;
    // The insert succeeds once per base type: after an integer array, a long array finds "int"
    // already there and writes no second "ArrayOfint".
    if (IsDescribedArray(type) && written.insert(ArrayBaseType(type)).second) w.WriteWsdlArrayType(ArrayBaseType(type));
  }
  // Only the document form needs wrapper elements, since rpc parts name their types directly. The
  // suffixes have to match the last argument of the Message calls below.
  if (document) {
    w.Elements(methods, 0, "");
    w.Elements(methods, 1, "Response");
  }
  w.CloseTypes();
  for (const WsdlMethod& m : methods) w.Message(m, 0, "Request", "Q9_ArgIn", "");
  for (const WsdlMethod& m : methods) w.Message(m, 1, "Response", "Q9_ArgOut", "Response");
  if (methods.empty()) {
    t += "<!-- Sorry, no methods have been published on this server -->\n";
  } else {
    const char* style = document ? "Document" : "RPC";
    // The binding below refers to this name with "tns:", so both are built from the same service
    // name and style: service "Shop" gives "ShopRPC" and "ShopBinding".
    t += "\t<portType name=\"" + service + style + "\">\n";
    for (const WsdlMethod& m : methods)
      t += "\t\t<operation name=\"" + m.name + "\">\n\t\t\t<input message=\"tns:" + m.name + "Request\"/>\n" +
           "\t\t\t<output message=\"tns:" + m.name + "Response\"/>\n\t\t</operation>\n";
    t += "\t</portType>\n";
    t += "\t<binding name=\"" + service + "Binding\" type=\"tns:" + service + style;
    if (document)
      t += std::string("\" transport=\"") + kSoapHttpTransport + "\">\n<soap:binding transport=\"" + kSoapHttpTransport +
           "\" style=\"document\" />\n";
    else
      t += std::string("\">\n<soap:binding transport=\"") + kSoapHttpTransport + "\" style=\"rpc\" />\n";
    const std::string body = document ? std::string("<soap:body use=\"literal\" namespace=\"") + ns + "\"/>\n"
                                      : std::string("<soap:body use=\"encoded\" namespace=\"") + ns +
                                            "\" encodingStyle=\"" + kSoap11Encoding + "\"/>\n";
    for (const WsdlMethod& m : methods) {
      t += "\t\t<operation name=\"" + m.name + "\">\n";
      const std::string comment = GetMethodComment(m.cell->MethodNumber());
      t += "<documentation>" + (comment.empty() ? std::string("no documentation is available") : SoapEscaped(comment)) +
           "</documentation>\n";
      // The document form states its style on each operation; the rpc form leaves it to the
      // soap:binding above.
      t += "\t\t\t<soap:operation soapAction=\"" + service + "#" + m.name + (document ? "\" style=\"document\"/>\n" : "\"/>\n");
      t += "\t\t\t<input>\n\t\t\t\t" + body + "\t\t\t</input>\n\t\t\t<output>\n\t\t\t\t" + body + "\t\t\t</output>\n";
      t += "\t\t</operation>\n";
    }
    t += "\t</binding>\n";
    t += "\t<service name=\"" + service + "\">\n\t\t<documentation></documentation>\n\t\t<port name=\"" + service +
         "Port\" binding=\"tns:" + service + "Binding\">\n\t\t\t<soap:address location=\"" + SoapAddress(r, document) +
         "\"/>\n\t\t</port>\n\t</service>\n";
  }
  t += "</definitions>\n";
  // Converted before the head is written, because the length given there counts UTF-8 bytes, and a
  // character outside ASCII takes more than one.
  const std::string body = SoapMacToUtf8(t);
  const std::vector<std::string> names{"Pragma", "Content-Type"}, values{"no-cache", "text/xml"};
  r.out.clear();
  // Any request version other than 1.1 is answered as 1.0.
  WriteReplyHead(r.out, r.context.Version() == kReplyVersion11 ? kReplyVersion11 : kReplyVersion10, 200, "OK",
                 int64_t(body.size()), &names, &values, &r.context.reply);
  r.out += body;
  r.collectedBody.clear();
  r.replyHeadWritten = true;
  r.replySent = true;
  return 0;
}
