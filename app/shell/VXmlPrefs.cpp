// VXmlPrefs: paths are walked over element children only (text, comments and the rest are skipped);
// names compare exactly, by local name unless the component holds ':' or the element has none.
// Xerces throws on its own faults; every call into it that may throw is caught here, the failure
// answered as false, as for a path that is not there.
#include "app/shell/VXmlPrefs.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufFormatTarget.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/XMLString.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "app/shell/AppShellState.h"
#include "app/shell/VXmlComplexNode.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/values/VArrayDate.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VDate.h"
#include "toolbox/values/VHour.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/values/VText.h"

XERCES_CPP_NAMESPACE_USE

namespace {

const XMLCh kItemsCount[] = u"ItemsCount";
const XMLCh kItem[] = u"Item";
const char kTrue[] = "True";
const char kFalse[] = "False";
// Only the starting size of the output buffer; Xerces enlarges it when a document needs more.
constexpr XMLSize_t kSerializeCapacity = 1023;
// Stands as the system identifier of the parsed memory, which has no file name of its own.
const char kBufferId[] = "VXmlPrefs";

// The buffer is sized by the string's length and then cut to the count really delivered, so no
// zero characters trail behind.
std::u16string ToXml(const VString& s) {
  std::u16string out(size_t(s.GetLength()), u'\0');
  if (!out.empty()) out.resize(size_t(s.ToUniChars(out.data(), int32_t(out.size()))));
  return out;
}

// Xerces gives null for a node without a value; it is read as empty text.
void FromXml(const XMLCh* text, VString& out) {
  out.FromUniCString(text ? text : u"");
}

VText TextOf(const char* path) {
  VText t;
  t.FromCString(path, 0);
  return t;
}

// One component of a path: its name and the number of the child of that name (from 1).
struct Component {
  std::u16string name;
  int32_t index = 1;
};

// Takes the text up to the next '/' (or the rest); false when nothing is left.
bool NextComponent(std::u16string& rest, Component* c) {
  // Takes one step of a path off the front. "Row[2]/Name" gives name "Row", index 2 and leaves
  // "Name". An end slash leaves nothing behind and so adds no component, while a double slash
  // gives an empty name.
  if (rest.empty()) return false;
  const size_t slash = rest.find(u'/');
  std::u16string part = rest.substr(0, slash);
  rest = slash == std::u16string::npos ? std::u16string() : rest.substr(slash + 1);
  c->index = 1;
  if (part.size() > 2 && part.back() == u']') {
    const size_t open = part.rfind(u'[');
    // Brackets without anything between them stay part of the name, as do those with other
    // characters than digits, or with 0.
    if (open != std::u16string::npos && open + 1 < part.size() - 1) {
      int32_t n = 0;
      bool digits = true;
      for (size_t i = open + 1; i < part.size() - 1; ++i) {
        // The limit is tested before multiplying: with n at most 100000000 the next value is at
        // most 1000000009, which still fits 32 bits.
        if (part[i] < u'0' || part[i] > u'9' || n > 100000000) digits = false;
        else n = n * 10 + (part[i] - u'0');
      }
      if (digits && n >= 1) {
        c->index = n;
        part.resize(open);
      }
    }
  }
  c->name = part;
  return true;
}

// Elements made by createElement, as NewElement does in a document without a namespace, have no
// local name, so the node name is compared for them. "Row" finds an element written "p:Row", while
// "p:Row" as the component needs that very prefix.
bool NameMatches(const DOMNode* element, const Component& c) {
  const XMLCh* local = element->getLocalName();
  const bool full = !local || c.name.find(u':') != std::u16string::npos;
  const XMLCh* name = full ? element->getNodeName() : local;
  return name && c.name == name;
}

// The index counts children of the matching name only: in A, B, A the component A[2] is the third
// child.
DOMElement* NthChild(DOMNode* parent, const Component& c) {
  int32_t seen = 0;
  for (DOMNode* n = parent->getFirstChild(); n; n = n->getNextSibling()) {
    if (n->getNodeType() != DOMNode::ELEMENT_NODE || !NameMatches(n, c)) continue;
    if (++seen == c.index) return static_cast<DOMElement*>(n);
  }
  return nullptr;
}

// The element's value: its first child's text, empty without one.
void ValueOf(const DOMElement* e, VString& out) {
  // An element as first child has no node value, so it reads as empty text.
  const DOMNode* first = e->getFirstChild();
  FromXml(first ? first->getNodeValue() : nullptr, out);
}

// A new element in the namespace of the document element (none when it has none), so that a
// document written in a namespace stays in it.
DOMElement* NewElement(DOMDocument* document, const XMLCh* name) {
  const DOMElement* root = document->getDocumentElement();
  const XMLCh* uri = root ? root->getNamespaceURI() : nullptr;
  return uri ? document->createElementNS(uri, name) : document->createElement(name);
}

// The value takes the place of the element's first child, or becomes its only child.
void PutValue(DOMElement* e, const std::u16string& value) {
  // replaceChild hands back the node taken out, which is then released instead of staying with the
  // document until its end. Children after the first are left in place.
  DOMNode* text = e->getOwnerDocument()->createTextNode(value.c_str());
  if (DOMNode* first = e->getFirstChild()) {
    e->replaceChild(text, first)->release();
  } else {
    e->appendChild(text);
  }
}

// Digits and the minus sign are ASCII, so widening them one by one gives valid UTF-16.
std::u16string NumberText(int32_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

// Allocated with malloc because the owners give these strings back with free. Null stays null, and
// a failed allocation gives null too.
char* CopyText(const char* text) {
  if (!text) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, text, n);
  return copy;
}

// Xerces allocates the transcoded text, and it has to go back through XMLString::release, not free
// or delete.
std::string Narrow(const XMLCh* text) {
  char* bytes = XMLString::transcode(text);
  std::string out = bytes ? bytes : "";
  XMLString::release(&bytes);
  return out;
}

}  // namespace

