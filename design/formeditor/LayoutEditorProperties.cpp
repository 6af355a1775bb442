// The layout editor's side of the property list: the selection's values by property number and
// their changes, on the objects or on the form's header.
#include <algorithm>
#include <cstdlib>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/ShortcutDialog.h"
#include "design/formeditor/TableForms.h"
#include "language/core/DisplayFormats.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbResources.h"
#include "design/formobjects/LayoutObjectIterator.h"
#include "design/formobjects/PictureLibraryServices.h"
#include "design/formobjects/PluginAreaServices.h"
#include "design/formobjects/PropertyNumbers.h"
#include "design/formobjects/PropertyTables.h"

// Reads and changes the values of the property list. GetPropertyOfSelection and
// SetPropertyOfSelection take a property number to the form's header when nothing is selected,
// otherwise to the selected objects through ObjectProperty and SetObjectProperty. PropertyChoices
// fills the lists; some values are 1-based positions in them, so the order of the choices and the
// code that converts a position must change together. The setters for one object or the header
// only report whether they took the value, and the selection calls mark the form modified. The
// last part gives an object another kind in the old one's place.
template <>
const ShortcutDialogServices ServiceHook<ShortcutDialogServices>::kStandard = {
    .captureShortcut = [](uint8_t*, uint8_t*, uint16_t*) { return false; },
};

