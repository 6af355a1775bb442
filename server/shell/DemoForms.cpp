// DemoForms: a form goes into the structure as a 'FOQ9' of the first free number, named as its
// resource, and an entry of its table's form list ('TFQ9', numbered by the descriptor's head word 4;
// a table without one takes its own number). The form's bytes are those the resource loader
// converted to host order, as the structure keeps its own, and so are the lists.
#include "server/shell/DemoForms.h"

#include <cstring>
#include <string>

#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "server/engine/EngineCodes.h"
#include "toolbox/streams/CPseudoResManager.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr TbTypeCode kFormType = TbFourCC("FOQ9");
constexpr int32_t kListHeadSize = 6;
constexpr int32_t kListEntrySize = 270;
constexpr int32_t kEntryFormNumber = 32;
constexpr int32_t kHeadInputPosition = 2;
constexpr int32_t kHeadOutputPosition = 4;
// The entry's marker table from 212: the footer, the header, the detail, then the breaks.
constexpr int32_t kEntryFooterMarker = 212;
constexpr int32_t kEntryHeaderMarker = 214;
constexpr int32_t kEntryDetailMarker = 216;
constexpr int32_t kEntryBreakMarker = 218;
// The list forms' markers: the column titles above 24, one row of fields down to 46, no footer.
constexpr int16_t kListHeader = 24, kListDetail = 46;
constexpr int32_t kLongestFormName = 31;
constexpr int16_t kFirstFormNumber = 1;

enum class Role : uint8_t { kInput, kOther, kList };
struct DemoForm {
  int16_t table;
  int16_t resource;  // in the server's resources
  const char* name;
  Role role;
  int16_t replaces = 0;  // the form of older demos that this one takes the place of, where it is unchanged
};
const DemoForm kDemoForms[] = {
    {1, 1101, "Customers Input", Role::kInput}, {2, 1102, "Orders Input", Role::kInput},
    {1, 1103, "Find Customer", Role::kOther},   {1, 1303, "Customers List", Role::kList, 1301},
    {2, 1302, "Orders List", Role::kList},      {2, 1322, "Orders Rows", Role::kOther},
};

TbHandle FormListOf(TbHandle descriptor) {
  int16_t number = 0;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  return number != 0 ? GetPseudoResource(kFieldListType, number, false) : nullptr;
}

// The number of the form that the list names so; 0 when it names none.
int16_t ListedForm(TbHandle list, const std::string& name) {
  const int32_t size = list && *list ? TbGetHandleSize(list) : 0;
  if (size < kListHeadSize) return 0;
  int16_t count = 0;
  std::memcpy(&count, *list, 2);
  const int32_t held = (size - kListHeadSize) / kListEntrySize;
  for (int32_t i = 0; i < count && i < held; ++i) {
    const char* entry = *list + kListHeadSize + i * kListEntrySize;
    const uint8_t length = uint8_t(entry[0]) <= kLongestFormName ? uint8_t(entry[0]) : kLongestFormName;
    if (name != std::string(entry + 1, length)) continue;
    int16_t number = 0;
    std::memcpy(&number, entry + kEntryFormNumber, 2);
    return number != 0 ? number : int16_t(-1);
  }
  return 0;
}

bool SameBytes(TbHandle a, TbHandle b) {
  if (!a || !*a || !b || !*b || TbGetHandleSize(a) != TbGetHandleSize(b)) return false;
  return std::memcmp(*a, *b, size_t(TbGetHandleSize(a))) == 0;
}

// A stored form that is still the older demo's, unchanged, becomes the current one.
int16_t ReplaceOlderForm(const DemoForm& form, int16_t number) {
  if (form.replaces == 0 || number <= 0) return 0;
  TbHandle stored = GetPseudoResource(kFormType, number, false);
  if (!SameBytes(stored, TbGetResource(kFormType, form.replaces))) return 0;
  TbHandle source = TbGetResource(kFormType, form.resource);
  if (!source) return kEngineNoMemory;
  const int32_t size = TbGetHandleSize(source);
  TbSetHandleSize(stored, size);
  if (TbGetHandleSize(stored) != size) return kEngineNoMemory;
  std::memcpy(*stored, *source, size_t(size));
  return ChangedPseudoResource(stored) ? 0 : (PseudoResError ? PseudoResError : kEngineNoMemory);
}

