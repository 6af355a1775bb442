// XmlDomSupport: what the DOM commands share: the reference of parameter 1 checked, failures
// raised, the references answered, an element's text and its attributes handed to arrays.
#include "services/xml/XmlDomSupport.h"

#include <cstring>

#include <xercesc/framework/MemBufFormatTarget.hpp>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbTextConversion.h"
#include "services/xml/XmlCommandValues.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ErrorReports.h"

using namespace xercesc;

namespace {

constexpr int16_t kXmlTexts = 440;
constexpr int16_t kLineWord = 9;
constexpr int16_t kColumnWord = 14;

}  // namespace

// Works in two steps: the report first, then, if no runtime error is pending after it, the code is
// raised so that the method still ends up with it.
void ReportCommandError(int16_t messageIndex, int16_t code, const std::string& detail) {
  ReportErrorFromList93(messageIndex, code, detail.empty() ? nullptr : &detail);
  if (PendingRuntimeError() != 0) return;  // an error method has it
  // The former setting is kept and put back, not simply turned on, so a caller that had alerts off
  // still has them off afterwards.
  const bool allowed = AlertsAllowed();
  SetAlertsAllowed(false);  // the alert above told it already
  RaiseCommandError(code);
  SetAlertsAllowed(allowed);
}

std::string XMLParseErrorText(int32_t line, int32_t column, const std::string& message) {
  return TbUtf8ToMacRomanApproximately(message) + " : " + TbIndText(kXmlTexts, kLineWord) + " " +
         std::to_string(line) + "," + TbIndText(kXmlTexts, kColumnWord) + " " + std::to_string(column) + ".";
}

std::string RunningMethodName() {
  const LanguageTask* task = CurrentLanguageTask();
  const MethodCall* call = task ? task->currentCall : nullptr;
  // A task, a current call and a positive method number are all needed before the lookup. Failing
  // one of them gives position 0 and so an empty name.
  const int16_t at = call && call->methodNumber > 0 ? FindMethodPosition(call->methodNumber) : 0;
  if (at <= 0) return {};
  const ProjectMethodEntry entry = ProjectMethodAt(at);
  // The name carries its length in its first byte, and the characters start at the second.
  return std::string(reinterpret_cast<const char*>(entry.name + 1), entry.name[0]);
}

// OK is set after the report, so the command ends with 0 even if an error method ran in between.
void FailXmlCommand(int16_t code, const std::string& detail) {
  ReportCommandError(kXmlReportCommand, code, detail);
  SetOK(false);
}

void SetXMLReferenceResult(CommandCall& call, uint32_t document, uint32_t node) {
  SetResultLanguageText(call, MakeXMLReference(document, node));
}

// The document and node of parameter 1, checked as the element commands check them; null after
// the error is raised.
DOMNode* ElementOf(CommandCall& call, XMLQ9Doc** doc) {
  uint32_t document = 0, node = 0;
  DecodeXMLReference(ParamToText(call, 1), &document, &node);
  *doc = nullptr;
  // Tested before the document, so the reference of zeros that a failed parse answers raises the
  // missing element, not the unknown document.
  if (node == 0) {
    FailXmlCommand(kXmlErrorNoElement);
    return nullptr;
  }
  *doc = CurrentXMLMgr().FindDocument(document);
  if (!*doc) {
    FailXmlCommand(kXmlErrorUnknownDocument);
    return nullptr;
  }
  DOMNode* found = (*doc)->NodeOf(node);
  // Here doc is already set although the result is null, so callers must test the returned node
  // and not doc.
  if (!found) FailXmlCommand(kXmlErrorNoElement);
  return found;
}