namespace {

// The form itself has kind 0 in KindHasProperty; the search for an object's kind in
// ChangeObjectKind starts at 1.
constexpr int16_t kFormKind = 0;
// The empty choice of the lists the editor fills; the size reference's two first choices.
constexpr int16_t kEmptyChoiceTexts = 679, kEmptyChoiceItem = 3;
constexpr int16_t kSizeReferenceTexts = 803, kFollowObjectsItem = 51, kFixedSizeItem = 52;
// The form's margins when its size follows the objects again, and the size of a form without objects.
constexpr int16_t kFollowingMargin = -20, kEmptyFormWidth = 640, kEmptyFormHeight = 480;
// The display formats offered after the structure's named ones.
constexpr int16_t kAlphaFormatTexts = 156, kNumberFormatTexts = 74;
// The brackets around a table's name in the language.
constexpr int16_t kLanguageSymbols = 104, kOpenBracketItem = 2, kCloseBracketItem = 3;

// The first byte is the length, so the text needs no closing zero and holds at most 255 bytes.
std::string PascalText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

std::string ListText(int16_t list, int16_t item) {
  // Zeroed, so that a call that writes nothing gives an empty text.
  unsigned char text[256] = {};
  TbGetIndString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

std::string EmptyChoiceText() { return ListText(kEmptyChoiceTexts, kEmptyChoiceItem); }

// The list's length is not asked for: items are read from 1 on until the first empty one, so an
// empty item inside a list would hide those after it.
void AppendListTexts(int16_t list, std::vector<std::string>* names) {
  for (int16_t item = 1;; ++item) {
    unsigned char text[256] = {};
    TbGetIndString(text, list, item);
    if (!text[0]) return;
    names->emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
}

std::vector<std::string> FormNames(const std::vector<TableFormEntry>& forms) {
  std::vector<std::string> names;
  for (const TableFormEntry& form : forms) names.push_back(form.name);
  return names;
}

// A group is never visited itself; its members are, at any depth and whether or not they are
// marked as selected.
void VisitSelected(LayoutObject* object, const std::function<void(LayoutObject&)>& visit) {
  if (object->IsGroup()) {
    // The next member is read after the visit, so a visitor may change an object but must not
    // delete it or take it out of its chain.
    for (LayoutObject* member = object->firstMember; member; member = member->next) VisitSelected(member, visit);
    return;
  }
  visit(*object);
}

}  // namespace

// Counts what would be visited, not what is marked: a selected group of three and one single
// object make 4.
int32_t LayoutEditor::CountSelectedObjects() const {
  int32_t count = 0;
  ForEachSelectedObject([&](LayoutObject&) { ++count; });
  return count;
}

// The method is const, yet the visitor gets objects it may change; the setters below rely on that.
void LayoutEditor::ForEachSelectedObject(const std::function<void(LayoutObject&)>& visit) const {
  for (LayoutObject* o = fFirst; o; o = o->next)
    if (o->selected) VisitSelected(o, visit);
}

// Gives 0 when the form lacks the property or has no value for it, -1 when the value exists but
// has no effect under the present sizing, and 1 otherwise. A width of -20 gives -1 for the width
// row and 1 for the horizontal margin.
int16_t LayoutEditor::GetFormPropertyState(int32_t property) const {
  // A marker's row shows whether or not the marker is in use: typing a value there adds it.
  if (IsMarkerProperty(property)) return KindHasProperty(kFormKind, property) && HasFormEntry() ? 1 : 0;
  PropertyValue value;
  if (!KindHasProperty(kFormKind, property) || !GetFormProperty(property, &value)) return 0;
  const FormHeader& h = fHeader;
  switch (property) {
    // The fixed directions mean something only for a form that may be resized at all.
    case kPropFormFixedWidth:
    case kPropFormFixedHeight: return h.sizingSwitch ? 1 : -1;
    // A size above 0 is fixed; 0 or below follows the objects (or the size object) with a margin.
    case kPropFormWidth: return h.sizeReference.empty() && h.width > 0 ? 1 : -1;
    case kPropFormHeight: return h.sizeReference.empty() && h.height > 0 ? 1 : -1;
    case kPropFormMarginH: return h.width <= 0 ? 1 : -1;
    case kPropFormMarginV: return h.height <= 0 ? 1 : -1;
    default: return 1;
  }
}

bool LayoutEditor::GetFormProperty(int32_t property, PropertyValue* value) const {
  if (IsMarkerProperty(property)) return GetMarkerProperty(property, value);
  const FormHeader& h = fHeader;
  switch (property) {
    case kPropFormTitle: *value = PropertyValue::Text(h.title); return true;
    // Position 1 of the list is the empty choice, so table 3 is reported as 4 and no table as 1.
    case kPropInheritedTable: *value = PropertyValue::Number(h.inheritedTable >= 1 ? h.inheritedTable + 1 : 1); return true;
    case kPropInheritedForm:
      *value = PropertyValue::Text(h.inheritedName.empty() ? EmptyChoiceText() : h.inheritedName);
      return true;
    case kPropSizeReference:
      *value = PropertyValue::Text(!h.sizeReference.empty() ? h.sizeReference
                                   : ListText(kSizeReferenceTexts, h.width > 0 ? kFixedSizeItem : kFollowObjectsItem));
      return true;
    case kPropFormWidth:
    // Width and horizontal margin share one header field whose sign tells them apart; both rows
    // read it without the sign, so a stored -20 shows as 20.
    case kPropFormMarginH: *value = PropertyValue::Number(std::abs(int32_t(h.width))); return true;
    case kPropFormHeight:
    case kPropFormMarginV: *value = PropertyValue::Number(std::abs(int32_t(h.height))); return true;
    case kPropFormFixedWidth: *value = PropertyValue::Number(h.fixedWidth ? 1 : 0); return true;
    case kPropFormFixedHeight: *value = PropertyValue::Number(h.fixedHeight ? 1 : 0); return true;
    case kPropFormSizingSwitch: *value = PropertyValue::Number(h.sizingSwitch ? 1 : 0); return true;
    default: return GetSourceListFormProperty(property, value);
  }
}

// Changes the header alone and returns false for a value it refuses, leaving the header as it was.
// Marking the form modified is left to the caller.
bool LayoutEditor::SetFormProperty(int32_t property, const PropertyValue& value) {
  if (value.IsNull()) return false;
  FormHeader& h = fHeader;
  const int32_t n = value.number;
  switch (property) {
    case kPropFormTitle: h.title = value.text.substr(0, 255); return true;
    case kPropFormWidth:
    case kPropFormHeight:
    case kPropFormMarginH:
    case kPropFormMarginV: {
      // Keeps the number and its negation within 16 bits; -0x8000 is left out because its absolute
      // value would not fit.
      if (n < -0x7FFF || n > 0x7FFF) return false;
      // A size is stored as it stands, a margin negated.
      const bool margin = property == kPropFormMarginH || property == kPropFormMarginV;
      // The sign typed does not matter, the property decides it: 20 or -20 as a margin is stored
      // as -20, as a width as 20.
      const int16_t stored = int16_t(margin ? -std::abs(n) : std::abs(n));
      (property == kPropFormWidth || property == kPropFormMarginH ? h.width : h.height) = stored;
      return true;
    }
    case kPropFormFixedWidth: h.fixedWidth = n == 1; return true;
    case kPropFormFixedHeight: h.fixedHeight = n == 1; return true;
    case kPropFormSizingSwitch: h.sizingSwitch = n != 0; return true;
    case kPropInheritedTable:
      // The number is a list position with the empty choice first: with 5 tables 1 to 6 are
      // accepted, and 6 means table 5.
      if (n < 1 || n > DescriptorTableCount() + 1) return false;
      // The inherited form's name belongs to the table it was chosen in.
      if (h.inheritedTable != n - 1) h.inheritedName.clear();
      // Set after the comparison above, which needs the old table; choosing the same table again
      // keeps the form's name.
      h.inheritedTable = int16_t(n - 1);
      return true;
    case kPropInheritedForm: {
      if (value.text == EmptyChoiceText()) {
        h.inheritedName.clear();
        return true;
      }
      // Only a form its table has.
      const std::vector<std::string> forms = FormNames(TableForms(h.inheritedTable));
      if (h.inheritedTable < 1 || std::find(forms.begin(), forms.end(), value.text) == forms.end()) return false;
      h.inheritedName = value.text.substr(0, kLongestLayoutName);
      return true;
    }
    case kPropSizeReference: {
      if (value.text == ListText(kSizeReferenceTexts, kFixedSizeItem)) {
        h.sizeReference.clear();
        // Called after the reference is cleared, it measures the objects and stores a size above
        // 0, which is what marks the size as fixed.
        FixSizeToExtent();
        return true;
      }
      if (value.text == ListText(kSizeReferenceTexts, kFollowObjectsItem)) {
        h.sizeReference.clear();
      } else {
        // Only an object of the form.
        const std::vector<std::string> names = ObjectNamesOfForm();
        // The names checked here come from the same call that fills the list in PropertyChoices,
        // so each object name offered there is also accepted.
        if (value.text.empty() || std::find(names.begin(), names.end(), value.text) == names.end()) return false;
        h.sizeReference = value.text.substr(0, kLongestLayoutName);
      }
      // A fixed size gives way to margins around what the size follows.
      if (h.width > 0 && h.height > 0) h.width = h.height = kFollowingMargin;
      return true;
    }
    default: return SetSourceListFormProperty(property, value);
  }
}

// Covers every page, page 0 included, and leaves out objects without a name. Two objects of the
// same name give two entries.
std::vector<std::string> LayoutEditor::ObjectNamesOfForm() const {
  std::vector<std::string> names;
  for (int16_t page = 0; page < PageCount(); ++page) {
    LayoutObjectIterator it(GetLayoutObjectAt(page), false, true, false);
    for (; it.current; it.current = it.following, it.Advance())
      if (!it.current->name.empty()) names.push_back(it.current->name);
  }
  return names;
}

// Measures from the form's origin over all pages, so empty space to the left and above counts:
// objects ending at 300 and 450 give a width of 450.
void LayoutEditor::FixSizeToExtent() {
  int32_t right = 0, bottom = 0;
  bool any = false;
  for (int16_t page = 0; page < PageCount(); ++page) {
    for (LayoutObject* o = GetLayoutObjectAt(page); o; o = o->next) {
      const TbRect r = o->GetOuterBounds();
      right = std::max<int32_t>(right, r.right);
      bottom = std::max<int32_t>(bottom, r.bottom);
      any = true;
    }
  }
  // At least 1, since 0 or below would be read as a margin and the size would follow the objects
  // again; at most what 16 bits hold.
  fHeader.width = any ? int16_t(std::clamp<int32_t>(right, 1, 0x7FFF)) : kEmptyFormWidth;
  fHeader.height = any ? int16_t(std::clamp<int32_t>(bottom, 1, 0x7FFF)) : kEmptyFormHeight;
}

// Pairs what a subform stores as its table number with the text shown: 0 for none, -t for table t,
// and f for the subtable in field f of the form's own table. With 3 tables, position 3 is table 2
// (-2) and position 5 the first subtable field. ObjectProperty and SetObjectProperty convert by
// these positions.
std::vector<std::pair<int32_t, std::string>> LayoutEditor::SubformSources() const {
  std::vector<std::pair<int32_t, std::string>> sources{{0, EmptyChoiceText()}};
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    unsigned char name[256];
    StructureTableName(t, name);
    sources.emplace_back(-t, name[0] ? PascalText(name) : "[" + std::to_string(t) + "]");
  }
  // The form's own subtables, named as the language names a subtable: [table]field.
  TbHandle own = fTable > 0 ? TableDescriptor(fTable) : nullptr;
  unsigned char table[256] = {};
  if (own) StructureTableName(fTable, table);
  // Testing the descriptor in the condition lets a form without a table skip the loop before any
  // field count is asked for.
  for (int16_t f = 1; own && f <= DescriptorFieldCount(own); ++f) {
    if (DescriptorFieldType(own, f) != kFieldSubtable) continue;
    unsigned char field[256];
    DescriptorFieldName(own, f, field);
    sources.emplace_back(f, ListText(kLanguageSymbols, kOpenBracketItem) + PascalText(table) +
                                 ListText(kLanguageSymbols, kCloseBracketItem) + PascalText(field));
  }
  return sources;
}

// The forms offered are those of the one source that all selected subforms share; other objects
// are passed over.
std::vector<std::string> LayoutEditor::SubformFormChoices() const {
  int32_t table = 0;
  bool first = true;
  ForEachSelectedObject([&](LayoutObject& object) {
    if (!object.IsSubForm()) return;
    const int32_t t = static_cast<const SubFormObject&>(object).tableNumber;
    // Once two sources differ the table becomes 0 and stays 0: for -2, -3, -3 it goes -2, 0, 0,
    // and no forms are offered.
    table = first || t == table ? t : 0;
    first = false;
  });
  // The sign tells where the forms come from: a negative number is a table of the structure, a
  // positive one a subtable field of the form's table.
  if (table < 0) return FormNames(TableForms(int16_t(-table)));
  if (table > 0 && fTable > 0) return FormNames(DescriptorForms(DescriptorSubtable(TableDescriptor(fTable), int16_t(table))));
  return {};
}

// Clears the list before anything is added, so a caller's old choices never remain. The entries'
// order is part of the contract for properties whose value is a position.
bool LayoutEditor::PropertyChoices(int32_t property, std::vector<std::string>* names) const {
  names->clear();
  switch (property) {
    case kPropKindName: *names = KindChoicesOfSelection(); return true;
    case kPropFieldTable: *names = TableChoices(); return true;
    case kPropFieldName: *names = FieldChoicesOfSelection(); return true;
    case kPropInheritedTable:
      // The empty choice goes first, which is why GetFormProperty and SetFormProperty shift the
      // table number by one.
      names->push_back(EmptyChoiceText());
      for (const std::string& name : TableChoices()) names->push_back(name);
      return true;
    case kPropInheritedForm:
      names->push_back(EmptyChoiceText());
      if (fHeader.inheritedTable >= 1)
        for (const std::string& name : FormNames(TableForms(fHeader.inheritedTable))) names->push_back(name);
      return true;
    case kPropSizeReference:
      names->push_back(ListText(kSizeReferenceTexts, kFollowObjectsItem));
      names->push_back(ListText(kSizeReferenceTexts, kFixedSizeItem));
      for (const std::string& name : ObjectNamesOfForm()) names->push_back(name);
      return true;
    case kPropSubformTable:
      for (const auto& source : SubformSources()) names->push_back(source.second);
      return true;
    case kPropListForm:
    case kPropDetailForm: *names = SubformFormChoices(); return true;
    case kPropAlphaFormat:
    case kPropNumberFormat:
      // The bar in front marks a format of the structure by name; the plain format texts follow
      // without it.
      for (const std::string& name : NamedFormatNames()) names->push_back("|" + name);
      AppendListTexts(property == kPropAlphaFormat ? kAlphaFormatTexts : kNumberFormatTexts, names);
      return true;
    default: return SourceListChoices(property, names);
  }
}

namespace {


// What a field may show: no subtable, no BLOB.
bool Showable(uint8_t type) { return type != kFieldSubtable && type != kFieldBlob && type != 255; }

}  // namespace

// A field with no table number of its own belongs to the form's table, so its number must be
// resolved here before it is compared or looked up.
int16_t LayoutEditor::TableOfField(const FieldObject& field) const {
  return field.tableNumber > 0 ? field.tableNumber : fTable;
}

// Each table gives exactly one entry, even without a name, as the position in this list is the
// table's number. Skipping one would shift all those after it.
std::vector<std::string> LayoutEditor::TableChoices() const {
  std::vector<std::string> names;
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    unsigned char name[256];
    StructureTableName(t, name);
    // A table the names do not hold shows its number.
    names.push_back(name[0] ? PascalText(name) : "[" + std::to_string(t) + "]");
  }
  return names;
}