// Keeps, for every problem, "message [line: L, column: C]"; errors stop the parse, warnings do not.
class DOMXPathLightErrorHandler : public DOMErrorHandler {
 public:
  bool handleError(const DOMError& error) override {
    const DOMLocator* at = error.getLocation();
    fText = Narrow(error.getMessage()) + " [line: " + std::to_string(at ? at->getLineNumber() : 0) +
            ", column: " + std::to_string(at ? at->getColumnNumber() : 0) + "]";
    if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING) return true;
    fFailed = true;
    return false;
  }
  void Reset() {
    fText.clear();
    fFailed = false;
  }
  const std::string& Text() const { return fText; }
  bool Failed() const { return fFailed; }

 private:
  std::string fText;
  bool fFailed = false;
};

// The flag is set only after Initialize has returned, so a failed start is tried again by the next
// VXmlPrefs.
void InitXmlLibrary() {
  bool& initialised = CurrentAppShellState().started.xmlLibraryInitialised;
  if (initialised) return;
  try {
    XMLPlatformUtils::Initialize();
    initialised = true;
  } catch (...) {
  }
}

VXmlPrefs::VXmlPrefs() { InitXmlLibrary(); }

VXmlPrefs::~VXmlPrefs() {
  Clear();
  std::free(fNamespace);
  std::free(fLastError);
}

// Empty input is no fault: it drops the old document and answers true, and the first write then
// creates a new one.
bool VXmlPrefs::ParseBuffer(const void* bytes, int32_t length) {
  if (!bytes || length <= 0) {
    Release();
    return true;
  }
  Release();
  SetLastError(nullptr);
  try {
    DOMImplementation* ls = DOMImplementationRegistry::getDOMImplementation(u"LS");
    if (!ls) return false;
    fBuilder = ls->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr);
    fErrorHandler = new DOMXPathLightErrorHandler;
    DOMConfiguration* config = fBuilder->getDomConfig();
    // Without namespace processing the parsed elements would have no local names, and plain names
    // in paths would miss prefixed elements.
    config->setParameter(XMLUni::fgDOMNamespaces, true);
    config->setParameter(XMLUni::fgXercesValidationErrorAsFatal, true);
    config->setParameter(XMLUni::fgXercesContinueAfterFatalError, false);
    // The parameter travels as an untyped pointer and is read back as a DOMErrorHandler, so the
    // cast to the base has to happen before the type is lost.
    config->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(fErrorHandler));
    // False in both constructors keeps ownership here: the bytes are the caller's and the source
    // lives on the stack, so Xerces must delete neither.
    MemBufInputSource source(static_cast<const XMLByte*>(bytes), XMLSize_t(length), kBufferId, false);
    Wrapper4InputSource input(&source, false);
    fDocument = fBuilder->parse(&input);
  } catch (...) {
    if (fErrorHandler && !fErrorHandler->Failed()) SetLastError("the XML parser failed");
    Release();
    return false;
  }
  if (fErrorHandler->Failed()) {
    // SetLastError copies the text, which has to outlive the handler that the next Release
    // deletes.
    SetLastError(fErrorHandler->Text().c_str());
    return false;
  }
  return fDocument && fDocument->getDocumentElement();
}

