/*
 * Turns the bytes of a WSDL document into services, ports, bindings and operations, and flattens
 * schema types into leaf fields. Analyze parses the bytes and checks the root element;
 * AnalyzeDefinitions then builds the services and the bindings and joins them by binding name into
 * one operation info per port and operation. ReadArguments fills each info from its port type
 * operation and the messages that names. The infos point into the services and bindings, and the
 * schema analyzer points into the parsed document, so the definition has to go before the document
 * does.
 */
#include "services/xml/WsdlAnalysis.h"

#include <xercesc/util/PlatformUtils.hpp>

#include "services/xml/WebServiceTexts.h"
#include "services/xml/XmlDocuments.h"

using namespace xercesc;

namespace {

const char* const kWsdlNamespace = "http://schemas.xmlsoap.org/wsdl/";
const char* const kSoapBindingNamespace = "http://schemas.xmlsoap.org/wsdl/soap/";
const char* const kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";
const char* const kSoapEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";
const char* const kSoapHttpTransport = "http://schemas.xmlsoap.org/soap/http";
const char* const kXmlnsNamespace = "http://www.w3.org/2000/xmlns/";

// Schema flattening follows type references; a schema that refers to itself in a loop stops here.
constexpr int kMostSchemaDepth = 64;

// The result is a temporary, so a c_str() taken from it in a call holds only until the end of that
// full expression.
std::basic_string<XMLCh> X(const char* text) { return Utf8ToXml(text); }

// A null element, an absent attribute and an empty one all give an empty string; callers that must
// tell absent from empty ask HasAttribute.
std::string Attribute(const DOMElement* element, const char* name) {
  if (!element) return {};
  return XmlToUtf8(element->getAttribute(X(name).c_str()));
}

bool HasAttribute(const DOMElement* element, const char* name) {
  return element && element->hasAttribute(X(name).c_str());
}

std::string AttributeNS(const DOMElement* element, const char* ns, const char* name) {
  if (!element) return {};
  return XmlToUtf8(element->getAttributeNS(X(ns).c_str(), X(name).c_str()));
}

// Descendants of that name in document order.
std::vector<DOMElement*> Below(const DOMElement* element, const char* ns, const char* local) {
  std::vector<DOMElement*> found;
  if (!element) return found;
  DOMNodeList* list = element->getElementsByTagNameNS(X(ns).c_str(), X(local).c_str());
  // Copies the nodes out of the DOM's live list, so callers loop over a fixed vector.
  for (XMLSize_t i = 0; list && i < list->getLength(); ++i) found.push_back(static_cast<DOMElement*>(list->item(i)));
  return found;
}

// Accepts a null element, so calls can be nested: a missing "input" simply makes the search for
// its "body" give null.
DOMElement* FirstBelow(const DOMElement* element, const char* ns, const char* local) {
  if (!element) return nullptr;
  DOMNodeList* list = element->getElementsByTagNameNS(X(ns).c_str(), X(local).c_str());
  return list && list->getLength() > 0 ? static_cast<DOMElement*>(list->item(0)) : nullptr;
}

// Compares the namespace URI and the local name, so the prefix a document happens to use does not
// matter.
bool IsNamed(const DOMNode* node, const char* ns, const char* local) {
  if (!node || node->getNodeType() != DOMNode::ELEMENT_NODE) return false;
  return XmlToUtf8(node->getNamespaceURI()) == ns && XmlToUtf8(node->getLocalName()) == local;
}

// Direct children only, unlike Below. A null element gives an empty vector, which lets
// AnalyzeComplexType pass in a FirstChild result without testing it.
std::vector<DOMElement*> Children(const DOMElement* element, const char* ns, const char* local) {
  std::vector<DOMElement*> found;
  if (!element) return found;
  for (DOMNode* child = element->getFirstChild(); child; child = child->getNextSibling())
    if (IsNamed(child, ns, local)) found.push_back(static_cast<DOMElement*>(child));
  return found;
}

DOMElement* FirstChild(const DOMElement* element, const char* ns, const char* local) {
  std::vector<DOMElement*> children = Children(element, ns, local);
  return children.empty() ? nullptr : children.front();
}

// The first "documentation" below the element whose first child is text.
std::string DocumentationOf(const DOMElement* element) {
  // Below reaches every depth, so a service without a text of its own can get the one of a port
  // inside it.
  for (DOMElement* documentation : Below(element, kWsdlNamespace, "documentation")) {
    const DOMNode* first = documentation->getFirstChild();
    if (first && first->getNodeType() == DOMNode::TEXT_NODE) return XmlToUtf8(first->getNodeValue());
  }
  return {};
}

int16_t UseCode(const std::string& use) {
  if (use == "literal") return kWsdlUseLiteral;
  if (use == "encoded") return kWsdlUseEncoded;
  return kWsdlUseOther;
}

// The namespace the prefix is declared for on the element itself.
std::string DeclaredNamespace(const DOMElement* element, const std::string& prefix) {
  // Looks only at the xmlns attributes of this one element and not at its ancestors; a prefix
  // declared deeper in the document comes back empty and leaves the argument's type unresolved.
  if (!element) return {};
  const std::basic_string<XMLCh> ns = X(kXmlnsNamespace), name = Utf8ToXml(prefix);
  if (!element->hasAttributeNS(ns.c_str(), name.c_str())) return {};
  return XmlToUtf8(element->getAttributeNS(ns.c_str(), name.c_str()));
}

// The whole text has to match, prefix and brackets included: "xsd:int[]" gives "ArrayOfInt". Null
// for anything else makes the caller treat the type as unresolved.
const char* ArrayTypeName(const std::string& arrayType) {
  static const struct {
    const char* arrayType;
    const char* name;
  } kArrays[] = {{"xsd:boolean[]", "ArrayOfBoolean"}, {"xsd:int[]", "ArrayOfInt"},   {"xsd:time[]", "ArrayOfTime"},
                 {"xsd:float[]", "ArrayOfFloat"},     {"xsd:date[]", "ArrayOfDate"}, {"xsd:string[]", "ArrayOfString"}};
  for (const auto& entry : kArrays)
    if (arrayType == entry.arrayType) return entry.name;
  return nullptr;
}

// Resolves the types of the arguments; answers whether the last one handled stayed unresolved.
bool ResolveArgumentTypes(const DOMElement* definitions, WSDL_OperationInfo& info,
                          std::vector<std::unique_ptr<WSDL_ArgumentInfo>>& arguments) {
  bool unresolved = false;
  for (auto& argument : arguments) {
    const size_t colon = argument->type.find(':');
    // An argument described by an element has no type and is left alone, as is a type without a
    // prefix.
    if (argument->type.empty() || colon == std::string::npos) continue;
    const std::string prefix = argument->type.substr(0, colon), local = argument->type.substr(colon + 1);
    const std::string uri = DeclaredNamespace(definitions, prefix);
    unresolved = false;
    if (uri.empty()) {
      unresolved = true;
    } else if (uri == kSchemaNamespace || uri == kSoapEncodingNamespace) {
      // A built-in type keeps just its local name: "xsd:string" becomes "string" when xsd is
      // declared for the schema namespace.
      argument->type = local;
    } else {
      const char* resolved = nullptr;
      bool matched = false;
      // A type of the document's own is accepted only as a SOAP array. For "tns:ArrayOfint" this
      // finds the schema with the namespace of tns, its complexType "ArrayOfint", the restriction
      // of SOAP-ENC:Array and the arrayType attribute; "xsd:int[]" there makes the argument's type
      // "ArrayOfInt".
      for (DOMElement* types : Below(definitions, kWsdlNamespace, "types"))
        for (DOMElement* schema : Below(types, kSchemaNamespace, "schema")) {
          if (Attribute(schema, "targetNamespace") != uri) continue;
          for (DOMElement* complex : Below(schema, kSchemaNamespace, "complexType")) {
            if (Attribute(complex, "name") != local) continue;
            for (DOMElement* content : Below(complex, kSchemaNamespace, "complexContent"))
              for (DOMElement* restriction : Below(content, kSchemaNamespace, "restriction")) {
                if (Attribute(restriction, "base") != "SOAP-ENC:Array") continue;
                for (DOMElement* attribute : Below(restriction, kSchemaNamespace, "attribute")) {
                  if (Attribute(attribute, "ref") != "SOAP-ENC:arrayType") continue;
                  matched = true;
                  resolved = ArrayTypeName(AttributeNS(attribute, kWsdlNamespace, "arrayType"));
                }
              }
          }
        }
      if (matched && resolved)
        argument->type = resolved;
      else
        unresolved = true;
    }
    if (unresolved) {
      // The argument stays in the list with an empty type, so the number and order of the
      // arguments are kept. The flag is shared by inputs and outputs and is not cleared by a later
      // argument that resolves.
      argument->type.clear();
      info.unsupportedType = 1;
    }
  }
  return unresolved;
}

// Takes the first operation of that name in the port type, so operations that share a name all get
// the same one.
DOMElement* FindPortTypeOperation(const DOMElement* definitions, const std::string& operation,
                                  const std::string& portType) {
  for (DOMElement* type : Below(definitions, kWsdlNamespace, "portType")) {
    if (Attribute(type, "name") != portType) continue;
    for (DOMElement* candidate : Below(type, kWsdlNamespace, "operation"))
      if (Attribute(candidate, "name") == operation) return candidate;
  }
  return nullptr;
}

}  // namespace

