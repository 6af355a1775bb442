// SOAP_Handlers: the reader of SOAP messages, a SAX parse (libxml2) of an envelope held in memory. On
// the server the first element of the Body is the called method and its children are the call's
// parameters, each a result slot with its name, kind and text; faults, multi-reference arrays and
// hrefs are read as a client reads them. The parse never touches the network, loads no DTD and
// refuses a document that declares one (so no entity is ever expanded); texts arrive in the
// program's (Macintosh) characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "services/xml/SoapCodes.h"

struct SoapResultSlot {
  uint8_t kind = 0;  // a value tag, 0 until a type is read
  std::string name;
  bool isArray = false;
  bool hasValue = false;
  std::string value;
  std::vector<std::string> elements;
};

class SOAP_Handlers {
 public:
  const std::string& Messages() const { return fMessages; }
  const std::string& ElementName() const { return fElementName; }
  const std::string& ElementNamespace() const { return fElementNamespace; }
  bool HasElement() const { return fHasElement; }
  int32_t FaultKind() const { return fFaultKind; }
  const std::string& FaultText() const { return fFaultText; }
  int32_t EnvelopeVersion() const { return fEnvelopeVersion; }
  void SetEnvelopeVersion(int32_t version) { fEnvelopeVersion = version; }
  int32_t ErrorState() const { return fErrorState; }
  bool Overflow() const { return fOverflow; }
  int32_t ResultCount() const { return fResultCount; }
  const SoapResultSlot& Result(int32_t i) const { return fSlots[size_t(i)]; }

  // The fault a called method stores (command 781): nothing when no text is given.
  void SetFault(int32_t kind, const std::string* text);
  int32_t GetFaultKind() const { return fServerFaultKind; }
  const std::string& GetFaultText() const { return fServerFaultText; }
  bool HasServerFault() const { return fHasServerFault; }

  // The SAX events, in UTF-8 as the parser gives them.
  void StartElement(const std::string& localName, const std::string& uri,
                    const std::vector<std::pair<std::string, std::string>>& attributeNames,
                    const std::vector<std::string>& attributeValues);
  void EndElement(const std::string& localName, const std::string& uri);
  void Characters(const char* utf8, int length);
  void FatalError(long line, long column, const std::string& message);
  void Refuse(const std::string& message);
  // The elements all arrays of a message may announce together (what its bytes could hold).
  void SetElementBudget(int64_t elements) { fElementBudget = elements; }
  // Once the parse is over: every collected text in the program's characters.
  void ConvertTexts();

 private:
  void AddMessage(const std::string& message);
  bool InEnvelopeNamespace(const std::string& uri) const;
  void MakeArray(SoapResultSlot& slot, const std::string& typeValue, int32_t count);
  void MultiReference(const std::vector<std::pair<std::string, std::string>>& names,
                      const std::vector<std::string>& values, size_t idAt);
  void ResultAttributes(const std::vector<std::pair<std::string, std::string>>& names,
                        const std::vector<std::string>& values);

  std::string fMessages;
  std::string fElementName, fElementNamespace;
  bool fHasElement = false;
  int32_t fFaultKind = kSoapFaultNone;
  std::string fFaultText;
  std::vector<SoapResultSlot> fSlots = std::vector<SoapResultSlot>(kMostSoapResults);
  bool fOverflow = false;
  int32_t fEnvelopeVersion = 0;
  int32_t fErrorState = kSoapParseFine;
  std::string fServerFaultText;
  int32_t fServerFaultKind = 0;
  bool fHasServerFault = false;
  int32_t fState = 0;
  int32_t fResultIndex = 0;
  int32_t fResultCount = 0;
  int32_t fElementIndex = 0;
  std::string fFaultCode;
  int64_t fElementBudget = 0;
  struct Href {
    std::string name, id;
  };
  std::vector<Href> fHrefs = std::vector<Href>(kMostSoapResults);
};

// A new reader filled by a SAX parse of the bytes; never null.
std::unique_ptr<SOAP_Handlers> ParseSoapResponse(const char* bytes, int32_t length);

// The XML Schema name of a value kind: context 0 answers "string" for a kind without a name, context
// 1 answers empty for it, context 2 also writes a BLOB as "string".
std::string XsdTypeName(uint8_t kind, int context);
// The value kind a type attribute names (its prefix dropped), as a scalar or as an array.
uint8_t KindFromXsdType(const std::string& type, bool asArray);
// UTF-8 to the program's characters.
std::string Utf8ToMac(const std::string& utf8);
