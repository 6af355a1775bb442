// XmlDocuments: the DOM documents that methods hold, kept by one manager for the whole program, and
// the 16-character references that name a document and one of its nodes. Documents are parsed by
// Xerces-C with outside input in mind: no DTD or external entity is read unless a command asks for
// validation, entity expansion is counted, every byte a document takes comes from a budget of its
// own, and nesting deeper than kMostXmlDepth is refused.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/util/RefVectorOf.hpp>

#include "services/xml/XmlParseProblem.h"

// Error codes of the XML commands.
enum : int16_t {
  kXmlErrorBadName = 9918,
  kXmlErrorEncoding = 9919,
  kXmlErrorMissingValues = 9922,
  kXmlErrorEmptyAttributeName = 9923,
  kXmlErrorNoElement = 9925,
  kXmlErrorUnknownDocument = 9926,
  kXmlErrorUnknownDocumentLevel = 9927,
  kXmlErrorNoSuchChild = 9928,
  kXmlErrorChildIndex = 9929,
  kXmlErrorNoSuchAttribute = 9930,
  kXmlErrorAttributeIndex = 9931,
  kXmlErrorParse = 9935,
};

constexpr int64_t kMostXmlBytes = int64_t(1) << 30;
constexpr int32_t kMostXmlDepth = 2048;
constexpr uint32_t kMostEntityExpansions = 10000;
// What a parsed document may take beside its own size, and per byte of it.
constexpr int64_t kXmlMemoryBase = int64_t(64) << 20;
constexpr int64_t kXmlMemoryPerByte = 32;

class XmlMemoryBudget;
class XMLQ9SaxWriter;
class XMLQ9SaxReader;

class XMLQ9Doc {
 public:
  XMLQ9Doc(uint32_t identity, xercesc::DOMLSParser* builder, xercesc::DOMDocument* document,
           std::unique_ptr<XmlMemoryBudget> memory, bool ownsDocument);
  ~XMLQ9Doc();
  XMLQ9Doc(const XMLQ9Doc&) = delete;
  XMLQ9Doc& operator=(const XMLQ9Doc&) = delete;

  uint32_t Identity() const { return fIdentity; }
  xercesc::DOMDocument* Document() const { return fDocument; }
  // The node's identity, made on first use; 0 for none.
  uint32_t NodeIdentity(xercesc::DOMNode* node);
  // The live node of that identity, null when it names none.
  xercesc::DOMNode* NodeOf(uint32_t identity) const;
  // Forgets the node and everything beneath it (before it is released).
  void ForgetSubtree(xercesc::DOMNode* node);

  std::string doctypePublicId, doctypeSystemId, doctypeName, encoding, version, documentUri;
  XmlParseProblem problem;
  bool indentation = true;  // when it is written out

 private:
  uint32_t fIdentity;
  xercesc::DOMLSParser* fBuilder;
  xercesc::DOMDocument* fDocument;
  std::unique_ptr<XmlMemoryBudget> fMemory;
  bool fOwnsDocument;
  std::map<xercesc::DOMNode*, uint32_t> fIdentities;
  std::map<uint32_t, xercesc::DOMNode*> fNodes;
};

class XMLMgr {
 public:
  XMLQ9Doc* AddDocument(xercesc::DOMLSParser* builder, xercesc::DOMDocument* document,
                        std::unique_ptr<XmlMemoryBudget> memory, bool ownsDocument);
  // A document the program made and owns.
  XMLQ9Doc* AddCreatedDocument(xercesc::DOMDocument* document);
  XMLQ9Doc* FindDocument(uint32_t identity) const;
  void RemoveDocument(uint32_t identity);
  size_t DocumentCount() const { return fDocuments.size(); }

  // The sequential writers and the SAX readers, by the reference number of their open file.
  std::map<int16_t, std::shared_ptr<XMLQ9SaxWriter>> writers;
  std::map<int16_t, std::shared_ptr<XMLQ9SaxReader>> readers;

 private:
  std::vector<std::unique_ptr<XMLQ9Doc>> fDocuments;
};

// The program's manager, made on first use; DeleteXMLMgr closes every document (a database closed).
XMLMgr& CurrentXMLMgr();
void DeleteXMLMgr();
uint32_t NewXmlIdentity();
// The problem of the last parse that made no document.
XmlParseProblem& XmlLastParseProblem();

// The memory the library's Base64 routines take and hand back: one for the program, made on first use.
class XMemMgrQ9 : public xercesc::MemoryManager {
 public:
  xercesc::MemoryManager* getExceptionMemoryManager() override { return this; }
  void* allocate(XMLSize_t size) override { return ::operator new(size); }
  void deallocate(void* p) override { ::operator delete(p); }
};
XMemMgrQ9* SharedXMemMgrQ9();

void XMLLibraryInit();
// Whether the parser can write in the encoding of that name.
bool IsSupportedEncoding(const std::string& name);

// What the parser library's callers read of it beside its own interfaces.
namespace XMLQ9Utils {
// The qualified name and the value of attribute index (from 0) of a start of element's attributes,
// valid during that call.
const XMLCh* GetAttrName(const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t index);
const XMLCh* GetAttrValue(const xercesc::RefVectorOf<xercesc::XMLAttr>& attributes, XMLSize_t index);
// Whether the library's transcoding service makes a transcoder for the encoding's name.
bool isSupportedEncoding(const XMLCh* name);
}  // namespace XMLQ9Utils
std::string XMLEncodeHex8(uint32_t value);
uint32_t XMLDecodeHex8(const char* eight);
std::string MakeXMLReference(uint32_t document, uint32_t node);
// Characters 1 to 8 and 9 to 16 of the text; characters past its end count as absent.
void DecodeXMLReference(const std::string& reference, uint32_t* document, uint32_t* node);

struct XmlParseOptions {
  bool validate = false;
  std::string dtd;  // with validate: a DTD text (it holds "<?xml") or the location of one
};
// Parses the bytes (systemId names them in messages) into a new document of the manager; null with
// the problem recorded when it fails or breaks a bound.
XMLQ9Doc* ParseXmlBytes(const std::string& bytes, const char* systemId, const XmlParseOptions& options,
                        XmlParseProblem* problem);
XMLQ9Doc* ParseXmlFile(const std::string& path, const XmlParseOptions& options, XmlParseProblem* problem);
// A location that names a place on the network ("http:/" or "https:/" in it), read by the HTTP client
// only when a command names it: never because a document refers to it.
bool IsXmlUrl(const std::string& location);
// The body of a GET of the address (status 200, within the client's answer limit); false with the
// problem, which names the host. Runs in a language process: the network waits yield.
bool FetchXmlFromUrl(const std::string& url, std::string* bytes, XmlParseProblem* problem);
XMLQ9Doc* ParseXmlUrl(const std::string& url, const XmlParseOptions& options, XmlParseProblem* problem);

// UTF-16 of the DOM and UTF-8 of our side.
std::string XmlToUtf8(const XMLCh* text);
std::basic_string<XMLCh> Utf8ToXml(const std::string& text);
