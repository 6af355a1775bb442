// SaxHandlers: a SAX parse routed to a stack of element handlers. Each element asks the handler of
// its parent for its own (one that wants none gets a base handler, which passes it over with all its
// descendants); its text and attributes go to that handler, which is deleted at the element's end.
// Problems go to the current handler with their place and message in the program's characters.
#pragma once

#include <cstdint>
#include <string>

#include <xercesc/sax/HandlerBase.hpp>

class XML_Handlers {
 public:
  virtual ~XML_Handlers() = default;

  // The handler of a child element of that name (UTF-8), or none: the element is then passed over.
  virtual XML_Handlers* ChildHandler(const std::string& name);
  virtual void Attribute(const std::string& name, const std::string& value);
  // Text of the element, UTF-8, in pieces as the parser hands it.
  virtual void Characters(const std::string& text);
  // At the element's end, before the handler is deleted (not when a reset of the document deletes it).
  virtual void End();
  // Problems met while this handler was current: system id and message in Macintosh characters.
  virtual void Error(const std::string& systemId, int32_t line, int32_t column, const std::string& message);
  virtual void FatalError(const std::string& systemId, int32_t line, int32_t column, const std::string& message);
  virtual void Warning(const std::string& systemId, int32_t line, int32_t column, const std::string& message);

  XML_Handlers* parent = nullptr;
};

class SAX_Handlers : public xercesc::HandlerBase {
 public:
  // The first handler stays the bottom of the stack and is the caller's to delete.
  explicit SAX_Handlers(XML_Handlers* bottom = nullptr) : fBottom(bottom), fCurrent(bottom) {}
  ~SAX_Handlers() override;
  SAX_Handlers(const SAX_Handlers&) = delete;
  SAX_Handlers& operator=(const SAX_Handlers&) = delete;

  void SetBottom(XML_Handlers* bottom);
  XML_Handlers* Current() const { return fCurrent; }
  // How many handlers stand above the bottom one.
  int32_t Depth() const { return fDepth; }

  void startElement(const XMLCh* const name, xercesc::AttributeList& attributes) override;
  void endElement(const XMLCh* const name) override;
  void characters(const XMLCh* const text, const XMLSize_t length) override;
  // Every handler above the bottom one deleted; the bottom one is current again.
  void resetDocument() override;
  void error(const xercesc::SAXParseException& e) override;
  void fatalError(const xercesc::SAXParseException& e) override;
  void warning(const xercesc::SAXParseException& e) override;

 protected:
  enum class ProblemKind { kError, kFatal, kWarning };
  virtual void Problem(ProblemKind kind, const xercesc::SAXParseException& e);

 private:
  XML_Handlers* fBottom;
  XML_Handlers* fCurrent;
  int32_t fDepth = 0;
};

using SAXQ9EntityResolver = xercesc::EntityResolver;

// Every entity the parser asks for, the DTD included, is read from the one file it holds.
class SaxDTDRedirectHandlers : public SAXQ9EntityResolver {
 public:
  explicit SaxDTDRedirectHandlers(std::string path = {}) : fPath(std::move(path)) {}
  void SetPath(const std::string& path) { fPath = path; }
  const std::string& Path() const { return fPath; }
  xercesc::InputSource* resolveEntity(const XMLCh* const publicId, const XMLCh* const systemId) override;

 private:
  std::string fPath;  // native, UTF-8
};

// Text of the library (UTF-16) as UTF-8.
std::string XmlUtf8Of(const XMLCh* text, XMLSize_t length);
std::string XmlUtf8Of(const XMLCh* text);
