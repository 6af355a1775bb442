// MethodLookup: project methods found by name or number in the structure's method list ('TPQ9' 0,
// 44-byte entries: name, number, attributes), through two indexes sorted by name (all methods, and
// those no component hides); the method cache of a dialog's own methods; plug-in routines found by
// name or by a compact plug-in and routine reference; and the calls of database and project
// methods made from outside the language, with their argument lists.
#pragma once

#include <cstdint>
#include <vector>

#include "toolbox/values/LangValue.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/streams/PseudoResChanges.h"
#include "toolbox/values/VObject.h"

constexpr TbTypeCode kMethodListType = TbFourCC("TPQ9");
constexpr TbTypeCode kDatabaseMethodType = TbFourCC("DBPR");
constexpr int32_t kMethodEntrySize = 44;

struct ProjectMethodEntry {
  unsigned char name[32] = {0};
  int16_t number = 0;
  uint8_t attributes = 0;
  int16_t accessGroup = 0;  // 0: everybody
};

// The program's method list, brought up to date by LoadMethodNameList.
TbHandle ProjectMethodList();
int16_t ProjectMethodCount();
int16_t ProjectMethodNumberAt(int16_t position);  // ProjectMethodAt(position).number, without the copies
ProjectMethodEntry ProjectMethodAt(int16_t position);

// 1-based position of the method, 0 when none; without allMethods, methods that a component
// hides do not count.
int16_t FindMethodByName(TbHandle list, int16_t count, const unsigned char* name, bool allMethods);
// Where a call site found its method: kept while the indexes stay as they were.
struct MethodSite {
  uint32_t indexes = 0;
  int16_t position = 0;
  int16_t number = 0;  // the method's number at the position, 0 until asked
};
// FindMethodByName over the program's list (methods a component hides do not count), answered
// from the site while the indexes it was found with hold.
int16_t FindProjectMethod(const unsigned char* name, MethodSite& site);
// The same for the method a call token names, its name read only when the site does not answer.
int16_t FindProjectMethodOfToken(const uint8_t* token, MethodSite& site);
// The number of that method (0 when none), kept by the site with its position.
int16_t FindProjectMethodNumberOfToken(const uint8_t* token, MethodSite& site);
// Changes whenever the indexes are rebuilt; 0 while none exists.
uint32_t MethodIndexStamp();
int16_t FindMethodByNumber(TbHandle list, int16_t number);
int16_t FindMethodPosition(int16_t number);
void RebuildMethodIndexes(bool keep);
// The positions (1-based) of the list's entries sorted by their names as the language compares them.
void SortMethodIndex(std::vector<int16_t>& index, TbHandle list);
// Fetches the method list again when the structure changed and rebuilds the indexes when it did.
void LoadMethodNameList();
// LoadMethodNameList, then FindProjectMethodNumberOfToken, for a call line that keeps where it
// looked last: while the pseudo-resource change stamp stands where it stood when the line found its
// method in a list from a local file, that list is still the one a load would answer (every change
// of a local list moves the stamp), and the method is answered again. at: that stamp, 0 for none.
// Answered here while the stamp stands (every call of a recursion asks it), looked up apart otherwise.
int16_t LookUpListedMethodNumber(const uint8_t* token, MethodSite& site, uint64_t& at);
inline int16_t FindListedMethodNumber(const uint8_t* token, MethodSite& site, uint64_t& at) {
  if (at == PseudoResourceChangeStamp() && site.number != 0) return site.number;
  return LookUpListedMethodNumber(token, site, at);
}

// The method cache of a dialog's own methods, from 'TPQ9' 0 of the current resource file.
struct MethodCache;
MethodCache* BuildMethodCache();
void DisposeMethodCache(MethodCache* cache);
TbHandle FindCachedMethod(MethodCache* cache, const unsigned char* name, int16_t* lineCount, int16_t* methodNumber);

// The 1-based routine of a routine token (by compact reference or by name), 0 when none.
int16_t FindPluginRoutine(const uint8_t* token, bool convertName);
// The resource file recorded for a position (from 0) of the structure's plug-in list; -1 when none.
int16_t PluginModuleId(int16_t moduleIndex);
// The last plug-in of that id (and, unless -2, that resource file); 0 when none.
int16_t FindPluginByIdAndFile(int16_t id, int16_t resFile);
int16_t FindPluginById(int16_t id);
// A table's list of forms ('TFQ9' of the number in its descriptor's head): a 6-byte head whose first
// word counts the forms, then 270-byte entries (name, the form number at byte 32, the form method's
// number at byte 40). The count is bounded by the entries the list holds.
TbHandle TableFormList(TbHandle descriptor);
int16_t TableFormCount(TbHandle formList);
struct TableFormListEntry {
  unsigned char name[32] = {0};
  int16_t number = 0;
  int16_t method = 0;
};
TableFormListEntry TableFormAt(TbHandle formList, int16_t position);  // empty outside the list
// The position of the form (from 1), searched from the last entry; 0 when absent or for number 0.
int16_t FindTableForm(TbHandle formList, int16_t formNumber);
// Appends the 270-byte entry to the table's form list with the form's number in its place and
// answers its position (from 1); 0 when the table has no list or the list cannot grow (it is then
// as it was). The caller marks the list changed.
int16_t AddFormEntry(int16_t table, const uint8_t* entry, int16_t formNumber);

// A method call from outside the language: n full values, slot 0 the result.
class MethodArgumentList : public VObject {
 public:
  explicit MethodArgumentList(int16_t count);
  ~MethodArgumentList() override;
  MethodArgumentList(const MethodArgumentList&) = delete;
  MethodArgumentList& operator=(const MethodArgumentList&) = delete;

  int16_t Count() const { return fCount; }
  TbHandle Slots() const { return fSlots; }
  LangValue* Slot(int16_t i);
  void SetArgumentTag(int16_t i, uint8_t tag);
  void SetArgumentLong(int16_t i, int32_t value);
  int32_t GetArgumentLong(int16_t i);
  void SetArgumentReal(int16_t i, double value);
  double GetArgumentReal(int16_t i);
  void SetArgumentBoolean(int16_t i, bool value);
  bool GetArgumentBoolean(int16_t i);
  void SetArgumentText(int16_t i, const unsigned char* text);
  void GetArgumentText(int16_t i, unsigned char* text);

 private:
  TbHandle fSlots = nullptr;
  int16_t fCount = 0;
  TbHandle fFurther[2] = {nullptr, nullptr};
};

// The code number of the database method of that kind (1 to 10) in 'DBPR' 0; 0 outside, or when
// the structure has no table (0 or -1 when the database has no such method).
int16_t DatabaseMethodNumber(int16_t kind);
// The kind (1 to 10) of the database method whose code that is; 0 when it is none's.
int16_t DatabaseMethodKindOf(int16_t methodNumber);

// The method such a call runs: a database method of kind 1 to 10 (by its code id), or a project
// method (by its position in the method list).
class MethodInvocation : public VObject {
 public:
  MethodInvocation() = default;
  bool SelectDatabaseMethod(int16_t kind);
  bool SelectProjectMethod(const unsigned char* name);
  bool MethodIsFlagged(int16_t attribute);
  void SetMethodFlag(int16_t attribute, bool on);
  // Runs the selected method with the list's slots; true when no runtime error is pending after.
  bool RunMethod(MethodArgumentList& arguments);

 private:
  int16_t fKind = -1;
  int16_t fCodeId = 0;
};