std::string StripPrefix(const std::string& text) {
  const size_t colon = text.find(':');
  return colon == std::string::npos ? text : text.substr(colon + 1);
}

// The port type's text, stored in the info itself, goes before the text of the binding's
// operation.
std::string WSDL_OperationInfo::GetDocumentation() const {
  if (!documentation.empty()) return documentation;
  return operation ? operation->documentation : std::string();
}

std::string WSDL_OperationInfo::GetName() const { return operation ? operation->name : std::string(); }
std::string WSDL_OperationInfo::GetSoapAction() const { return operation ? operation->soapAction : std::string(); }
int16_t WSDL_OperationInfo::GetStyle() const { return operation ? operation->style : int16_t(kWsdlStyleRpc); }
std::string WSDL_OperationInfo::GetInputNamespace() const {
  return operation ? operation->inputNamespace : std::string();
}
std::string WSDL_OperationInfo::GetLocation() const { return port ? port->location : std::string(); }

// The values combine as bits: rpc 0 becomes 1 for the input and then 3 for the output, while
// document 4 stays as it is. The operation belongs to the binding, so the change shows in every
// info that shares it, and repeating the same value changes nothing more.
void WSDL_OperationInfo::AdjustStyle(int16_t by) {
  if (!operation) return;
  int16_t& style = operation->style;
  if (style == kWsdlStyleOther)
    style = by;
  else if (style == kWsdlStyleRpc || style == 1 || style == 2)
    style = int16_t(style | by);
}