// Offers fields only when all selected fields are of one table; other objects do not count. Tables
// are compared as resolved, so a field without a table number matches one that names the form's
// table.
std::vector<std::string> LayoutEditor::FieldChoicesOfSelection() const {
  int16_t table = 0;
  bool fields = false, same = true;
  ForEachSelectedObject([&](LayoutObject& object) {
    if (!object.IsField()) return;
    const int16_t t = TableOfField(static_cast<const FieldObject&>(object));
    if (fields && t != table) same = false;
    table = t;
    fields = true;
  });
  std::vector<std::string> names;
  TbHandle descriptor = fields && same ? TableDescriptor(table) : nullptr;
  for (int16_t f = 1; descriptor && f <= DescriptorFieldCount(descriptor); ++f) {
    // Leaving out fields makes a position here differ from the field number, so a field is set by
    // its name and not by its place.
    if (!Showable(DescriptorFieldType(descriptor, f))) continue;
    unsigned char name[256];
    DescriptorFieldName(descriptor, f, name);
    names.push_back(PascalText(name));
  }
  return names;
}

// Gives the value in the form the list shows it: subform sources as positions, a field's table as
// resolved and its name read from the structure. False means the object has no such property.
bool LayoutEditor::ObjectProperty(const LayoutObject& object, int32_t property, PropertyValue* value) const {
  if (property == kPropHelpTip || (property >= kPropChoiceList && property <= kPropExcludedList))
    return SourceListObjectProperty(object, property, value);
  if (!GetProperty(object, property, value)) return false;
  if (property == kPropSubformTable) {
    // The subform's source as its place in the sources; one the structure no longer has shows none.
    const std::vector<std::pair<int32_t, std::string>> sources = SubformSources();
    // Starts at 1, the empty choice, and stays there when no source matches.
    int32_t position = 1;
    for (size_t i = 0; i < sources.size(); ++i)
      if (sources[i].first == value->number) position = int32_t(i + 1);
    *value = PropertyValue::Number(position);
    return true;
  }
  if (!object.IsField()) return true;
  const auto& field = static_cast<const FieldObject&>(object);
  if (property == kPropFieldTable) *value = PropertyValue::Number(TableOfField(field));
  if (property == kPropFieldName) {
    unsigned char name[256];
    DescriptorFieldName(TableDescriptor(TableOfField(field)), field.fieldNumber, name);
    *value = PropertyValue::Text(PascalText(name));
  }
  return true;
}

