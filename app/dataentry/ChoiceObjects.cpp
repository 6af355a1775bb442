/*
 * Loads the structure's choice lists into a form's objects. LoadFormChoiceLists walks the pages
 * and offers each object that has a runtime part to two loaders, which pick their own by kind:
 * FillArrayFromChoiceList stores a text array in the object's variable, LoadObjectHierList the
 * reference of an outline list. The outline lists belong to the ObjectHierLists passed in, so that
 * holder must live as long as the objects use their references.
 */
#include "app/dataentry/ChoiceObjects.h"

#include <cstring>
#include <string>
#include <vector>

#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/grids/HierLists.h"

namespace {

constexpr uint8_t kActivePopUp = 5, kActiveScrollableArea = 6, kActiveDropDown = 21, kActiveCombo = 25,
                  kActivePlatformDropDown = 26;

constexpr int16_t kListTextLimit = 255;

bool HoldsItemArray(uint8_t kind) {
  return kind == kActivePopUp || kind == kActiveScrollableArea || kind == kActiveDropDown || kind == kActiveCombo ||
         kind == kActivePlatformDropDown;
}

}  // namespace

void FillArrayFromChoiceList(VFormObject& object) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  if (r.type != kRecordActive || !HoldsItemArray(r.kind) || !r.entry || r.variable.empty()) return;
  const int16_t list = r.entry->ChoiceList();
  std::vector<std::string> items;
  if (list == kNoEntryList || !LoadChoiceListTexts(list, &items)) return;
  LangValue old;
  // The old value is read before it is replaced, because its current element is carried over. When
  // it is no text array, the first element is selected.
  int32_t selected = 1;
  if (object.GetValue(old) && old.tag == kLangTextArray) selected = old.array.current;
  // A drop-down list always shows an element.
  if (selected == 0 && (r.kind == kActiveDropDown || r.kind == kActivePlatformDropDown)) selected = 1;
  // A shorter list pulls the selection back to its last item: element 5 of a list that now has 3
  // items becomes 3. An empty list gives 0, even for a drop-down.
  if (selected > int32_t(items.size())) selected = int32_t(items.size());
  LangValue array;
  if (!InitTextArray(array)) return;
  for (const std::string& item : items) {
    unsigned char text[256];
    text[0] = uint8_t(item.size());
    std::memcpy(text + 1, item.data(), item.size());
    AppendTextToArray(array, text);
  }
  array.array.current = int16_t(selected);
  SetObjectVariable(object, array);
  DisposeValue(array);
}

bool SetObjectVariable(VFormObject& object, const LangValue& value) { return object.SetValue(value); }

ObjectHierLists::~ObjectHierLists() {
  for (uint32_t reference : fReferences)
    if (HierList* list = HierListFromReference(reference)) {
      DisposeHierList(list);
      delete list;
    }
}

HierList* ObjectHierLists::MakeList() {
  auto* list = new HierList;
  InitHierList(list, false, kListTextLimit);
  fReferences.push_back(HierListReference(list));
  return list;
}

void LoadObjectHierList(VFormObject& object, ObjectHierLists& lists) {
  const RuntimeObjectRecord& r = *object.GetRecord();
  if (r.type != kRecordActive || r.kind != kActiveList || !r.entry || r.variable.empty()) return;
  const int16_t number = r.entry->ChoiceList();
  // Number 0 counts as no list here, while the array fill above stops at kNoEntryList alone.
  if (number == kNoEntryList || number == 0) return;
  HierList* list = lists.MakeList();
  ChoiceListHead head;
  // The list is already registered with the holder, so leaving here loses no memory: the holder's
  // destructor frees it, and the object's variable keeps its old value.
  if (LoadHierListFromResource(number, list, true, &head) == kChoiceListMissing) return;
  list->nodeIcon = head.nodeIcon;
  list->editable = head.editable ? 1 : 0;
  list->minimumLineHeight = head.minimumLineHeight;
  LangValue reference;
  reference.tag = kLangLong;
  reference.longValue = int32_t(HierListReference(list));
  SetObjectVariable(object, reference);
}

void LoadFormChoiceLists(VFormContext& context, ObjectHierLists& lists) {
  FormRecord* form = context.GetForm();
  if (!form) return;
  for (ObjectChain& page : form->pages)
    for (auto& record : page)
      if (record->runtime) {
        // Each loader returns at once for kinds it does not handle, so no test of the kind is
        // needed here.
        FillArrayFromChoiceList(*record->runtime);
        LoadObjectHierList(*record->runtime, lists);
      }
}