int16_t FreeFormNumber() {
  for (int32_t n = kFirstFormNumber; n < 32767; ++n)
    if (GetPseudoResourceSize(kFormType, int16_t(n)) <= 0) return int16_t(n);
  return 0;
}

// The table's list, made (empty) and numbered in its descriptor when it has none.
TbHandle EnsureFormList(int16_t table, TbHandle descriptor, int16_t* err) {
  if (TbHandle list = FormListOf(descriptor)) return list;
  int16_t number = 0;
  std::memcpy(&number, *descriptor + kDescriptorFieldListNumber, 2);
  if (number == 0) {
    number = table;
    std::memcpy(*descriptor + kDescriptorFieldListNumber, &number, 2);
    if (!ChangedPseudoResource(descriptor)) *err = PseudoResError ? PseudoResError : kEngineNoMemory;
  }
  TbHandle list = NewMemHandle(kListHeadSize);
  if (!list) *err = kEngineNoMemory;
  if (*err) return nullptr;
  std::memset(*list, 0, kListHeadSize);
  if (!AddPseudoResource(list, kFieldListType, number)) {
    *err = PseudoResError ? PseudoResError : kEngineNoMemory;
    DisposeMemHandle(list);
    return nullptr;
  }
  return list;
}

int16_t AppendEntry(TbHandle list, const DemoForm& form, int16_t number) {
  const int32_t size = TbGetHandleSize(list);
  int16_t count = 0;
  std::memcpy(&count, *list, 2);
  const int32_t at = kListHeadSize + int32_t(count) * kListEntrySize;
  if (at > size) return kEngineNoMemory;  // a list shorter than its count is not grown over
  TbSetHandleSize(list, at + kListEntrySize);
  if (TbGetHandleSize(list) != at + kListEntrySize) return kEngineNoMemory;
  char* entry = *list + at;
  std::memset(entry, 0, kListEntrySize);
  const size_t length = std::strlen(form.name);
  entry[0] = char(length);
  std::memcpy(entry + 1, form.name, length);
  std::memcpy(entry + kEntryFormNumber, &number, 2);
  ++count;
  std::memcpy(*list, &count, 2);
  // The table's default forms name their entries by position from 1.
  if (form.role == Role::kList) {
    std::memcpy(entry + kEntryHeaderMarker, &kListHeader, 2);
    for (int32_t at : {kEntryDetailMarker, kEntryBreakMarker, kEntryFooterMarker}) std::memcpy(entry + at, &kListDetail, 2);
    std::memcpy(*list + kHeadOutputPosition, &count, 2);
  } else if (form.role == Role::kInput) {
    std::memcpy(*list + kHeadInputPosition, &count, 2);
  }
  return ChangedPseudoResource(list) ? 0 : (PseudoResError ? PseudoResError : kEngineNoMemory);
}

int16_t AddForm(const DemoForm& form) {
  TbHandle descriptor = GetTableDescriptor(form.table);
  if (!descriptor || TbGetHandleSize(descriptor) < kTableDescriptorHeadSize) return kEngineNoMemory;
  int16_t err = 0;
  TbHandle list = EnsureFormList(form.table, descriptor, &err);
  if (!list) return err;
  SetDescriptorFieldList(descriptor, list);
  if (const int16_t listed = ListedForm(list, form.name)) return ReplaceOlderForm(form, listed);
  TbHandle source = TbGetResource(kFormType, form.resource);
  const int16_t number = FreeFormNumber();
  if (!source || number == 0) return kEngineNoMemory;
  const int32_t size = TbGetHandleSize(source);
  TbHandle copy = NewMemHandle(size);
  if (!copy) return kEngineNoMemory;
  std::memcpy(*copy, *source, size_t(size));
  if (!AddPseudoResource(copy, kFormType, number)) {
    DisposeMemHandle(copy);
    return PseudoResError ? PseudoResError : kEngineNoMemory;
  }
  unsigned char name[32];
  name[0] = uint8_t(std::strlen(form.name));
  std::memcpy(name + 1, form.name, name[0]);
  SetPseudoResourceName(kFormType, number, name);
  return AppendEntry(list, form, number);
}

}  // namespace

int16_t AddDemoForms() {
  for (const DemoForm& form : kDemoForms)
    if (int16_t err = AddForm(form)) return err;
  return UpdatePseudoResFile(CurPseudoResFile()) ? 0 : PseudoResError;
}