// Takes the values ObjectProperty gives and turns them back into what the object stores. A refused
// value returns false with the object unchanged.
bool LayoutEditor::SetObjectProperty(LayoutObject& object, int32_t property, const PropertyValue& value) {
  if (property == kPropHelpTip || (property >= kPropChoiceList && property <= kPropExcludedList))
    return SetSourceListObjectProperty(object, property, value);
  if (property == kPropSubformTable && object.IsSubForm()) {
    const std::vector<std::pair<int32_t, std::string>> sources = SubformSources();
    if (value.IsNull() || value.number < 1 || size_t(value.number) > sources.size()) return false;
    // The forms were the old table's.
    auto& subform = static_cast<SubFormObject&>(object);
    // The position is 1-based and the vector 0-based: position 3 takes entry 2, which is table 2
    // stored as -2 when the structure has that many tables.
    subform.tableNumber = int16_t(sources[size_t(value.number - 1)].first);
    subform.listFormName.clear();
    subform.detailFormName.clear();
    return true;
  }
  if ((property != kPropFieldTable && property != kPropFieldName) || !object.IsField())
    return SetProperty(object, property, value);
  auto& field = static_cast<FieldObject&>(object);
  if (property == kPropFieldTable) {
    TbHandle descriptor = TableDescriptor(int16_t(value.number));
    const int16_t count = descriptor ? DescriptorFieldCount(descriptor) : int16_t(0);
    int16_t first = 0;
    // Finds the first field that can be shown, both to refuse a table that has none and to fall
    // back on below.
    for (int16_t f = 1; f <= count && !first; ++f)
      if (Showable(DescriptorFieldType(descriptor, f))) first = f;
    // A table with no field to show is refused.
    if (value.IsNull() || value.number < 1 || !first) {
      TbSysBeep(5);
      return false;
    }
    // The field keeps its number where the new table has such a field, otherwise it takes 1, and
    // the first showable one if that cannot be shown. Field 4 moved to a table of 3 fields becomes
    // field 1, or field 2 when 1 is a BLOB.
    int16_t number = field.fieldNumber >= 1 && field.fieldNumber <= count ? field.fieldNumber : int16_t(1);
    if (!Showable(DescriptorFieldType(descriptor, number))) number = first;
    field.tableNumber = int16_t(value.number);
    field.fieldNumber = number;
    return true;
  }
  // A field named among its table's.
  TbHandle descriptor = TableDescriptor(TableOfField(field));
  for (int16_t f = 1; descriptor && f <= DescriptorFieldCount(descriptor); ++f) {
    unsigned char name[256];
    DescriptorFieldName(descriptor, f, name);
    const uint8_t type = DescriptorFieldType(descriptor, f);
    if (!Showable(type) || PascalText(name) != value.text) continue;
    // Read before the number is replaced, because the old type decides whether the format may
    // stay.
    const uint8_t before = DescriptorFieldType(descriptor, field.fieldNumber);
    field.fieldNumber = f;
    // A format of another data type would not read: numbers and texts take none, a Boolean its name.
    if (type != before) field.format = type == kFieldBoolean ? value.text : std::string();
    return true;
  }
  return false;
}

