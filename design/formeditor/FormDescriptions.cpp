/*
 * Builds a linked chain of memory handles that describes the forms of one table.
 * DescribeTableForms walks the form list, opens each visible form in an editing context and has
 * RecordOf turn it into a record, while EntryWriter flattens its objects, groups included, into
 * one block of fixed-size entries. The handles that go into the chain are noted in `made`; an
 * allocation failure travels up as an exception, and the whole list is then disposed of. The
 * offsets come from the header and are a binary contract with the readers of the chain.
 */
#include "design/formeditor/FormDescriptions.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "design/formeditor/FormEditingContext.h"
#include "design/formeditor/TableForms.h"
#include "design/methods/CTokens2Text.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodCodeServices.h"
#include "language/core/RuntimeSupport.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

// What failed to be allocated makes the whole chain go.
struct OutOfMemory {};

// The result is not null, since a failed allocation throws. The terminating zero counts in the
// handle's size: a name of 4 characters takes 5 bytes.
TbHandle HandleOf(const std::string& text, bool terminated) {
  TbHandle h = NewMemHandle(int32_t(text.size()) + (terminated ? 1 : 0));
  if (!h) throw OutOfMemory{};
  std::memcpy(*h, text.data(), text.size());
  if (terminated) (*h)[text.size()] = 0;
  return h;
}

// The code's lines in the method editor's spelling, one per line, fields named in `table`.
std::string CodeText(TbHandle code, int16_t count, int16_t table) {
  std::string text;
  // The count may come negative; its magnitude is the number of lines.
  const int16_t lines = count < 0 ? int16_t(-count) : count;
  for (int16_t i = 1; i <= lines; ++i) {
    // The separator goes in before the line is fetched, so a line without code still shows as an
    // empty one and later lines keep their positions.
    if (i > 1) text += '\n';
    TbHandle line = CodeLineAt(code, i);
    if (!line || !*line) continue;
    CTokens2Text writer(line, TableDescriptor(table));
    VSharedUniString styled;
    writer.GetText(styled);
    text += PlainMacText(styled);
  }
  return text;
}

// Takes over `code`: the line array is disposed of before the text handle is allocated, so a throw
// from HandleOf does not leave it behind.
TbHandle TextOfCode(TbHandle code, int16_t count, int16_t table) {
  if (!code) return nullptr;
  const std::string text = CodeText(code, count, table);
  DisposeHandleArray(&code, &count);
  return HandleOf(text, false);
}

TbHandle MethodText(int16_t number, int16_t table) {
  if (number == 0) return nullptr;
  int16_t count = 0;
  int32_t header[2];
  TbHandle code = LoadMethodCode(number, &count, header);
  return TextOfCode(code, count, table);
}

TbHandle ObjectMethodText(const StoredObject& o, int16_t table) {
  // Method code held in the object itself wins over the method number.
  if (o.methodData.empty()) return MethodText(o.objectMethod, table);
  int16_t count = 0;
  TbHandle code = nullptr;
  ReadMethodCode(reinterpret_cast<const char*>(o.methodData.data()), int32_t(o.methodData.size()), &code, &count,
                 nullptr);
  return TextOfCode(code, count, table);
}

// A data object's format, or its choice list one item per line; a text's text.
std::string ObjectText(const StoredObject& o) {
  // The first that is not empty wins: format, then text, then the choices.
  if (!o.format.empty()) return o.format;
  if (!o.text.empty()) return o.text;
  std::string list;
  for (const std::string& item : o.choices) {
    if (!list.empty()) list += '\n';
    list += item;
  }
  return list;
}

// Fills at most 32 bytes, the length and 31 characters; a name of 40 is cut to 31. The bytes
// behind a shorter name keep the zeros the entry was created with.
void PutName(uint8_t* at, const std::string& name) {
  const size_t n = name.size() < 31 ? name.size() : 31;
  at[0] = uint8_t(n);
  std::memcpy(at + 1, name.data(), n);
}

template <typename T>
void Put(uint8_t* entry, int32_t offset, T value) {
  // Copied bytewise because the fields are packed: the 8-byte name handle, for one, sits at offset
  // 4 of the record.
  std::memcpy(entry + offset, &value, sizeof value);
}

struct EntryWriter {
  std::vector<TbHandle>& made;  // every handle of the chain, disposed of when the chain fails
  int16_t table;
  std::vector<uint8_t> entries;

  TbHandle Keep(TbHandle h) {
    if (h) made.push_back(h);
    return h;
  }