// Without a document there is nothing to contradict the name, so the answer is true. The root's
// prefix is ignored: "p:prefs" is named "prefs". The name given has to be ASCII, as it is widened
// byte by byte.
bool VXmlPrefs::RootIsNamed(const char* name) const {
  const DOMElement* root = fDocument ? fDocument->getDocumentElement() : nullptr;
  if (!root) return true;
  const XMLCh* found = root->getLocalName() ? root->getLocalName() : root->getTagName();
  const std::u16string wanted(name, name + std::strlen(name));
  return found && std::u16string(found) == wanted;
}

bool VXmlPrefs::ParseText(const char* text) { return ParseBuffer(text, text ? int32_t(std::strlen(text)) : 0); }

// The document becomes ours, and Release will release it. Null just detaches and counts as
// success, like empty input in ParseBuffer.
bool VXmlPrefs::AttachDocument(DOMDocument* document) {
  Release();
  fDocument = document;
  return !document || document->getDocumentElement();
}

// A parsed document belongs to its parser and goes with it; one that was created or attached has
// no parser and is released itself. Releasing both would free the document twice. The parser only
// borrows the handler, so the handler is deleted last.
void VXmlPrefs::Release() {
  if (fBuilder) {
    fBuilder->getDomConfig()->setParameter(XMLUni::fgDOMErrorHandler, static_cast<DOMErrorHandler*>(nullptr));
    fBuilder->release();  // and the document it made
  } else if (fDocument) {
    fDocument->release();
  }
  delete fErrorHandler;
  fErrorHandler = nullptr;
  fBuilder = nullptr;
  fDocument = nullptr;
}

// Release alone keeps the serialized bytes, so parsing anew does not lose them; here they go too.
void VXmlPrefs::Clear() {
  Release();
  TbDisposeHandle(fSerialized);
  fSerialized = nullptr;
}

// Takes effect when Reach creates a document; one that already exists keeps its namespace.
void VXmlPrefs::SetNamespace(const char* uri) {
  std::free(fNamespace);
  fNamespace = CopyText(uri);
}

void VXmlPrefs::SetLastError(const char* text) {
  std::free(fLastError);
  fLastError = CopyText(text);
}

// The cast is sound because Reach with create false adds nothing to the document.
DOMElement* VXmlPrefs::Find(const VString& path) const { return const_cast<VXmlPrefs*>(this)->Reach(path, false, false); }

// Walks from the root, whose name has to equal the first component. "/prefs/Row[2]/Name" checks
// the root "prefs", takes its second Row, then that one's first Name. With create, missing steps
// are added; with appendLast the final step is added even when one is there.
DOMElement* VXmlPrefs::Reach(const VString& path, bool create, bool appendLast) {
  std::u16string rest = ToXml(path);
  if (!rest.empty() && rest[0] == u'/') rest.erase(0, 1);
  Component c;
  if (!NextComponent(rest, &c) || c.name.empty()) return nullptr;
  try {
    // The first component names the root of a new document, so a first write decides what later
    // paths have to begin with.
    if (!fDocument) {
      if (!create) return nullptr;
      DOMImplementation* core = DOMImplementationRegistry::getDOMImplementation(u"Core");
      if (!core) return nullptr;
      XMLCh* uri = fNamespace ? XMLString::transcode(fNamespace) : nullptr;
      fDocument = core->createDocument(uri, c.name.c_str(), nullptr);
      XMLString::release(&uri);
    }
    DOMElement* e = fDocument->getDocumentElement();
    if (!e || !NameMatches(e, c)) return nullptr;
    while (NextComponent(rest, &c)) {
      if (c.name.empty()) return nullptr;
      // NextComponent has already emptied the rest when it delivers the last component, which is
      // how the last step is recognised.
      DOMElement* child = appendLast && rest.empty() ? nullptr : NthChild(e, c);
      if (!child) {
        if (!create) return nullptr;
        // One element is added at the end, whatever the index: Row[5] under a single Row makes the
        // second one. Lists are therefore written from index 1 upwards.
        child = NewElement(fDocument, c.name.c_str());
        e->appendChild(child);
      }
      e = child;
    }
    return e;
  } catch (...) {
    return nullptr;
  }
}