// With duplicate names the first binding wins. The definition keeps ownership of the result.
WSDL_Binding* WSDL_Definition::FindBinding(const std::string& name) const {
  for (const auto& binding : bindings)
    if (binding->name == name) return binding.get();
  return nullptr;
}

WSDL_OperationInfo* WSDL_Definition::FindOperationInfo(const std::string& name) const {
  for (const auto& service : services)
    for (const auto& info : service->operations)
      if (info->operation && info->operation->name == name) return info.get();
  return nullptr;
}

XML_Schema_Analyzer::XML_Schema_Analyzer(DOMElement* schema)
    : fSchema(schema), fTargetNamespace(Attribute(schema, "targetNamespace")) {}

// Looks at direct children of the schema only, so a local element nested in a type is not taken
// for a global one.
DOMElement* XML_Schema_Analyzer::FindTopLevel(const std::string& name, const char* kind) const {
  for (DOMElement* child : Children(fSchema, kSchemaNamespace, kind))
    if (Attribute(child, "name") == name) return child;
  return nullptr;
}

// For a type whose sequence holds "name" of xsd:string and "age" of xsd:int, the leaves are
// "/name" with "string" and "/age" with "int". The path starts empty and each named element adds a
// slash and its name.
std::vector<std::unique_ptr<WSDL_ArgumentInfo>> XML_Schema_Analyzer::AnalyzeType(const std::string& typeName) {
  Leaves leaves;
  leaves.reserve(4);
  AnalyzeNamedType(typeName, std::string(), leaves, 0);
  return leaves;
}