  void Add(const StoredObject& o, int16_t page, int16_t group) {
    // An offset is kept, not a pointer, because adding entries can move the vector's storage.
    const size_t at = entries.size();
    entries.resize(at + kObjectEntrySize, 0);
    uint8_t* e = entries.data() + at;
    Put<int16_t>(e, kObjectEntryKind, o.classCode);
    Put<int16_t>(e, kObjectEntryPage, page);
    Put<int16_t>(e, kObjectEntryGroup, group);
    Put<int16_t>(e, kObjectEntryMethodNumber, o.objectMethod);
    const int16_t bounds[4] = {o.bounds.top, o.bounds.left, o.bounds.bottom, o.bounds.right};
    std::memcpy(e + kObjectEntryBounds, bounds, sizeof bounds);
    PutName(e + kObjectEntryName, o.name);
    Put<int16_t>(e, kObjectEntryTable, o.tableNumber);
    Put<int16_t>(e, kObjectEntryField, o.fieldNumber);
    PutName(e + kObjectEntryVariable, o.classCode == kClassSubForm ? o.detailForm : o.variable);
    PutName(e + kObjectEntryListForm, o.listForm);
    Put<int32_t>(e, kObjectEntryObjectType, o.objectType);
    const std::string text = ObjectText(o);
    TbHandle textHandle = text.empty() ? nullptr : Keep(HandleOf(text, false));
    TbHandle method = Keep(ObjectMethodText(o, table));
    // The handles are written after the texts were made: the entries may have moved meanwhile.
    e = entries.data() + at;
    Put(e, kObjectEntryText, textHandle);
    Put(e, kObjectEntryMethodText, method);
    // Positions count from 1, leaving 0 for objects outside a group: the entry at offset 624 has
    // position 624 / 312 + 1 = 3. Members are added last, since their entries may move the storage
    // and make `e` stale.
    const int16_t self = int16_t(at / kObjectEntrySize + 1);
    for (const StoredObject& member : o.members) Add(member, page, self);
  }
};

TbHandle RecordOf(int32_t index, const FormEditingContext& form, int16_t table, std::vector<TbHandle>& made) {
  EntryWriter writer{made, table, {}};
  for (size_t page = 0; page < form.Pages().size(); ++page)
    for (const StoredObject& o : form.Pages()[page].objects) writer.Add(o, int16_t(page), 0);
  TbHandle objects = HandleOf(std::string(writer.entries.begin(), writer.entries.end()), false);
  made.push_back(objects);
  TbHandle name = HandleOf(form.Name(), true);
  made.push_back(name);
  TbHandle method = MethodText(form.MethodNumber(), table);
  if (method) made.push_back(method);
  TbHandle record = NewMemHandle(kFormRecordSize);
  if (!record) throw OutOfMemory{};
  made.push_back(record);
  uint8_t* r = reinterpret_cast<uint8_t*>(*record);
  // Zeroing leaves the next link null, which ends the chain at the last record.
  std::memset(r, 0, kFormRecordSize);
  Put<int32_t>(r, kFormRecordIndex, index);
  Put(r, kFormRecordName, name);
  Put<int32_t>(r, kFormRecordWidth, form.Width());
  Put<int32_t>(r, kFormRecordHeight, form.Height());
  Put(r, kFormRecordMethod, method);
  Put(r, kFormRecordObjects, objects);
  return record;
}

}  // namespace

TbHandle DescribeTableForms(int16_t table) {
  std::vector<TbHandle> made;
  TbHandle first = nullptr, last = nullptr;
  try {
    int32_t index = 0;
    for (const TableFormEntry& entry : TableForms(table)) {
      // Counted before the tests below, so the index is the place in the form list: with the
      // second of three forms hidden, the records carry 1 and 3.
      ++index;
      if (ModuleMgr* modules = TheModuleMgr(); modules && !modules->IsModuleResourceVisible(kModuleObjectTypes[kModuleFormList], entry.formNumber))
        continue;
      FormEditingContext form;
      if (form.OpenForm(table, entry.formNumber) != 0) continue;
      TbHandle record = RecordOf(index, form, table, made);
      if (last) std::memcpy(*last + kFormRecordNext, &record, sizeof record);
      else first = record;
      last = record;
    }
  } catch (const OutOfMemory&) {
    first = nullptr;
  } catch (const std::bad_alloc&) {
    first = nullptr;
  }
  // Reached with an empty `made` when no form opened. After a success the vector goes but its
  // handles stay, now the caller's.
  if (!first)
    for (TbHandle h : made) DisposeMemHandle(h);
  return first;
}
