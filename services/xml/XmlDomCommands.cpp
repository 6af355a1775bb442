// XmlDomCommands: texts cross here between the language's characters (Macintosh) and the DOM's
// UTF-16; a document's bytes are parsed as they are, a text variable's as UTF-8 of its characters.
// A failed check raises its code as a runtime error, which an error method receives; OK tells the
// rest.
#include "services/xml/XmlDomCommands.h"

#include <cstdlib>
#include <cstring>

#include <xercesc/util/XMLException.hpp>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "language/core/ValueTexts.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "services/xml/XmlCommandValues.h"
#include "services/xml/XmlDocuments.h"
#include "services/xml/XmlDomSupport.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/LangValue.h"

using namespace xercesc;

namespace {

// RegisterXmlDomCommands files each routine under its number here, and the same number comes back
// as call.command, which is how Walk tells the commands that share a routine apart.
enum : int16_t {
  kCmdParseXmlFile = 719,
  kCmdParseXmlVariable = 720,
  kCmdGetXmlDocumentInformation = 721,
  kCmdCloseXmlDocument = 722,
  kCmdFirstChildElement = 723,
  kCmdNextSiblingElement = 724,
  kCmdChildElementByNameAndIndex = 725,
  kCmdCountChildElementsByName = 726,
  kCmdCountAttributes = 727,
  kCmdGetAttributeByName = 728,
  kCmdGetAttributeByIndex = 729,
  kCmdGetElementName = 730,
  kCmdGetElementValue = 731,
  kCmdGetXmlParseError = 732,
  kCmdParentElement = 923,
  kCmdPreviousSiblingElement = 924,
  kCmdLastChildElement = 925,
};

// The selector that CmdGetXmlDocumentInformation takes as parameter 2. Another value is no error
// there and gives an empty text.
enum : int32_t {
  kInfoPublicId = 1,
  kInfoSystemId = 2,
  kInfoName = 3,
  kInfoEncoding = 4,
  kInfoVersion = 5,
  kInfoUri = 6,
};

constexpr size_t kMostShortText = 255;
constexpr char kImportPrompt[] = "Import data XML";

// How ParseAndAnswer reads its bytes argument: as the document itself, as a native path or as a
// URL. Its systemId goes to the parser only for kBytes; the other two sources pass null.
enum class Source { kBytes, kFile, kUrl };

// The common end of both parse commands, so parameters 2 (validate) and 3 (DTD) mean the same in
// each. Success answers a reference to the document and its root element and gives back the
// document. Failure raises the parse error, sets OK to 0, answers a reference of zeros and gives
// back null.
XMLQ9Doc* ParseAndAnswer(CommandCall& call, const std::string& bytes, const char* systemId, Source source) {
  XmlParseOptions options;
  if (call.paramCount >= 2) options.validate = ParamToBoolean(call, 2);
  if (call.paramCount >= 3) {
    // A DTD text as it stands; a location made native, unless it names a network place.
    const std::string dtd = ParamToText(call, 3);
    const std::string utf8 = TbMacRomanToUtf8(dtd);
    // An empty DTD, one containing "<?xml" and a URL go on as UTF-8. Anything else is taken for a
    // path and converted from the Macintosh text, not from its UTF-8 copy.
    options.dtd = dtd.empty() || utf8.find("<?xml") != std::string::npos || IsXmlUrl(utf8) ? utf8 : ParamPathToNative(dtd);
  }
  XmlParseProblem problem;
  SetOK(true);
  XMLQ9Doc* doc = source == Source::kFile  ? ParseXmlFile(bytes, options, &problem)
                  : source == Source::kUrl ? ParseXmlUrl(bytes, options, &problem)
                                           : ParseXmlBytes(bytes, systemId, options, &problem);
  if (!doc) {
    // Stored before the report, so that the problem is already in place when the report reaches an
    // error method. With no document made, CmdGetXmlParseError can answer only from here.
    XmlLastParseProblem() = problem;
    ReportCommandError(kXmlReportParser, kXmlErrorParse,
                       XMLParseErrorText(problem.line, problem.column, problem.message));
    // Set after the report, so that OK is 0 at the end whatever ran during the report.
    SetOK(false);
    SetXMLReferenceResult(call, 0, 0);
    return nullptr;
  }
  SetXMLReferenceResult(call, doc->Identity(), doc->NodeIdentity(doc->Document()->getDocumentElement()));
  return doc;
}

// Without a location the user chooses the file; a network place is read by the HTTP client.
void CmdParseXmlFile(CommandCall& call) {
  const std::string location = call.paramCount >= 1 ? TbMacRomanToUtf8(ParamToText(call, 1)) : std::string();
  if (IsXmlUrl(location)) {
    ParseAndAnswer(call, location, nullptr, Source::kUrl);
    return;
  }
  // The path is read afresh from the parameter, because location is already UTF-8 and served only
  // for the URL test. An empty location and a conversion that yields nothing both lead to the
  // dialog.
  std::string path = location.empty() ? std::string() : GetNativePathParam(call, 1);
  if (path.empty()) {
    FileDialogRequest request;
    FileDialogFilter xml;
    xml.description = "XML";
    xml.extension = "XML";
    FileDialogFilter all;
    all.allFiles = true;
    request.filters = {xml, all};
    request.prompt = kImportPrompt;
    FileDialogAnswer answer;
    if (VSystem::SelectFileToOpen(request, &answer) == 0) path = answer.path;
  }
  // Reached empty only when the dialog gave no file. That ends with OK 0 and a reference of zeros,
  // and no error is raised.
  if (path.empty()) {
    SetOK(false);
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  ParseAndAnswer(call, path, nullptr, Source::kFile);
}

void CmdParseXmlVariable(CommandCall& call) {
  LangValue value;
  if (TbHandle blob = GetParameterBlob(call, 1, value)) {
    // Copied by the handle's size and not up to a zero byte, since a document in UTF-16 holds zero
    // bytes throughout.
    const std::string bytes(*blob, size_t(TbGetHandleSize(blob)));
    ParseAndAnswer(call, bytes, "Blob", Source::kBytes);
    return;
  }
  const uint8_t* text = nullptr;
  int32_t length = 0;
  // A value that is no text and an empty text end alike: OK 0, a reference of zeros, and no parse
  // and no error.
  if (!LangValueText(value, &text, &length) || length <= 0) {
    SetOK(false);
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  ParseAndAnswer(call, TbMacRomanToUtf8(std::string(reinterpret_cast<const char*>(text), size_t(length))), "Blob",
                 Source::kBytes);
}

void CmdGetXmlDocumentInformation(CommandCall& call) {
  uint32_t document = 0, node = 0;
  DecodeXMLReference(ParamToText(call, 1), &document, &node);
  // Only the document half of the reference counts here, so a reference to any of its elements
  // serves. An unknown document leaves the text empty.
  const XMLQ9Doc* doc = CurrentXMLMgr().FindDocument(document);
  std::string text;
  if (doc) {
    switch (GetParamLong(call, 2)) {
      case kInfoPublicId: text = doc->doctypePublicId; break;
      case kInfoSystemId: text = doc->doctypeSystemId; break;
      case kInfoName: text = doc->doctypeName; break;
      case kInfoEncoding: text = doc->encoding; break;
      case kInfoVersion: text = doc->version; break;
      case kInfoUri: text = doc->documentUri; break;
      default: break;
    }
  }
  // Converted first and cut afterwards: Macintosh text has one byte for a character, so the limit
  // of 255 counts characters, while a cut in UTF-8 could split one.
  std::string shown = TbUtf8ToMacRomanApproximately(text);
  if (shown.size() > kMostShortText) shown.resize(kMostShortText);
  SetResultLanguageText(call, shown);
}

// Without a known document, the problem of the last parse that made none: the method can tell why.
void CmdGetXmlParseError(CommandCall& call) {
  uint32_t document = 0, node = 0;
  DecodeXMLReference(ParamToText(call, 1), &document, &node);
  const XMLQ9Doc* doc = CurrentXMLMgr().FindDocument(document);
  // The document's own problem comes before the shared one, so a reference that still resolves is
  // not answered with the failure of another parse.
  const XmlParseProblem& problem = doc ? doc->problem : XmlLastParseProblem();
  std::string message = TbUtf8ToMacRomanApproximately(problem.message);
  if (message.size() > kMostShortText) message.resize(kMostShortText);
  StoreTextInParam(call, 2, message);
  if (call.paramCount >= 3) SetVariableParamLong(call, 3, problem.line);
  if (call.paramCount >= 4) SetVariableParamLong(call, 4, problem.column);
}

// The node half of the reference is ignored: the reference of any element closes the whole
// document, not that element alone.
void CmdCloseXmlDocument(CommandCall& call) {
  uint32_t document = 0, node = 0;
  DecodeXMLReference(ParamToText(call, 1), &document, &node);
  if (!CurrentXMLMgr().FindDocument(document)) {
    FailXmlCommand(kXmlErrorUnknownDocument);
    return;
  }
  CurrentXMLMgr().RemoveDocument(document);
  SetOK(true);
}

// Tests the given node first and moves on only when it is no element, so callers pass the first
// candidate and not the starting point. With the children text, comment, <a>, a forward call on
// the text returns <a>. Null in gives null out.
DOMNode* NextElement(DOMNode* node, bool forward) {
  while (node && !IsElement(node)) node = forward ? node->getNextSibling() : node->getPreviousSibling();
  return node;
}

// The walks: each finds one node from the element, or none.
DOMNode* Walk(int16_t command, DOMNode* from) {
  switch (command) {
    case kCmdFirstChildElement: return NextElement(from->getFirstChild(), true);
    case kCmdNextSiblingElement: return NextElement(from->getNextSibling(), true);
    case kCmdPreviousSiblingElement: return NextElement(from->getPreviousSibling(), false);
    case kCmdLastChildElement: return NextElement(from->getLastChild(), false);
    // The parent is answered without the element test of the other walks. For the root element it
    // is the document node, which the DOM names "#document".
    case kCmdParentElement: return from->getParentNode();
    default: return nullptr;
  }
}

// Serves all five walks. Finding nothing is no error: OK becomes 0, the name and text parameters
// are emptied, and the reference still carries the document. Only a bad reference in parameter 1
// raises an error, inside ElementOf.
void CmdWalkElement(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) {
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  DOMNode* found = Walk(call.command, from);
  SetOK(found != nullptr);
  if (call.paramCount >= 2) StoreTextInParam(call, 2, found ? LanguageText(XmlToUtf8(found->getNodeName())) : "");
  if (call.paramCount >= 3) StoreTextInParam(call, 3, LanguageText(TextOf(found)));
  SetXMLReferenceResult(call, doc->Identity(), doc->NodeIdentity(found));
}

void CmdChildElementByNameAndIndex(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) {
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  const std::basic_string<XMLCh> name = Utf8ToXml(TbMacRomanToUtf8(ParamToText(call, 2)));
  const int32_t index = GetParamLong(call, 3);
  if (index < 1) {
    FailXmlCommand(kXmlErrorChildIndex);
    SetXMLReferenceResult(call, doc->Identity(), 0);
    return;
  }
  int32_t seen = 0;
  for (DOMNode* child = from->getFirstChild(); child; child = child->getNextSibling()) {
    // The order of the tests matters: seen grows only for an element that has the name. With the
    // children <a>, <b>, <a> and index 2 for "a", the first makes seen 1, <b> stops at the name,
    // and the last makes seen 2 and is taken.
    if (!IsElement(child) || name != child->getNodeName() || ++seen != index) continue;
    if (call.paramCount >= 4) StoreTextInParam(call, 4, LanguageText(TextOf(child)));
    std::vector<std::string> names, values;
    ElementAttributesToLists(child, &names, &values);
    // Names go to parameter 5 and values to parameter 6, after the element's text in parameter 4.
    ListsToArrayParams(call, 5, names, values);
    SetOK(true);
    SetXMLReferenceResult(call, doc->Identity(), doc->NodeIdentity(child));
    return;
  }
  // With seen at 0 no child has the name. Otherwise the name exists and the index is too great, as
  // index 3 is when two children match.
  FailXmlCommand(seen == 0 ? kXmlErrorNoSuchChild : kXmlErrorChildIndex);
  SetXMLReferenceResult(call, doc->Identity(), 0);
}

// Uses the same test as CmdChildElementByNameAndIndex, on direct children only, so the count is
// also the greatest index that command accepts for the name.
void CmdCountChildElementsByName(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  const std::basic_string<XMLCh> name = Utf8ToXml(TbMacRomanToUtf8(ParamToText(call, 2)));
  int32_t count = 0;
  for (DOMNode* child = from->getFirstChild(); child; child = child->getNextSibling())
    if (IsElement(child) && name == child->getNodeName()) ++count;
  SetResultLong(call, count);
  SetOK(true);
}

void CmdCountAttributes(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  const DOMNamedNodeMap* attributes = from->getAttributes();
  SetResultLong(call, attributes ? int32_t(attributes->getLength()) : 0);
  SetOK(true);
}

void CmdGetAttributeByName(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  const std::basic_string<XMLCh> name = Utf8ToXml(TbMacRomanToUtf8(ParamToText(call, 2)));
  const DOMNamedNodeMap* attributes = from->getAttributes();
  // An empty name is not looked up and ends as an attribute that does not exist.
  const DOMNode* found = attributes && !name.empty() ? attributes->getNamedItem(name.c_str()) : nullptr;
  if (!found) {
    FailXmlCommand(kXmlErrorNoSuchAttribute);
    return;
  }
  if (call.paramCount >= 3) StoreTextInParam(call, 3, LanguageText(TextOf(found)));
  SetOK(true);
}

void CmdGetAttributeByIndex(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  const int32_t index = GetParamLong(call, 2);
  const DOMNamedNodeMap* attributes = from->getAttributes();
  // The language counts from 1 and the DOM from 0, so index 1 asks for item(0). The test for 1 or
  // more keeps 0 from turning into a huge unsigned number. Past the end item gives null, which
  // raises the same error.
  const DOMNode* found = attributes && index >= 1 ? attributes->item(XMLSize_t(index - 1)) : nullptr;
  if (!found) {
    FailXmlCommand(kXmlErrorAttributeIndex);
    return;
  }
  if (call.paramCount >= 3) StoreTextInParam(call, 3, LanguageText(XmlToUtf8(found->getNodeName())));
  if (call.paramCount >= 4) StoreTextInParam(call, 4, LanguageText(TextOf(found)));
  SetOK(true);
}

void CmdGetElementName(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  StoreTextInParam(call, 2, LanguageText(XmlToUtf8(from->getNodeName())));
  SetOK(true);
}

void CmdGetElementValue(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  std::string text, cdata;
  // Passing a cdata string keeps CDATA sections out of the text. They are collected even when no
  // parameter 3 was given to receive them, unlike in TextOf, which skips them.
  CollectElementText(from, &text, &cdata);
  StoreTextInParam(call, 2, LanguageText(text));
  if (call.paramCount >= 3) StoreTextInParam(call, 3, LanguageText(cdata));
  SetOK(true);
}

}  // namespace

void RegisterXmlDomCommands() {
  RegisterCommandRoutine(kCmdParseXmlFile, Guarded<CmdParseXmlFile>);
  RegisterCommandRoutine(kCmdParseXmlVariable, Guarded<CmdParseXmlVariable>);
  RegisterCommandRoutine(kCmdGetXmlDocumentInformation, Guarded<CmdGetXmlDocumentInformation>);
  RegisterCommandRoutine(kCmdCloseXmlDocument, Guarded<CmdCloseXmlDocument>);
  // A further walk needs its number both in this list and in the switch of Walk. Without the
  // second, Walk gives null and the command answers that nothing was found.
  for (int16_t walk : {kCmdFirstChildElement, kCmdNextSiblingElement, kCmdParentElement, kCmdPreviousSiblingElement,
                       kCmdLastChildElement})
    RegisterCommandRoutine(walk, Guarded<CmdWalkElement>);
  RegisterCommandRoutine(kCmdChildElementByNameAndIndex, Guarded<CmdChildElementByNameAndIndex>);
  RegisterCommandRoutine(kCmdCountChildElementsByName, Guarded<CmdCountChildElementsByName>);
  RegisterCommandRoutine(kCmdCountAttributes, Guarded<CmdCountAttributes>);
  RegisterCommandRoutine(kCmdGetAttributeByName, Guarded<CmdGetAttributeByName>);
  RegisterCommandRoutine(kCmdGetAttributeByIndex, Guarded<CmdGetAttributeByIndex>);
  RegisterCommandRoutine(kCmdGetElementName, Guarded<CmdGetElementName>);
  RegisterCommandRoutine(kCmdGetElementValue, Guarded<CmdGetElementValue>);
  RegisterCommandRoutine(kCmdGetXmlParseError, Guarded<CmdGetXmlParseError>);
}