// Gives the value the selected objects share, or an empty one when they differ. Objects without
// the property are passed over, so a mixed selection still shows what the others have in common.
PropertyValue LayoutEditor::GetPropertyOfSelection(int32_t property) const {
  if (!HasSelection()) {
    PropertyValue value;
    return GetFormProperty(property, &value) ? value : PropertyValue();
  }
  bool first = true, differ = false;
  PropertyValue common;
  ForEachSelectedObject([&](LayoutObject& object) {
    PropertyValue value;
    if (!ObjectProperty(object, property, &value)) return;
    if (first) common = value;
    else if (!(value == common)) differ = true;
    first = false;
  });
  return differ ? PropertyValue() : common;
}

// Returns true if at least one object, or the header, took the value; some objects may refuse it
// while others change.
bool LayoutEditor::SetPropertyOfSelection(int32_t property, const PropertyValue& value) {
  bool changed = false;
  if (!HasSelection()) {
    PropertyValue before;
    if (GetFormProperty(property, &before) && !(before == value)) changed = SetFormProperty(property, value);
  } else {
    ForEachSelectedObject([&](LayoutObject& object) {
      PropertyValue before;
      // Objects that lack the property or already have the value are skipped, so setting the same
      // value again does not mark the form modified.
      if (!ObjectProperty(object, property, &before) || before == value) return;
      if (SetObjectProperty(object, property, value)) changed = true;
    });
  }
  if (changed) SetModified();
  return changed;
}