// With create the last component is a new element even if one of that name exists. With a start
// node the first component stands for the node itself and is not compared: from a Row, "/Row/Name"
// adds a Name to that Row. Without a start the walk is that of Reach.
DOMElement* VXmlPrefs::FindOrCreateNode(DOMNode* start, const VString& path, bool create) {
  if (!start) return Reach(path, create, create);
  std::u16string rest = ToXml(path);
  if (!rest.empty() && rest[0] == u'/') rest.erase(0, 1);
  Component c;
  if (!NextComponent(rest, &c) || start->getNodeType() != DOMNode::ELEMENT_NODE) return nullptr;
  DOMElement* e = static_cast<DOMElement*>(start);
  try {
    while (NextComponent(rest, &c)) {
      DOMElement* child = create && rest.empty() ? nullptr : NthChild(e, c);
      if (!child) {
        if (!create) return nullptr;
        // The node's own document makes the element, since a DOM node can only be appended within
        // the document that made it.
        child = NewElement(e->getOwnerDocument(), c.name.c_str());
        e->appendChild(child);
      }
      e = child;
    }
  } catch (...) {
    return nullptr;
  }
  return e;
}

// An element that is there but empty answers true with empty text; false means the path was not
// found.
bool VXmlPrefs::GetText(const VString& path, VString& text) const {
  text.Empty();
  const DOMElement* e = Find(path);
  if (!e) return false;
  ValueOf(e, text);
  return true;
}

bool VXmlPrefs::SetText(const VString& path, const VString& text) {
  DOMElement* e = Reach(path, true, false);
  if (!e) return false;
  try {
    PutValue(e, ToXml(text));
  } catch (...) {
    return false;
  }
  return true;
}

// Text other than the two words answers false with the value false, so a caller can tell a stored
// "False" from an unusable entry.
bool VXmlPrefs::GetBoolean(const VString& path, bool& value) const {
  value = false;
  VText text;
  if (!GetText(path, text)) return false;
  if (text.CompareCString(kTrue, 0) == 0) {
    value = true;
    return true;
  }
  return text.CompareCString(kFalse, 0) == 0;
}

bool VXmlPrefs::SetBoolean(const VString& path, bool value) { return SetText(path, TextOf(value ? kTrue : kFalse)); }

// Only the path decides the answer: true says that the element exists, not that its text was a
// number. The dates and times below do the same.
bool VXmlPrefs::GetLong(const VString& path, int32_t& value) const {
  value = 0;
  VText text;
  if (!GetText(path, text)) return false;
  value = text.GetLong();
  return true;
}

bool VXmlPrefs::SetLong(const VString& path, int32_t value) {
  VText text;
  text.FromUniCString(NumberText(value).c_str());
  return SetText(path, text);
}

bool VXmlPrefs::GetDate(const VString& path, VDate& value) const {
  value.Clear();
  VText text;
  if (!GetText(path, text)) return false;
  value.FromString(text);
  return true;
}

bool VXmlPrefs::SetDate(const VString& path, const VDate& value) {
  VText text;
  value.GetString(text);
  return SetText(path, text);
}

bool VXmlPrefs::GetTime(const VString& path, VHour& value) const {
  value.Clear();
  VText text;
  if (!GetText(path, text)) return false;
  value.FromString(text);
  return true;
}

bool VXmlPrefs::SetTime(const VString& path, const VHour& value) {
  VText text;
  value.GetString(text);
  return SetText(path, text);
}

// An array is an ItemsCount element beside Item1, Item2 and so on. With a count of 3 and no Item3
// the answer is false, and the array keeps the two items read before.
bool VXmlPrefs::ReadArray(const VString& path, VArrayValue& array) const {
  array.SetCount(0, true);
  const DOMElement* e = Find(path);
  if (!e) return false;
  const DOMElement* count = NthChild(const_cast<DOMElement*>(e), Component{kItemsCount, 1});
  if (!count) return false;
  VText text;
  ValueOf(count, text);
  const int32_t n = text.GetLong();
  for (int32_t i = 1; i <= n; ++i) {
    const DOMElement* item = NthChild(const_cast<DOMElement*>(e), Component{kItem + NumberText(i), 1});
    if (!item) return false;
    ValueOf(item, text);
    // Grown item by item and not to the stored count at once: a count of 1000000 with a single
    // item stops at Item2 without having asked for that much memory.
    if (!array.SetCount(i, true)) return false;
    array.FromString(text, i);
  }
  return true;
}

