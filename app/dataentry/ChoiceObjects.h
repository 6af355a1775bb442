// ChoiceObjects: the choice objects of a form (pop-up menus, scrollable areas, drop-down lists, combo
// boxes) filled from the structure's choice list their entry settings name, before the form opens:
// the object's variable becomes a text array of the list's top-level items, keeping the element
// that was selected when it still exists. A list object shows an outline list of its own loaded
// from its choice list, which the form's entry keeps and disposes of when it ends (unless a method
// cleared it before).
#pragma once

#include <cstdint>
#include <vector>

class VFormContext;
class VFormObject;
struct HierList;
struct LangValue;

// The outline lists made for a form's list objects, disposed with the holder.
class ObjectHierLists {
 public:
  ObjectHierLists() = default;
  ~ObjectHierLists();
  ObjectHierLists(const ObjectHierLists&) = delete;
  ObjectHierLists& operator=(const ObjectHierLists&) = delete;
  // A new empty list, kept here.
  HierList* MakeList();

 private:
  std::vector<uint32_t> fReferences;  // a method may clear a list first: only live ones are freed
};

// The value stored into the object's field or variable; false when the object has neither.
bool SetObjectVariable(VFormObject& object, const LangValue& value);
// Fills one object's variable from its choice list; nothing for other objects or without a list.
void FillArrayFromChoiceList(VFormObject& object);
// A list object whose entry settings name a choice list gets a list of its own loaded from it (kept
// in lists), its reference put in the object's variable; nothing for other objects.
void LoadObjectHierList(VFormObject& object, ObjectHierLists& lists);
// Both for every object of every page of the context's form.
void LoadFormChoiceLists(VFormContext& context, ObjectHierLists& lists);