void XML_Schema_Analyzer::AnalyzeNamedType(const std::string& name, const std::string& path, Leaves& out,
                                           int depth) {
  // Each call adds one to the depth, so a type that contains itself uses three per round (named
  // type, complex type, element) and ends after some twenty rounds. Leaves found until then are
  // kept.
  if (depth > kMostSchemaDepth) return;
  std::string local = name;
  const size_t colon = name.find(':');
  if (colon != std::string::npos) {
    const std::basic_string<XMLCh> prefix = Utf8ToXml(name.substr(0, colon));
    // This lookup also searches the ancestors, so prefixes declared on the definitions element
    // work for the schema inside it.
    const std::string uri = fSchema ? XmlToUtf8(fSchema->lookupNamespaceURI(prefix.c_str())) : std::string();
    local = name.substr(colon + 1);
    if (uri == kSchemaNamespace) {
      auto leaf = std::make_unique<WSDL_ArgumentInfo>();
      leaf->name = path;
      leaf->type = local;
      out.push_back(std::move(leaf));
      return;
    }
  }
  // Types are tried before elements, so where a type and an element share a name the type is used.
  if (DOMElement* complex = FindTopLevel(local, "complexType")) {
    AnalyzeComplexType(complex, path, out, depth + 1);
  } else if (DOMElement* simple = FindTopLevel(local, "simpleType")) {
    // A simple type is not followed further: its restriction base, as written, becomes the leaf's
    // type. One built by list or union adds no leaf.
    DOMElement* restriction = FirstChild(simple, kSchemaNamespace, "restriction");
    if (restriction && HasAttribute(restriction, "base")) {
      auto leaf = std::make_unique<WSDL_ArgumentInfo>();
      leaf->name = path;
      leaf->type = Attribute(restriction, "base");
      out.push_back(std::move(leaf));
    }
  } else if (DOMElement* element = FindTopLevel(local, "element")) {
    AnalyzeElement(element, path, out, depth + 1);
  } else {
    // A name the schema does not define at its top level still yields a leaf, with the bare name
    // as its type, so the field is not lost.
    auto leaf = std::make_unique<WSDL_ArgumentInfo>();
    leaf->name = path;
    leaf->type = local;
    out.push_back(std::move(leaf));
  }
}

void XML_Schema_Analyzer::AnalyzeElement(DOMElement* element, const std::string& path, Leaves& out, int depth) {
  if (depth > kMostSchemaDepth) return;
  std::string here = path;
  if (HasAttribute(element, "name")) here += "/" + Attribute(element, "name");
  // An inline complex type takes the place of the type attribute, which is read only when there is
  // none.
  if (DOMElement* complex = FirstChild(element, kSchemaNamespace, "complexType"))
    AnalyzeComplexType(complex, here, out, depth + 1);
  else
    AnalyzeNamedType(Attribute(element, "type"), here, out, depth + 1);
}

void XML_Schema_Analyzer::AnalyzeComplexType(DOMElement* type, const std::string& path, Leaves& out, int depth) {
  if (depth > kMostSchemaDepth) return;
  if (DOMElement* content = FirstChild(type, kSchemaNamespace, "complexContent")) {
    DOMElement* extension = FirstChild(content, kSchemaNamespace, "extension");
    if (!extension) return;
    // Inherited fields come first and get the same path as the extension's own, so both appear as
    // siblings. Complex content without an extension gives no leaves.
    AnalyzeNamedType(Attribute(extension, "base"), path, out, depth + 1);
    for (DOMElement* element : Children(FirstChild(extension, kSchemaNamespace, "sequence"), kSchemaNamespace, "element"))
      AnalyzeElement(element, path, out, depth + 1);
    return;
  }
  DOMElement* sequence = FirstChild(type, kSchemaNamespace, "sequence");
  if (!sequence) return;
  // Nothing resets the flag, so it covers all the types this analyzer has been asked about and not
  // just the latest.
  if (!Children(sequence, kSchemaNamespace, "any").empty()) fOpenContent = true;
  for (DOMElement* element : Children(sequence, kSchemaNamespace, "element")) AnalyzeElement(element, path, out, depth + 1);
}

WSDLAnalyzer::WSDLAnalyzer() { XMLLibraryInit(); }

// The order matters: the definition holds pointers into the document, and the document's nodes
// must be gone before Terminate shuts the XML library down.
WSDLAnalyzer::~WSDLAnalyzer() {
  fDefinition.reset();
  ForgetDocument();
  XMLPlatformUtils::Terminate();
}

// Zero stands for no document, so a second call does nothing.
void WSDLAnalyzer::ForgetDocument() {
  if (fDocument) CurrentXMLMgr().RemoveDocument(fDocument);
  fDocument = 0;
}

