// WsdlAnalysis: a fetched WSDL document read into the small model the web-services wizard shows and
// generates proxy methods from: services with their ports, bindings with their operations, and per
// operation reachable from a port the joined information with its arguments' resolved types. Nothing
// here calls a remote server.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "toolbox/values/VObject.h"

class XMLQ9Doc;

// Operation styles; an rpc operation adds 1 or 2 for an input or output type left unresolved.
enum : int16_t {
  kWsdlStyleRpc = 0,
  kWsdlStyleDocument = 4,
  kWsdlStyleOther = 5,
};
// Uses of an operation's input and output.
enum : int16_t { kWsdlUseLiteral = 0, kWsdlUseEncoded = 1, kWsdlUseOther = 2 };
// Analysis status.
enum : int16_t { kWsdlAnalysed = 0, kWsdlNoDocument = 1, kWsdlNotDefinitions = 2 };

class WSDL_ArgumentInfo : public VObject {
 public:
  std::string name, type, element;
};

class WSDL_Operation : public VObject {
 public:
  std::string name, documentation, soapAction;
  int16_t style = kWsdlStyleRpc;
  int16_t inputUse = kWsdlUseOther;
  std::string inputNamespace, inputEncodingStyle;
  int16_t outputUse = kWsdlUseOther;
  std::string outputNamespace, outputEncodingStyle;
};

class WSDL_Port : public VObject {
 public:
  std::string name, binding, location;
};

class WSDL_Binding : public VObject {
 public:
  int16_t style = kWsdlStyleOther;
  bool transport = true;
  std::string name, type;
  std::vector<std::unique_ptr<WSDL_Operation>> operations;
};

class WSDL_OperationInfo : public VObject {
 public:
  WSDL_Operation* operation = nullptr;  // not owned
  WSDL_Port* port = nullptr;            // not owned
  WSDL_Binding* binding = nullptr;      // not owned
  std::string portTypeName, documentation, inputMessage, outputMessage;
  uint8_t unsupportedType = 0;
  std::vector<std::unique_ptr<WSDL_ArgumentInfo>> inputs, outputs;

  std::string GetDocumentation() const;
  // Through the binding operation and the port; empty when either is missing.
  std::string GetName() const;
  std::string GetSoapAction() const;
  int16_t GetStyle() const;
  std::string GetInputNamespace() const;
  std::string GetLocation() const;
  // An rpc operation whose input (by 1) or output (by 2) type stayed unresolved.
  void AdjustStyle(int16_t by);
};

class WSDL_Service : public VObject {
 public:
  std::string documentation, name;
  std::vector<std::unique_ptr<WSDL_Port>> ports;
  std::vector<std::unique_ptr<WSDL_OperationInfo>> operations;
};

class XML_Schema_Analyzer : public VObject {
 public:
  explicit XML_Schema_Analyzer(xercesc::DOMElement* schema);
  const std::string& GetTargetNamespace() const { return fTargetNamespace; }
  bool HasOpenContent() const { return fOpenContent; }
  // The schema's child of that kind ("element", "complexType" or "simpleType") with that name.
  xercesc::DOMElement* FindTopLevel(const std::string& name, const char* kind) const;
  // The leaf fields of a type (slash paths and type names), owned by the caller.
  std::vector<std::unique_ptr<WSDL_ArgumentInfo>> AnalyzeType(const std::string& typeName);

 private:
  using Leaves = std::vector<std::unique_ptr<WSDL_ArgumentInfo>>;
  void AnalyzeNamedType(const std::string& name, const std::string& path, Leaves& out, int depth);
  void AnalyzeElement(xercesc::DOMElement* element, const std::string& path, Leaves& out, int depth);
  void AnalyzeComplexType(xercesc::DOMElement* type, const std::string& path, Leaves& out, int depth);
  xercesc::DOMElement* fSchema;  // not owned
  std::string fTargetNamespace;
  bool fOpenContent = false;
};

class WSDL_Definition : public VObject {
 public:
  std::vector<std::unique_ptr<WSDL_Service>> services;
  std::vector<std::unique_ptr<WSDL_Binding>> bindings;
  std::unique_ptr<XML_Schema_Analyzer> schema;

  WSDL_Binding* FindBinding(const std::string& name) const;
  // The first operation info over the services in order whose operation has that name.
  WSDL_OperationInfo* FindOperationInfo(const std::string& name) const;
};

class WSDLAnalyzer : public VObject {
 public:
  WSDLAnalyzer();
  ~WSDLAnalyzer() override;
  WSDLAnalyzer(const WSDLAnalyzer&) = delete;
  WSDLAnalyzer& operator=(const WSDLAnalyzer&) = delete;

  // The bytes stay the caller's.
  void SetBytes(const char* bytes, size_t length) {
    fBytes = bytes;
    fLength = length;
  }
  void Analyze();
  int16_t GetStatus() const { return fStatus; }
  WSDL_Definition* GetDefinition() const { return fDefinition.get(); }
  // Told after each operation info is read, with the wizard's thermometer value (45 to 99).
  void (*progress)(void* refcon, int16_t percent) = nullptr;
  void* progressRefcon = nullptr;

 private:
  void AnalyzeDefinitions(xercesc::DOMElement* definitions);
  void ReadArguments(xercesc::DOMElement* definitions, WSDL_OperationInfo& info, xercesc::DOMElement* portOperation,
                     bool input);
  void ForgetDocument();

  const char* fBytes = nullptr;
  size_t fLength = 0;
  int16_t fStatus = kWsdlNoDocument;
  std::unique_ptr<WSDL_Definition> fDefinition;
  uint32_t fDocument = 0;  // the parse's document in the XML manager
};

// Everything up to and including the first ":" removed.
std::string StripPrefix(const std::string& text);
