// XmlDomChanges: documents made by methods and changed: created with a root, elements found and
// made by path, attributes set, renamed, given a value, removed, and the document written out to a
// file or a variable through the DOM's serializer.
#include "services/xml/XmlDomChanges.h"

#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/util/XMLChar.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "language/commands/CommandSupport.h"
#include "language/commands/DocumentPaths.h"
#include "language/commands/ParameterStorage.h"
#include "language/core/CommandDispatch.h"
#include "platform/host/HostIniFile.h"
#include "platform/porting/TbFileNames.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbTextConversion.h"
#include "services/xml/XmlCommandValues.h"
#include "services/xml/XmlDomSupport.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"

using namespace xercesc;

namespace {

// RegisterXmlDomChangeCommands at the end binds each number to its routine, so a command added
// here needs its line there too.
enum : int16_t {
  kCmdSetXmlDocumentOptions = 859,
  kCmdCreateXmlDocument = 861,
  kCmdExportXmlToFile = 862,
  kCmdExportXmlToVariable = 863,
  kCmdFindElementByPath = 864,
  kCmdCreateElementByPath = 865,
  kCmdSetElementAttributes = 866,
  kCmdRenameElement = 867,
  kCmdSetElementValue = 868,
  kCmdRemoveElement = 869,
};
constexpr int16_t kErrorFileNotCreated = 45;
constexpr char kDefaultEncoding[] = "UTF-8";
constexpr char kExportPrompt[] = "WriteXML";

// Text reaches the DOM in two conversions, Mac Roman to UTF-8 and then UTF-16. The string returned
// owns its characters, so a c_str() taken from the call itself lasts only to the end of that
// statement.
std::basic_string<XMLCh> XmlParam(CommandCall& call, int16_t n) { return Utf8ToXml(TbMacRomanToUtf8(ParamToText(call, n))); }

// A Name of XML 1.0, in which a colon counts as a name character: "p:item" passes, "2nd" does not.
bool IsXmlName(const std::basic_string<XMLCh>& name) { return !name.empty() && XMLChar1_0::isValidName(name.c_str()); }

// The document of parameter 1 for the document-level commands (9927 when unknown), and its node.
XMLQ9Doc* DocumentOf(CommandCall& call, DOMNode** node) {
  uint32_t document = 0, identity = 0;
  DecodeXMLReference(ParamToText(call, 1), &document, &identity);
  XMLQ9Doc* doc = CurrentXMLMgr().FindDocument(document);
  if (!doc) {
    FailXmlCommand(kXmlErrorUnknownDocumentLevel);
    return nullptr;
  }
  *node = doc->NodeOf(identity);
  // The node may be null although the document was found, as when it has been removed; only an
  // unknown document raises the error here.
  return doc;
}

// Attribute pairs from parameter first on; false when one failed (its error raised).
bool SetAttributesFromParams(CommandCall& call, DOMElement* element, int16_t first) {
  // An empty name is remembered here while the later pairs are still set, whereas a missing value
  // ends the loop at once. Either way the attributes already set stay. With first 3 and five
  // parameters, 3 and 4 make a pair and 5 fails for want of a sixth.
  bool ok = true;
  for (int16_t i = first; i <= call.paramCount; i = int16_t(i + 2)) {
    if (i + 1 > call.paramCount) {
      FailXmlCommand(kXmlErrorMissingValues, RunningMethodName());
      return false;
    }
    const uint8_t kind = GetParameterKind(call, i);
    // A name parameter of another kind is passed over together with its value, with no error.
    if (kind != kLangText && kind != kLangShortString && kind != kLangFixedString) continue;
    const std::basic_string<XMLCh> name = XmlParam(call, i);
    if (name.empty()) {
      FailXmlCommand(kXmlErrorEmptyAttributeName);
      ok = false;
      continue;
    }
    // An attribute of the same name is overwritten, so of two pairs with one name the last wins.
    // The DOM throws when the name is no XML name.
    element->setAttribute(name.c_str(), XmlParam(call, int16_t(i + 1)).c_str());
  }
  if (ok) SetOK(true);
  return ok;
}

// The index counts from 1 among siblings of the same name; a step without brackets means the
// first.
struct PathStep {
  std::basic_string<XMLCh> name;
  int32_t index = 1;
};

// "a/b[2]/c" (one leading "/" skipped) into its steps; false when a step is no XML name or its
// index is no number of at least 1.
bool ParseElementPath(const std::string& path, std::vector<PathStep>* steps) {
  // An empty path or "/" gives no steps and still succeeds, so callers must decide what that
  // means. A "/" at the end is accepted as well, but "a//b" fails on its empty step.
  size_t at = path.starts_with("/") ? 1 : 0;
  while (at < path.size()) {
    size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    std::string step = path.substr(at, end - at);
    PathStep s;
    // For "b[2]" the bracket is at 1 and the step is 4 long, so one character from position 2, the
    // "2", is read. "b[]" reads as 0 and is refused, and so is "b[" for its missing end. The step
    // is then cut to "b" before the name is checked, since brackets are no name characters.
    if (const size_t open = step.find('['); open != std::string::npos) {
      if (step.back() != ']') return false;
      s.index = std::atoi(step.substr(open + 1, step.size() - open - 2).c_str());
      if (s.index < 1) return false;
      step.resize(open);
    }
    s.name = Utf8ToXml(TbMacRomanToUtf8(step));
    if (!IsXmlName(s.name)) return false;
    steps->push_back(std::move(s));
    at = end + 1;
  }
  return true;
}

// The count rises only on elements whose qualified name, prefix included, equals the step's; text,
// comments and other elements don't disturb it. Under the children b, c, b the step b[2] gives the
// third child.
DOMElement* NthChild(DOMNode* parent, const PathStep& step) {
  int32_t seen = 0;
  for (DOMNode* child = parent->getFirstChild(); child; child = child->getNextSibling())
    if (IsElement(child) && step.name == child->getNodeName() && ++seen == step.index)
      return static_cast<DOMElement*>(child);
  return nullptr;
}

// Finds the path from the node; creating, missing steps are made and the last is always new.
DOMElement* FollowPath(DOMDocument* document, DOMNode* from, const std::vector<PathStep>& steps, bool create) {
  DOMNode* node = from;
  for (size_t i = 0; i < steps.size(); ++i) {
    const bool last = i + 1 == steps.size();
    // Creating, the last step is not even looked for. Making "a/b" twice from one node gives a
    // single a holding two b: the second call finds a and appends another b.
    DOMElement* next = create && last ? nullptr : NthChild(node, steps[i]);
    if (!next) {
      if (!create) return nullptr;
      next = document->createElement(steps[i].name.c_str());
      // Under a document node this makes the root, which the DOM allows only while the document
      // has none; otherwise it throws.
      node->appendChild(next);
    }
    node = next;
  }
  // Without steps the node is still the starting one, which may be the document itself; the answer
  // is then null.
  return IsElement(node) ? static_cast<DOMElement*>(node) : nullptr;
}


std::string EncodingOf(const XMLQ9Doc& doc) { return doc.encoding.empty() ? kDefaultEncoding : doc.encoding; }

void CmdSetXmlDocumentOptions(CommandCall& call) {
  DOMNode* node = nullptr;
  XMLQ9Doc* doc = DocumentOf(call, &node);
  if (!doc) return;
  const std::string encoding = TbMacRomanToUtf8(ParamToText(call, 2));
  // A name the parser can't write leaves the stored encoding as it was. Parameters 3 and 4 are
  // applied whatever came of the encoding.
  if (IsSupportedEncoding(encoding)) {
    doc->encoding = encoding;
    SetOK(true);
  } else {
    FailXmlCommand(kXmlErrorEncoding);
  }
  if (call.paramCount >= 3) {
    doc->Document()->setXmlStandalone(ParamToBoolean(call, 3));
    SetOK(true);
  }
  if (call.paramCount >= 4) {
    doc->indentation = ParamToBoolean(call, 4);
    SetOK(true);
  }
}

void CmdCreateXmlDocument(CommandCall& call) {
  const std::basic_string<XMLCh> root = XmlParam(call, 1);
  if (!IsXmlName(root)) {
    FailXmlCommand(kXmlErrorBadName);
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  const std::basic_string<XMLCh> space = XmlParam(call, 2);
  static const XMLCh kCore[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
  // The library must be initialised before its registry is asked for an implementation.
  XMLLibraryInit();
  // No namespace is passed as null, not as an empty string. A prefixed root name then makes the
  // DOM throw, since a prefix needs a namespace.
  DOMDocument* document = DOMImplementationRegistry::getDOMImplementation(kCore)->createDocument(
      space.empty() ? nullptr : space.c_str(), root.c_str(), nullptr);
  XMLQ9Doc* doc = CurrentXMLMgr().AddCreatedDocument(document);
  doc->encoding = kDefaultEncoding;
  doc->version = "1.0";
  DOMElement* element = document->getDocumentElement();
  SetOK(true);
  // A bad attribute pair doesn't undo the creation: the document stays with the manager and its
  // reference is still returned.
  if (call.paramCount >= 3) SetAttributesFromParams(call, element, 3);
  // The reference names the root element, not the document node above it.
  SetXMLReferenceResult(call, doc->Identity(), doc->NodeIdentity(element));
}

// Without a path the user names the file; the file is replaced whole, so that a crash or a full
// disk leaves the old one.
void CmdExportXmlToFile(CommandCall& call) {
  DOMNode* node = nullptr;
  XMLQ9Doc* doc = DocumentOf(call, &node);
  if (!doc) return;
  std::string path = call.paramCount >= 2 ? GetNativePathParam(call, 2) : std::string();
  if (path.empty()) {
    FileDialogRequest request;
    FileDialogFilter xml;
    xml.description = "XML";
    xml.extension = "XML";
    request.filters.push_back(xml);
    request.prompt = kExportPrompt;
    FileDialogAnswer answer;
    if (VSystem::SelectFileToSave(request, &answer) == 0) path = answer.path;
  }
  SetOK(true);
  if (path.empty()) return;
  // The whole output is built in memory before the file is touched, so a failure while serialising
  // leaves the old file alone too.
  const std::string bytes = SerialiseXmlNode(*doc, node, EncodingOf(*doc), true);
  if (!HostReplaceFile(path, bytes)) FailXmlCommand(kErrorFileNotCreated, TbUtf8ToMacRomanApproximately(path));
}

// A BLOB takes the bytes as written; a text the characters, its declaration naming the document's
// encoding.
void CmdExportXmlToVariable(CommandCall& call) {
  DOMNode* node = nullptr;
  XMLQ9Doc* doc = DocumentOf(call, &node);
  if (!doc) return;
  if (GetParameterKind(call, 2) == kLangBlob) {
    const std::string bytes = SerialiseXmlNode(*doc, node, EncodingOf(*doc), true);
    TbHandle h = NewMemHandleQuiet(int32_t(bytes.size()));
    // Without memory for the handle the command ends before the parameter is changed.
    if (!h) return;
    if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
    SetParameterBlob(call, 2, h);
    SetOK(true);
    return;
  }
  std::string text = SerialiseXmlNode(*doc, node, kDefaultEncoding, false);
  // The text is serialised as UTF-8 and only the name in its declaration is exchanged:
  // encoding="UTF-8" becomes encoding="ISO-8859-1" for such a document, while the characters stay
  // as they are. The test against "?>" keeps the same words in the content from being replaced.
  const std::string declared = std::string("encoding=\"") + kDefaultEncoding + "\"";
  if (const size_t at = text.find(declared); at != std::string::npos && text.find("?>") > at)
    text.replace(at, declared.size(), "encoding=\"" + EncodingOf(*doc) + "\"");
  StoreTextInParam(call, 2, LanguageText(text));
  SetOK(true);
}

void CmdFindElementByPath(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) {
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  std::vector<PathStep> steps;
  // A path without steps is allowed here and finds the starting element itself.
  if (!ParseElementPath(ParamToText(call, 2), &steps)) {
    FailXmlCommand(kXmlErrorBadName);
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  DOMElement* found = FollowPath(doc->Document(), from, steps, false);
  // A path that is well formed but leads nowhere is no error: OK turns false and the reference is
  // made of zeros. A malformed path raises kXmlErrorBadName.
  if (!found) {
    SetOK(false);
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  if (call.paramCount >= 3) StoreTextInParam(call, 3, LanguageText(TextOf(found)));
  std::vector<std::string> names, values;
  ElementAttributesToLists(found, &names, &values);
  ListsToArrayParams(call, 4, names, values);
  SetOK(true);
  SetXMLReferenceResult(call, doc->Identity(), doc->NodeIdentity(found));
}

void CmdCreateElementByPath(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) {
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  std::vector<PathStep> steps;
  // At least one step is required, because FollowPath would otherwise hand back the starting node
  // with nothing made. With one, its result is an element and never null.
  if (!ParseElementPath(ParamToText(call, 2), &steps) || steps.empty()) {
    FailXmlCommand(kXmlErrorBadName);
    SetXMLReferenceResult(call, 0, 0);
    return;
  }
  DOMElement* made = FollowPath(doc->Document(), from, steps, true);
  SetOK(true);
  // The new element stays in the tree, and its reference is returned, even when an attribute pair
  // fails.
  if (call.paramCount >= 3) SetAttributesFromParams(call, made, 3);
  SetXMLReferenceResult(call, doc->Identity(), doc->NodeIdentity(made));
}

void CmdSetElementAttributes(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  // ElementOf can also give a node that is no element, so this test must come before the cast
  // below.
  if (!from || !IsElement(from)) return;
  SetOK(true);
  SetAttributesFromParams(call, static_cast<DOMElement*>(from), 2);
}

void CmdRenameElement(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* from = ElementOf(call, &doc);
  if (!from) return;
  SetOK(true);
  // The null namespace leaves the renamed element in none, even if it had one before.
  doc->Document()->renameNode(from, nullptr, XmlParam(call, 2).c_str());
}

void CmdSetElementValue(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* target = ElementOf(call, &doc);
  if (!target) return;
  // With two parameters the value goes to the referenced node itself; with three, parameter 2 is a
  // path from it. The value is the last parameter in both forms.
  if (call.paramCount >= 3) {
    std::vector<PathStep> steps;
    if (!ParseElementPath(ParamToText(call, 2), &steps)) {
      FailXmlCommand(kXmlErrorBadName);
      return;
    }
    // A path with steps puts the value into a newly made element, since creating makes the last
    // step anew.
    target = FollowPath(doc->Document(), target, steps, !steps.empty());
  }
  const std::basic_string<XMLCh> value = XmlParam(call, call.paramCount);
  for (DOMNode* child = target->getFirstChild(); child;) {
    // The sibling is read first, because the child may be released below and can't be asked
    // afterwards.
    DOMNode* next = child->getNextSibling();
    // Just the direct text nodes go; child elements, comments and CDATA sections remain, and the
    // new text is appended after them.
    if (child->getNodeType() == DOMNode::TEXT_NODE) {
      // The identity must go before the node does: the maps are keyed by its address, which the
      // DOM may give to a later node.
      doc->ForgetSubtree(child);
      target->removeChild(child)->release();
    }
    child = next;
  }
  // An empty value leaves the element without a text node.
  if (!value.empty()) target->appendChild(doc->Document()->createTextNode(value.c_str()));
  SetOK(true);
}

void CmdRemoveElement(CommandCall& call) {
  XMLQ9Doc* doc = nullptr;
  DOMNode* element = ElementOf(call, &doc);
  if (!element) return;
  DOMNode* parent = element->getParentNode();
  // The document node has no parent and can't be removed this way; OK turns false without an
  // error.
  if (!parent) {
    SetOK(false);
    return;
  }
  // The root goes like any element: the document is left without one (a new one may be made under
  // the document's own reference) and every reference into the removed part stops naming a node.
  doc->ForgetSubtree(element);
  // The DOM releases a node only once it is out of its parent, hence the removal first; everything
  // beneath it is released along with it.
  parent->removeChild(element)->release();
  SetOK(true);
}

}  // namespace

void RegisterXmlDomChangeCommands() {
  RegisterCommandRoutine(kCmdSetXmlDocumentOptions, Guarded<CmdSetXmlDocumentOptions>);
  RegisterCommandRoutine(kCmdCreateXmlDocument, Guarded<CmdCreateXmlDocument>);
  RegisterCommandRoutine(kCmdExportXmlToFile, Guarded<CmdExportXmlToFile>);
  RegisterCommandRoutine(kCmdExportXmlToVariable, Guarded<CmdExportXmlToVariable>);
  RegisterCommandRoutine(kCmdFindElementByPath, Guarded<CmdFindElementByPath>);
  RegisterCommandRoutine(kCmdCreateElementByPath, Guarded<CmdCreateElementByPath>);
  RegisterCommandRoutine(kCmdSetElementAttributes, Guarded<CmdSetElementAttributes>);
  RegisterCommandRoutine(kCmdRenameElement, Guarded<CmdRenameElement>);
  RegisterCommandRoutine(kCmdSetElementValue, Guarded<CmdSetElementValue>);
  RegisterCommandRoutine(kCmdRemoveElement, Guarded<CmdRemoveElement>);
}
