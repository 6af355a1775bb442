// The layout editor's rows whose choices are the database's objects: the form's access and owner
// groups and its menu bar (in the form's entry of its table's form list), an object's help tip, its
// choice, required and excluded lists and its entry filter. A value shows as its place in the list;
// a number the list no longer has shows as none.
#include <cstring>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PropertySources.h"
#include "design/formeditor/TableForms.h"
#include "design/methods/TipsManager.h"
#include "language/core/TableDescriptors.h"
#include "design/formobjects/PropertyNumbers.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int16_t kEmptyChoiceTexts = 679, kEmptyChoiceItem = 3;

std::string EmptyChoiceText() { return TbIndText(kEmptyChoiceTexts, kEmptyChoiceItem); }

bool IsListOfEntries(int32_t property) {
  return property == kPropChoiceList || property == kPropRequiredList || property == kPropExcludedList;
}

int32_t GroupOffset(int32_t property) {
  return property == kPropAccessGroup ? kFormEntryAccessGroup : kFormEntryOwnerGroup;
}

}  // namespace

// The two bytes are copied, so the offset need not be aligned. A form without an entry, or an
// offset too near the end, reads as 0: in a 10-byte entry, offset 8 is the last one that can be
// read.
int16_t LayoutEditor::FormEntryWord(int32_t offset) const {
  int16_t w = 0;
  if (fHasFormEntry && offset >= 0 && size_t(offset) + 2 <= fFormEntry.size()) std::memcpy(&w, fFormEntry.data() + offset, 2);
  return w;
}

// Keeps the same bounds as the reader and writes nothing outside them, so the entry never grows.
void LayoutEditor::SetFormEntryWord(int32_t offset, int16_t value) {
  if (fHasFormEntry && offset >= 0 && size_t(offset) + 2 <= fFormEntry.size()) std::memcpy(fFormEntry.data() + offset, &value, 2);
}

bool LayoutEditor::GetSourceListFormProperty(int32_t property, PropertyValue* value) const {
  // These live in the form's entry: a form without one has none of them.
  if (!fHasFormEntry) return false;
  const int16_t menuBar = FormEntryWord(kFormEntryMenuBar);
  switch (property) {
    case kPropAccessGroup:
    case kPropOwnerGroup: {
      // A result that is not positive means the number is not in the list, and the first row is
      // shown instead. Reading changes nothing: the entry keeps its number.
      const int32_t position = GroupChoices(EmptyChoiceText()).PositionOf(FormEntryWord(GroupOffset(property)));
      *value = PropertyValue::Number(position > 0 ? position : 1);
      return true;
    }
    case kPropMenuBar: {
      // The bar may be stored negative, and the list is searched by the plain number: -5 and 5
      // show as the same row.
      const int32_t position = MenuBarChoices(EmptyChoiceText()).PositionOf(menuBar < 0 ? -menuBar : menuBar);
      *value = PropertyValue::Number(position > 0 ? position : 1);
      return true;
    }
    default: return false;
  }
}

// The value is a row counted from 1, and the number behind that row is what gets stored. An
// unknown property, a null value or a row outside the list returns false before anything is
// written.
bool LayoutEditor::SetSourceListFormProperty(int32_t property, const PropertyValue& value) {
  if (!fHasFormEntry || value.IsNull()) return false;
  const int32_t n = value.number;
  const int16_t menuBar = FormEntryWord(kFormEntryMenuBar);
  switch (property) {
    case kPropAccessGroup:
    case kPropOwnerGroup: {
      const NumberedChoices groups = GroupChoices(EmptyChoiceText());
      if (n < 1 || size_t(n) > groups.numbers.size()) return false;
      SetFormEntryWord(GroupOffset(property), int16_t(groups.NumberAt(n, 0)));
      return true;
    }
    case kPropMenuBar: {
      const NumberedChoices bars = MenuBarChoices(EmptyChoiceText());
      if (n < 1 || size_t(n) > bars.numbers.size()) return false;
      // Another bar keeps the sign the form's bar was stored with.
      const int16_t number = int16_t(bars.NumberAt(n, 0));
      // With -3 stored, choosing bar 7 writes -7; with 3 stored it writes 7. A stored 0 counts as
      // positive.
      SetFormEntryWord(kFormEntryMenuBar, menuBar < 0 ? int16_t(-number) : number);
      return true;
    }
    default: return false;
  }
}