// Existing elements are reused. When 5 items shrink to 3, Item4 and Item5 stay in the document,
// but ReadArray stops at the new count and does not reach them.
bool VXmlPrefs::WriteArray(const VString& path, const VArrayValue& array) {
  DOMElement* e = Reach(path, true, false);
  if (!e) return false;
  try {
    const auto child = [&](const std::u16string& name) {
      DOMElement* c = NthChild(e, Component{name, 1});
      if (!c) {
        c = NewElement(fDocument, name.c_str());
        e->appendChild(c);
      }
      return c;
    };
    PutValue(child(kItemsCount), NumberText(array.GetCount()));
    VText text;
    for (int32_t i = 1; i <= array.GetCount(); ++i) {
      array.GetString(text, nullptr, i);
      PutValue(child(kItem + NumberText(i)), ToXml(text));
    }
  } catch (...) {
    return false;
  }
  return true;
}

bool VXmlPrefs::GetStringArray(const VString& path, VArrayString& array) const { return ReadArray(path, array); }
bool VXmlPrefs::GetLongArray(const VString& path, VArrayLong& array) const { return ReadArray(path, array); }
bool VXmlPrefs::GetDateArray(const VString& path, VArrayDate& array) const { return ReadArray(path, array); }
bool VXmlPrefs::GetTimeArray(const VString& path, VArrayHour& array) const { return ReadArray(path, array); }
bool VXmlPrefs::SetStringArray(const VString& path, const VArrayString& array) { return WriteArray(path, array); }
bool VXmlPrefs::SetLongArray(const VString& path, const VArrayLong& array) { return WriteArray(path, array); }
bool VXmlPrefs::SetDateArray(const VString& path, const VArrayDate& array) { return WriteArray(path, array); }
bool VXmlPrefs::SetTimeArray(const VString& path, const VArrayHour& array) { return WriteArray(path, array); }

// A field without a name is skipped. The result of GetFieldValue is not consulted: the base's
// version empties the value, so such a field is written as an empty element.
bool VXmlPrefs::WriteComplex(const VString& path, const VXmlComplexNode& record) {
  DOMElement* e = Reach(path, true, false);
  if (!e) return false;
  VText name, value;
  try {
    for (int16_t field = 1; field <= record.GetFieldCount(); ++field) {
      if (!record.GetFieldName(field, name)) continue;
      record.GetFieldValue(field, value);
      const std::u16string n = ToXml(name);
      DOMElement* child = NthChild(e, Component{n, 1});
      if (!child) {
        child = NewElement(fDocument, n.c_str());
        e->appendChild(child);
      }
      PutValue(child, ToXml(value));
    }
  } catch (...) {
    return false;
  }
  return true;
}

// A field whose element is missing or empty is not set, so the record keeps the value it came
// with. True needs at least one field read, which is what ends the loop in ReadComplexList.
bool VXmlPrefs::ReadComplex(const VString& path, VXmlComplexNode& record) const {
  const DOMElement* e = Find(path);
  if (!e) return false;
  bool any = false;
  VText name, value;
  for (int16_t field = 1; field <= record.GetFieldCount(); ++field) {
    if (!record.GetFieldName(field, name)) continue;
    const DOMElement* child = NthChild(const_cast<DOMElement*>(e), Component{ToXml(name), 1});
    if (!child || !child->getFirstChild()) continue;
    ValueOf(child, value);
    record.SetFieldValue(field, value);
    any = true;
  }
  return any;
}

namespace {

// path + "/" + name + "[" + i + "]"
VText ItemPath(const VString& path, const VString& name, int32_t i) {
  VText p;
  // Path "/prefs/Rows", name "Row" and 2 give "/prefs/Rows/Row[2]".
  p.FromUniCString((ToXml(path) + u"/" + ToXml(name) + u"[" + NumberText(i) + u"]").c_str());
  return p;
}

}  // namespace

// An empty list succeeds without touching the document.
bool VXmlPrefs::WriteComplexList(const VString& path, const VXmlComplexList& list) {
  if (list.GetCount() == 0) return true;
  const VXmlComplexNode* first = list.GetNth(1);
  bool written = true;
  for (int32_t i = 1; i <= list.GetCount(); ++i) {
    const VXmlComplexNode* item = list.GetNth(i);
    if (!item) continue;
    // The first record's element name serves the whole list, because the index counts children of
    // one name; mixed names would make the positions wrong.
    const VString& name = first ? first->GetElementName() : item->GetElementName();
    // WriteComplex stands before the &&, so the remaining records are still written after one has
    // failed.
    written = WriteComplex(ItemPath(path, name, i), *item) && written;
  }
  return written;
}