bool LayoutEditor::SetValueTypeOfSelection(int32_t valueType) {
  // The objects are gathered first, so that the undo step begins before the first of them changes
  // and only if one will.
  std::vector<VarObject*> changing;
  ForEachSelectedObject([&](LayoutObject& object) {
    if (object.IsVariable() && static_cast<VarObject&>(object).optionValue != valueType)
      changing.push_back(static_cast<VarObject*>(&object));
  });
  // A choice that changes nothing is no step.
  if (changing.empty()) return false;
  BeginUndoStep("Action");
  for (VarObject* variable : changing) variable->optionValue = valueType;
  SetModified();
  return true;
}

// Needs exactly one variable in the selection, members of groups included. Several give a beep,
// none just returns false.
bool LayoutEditor::EditShortcutOfVariable() {
  VarObject* variable = nullptr;
  int32_t variables = 0;
  ForEachSelectedObject([&](LayoutObject& object) {
    if (!object.IsVariable()) return;
    ++variables;
    variable = static_cast<VarObject*>(&object);
  });
  // One shortcut for several variables would be ambiguous.
  if (variables > 1) TbSysBeep(0);
  if (variables != 1) return false;
  // The key code in the first byte, the character in the second, the modifiers in the word.
  uint8_t keyCode = variable->shortcutModifiers[0], character = variable->shortcutModifiers[1];
  uint16_t modifiers = uint16_t(variable->shortcutKey);
  // The character is passed first and the key code second, the reverse of their stored order.
  // Working on local copies leaves the variable untouched when the call returns false, as the
  // standard service does.
  if (!Installed<ShortcutDialogServices>().captureShortcut(&character, &keyCode, &modifiers)) return false;
  variable->shortcutModifiers[0] = keyCode;
  variable->shortcutModifiers[1] = character;
  variable->shortcutKey = int16_t(modifiers);
  SetModified();
  return true;
}

