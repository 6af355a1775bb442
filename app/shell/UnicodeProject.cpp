/*
 * Converts dialect records to a settings document and back. Saving wraps each record in a node,
 * gathers the nodes in a list and writes that list under "/Converter"; loading reads the same list
 * and copies the records out of its nodes. Within a node every value travels as text under a field
 * number from 1 to 9, so the name table and the two switches must agree on the numbering.
 */
#include "app/shell/UnicodeProject.h"

#include <memory>

#include "app/shell/VXmlPrefsFile.h"
#include "toolbox/streams/VFile.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kElementName[] = "UNICODE_SETTING";
constexpr char kListPath[] = "/Converter";
constexpr int16_t kFieldCount = 9;
// The order is the numbering: field n has the name at n - 1, so field 4 is "MacCodePage". Moving
// or adding a name means changing both switches and kFieldCount as well.
const char* const kFieldNames[kFieldCount] = {"Platform",  "DialectCode", "DialectName", "MacCodePage", "WinCodePage",
                                              "UMacTrash", "UWinTrash",   "AutoCheck",   "PatchEuro"};

VText TextOf(const std::string& text) {
  VText value;
  value.FromCString(text.c_str(), kCharSetMac);
  return value;
}

std::string StringOf(const VString& value) {
  // One byte more than the length leaves room for the closing zero; the cut at the first zero then
  // drops it and any unused rest.
  std::string out(size_t(value.GetLength()) + 1, '\0');
  value.ToCString(out.data(), int32_t(out.size()), kCharSetMac);
  out.resize(out.find('\0'));
  return out;
}

// Whole numbers of the file: the string's own reading, which stops at what is not a digit.
int32_t NumberOf(const VString& value) { return VText(value).GetLong(); }

}  // namespace

_UnicodeProject::_UnicodeProject() : VXmlComplexNode(kElementName, kFieldCount) {}

_UnicodeProject::_UnicodeProject(const UnicodeProjectRecord& record)
    : VXmlComplexNode(kElementName, kFieldCount), fRecord(record) {}

VXmlComplexNode* _UnicodeProject::NewInstance() const { return new _UnicodeProject; }

// Fields count from 1. A number outside 1 to 9 gives false and leaves the name as it was.
bool _UnicodeProject::GetFieldName(int16_t field, VString& name) const {
  if (field < 1 || field > kFieldCount) return false;
  name.FromCString(kFieldNames[field - 1], kCharSetMac);
  return true;
}

bool _UnicodeProject::GetFieldValue(int16_t field, VString& value) const {
  const UnicodeProjectRecord& r = fRecord;
  switch (field) {
    // Only 1 is written as "MAC", every other number as "WIN". Reading gives 1 or 0, so a platform
    // of 2 would come back as 0.
    case 1: value.FromCString(r.platform == 1 ? "MAC" : "WIN", kCharSetMac); return true;
    case 2: value.FromCString(std::to_string(r.dialectCode).c_str(), kCharSetMac); return true;
    case 3: value.AssignString(TextOf(r.dialectName)); return true;
    case 4: value.FromCString(std::to_string(r.macCodePage).c_str(), kCharSetMac); return true;
    case 5: value.FromCString(std::to_string(r.winCodePage).c_str(), kCharSetMac); return true;
    case 6: value.AssignString(TextOf(r.macTrash)); return true;
    case 7: value.AssignString(TextOf(r.winTrash)); return true;
    case 8: value.FromCString(std::to_string(r.autoCheck).c_str(), kCharSetMac); return true;
    case 9: value.FromCString(std::to_string(r.patchEuro).c_str(), kCharSetMac); return true;
    default: return true;  // numbers outside the record do nothing
  }
}

void _UnicodeProject::SetFieldValue(int16_t field, const VString& value) {
  UnicodeProjectRecord& r = fRecord;
  switch (field) {
    case 1: r.platform = StringOf(value) == "MAC" ? 1 : 0; break;
    case 2: r.dialectCode = NumberOf(value); break;
    case 3: r.dialectName = StringOf(value); break;
    case 4: r.macCodePage = NumberOf(value); break;
    case 5: r.winCodePage = NumberOf(value); break;
    case 6: r.macTrash = StringOf(value); break;
    case 7: r.winTrash = StringOf(value); break;
    case 8: r.autoCheck = NumberOf(value); break;
    case 9: r.patchEuro = NumberOf(value); break;
    default: break;
  }
}

// The file is written whole through the settings document's own replacement, so a failed write
// leaves the project that was there.
bool SaveUnicodeProject(const std::string& path, const std::vector<UnicodeProjectRecord>& records) {
  // Declared before the document that points to it, so it is destroyed after it.
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, kFileKeepsExtension);
  // An empty tree replaces what the file held, without removing the file before the new one is whole.
  VXmlPrefsFile prefs(&file, nullptr);
  prefs.Clear();
  VXmlComplexList list;
  // Appending keeps the order of the vector, and so the order of the dialects in the file.
  for (const UnicodeProjectRecord& record : records) list.InsertLast(new _UnicodeProject(record));
  VText where;
  where.FromCString(kListPath, kCharSetMac);
  // A project of no dialect still holds its list, empty, so that it opens as a project.
  if (records.empty()) prefs.SetText(where, VText());
  else prefs.WriteComplexList(where, list);
  return prefs.Save();
}

bool LoadUnicodeProject(const std::string& path, std::vector<UnicodeProjectRecord>* records) {
  // Emptied before the load, so a false result leaves no records of an earlier project behind.
  records->clear();
  VFile file(path.c_str(), kCharSetUtf8, 0, 0, kFileKeepsExtension);
  VXmlPrefsFile prefs(&file, nullptr);
  if (!prefs.Load()) return false;
  VXmlComplexList list;
  VText where, name;
  where.FromCString(kListPath, kCharSetMac);
  name.FromCString(kElementName, kCharSetMac);
  prefs.ReadComplexList(where, name, _UnicodeProject(), list);
  // List positions count from 1. The cast holds only while the list contains nothing but
  // _UnicodeProject nodes, the class of the empty node passed to the read. The records are copied,
  // so they outlive the list.
  for (int32_t n = 1; n <= list.GetCount(); ++n)
    records->push_back(static_cast<const _UnicodeProject*>(list.GetNth(n))->Record());
  return true;
}
