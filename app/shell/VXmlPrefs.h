// VXmlPrefs: an XML settings document in memory, read and written by slash paths. The first
// component of a path names the document element, each further one a child element ("Item[2]" the
// second child of that name); a value is the text of its element's first child. Writing creates
// what is missing (the document too, with the path's first component as its root), reading never
// does. Booleans are "True" and "False", arrays an "ItemsCount" and "Item1".."Itemn", records one
// child per field. Xerces-C parses (a DOM parser whose error handler stops at the first error) and
// serialises ("\r\n" lines, a byte-order mark, the document's encoding or UTF-8).
#pragma once

#include <cstdint>

#include <xercesc/util/XercesDefs.hpp>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VObject.h"

XERCES_CPP_NAMESPACE_BEGIN
class DOMDocument;
class DOMElement;
class DOMLSParser;
class DOMNode;
XERCES_CPP_NAMESPACE_END

class VArrayValue;
class VArrayString;
class VArrayLong;
class VArrayDate;
class VArrayHour;
class VDate;
class VHour;
class VString;
class VXmlComplexNode;
class DOMXPathLightErrorHandler;

using VXmlComplexList = VArrayListPtrOf<VXmlComplexNode*>;

// Makes sure the XML library is initialised; doing it again is harmless.
void InitXmlLibrary();

class VXmlPrefs : public VObject {
 public:
  VXmlPrefs();
  ~VXmlPrefs() override;
  VXmlPrefs(const VXmlPrefs&) = delete;
  VXmlPrefs& operator=(const VXmlPrefs&) = delete;

  // Slots in order. Answer true when the object holds a usable tree (none counts: an empty tree).
  virtual bool ParseBuffer(const void* bytes, int32_t length);
  virtual bool ParseText(const char* text);
  virtual bool AttachDocument(XERCES_CPP_NAMESPACE::DOMDocument* document);  // the object owns it

  // Reading: false when there is no document or an element of the path is missing (outputs cleared).
  bool GetText(const VString& path, VString& text) const;
  bool GetBoolean(const VString& path, bool& value) const;
  bool GetLong(const VString& path, int32_t& value) const;
  bool GetDate(const VString& path, VDate& value) const;
  bool GetTime(const VString& path, VHour& value) const;
  bool GetStringArray(const VString& path, VArrayString& array) const;
  bool GetLongArray(const VString& path, VArrayLong& array) const;
  bool GetDateArray(const VString& path, VArrayDate& array) const;
  bool GetTimeArray(const VString& path, VArrayHour& array) const;
  bool ReadComplex(const VString& path, VXmlComplexNode& record) const;
  bool ReadComplexList(const VString& path, const VString& elementName, const VXmlComplexNode& prototype,
                       VXmlComplexList& list) const;

  // Writing.
  bool SetText(const VString& path, const VString& text);
  bool SetBoolean(const VString& path, bool value);
  bool SetLong(const VString& path, int32_t value);
  bool SetDate(const VString& path, const VDate& value);
  bool SetTime(const VString& path, const VHour& value);
  bool SetStringArray(const VString& path, const VArrayString& array);
  bool SetLongArray(const VString& path, const VArrayLong& array);
  bool SetDateArray(const VString& path, const VArrayDate& array);
  bool SetTimeArray(const VString& path, const VArrayHour& array);
  bool WriteComplex(const VString& path, const VXmlComplexNode& record);
  bool WriteComplexList(const VString& path, const VXmlComplexList& list);
  bool SetComment(const VString& path, const VString& text);

  // The same with the path as a zero-terminated Mac Roman text.
  bool GetText(const char* path, VString& text) const;
  bool GetBoolean(const char* path, bool& value) const;
  bool GetLong(const char* path, int32_t& value) const;
  bool SetText(const char* path, const VString& text);
  bool SetBoolean(const char* path, bool value);
  bool SetLong(const char* path, int32_t value);

  // The element the path reaches from start (the document when start is null); with create set a
  // new element is always appended for the last component. Null when it cannot be reached.
  XERCES_CPP_NAMESPACE::DOMElement* FindOrCreateNode(XERCES_CPP_NAMESPACE::DOMNode* start, const VString& path,
                                                     bool create);

  void Release();  // drops the document and the parser that made it
  void Clear();    // Release, and the serialised text
  // The whole document (node null or the document element) or one node, serialised; the text
  // replaces the last one (GetSerialized). False when it could not be written.
  bool Serialize(bool pretty, XERCES_CPP_NAMESPACE::DOMNode* node);
  void SetNamespace(const char* uri);  // given to the root element of a tree made by writing

  XERCES_CPP_NAMESPACE::DOMDocument* GetDocument() const { return fDocument; }
  // Whether the document's root element has that name (its local name under a namespace); true for
  // an empty tree.
  bool RootIsNamed(const char* name) const;
  TbHandle GetSerialized() const { return fSerialized; }  // the object's; null before Serialize
  const char* GetLastError() const { return fLastError; }  // null when there was none

 private:
  XERCES_CPP_NAMESPACE::DOMElement* Reach(const VString& path, bool create, bool appendLast);
  XERCES_CPP_NAMESPACE::DOMElement* Find(const VString& path) const;
  bool ReadArray(const VString& path, VArrayValue& array) const;
  bool WriteArray(const VString& path, const VArrayValue& array);
  void SetLastError(const char* text);

  XERCES_CPP_NAMESPACE::DOMDocument* fDocument = nullptr;
  XERCES_CPP_NAMESPACE::DOMLSParser* fBuilder = nullptr;
  DOMXPathLightErrorHandler* fErrorHandler = nullptr;
  TbHandle fSerialized = nullptr;
  char* fNamespace = nullptr;
  char* fLastError = nullptr;
};