// Has the prototype make a record for each index and stops at the first that reads no field, or at
// once when the prototype cannot make one. The record that failed is deleted here, as it never
// entered the list.
bool VXmlPrefs::ReadComplexList(const VString& path, const VString& elementName, const VXmlComplexNode& prototype,
                                VXmlComplexList& list) const {
  for (int32_t i = 1;; ++i) {
    VXmlComplexNode* record = prototype.NewInstance();
    if (!record) break;
    if (!ReadComplex(ItemPath(path, elementName, i), *record)) {
      delete record;
      break;
    }
    list.Add(record);
  }
  if (list.GetCount() > 0) return true;
  list.DeleteAll(false);
  return false;
}

bool VXmlPrefs::SetComment(const VString& path, const VString& text) {
  DOMElement* e = Reach(path, true, false);
  if (!e) return false;
  try {
    for (DOMNode* n = e->getFirstChild(); n;) {
      // The next sibling is taken before the removal, because a released node can no longer be
      // asked for it.
      DOMNode* next = n->getNextSibling();
      if (n->getNodeType() == DOMNode::COMMENT_NODE) e->removeChild(n)->release();
      n = next;
    }
    DOMNode* comment = fDocument->createComment(ToXml(text).c_str());
    // The comment goes in front of what the element holds.
    if (DOMNode* first = e->getFirstChild()) {
      e->insertBefore(comment, first);
    } else {
      e->appendChild(comment);
    }
  } catch (...) {
    return false;
  }
  return true;
}

// Without a document the result is an empty handle and true. A failure further down leaves the
// bytes of the previous call in place.
bool VXmlPrefs::Serialize(bool pretty, DOMNode* node) {
  if (!fDocument) {
    TbDisposeHandle(fSerialized);
    fSerialized = TbNewHandle(0);
    return fSerialized != nullptr;
  }
  try {
    DOMImplementation* ls = DOMImplementationRegistry::getDOMImplementation(u"LS");
    if (!ls) return false;
    DOMLSSerializer* writer = ls->createLSSerializer();
    DOMConfiguration* config = writer->getDomConfig();
    // Setting a parameter that the serializer does not support throws, so it is asked first; an
    // unsupported one is merely left out.
    if (config->canSetParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty))
      config->setParameter(XMLUni::fgDOMWRTFormatPrettyPrint, pretty);
    if (config->canSetParameter(XMLUni::fgDOMWRTBOM, true)) config->setParameter(XMLUni::fgDOMWRTBOM, true);
    writer->setNewLine(u"\r\n");
    MemBufFormatTarget target(kSerializeCapacity);
    DOMLSOutput* output = ls->createLSOutput();
    const XMLCh* encoding = fDocument->getXmlEncoding();
    // Writes in the encoding the document declared when it was read, and in UTF-8 when it declared
    // none, as a newly created one does not.
    output->setEncoding(encoding && *encoding ? encoding : u"UTF-8");
    output->setByteStream(&target);
    // The document element is widened to the whole document, so that the XML declaration and
    // anything beside the root are written too; another node is written alone.
    DOMNode* what = !node || node == fDocument->getDocumentElement() ? static_cast<DOMNode*>(fDocument) : node;
    const bool written = writer->write(what, output);
    // Both are released before the result is looked at, so a failed write does not leak them.
    output->release();
    writer->release();
    if (!written) return false;
    // The target's buffer ends with this block, hence the copy. The old handle is disposed of only
    // once the new one is filled.
    TbHandle bytes = TbNewHandle(int32_t(target.getLen()));
    if (!bytes) return false;
    std::memcpy(*bytes, target.getRawBuffer(), target.getLen());
    TbDisposeHandle(fSerialized);
    fSerialized = bytes;
  } catch (...) {
    return false;
  }
  return true;
}

// These overloads take a path given as a C string and pass it on as a VText.
bool VXmlPrefs::GetText(const char* path, VString& text) const { return GetText(TextOf(path), text); }
bool VXmlPrefs::GetBoolean(const char* path, bool& value) const { return GetBoolean(TextOf(path), value); }
bool VXmlPrefs::GetLong(const char* path, int32_t& value) const { return GetLong(TextOf(path), value); }
bool VXmlPrefs::SetText(const char* path, const VString& text) { return SetText(TextOf(path), text); }
bool VXmlPrefs::SetBoolean(const char* path, bool value) { return SetBoolean(TextOf(path), value); }
bool VXmlPrefs::SetLong(const char* path, int32_t value) { return SetLong(TextOf(path), value); }