// Can be run again: the earlier result is dropped first, definition before document. The status
// starts as kWsdlNoDocument, so the early returns before the root check need not set it.
void WSDLAnalyzer::Analyze() {
  fDefinition.reset();
  ForgetDocument();
  fStatus = kWsdlNoDocument;
  if (!fBytes) return;
  // The parse of the DOM commands: no DTD, no outside entity, bounded in depth, size and expansion.
  XmlParseProblem problem;
  XMLQ9Doc* doc = ParseXmlBytes(std::string(fBytes, fLength), "WSDLBlob", XmlParseOptions{}, &problem);
  if (!doc) return;
  // Recorded before the root is checked, so that a document rejected below is still removed by the
  // next ForgetDocument.
  fDocument = doc->Identity();
  DOMElement* root = doc->Document() ? doc->Document()->getDocumentElement() : nullptr;
  if (!root) return;
  if (XmlToUtf8(root->getLocalName()) != "definitions") {
    fStatus = kWsdlNotDefinitions;
    return;
  }
  fDefinition = std::make_unique<WSDL_Definition>();
  // The status tells only that the root was accepted. A document without services gets an alert
  // and an empty definition, yet still reports kWsdlAnalysed.
  fStatus = kWsdlAnalysed;
  AnalyzeDefinitions(root);
}

void WSDLAnalyzer::AnalyzeDefinitions(DOMElement* definitions) {
  WSDL_Definition& definition = *fDefinition;
  const std::vector<DOMElement*> serviceElements = Below(definitions, kWsdlNamespace, "service");
  if (serviceElements.empty()) {
    ShowWebServiceMessage(kWebServiceUnreadable);
    return;
  }
  for (DOMElement* element : serviceElements) {
    auto service = std::make_unique<WSDL_Service>();
    service->name = Attribute(element, "name");
    service->documentation = DocumentationOf(element);
    for (DOMElement* portElement : Below(element, kWsdlNamespace, "port")) {
      auto port = std::make_unique<WSDL_Port>();
      port->name = Attribute(portElement, "name");
      // Names are stored without prefix here and in the binding's type, since FindBinding and
      // FindPortTypeOperation compare them with plain name attributes.
      port->binding = StripPrefix(Attribute(portElement, "binding"));
      for (DOMElement* address : Below(portElement, kSoapBindingNamespace, "address"))
        port->location = Attribute(address, "location");
      service->ports.push_back(std::move(port));
    }
    definition.services.push_back(std::move(service));
  }

  for (DOMElement* element : Below(definitions, kWsdlNamespace, "binding")) {
    auto binding = std::make_unique<WSDL_Binding>();
    binding->name = Attribute(element, "name");
    binding->type = StripPrefix(Attribute(element, "type"));
    for (DOMElement* soap : Below(element, kSoapBindingNamespace, "binding")) {
      // Any given style other than "rpc" counts as document; with none given the binding stays
      // kWsdlStyleOther, which the operations below read as having nothing to inherit.
      if (HasAttribute(soap, "style"))
        binding->style = Attribute(soap, "style") == "rpc" ? int16_t(kWsdlStyleRpc) : int16_t(kWsdlStyleDocument);
      if (HasAttribute(soap, "transport")) binding->transport = Attribute(soap, "transport") == kSoapHttpTransport;
    }
    for (DOMElement* operationElement : Below(element, kWsdlNamespace, "operation")) {
      auto operation = std::make_unique<WSDL_Operation>();
      operation->name = Attribute(operationElement, "name");
      operation->documentation = DocumentationOf(operationElement);
      // An operation that gives no style has its binding's, as WSDL says (a document service is no rpc one).
      bool styleGiven = false;
      for (DOMElement* soap : Below(operationElement, kSoapBindingNamespace, "operation")) {
        operation->soapAction = Attribute(soap, "soapAction");
        styleGiven = HasAttribute(soap, "style");
        const std::string style = Attribute(soap, "style");
        // A missing style is set to rpc for the moment and replaced by the binding's style below
        // if that has one. An unknown style becomes kWsdlStyleOther and also falls back on the
        // binding: under a document binding, 0 or 5 both end as 4.
        operation->style = !styleGiven || style == "rpc"           ? int16_t(kWsdlStyleRpc)
                           : style == "document" || style == "doc" ? int16_t(kWsdlStyleDocument)
                                                                   : int16_t(kWsdlStyleOther);
      }
      if (!styleGiven && binding->style != kWsdlStyleOther) operation->style = binding->style;
      if (DOMElement* body = FirstBelow(FirstBelow(operationElement, kWsdlNamespace, "input"), kSoapBindingNamespace,
                                        "body")) {
        operation->inputUse = UseCode(Attribute(body, "use"));
        operation->inputNamespace = Attribute(body, "namespace");
        operation->inputEncodingStyle = Attribute(body, "encodingStyle");
      }
      if (DOMElement* body = FirstBelow(FirstBelow(operationElement, kWsdlNamespace, "output"),
                                        kSoapBindingNamespace, "body")) {
        operation->outputUse = UseCode(Attribute(body, "use"));
        operation->outputNamespace = Attribute(body, "namespace");
        operation->outputEncodingStyle = Attribute(body, "encodingStyle");
      }
      if (operation->style == kWsdlStyleOther) operation->style = binding->style;
      binding->operations.push_back(std::move(operation));
    }
    definition.bindings.push_back(std::move(binding));
  }

  // Only the first schema found is kept for the analyzer, whereas ResolveArgumentTypes searches
  // every schema of the document.
  for (DOMElement* types : Below(definitions, kWsdlNamespace, "types"))
    if (DOMElement* schema = FirstChild(types, kSchemaNamespace, "schema")) {
      definition.schema = std::make_unique<XML_Schema_Analyzer>(schema);
      break;
    }

  // Needs the services and the bindings complete. Two ports on one binding give two infos that
  // share the same operation object; a port whose binding is not found gives none. The raw
  // pointers stay valid because the vectors own the objects through unique_ptr.
  for (auto& service : definition.services)
    for (auto& port : service->ports) {
      WSDL_Binding* binding = definition.FindBinding(port->binding);
      if (!binding) continue;
      for (auto& operation : binding->operations) {
        auto info = std::make_unique<WSDL_OperationInfo>();
        info->operation = operation.get();
        info->port = port.get();
        info->binding = binding;
        info->portTypeName = binding->type;
        service->operations.push_back(std::move(info));
      }
    }

  // Reported once at 45 before the first operation, then one higher after each: the 54th reaches
  // 99, and further ones stay there.
  int16_t thermometer = 45;
  if (progress) progress(progressRefcon, thermometer);
  for (auto& service : definition.services)
    for (auto& info : service->operations) {
      // Without a matching port type operation the info stays in the service, but with no
      // arguments and no message names.
      if (DOMElement* portOperation = FindPortTypeOperation(definitions, info->GetName(), info->portTypeName)) {
        info->documentation = DocumentationOf(portOperation);
        ReadArguments(definitions, *info, portOperation, true);
        ReadArguments(definitions, *info, portOperation, false);
      }
      if (thermometer < 99) ++thermometer;
      if (progress) progress(progressRefcon, thermometer);
    }
}

