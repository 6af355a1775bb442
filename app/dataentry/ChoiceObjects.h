// ChoiceObjects: the choice objects of a form (pop-up menus, scrollable areas, drop-down lists, combo
// boxes) filled from the structure's choice list their entry settings name, before the form opens:
// the object's variable becomes a text array of the list's top-level items, keeping the element
// that was selected when it still exists.
#pragma once

class VFormContext;
class VFormObject;

// Fills one object's variable from its choice list; nothing for other objects or without a list.
void FillArrayFromChoiceList(VFormObject& object);
// Every object of every page of the context's form.
void LoadFormChoiceLists(VFormContext& context);