// GetProperty first puts the stored number in value, and the lookup then replaces it with a row.
// The entry filter is not handled here and gives false.
bool LayoutEditor::SourceListObjectProperty(const LayoutObject& object, int32_t property, PropertyValue* value) const {
  if (property != kPropHelpTip && !IsListOfEntries(property)) return false;
  if (!GetProperty(object, property, value)) return false;
  const NumberedChoices choices =
      property == kPropHelpTip ? HelpTipChoices(EmptyChoiceText()) : ChoiceListChoices(EmptyChoiceText());
  const int32_t position = choices.PositionOf(value->number);
  *value = PropertyValue::Number(position > 0 ? position : 1);
  return true;
}

// Any property but the help tip is taken as one of the three entry lists, so the caller must pass
// only those four.
bool LayoutEditor::SetSourceListObjectProperty(LayoutObject& object, int32_t property, const PropertyValue& value) {
  if (!object.IsEditable() || value.IsNull()) return false;
  if (property == kPropHelpTip) {
    const NumberedChoices tips = HelpTipChoices(EmptyChoiceText());
    if (value.number < 1 || size_t(value.number) > tips.numbers.size()) return false;
    const int16_t tip = int16_t(tips.NumberAt(value.number, 0));
    // The number is set before the tip's parts are looked up, so a refused change leaves
    // helpTipParts alone.
    if (!SetProperty(object, property, PropertyValue::Number(tip))) return false;
    // The tip's reference to a string list's item, as the help-tips manager reads it.
    auto& data = static_cast<EditableObject&>(object);
    if (DesignTipsManager* tips = tip ? TheDesignTipsManager() : nullptr)
      tips->GetTipData(tip, &data.helpTipParts[0], &data.helpTipParts[1]);
    return true;
  }
  const NumberedChoices lists = ChoiceListChoices(EmptyChoiceText());
  if (value.number < 1 || size_t(value.number) > lists.numbers.size()) return false;
  return SetProperty(object, property, PropertyValue::Number(lists.NumberAt(value.number, -1)));
}

// The names come in the same order as the rows that the getters and setters count, so the first
// name is row 1. A property without a list leaves names untouched.
bool LayoutEditor::SourceListChoices(int32_t property, std::vector<std::string>* names) const {
  switch (property) {
    case kPropAccessGroup:
    case kPropOwnerGroup: *names = GroupChoices(EmptyChoiceText()).names; return true;
    case kPropMenuBar: *names = MenuBarChoices(EmptyChoiceText()).names; return true;
    case kPropHelpTip: *names = HelpTipChoices(EmptyChoiceText()).names; return true;
    case kPropChoiceList:
    case kPropRequiredList:
    case kPropExcludedList: *names = ChoiceListChoices(EmptyChoiceText()).names; return true;
    case kPropEntryFilter: *names = EntryFilterChoices(); return true;
    default: return false;
  }
}

// Narrows the state the object gives by the type of the table field behind it. An integer field,
// for example, gets -1 for the alpha format but keeps its state for the number format, and a
// picture field gets 0 for both the number format and the entry lists.
int16_t LayoutEditor::ObjectPropertyState(const LayoutObject& object, int32_t property) const {
  const int16_t state = GetPropertyState(object, property);
  // A state of 0 is final: the field's type can withhold a property but not bring one back. The
  // test also guards the cast to FieldObject below.
  if (state == 0 || !object.IsField()) return state;
  const auto& field = static_cast<const FieldObject&>(object);
  const uint8_t type = DescriptorFieldType(TableDescriptor(TableOfField(field)), field.fieldNumber);
  constexpr uint8_t kAlpha = 0, kReal = 1, kPicture = 3, kBoolean = 6, kInteger = 8, kLong = 9, kUnknown = 255;
  // Without a known type there is nothing to narrow by, so the object's own state stands.
  if (type == kUnknown) return state;
  switch (property) {
    case kPropAlphaFormat: return type == kAlpha ? state : int16_t(-1);
    case kPropNumberFormat: return type == kReal || type == kInteger || type == kLong ? state : int16_t(0);
    case kPropEntryFilter:
    case kPropChoiceList:
    case kPropRequiredList:
    case kPropExcludedList: return type == kPicture || type == 5 || type == kBoolean ? int16_t(0) : state;
    default: return state;
  }
}