// Gives an empty name when the form has no entry or the entry cannot be read.
std::string LayoutEditor::FormName() const {
  TableFormEntry entry;
  if (!fHasFormEntry || !ReadTableFormEntry(fFormEntry.data(), int64_t(fFormEntry.size()), &entry)) return {};
  return entry.name;
}

// Offers kinds only if all selected objects convert within the same family. Families are compared
// by the address of their list, not by content, so kinds that belong together must return the same
// array, ended by -1.
std::vector<std::string> LayoutEditor::KindChoicesOfSelection() const {
  const int16_t* family = nullptr;
  bool same = true;
  ForEachSelectedObject([&](LayoutObject& object) {
    const int16_t* kinds = object.GetConvertibleKinds();
    if (!family) family = kinds;
    else if (kinds != family) same = false;
  });
  std::vector<std::string> names;
  if (!family || !same) return names;
  // A kind without a name is no choice to offer.
  for (const int16_t* k = family; *k != -1; ++k)
    if (std::string name = KindName(*k); !name.empty()) names.push_back(name);
  return names;
}

// Finds a field for a variable turned into one: the wanted type first, then a close type, and at
// last the first field that can be used at all. False means that no table has one.
bool LayoutEditor::AssignFieldOfType(FieldObject& field, uint8_t wanted) {
  // The form's table first, then the others; pictures, texts and subtables are no field's to show.
  std::vector<int16_t> tables;
  if (fTable > 0) tables.push_back(fTable);
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t)
    if (t != fTable) tables.push_back(t);
  auto close = [](uint8_t wantedType, uint8_t type) {
    if (wantedType == 0 || wantedType == 2) return type == 0 || type == 2;
    if (wantedType == 1 || wantedType == 8 || wantedType == 9) return type == 1 || type == 8 || type == 9;
    return false;
  };
  int16_t firstTable = 0, firstField = 0;
  // The first pass wants the exact type in any table, so an exact match in a later table wins over
  // a close one in the form's own. With 8 wanted and only types 0 and 9 present, the first pass
  // finds nothing and the second takes the 9.
  for (int pass = 0; pass < 2; ++pass) {
    for (int16_t table : tables) {
      TbHandle descriptor = TableDescriptor(table);
      if (!descriptor) continue;
      for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
        const uint8_t type = DescriptorFieldType(descriptor, f);
        if (type == 3 || type == 7 || type == 30 || type == 255) continue;
        if (!firstTable) {
          firstTable = table;
          firstField = f;
        }
        // A wanted type of 5 accepts the first field that was not skipped, already in the first
        // pass.
        if (type == wanted || wanted == 5 || (pass == 1 && close(wanted, type))) {
          field.tableNumber = table;
          field.fieldNumber = f;
          return true;
        }
      }
    }
  }
  if (!firstTable) return false;
  field.tableNumber = firstTable;
  field.fieldNumber = firstField;
  return true;
}

