// XmlDomSupport: what the DOM commands share: the reference of parameter 1 checked, failures
// raised, the references answered, an element's text and its attributes handed to arrays.
#include "services/xml/XmlDomSupport.h"

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "services/xml/XmlCommandValues.h"

using namespace xercesc;

void FailXmlCommand(int16_t code) {
  RaiseCommandError(code);
  SetOK(false);
}

void SetReference(CommandCall& call, uint32_t document, uint32_t node) {
  SetResultLanguageText(call, MakeXMLReference(document, node));
}

// The document and node of parameter 1, checked as the element commands check them; null after
// the error is raised.
DOMNode* ElementOf(CommandCall& call, XMLQ9Doc** doc) {
  uint32_t document = 0, node = 0;
  DecodeXMLReference(ParamToText(call, 1), &document, &node);
  *doc = nullptr;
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
  if (!found) FailXmlCommand(kXmlErrorNoElement);
  return found;
}

// The text children of the node, entity references walked; CDATA sections apart when asked for.
void CollectElementText(const DOMNode* node, std::string* text, std::string* cdata) {
  for (const DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) {
    switch (child->getNodeType()) {
      case DOMNode::TEXT_NODE: *text += XmlToUtf8(child->getNodeValue()); break;
      case DOMNode::CDATA_SECTION_NODE:
        if (cdata) *cdata += XmlToUtf8(child->getNodeValue());
        break;
      case DOMNode::ENTITY_REFERENCE_NODE:
      case DOMNode::ENTITY_NODE: CollectElementText(child, text, cdata); break;
      default: break;
    }
  }
}

std::string TextOf(const DOMNode* node) {
  std::string text;
  if (node) CollectElementText(node, &text, nullptr);
  return text;
}

bool IsElement(const DOMNode* node) { return node && node->getNodeType() == DOMNode::ELEMENT_NODE; }

// Each attribute's name and text appended to the two arrays of parameters first and first + 1.
void AttributesToArrays(CommandCall& call, const DOMNode* element, int16_t first) {
  if (call.paramCount < first) return;
  if (call.paramCount < first + 1) {
    FailXmlCommand(kXmlErrorMissingValues);
    return;
  }
  std::vector<std::string> names, values;
  if (const DOMNamedNodeMap* attributes = element->getAttributes()) {
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) {
      names.push_back(LanguageText(XmlToUtf8(attributes->item(i)->getNodeName())));
      values.push_back(LanguageText(TextOf(attributes->item(i))));
    }
  }
  AppendToTextArray(call, first, names);
  AppendToTextArray(call, int16_t(first + 1), values);
}