// The text children of the node, entity references walked; CDATA sections apart when asked for.
void CollectElementText(const DOMNode* node, std::string* text, std::string* cdata) {
  // Child elements are passed over with their contents: <a>x<b>y</b>z</a> gives "xz" for <a>.
  // Entity references are entered, and their text lands at its place in the order.
  for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
    switch (child->getNodeType()) {
      case DOMNode::TEXT_NODE: *text += XmlToUtf8(child->getNodeValue()); break;
      case DOMNode::CDATA_SECTION_NODE:
        // Without a cdata string the section is left out altogether; it is not added to the text.
        if (cdata) *cdata += XmlToUtf8(child->getNodeValue());
        break;
      case DOMNode::ENTITY_REFERENCE_NODE:
      case DOMNode::ENTITY_NODE: CollectElementText(child, text, cdata); break;
      default: break;
    }
  }
}

// Takes null and gives an empty text, which CmdWalkElement relies on when it finds nothing. It
// serves attributes too, since the DOM keeps their values as text children.
std::string TextOf(const DOMNode* node) {
  std::string text;
  if (node) CollectElementText(node, &text, nullptr);
  return text;
}

bool IsElement(const DOMNode* node) { return node && node->getNodeType() == DOMNode::ELEMENT_NODE; }

void ElementAttributesToLists(const DOMNode* element, std::vector<std::string>* names,
                              std::vector<std::string>* values) {
  const DOMNamedNodeMap* attributes = element->getAttributes();
  // The DOM gives null here for a node that is no element. The lists then stay as they came, since
  // this method only appends.
  if (!attributes) return;
  for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
    names->push_back(LanguageText(XmlToUtf8(attributes->item(i)->getNodeName())));
    values->push_back(LanguageText(TextOf(attributes->item(i))));
  }
}

void ListsToArrayParams(CommandCall& call, int16_t first, const std::vector<std::string>& names,
                        const std::vector<std::string>& values) {
  // With first at 5, four parameters mean that no attributes were asked for, five raise the error
  // because the values have nowhere to go, and six fill both arrays.
  if (call.paramCount < first) return;
  if (call.paramCount < first + 1) {
    FailXmlCommand(kXmlErrorMissingValues, RunningMethodName());
    return;
  }
  AppendToTextArray(call, first, names);
  AppendToTextArray(call, int16_t(first + 1), values);
}


// The document or the node alone, through the DOM's serializer, in that encoding.
std::string SerialiseXmlNode(XMLQ9Doc& doc, xercesc::DOMNode* node, const std::string& encoding, bool byteOrderMark) {
  static const XMLCh kLs[] = {chLatin_L, chLatin_S, chNull};
  DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(kLs);
  DOMLSSerializer* serializer = implementation->createLSSerializer();
  DOMConfiguration* c = serializer->getDomConfig();
  c->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, doc.indentation);
  c->setParameter(XMLUni::fgDOMWRTBOM, byteOrderMark);
  static const XMLCh kNewLine[] = {chCR, chLF, chNull};
  serializer->setNewLine(kNewLine);
  MemBufFormatTarget target;
  DOMLSOutput* output = implementation->createLSOutput();
  const std::basic_string<XMLCh> name = Utf8ToXml(encoding);
  output->setEncoding(name.c_str());
  output->setByteStream(&target);
  DOMNode* whole = doc.Document();
  // The root element stands for the whole document, so what lies outside the root is written as
  // well. Another node is written alone.
  serializer->write(!node || node == doc.Document()->getDocumentElement() ? whole : node, output);
  // Copied by length, since UTF-16 output contains zero bytes, and before the serializer's objects
  // are released.
  std::string bytes(reinterpret_cast<const char*>(target.getRawBuffer()), target.getLen());
  output->release();
  serializer->release();
  return bytes;
}

std::string SkipXmlDeclaration(const std::string& text) {
  size_t at = 0;
  // A byte order mark is dropped whether or not a declaration follows. A declaration that is never
  // closed leaves an empty text.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
  if (text.compare(at, 5, "<?xml") != 0) return text.substr(at);
  const size_t end = text.find("?>", at);
  return end == std::string::npos ? std::string() : text.substr(end + 2);
}