void WSDLAnalyzer::ReadArguments(DOMElement* definitions, WSDL_OperationInfo& info, DOMElement* portOperation,
                                 bool input) {
  DOMElement* side = FirstBelow(portOperation, kWsdlNamespace, input ? "input" : "output");
  if (!side) return;
  const std::string messageName = StripPrefix(Attribute(side, "message"));
  (input ? info.inputMessage : info.outputMessage) = messageName;
  auto& arguments = input ? info.inputs : info.outputs;
  for (DOMElement* message : Below(definitions, kWsdlNamespace, "message")) {
    if (Attribute(message, "name") != messageName) continue;
    for (DOMElement* part : Below(message, kWsdlNamespace, "part")) {
      if (!HasAttribute(part, "name")) continue;
      auto argument = std::make_unique<WSDL_ArgumentInfo>();
      argument->name = Attribute(part, "name");
      // The type keeps its prefix, because ResolveArgumentTypes needs it to find the namespace;
      // the element's prefix is not used and goes.
      argument->type = Attribute(part, "type");
      argument->element = StripPrefix(Attribute(part, "element"));
      arguments.push_back(std::move(argument));
    }
    // Only the first message of that name is read, so a duplicate cannot add its parts twice.
    break;
  }
  if (ResolveArgumentTypes(definitions, info, arguments)) info.AdjustStyle(input ? 1 : 2);
}
