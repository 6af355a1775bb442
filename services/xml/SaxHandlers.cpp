#include "services/xml/SaxHandlers.h"

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/sax/AttributeList.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLString.hpp>

#include <algorithm>
#include <climits>

#include "platform/porting/TbTextConversion.h"

using namespace xercesc;

namespace {

int32_t Clamped(XMLFileLoc at) { return int32_t(std::min<XMLFileLoc>(at, INT32_MAX)); }
}  // namespace

std::string XmlUtf8Of(const XMLCh* text, XMLSize_t length) {
  if (!text || length == 0) return {};
  // Names and most values are ASCII: they need no transcoder.
  std::string ascii(length, '\0');
  XMLSize_t i = 0;
  for (; i < length && text[i] < 0x80; ++i) ascii[i] = char(text[i]);
  if (i == length) return ascii;
  TranscodeToStr utf8(text, length, "UTF-8");
  return std::string(reinterpret_cast<const char*>(utf8.str()), utf8.length());
}

std::string XmlUtf8Of(const XMLCh* text) { return text ? XmlUtf8Of(text, XMLString::stringLen(text)) : std::string(); }

XML_Handlers* XML_Handlers::ChildHandler(const std::string&) { return nullptr; }
void XML_Handlers::Attribute(const std::string&, const std::string&) {}
void XML_Handlers::Characters(const std::string&) {}
void XML_Handlers::End() {}
void XML_Handlers::Error(const std::string&, int32_t, int32_t, const std::string&) {}
void XML_Handlers::FatalError(const std::string&, int32_t, int32_t, const std::string&) {}
void XML_Handlers::Warning(const std::string&, int32_t, int32_t, const std::string&) {}

SAX_Handlers::~SAX_Handlers() { resetDocument(); }

void SAX_Handlers::SetBottom(XML_Handlers* bottom) {
  resetDocument();
  fBottom = fCurrent = bottom;
}

void SAX_Handlers::startElement(const XMLCh* const name, AttributeList& attributes) {
  XML_Handlers* child = fCurrent ? fCurrent->ChildHandler(XmlUtf8Of(name)) : nullptr;
  if (!child) child = new XML_Handlers;
  child->parent = fCurrent;
  for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
    child->Attribute(XmlUtf8Of(attributes.getName(i)), XmlUtf8Of(attributes.getValue(i)));
  fCurrent = child;
  ++fDepth;
}

void SAX_Handlers::endElement(const XMLCh* const) {
  // An end the parser reports without its start (after a problem) leaves the bottom alone.
  if (fDepth == 0 || !fCurrent) return;
  XML_Handlers* ended = fCurrent;
  fCurrent = ended->parent;
  --fDepth;
  ended->End();
  delete ended;
}

void SAX_Handlers::characters(const XMLCh* const text, const XMLSize_t length) {
  if (fCurrent) fCurrent->Characters(XmlUtf8Of(text, length));
}

void SAX_Handlers::resetDocument() {
  while (fDepth > 0 && fCurrent) {
    XML_Handlers* above = fCurrent;
    fCurrent = above->parent;
    delete above;
    --fDepth;
  }
  fDepth = 0;
  fCurrent = fBottom;
}

void SAX_Handlers::error(const SAXParseException& e) { Problem(ProblemKind::kError, e); }
void SAX_Handlers::fatalError(const SAXParseException& e) { Problem(ProblemKind::kFatal, e); }
void SAX_Handlers::warning(const SAXParseException& e) { Problem(ProblemKind::kWarning, e); }

void SAX_Handlers::Problem(ProblemKind kind, const SAXParseException& e) {
  if (!fCurrent) return;
  const std::string id = TbUtf8ToMacRomanApproximately(XmlUtf8Of(e.getSystemId()));
  const std::string message = TbUtf8ToMacRomanApproximately(XmlUtf8Of(e.getMessage()));
  const int32_t line = Clamped(e.getLineNumber()), column = Clamped(e.getColumnNumber());
  switch (kind) {
    case ProblemKind::kError: fCurrent->Error(id, line, column, message); break;
    case ProblemKind::kFatal: fCurrent->FatalError(id, line, column, message); break;
    case ProblemKind::kWarning: fCurrent->Warning(id, line, column, message); break;
  }
}

InputSource* SaxDTDRedirectHandlers::resolveEntity(const XMLCh* const, const XMLCh* const) {
  const std::u16string path = TbUtf8ToUtf16(fPath);
  return new LocalFileInputSource(reinterpret_cast<const XMLCh*>(path.c_str()));
}