// Fills in what the conversion alone cannot know and returns false when the change must not
// happen; ChangeObjectKind then drops the new object and keeps the old. Pairs not named here need
// nothing more.
bool LayoutEditor::CompleteKindChange(const LayoutObject& from, LayoutObject& to) {
  if (to.IsField() && from.IsVariable()) {
    // A structure without a field to show leaves the variable as it is.
    return AssignFieldOfType(static_cast<FieldObject&>(to), static_cast<const VarObject&>(from).dataType);
  }
  if (to.IsVariable() && from.IsField()) {
    const auto& field = static_cast<const FieldObject&>(from);
    const uint8_t type = DescriptorFieldType(TableDescriptor(field.tableNumber > 0 ? field.tableNumber : fTable),
                                             field.fieldNumber);
    // A Boolean field shows as a number variable.
    if (type != 255) static_cast<VarObject&>(to).dataType = type == 6 ? 9 : type;
    return true;
  }
  if (to.GetKind() == kKindPicture && from.GetKind() == kKindLibraryPicture) {
    const auto& library = static_cast<const LibraryImageObject&>(from);
    auto& picture = static_cast<ImageObject&>(to);
    return Installed<PictureLibraryServices>().pictureOfNumber(library.libraryNumber, &picture.picture) &&
           !picture.picture.empty();
  }
  if (to.GetKind() == kKindLibraryPicture && from.GetKind() == kKindPicture) {
    // The stored library picture keeps only its number: the picture goes into the library, or the
    // change is refused rather than the picture lost.
    auto& library = static_cast<LibraryImageObject&>(to);
    if (library.picture.empty()) return false;
    // Comes before the picture is added, since the library gets it under the object's name.
    if (library.name.empty()) NameNewObject(&library);
    const int16_t number = Installed<PictureLibraryServices>().addPicture(library.name, library.picture);
    if (number <= 0) return false;
    library.libraryNumber = number;
    library.libraryName = library.name.substr(0, kLongestLayoutName);
    return true;
  }
  return true;
}

// Gives the new object, or null with the old one still in its place. After success the pointer
// passed in is no longer valid.
LayoutObject* LayoutEditor::ChangeObjectKind(LayoutObject* object, const std::string& kindName) {
  if (!object || object->IsGroup() || kindName.empty()) return nullptr;
  int16_t kind = 0;
  for (int16_t k = 1; k < kKindPropertySetCount && !kind; ++k)
    if (KindName(k) == kindName) kind = k;
  // The areas that the plug-ins declare are kinds past 100.
  for (const int16_t* k = PluginAreaKinds(); *k != -1 && !kind; ++k)
    if (*k > kKindPluginArea && KindName(*k) == kindName) kind = *k;
  if (!kind) return nullptr;
  // Owned here until every check has passed, so a refusal below frees it without the page having
  // been touched.
  std::unique_ptr<LayoutObject> made = object->ConvertedToKind(kind);
  if (!made || !CompleteKindChange(*object, *made)) return nullptr;
  LayoutObject* fresh = made.release();
  fresh->selected = true;
  // The links are copied while the old object is still in the chain; the neighbours are turned to
  // the new one only afterwards.
  fresh->next = object->next;
  fresh->previous = object->previous;
  fresh->group = object->group;
  fresh->firstMember = fresh->lastMember = nullptr;
  // The new object takes the old one's place among its neighbours, in its group or on the page.
  if (LayoutObject* holder = object->group) {
    // Both ends are tested on their own, as a sole member is first and last at once.
    if (holder->firstMember == object) holder->firstMember = fresh;
    if (holder->lastMember == object) holder->lastMember = fresh;
  } else {
    if (fFirst == object) fFirst = fresh;
    if (fLast == object) fLast = fresh;
  }
  if (fresh->previous) fresh->previous->next = fresh;
  if (fresh->next) fresh->next->previous = fresh;
  // The old object lets go of its links before it is deleted, as they now belong to its
  // replacement.
  object->next = object->previous = object->group = nullptr;
  delete object;
  // The first or last object of the page may have changed, so the chain is stored again.
  StoreChain();
  SetModified();
  return fresh;
}
