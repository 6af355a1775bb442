/*
 * Edits what an engine object shows, either a field or a formula, together with its display
 * format, in a modal form. The constructor copies the object's settings into members, BeforeOpen
 * and AfterOpen load them into the form's variables, and ObjectClicked updates the members as the
 * user chooses. The object itself is written only in Accepted, so a cancelled dialog leaves it as
 * it was. The format lists are also joined in fAll, in an order that ChooseForFormula needs to
 * tell a date or time style from a text.
 */
#include "toolbox/dialogs/VEngineObjectDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/streams/VEngineObject.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/VStrInMem.h"

namespace {

constexpr int16_t kSelNormalizeFormula = 248;
constexpr size_t kFormatRoom = 80;
constexpr int16_t kMaxListItems = 4096;
// The field kinds the tree leaves out, each as its number plus one: BLOBs (30) and subtables (7),
// which hold nothing an engine object can show, and kind 5, which no field has any more.
constexpr char kFieldTreeFilter[] = {31, 8, 6, 0};

std::string MacText(const VString& value) {
  // Room for the length byte and 255 characters; the returned string leaves the length byte out.
  unsigned char text[256] = {0};
  value.ToPString(text, 255, kCharSetMac);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void FromMacText(VString& value, const std::string& text) {
  value.FromChars(text.data(), 0, int32_t(std::min<size_t>(text.size(), 255)), kCharSetMac);
}

std::vector<std::string> ReadStringList(int16_t list) {
  std::vector<std::string> items;
  unsigned char text[256];
  // Items count from 1 and the first index that answers 0 ends the list, so a list without a first
  // item gives an empty vector.
  for (int16_t i = 1; i <= kMaxListItems; ++i) {
    text[0] = 0;
    if (GetIndStringOfType(kTbTypeStringList, list, i, text) == 0) break;
    items.emplace_back(reinterpret_cast<const char*>(text + 1), text[0]);
  }
  return items;
}

// The formula editor on the text for the table: the tokenised formula of the accepted text (the
// text then normalised), null when the text is refused.
TbHandle EditFormulaText(std::string& text, int16_t table) {
  EngineCallBackProc entry = VEngine::GetCallBack();
  TbHandle handle = TbNewHandle(int32_t(text.size()));
  if (!entry || !handle) {
    if (handle) TbDisposeHandle(handle);
    return nullptr;
  }
  if (!text.empty()) std::memcpy(*handle, text.data(), text.size());
  EngineBlock check;
  check.handle = reinterpret_cast<intptr_t>(handle);
  check.table = table;
  entry(int16_t(-kSelNormalizeFormula), &check);
  TbHandle formula = nullptr;
  if (check.error == 0 && check.first == 1) {
    // The engine works on the handle itself, so the text is read back at the handle's present
    // size, which need not be the size passed in.
    text.assign(*handle, size_t(TbGetHandleSize(handle)));
    EngineBlock tokenise;
    tokenise.handle = reinterpret_cast<intptr_t>(handle);
    entry(int16_t(-kSelTokenizeText), &tokenise);
    // This handle passes to the caller, which has to dispose of it or hand it on; the text's own
    // handle is disposed of below whether or not tokenising worked.
    if (tokenise.error == 0) formula = reinterpret_cast<TbHandle>(tokenise.first);
  }
  TbDisposeHandle(handle);
  return formula;
}

}  // namespace

VEngineObjectDialog::VEngineObjectDialog(VEngineObject& object)
    : VDialQ9(nullptr, "EditEngineObject", true), fObject(object) {
  object.GetFieldReference(&fTable, &fField);
  if (fTable <= 0) fTable = 1;
  if (fField <= 0) fField = 1;
  if (TbHandle formula = object.GetFormula()) {
    fFormula = formula;
    // On failure fFormula would still be the object's own handle, and the destructor would dispose
    // of it, so it is set to null.
    if (TbHandToHand(&fFormula) != 0) fFormula = nullptr;
  }
  VStr<255> format;
  object.GetFormat(format);
  fChoice.text = MacText(format).substr(0, kFormatRoom);
  fChoice.dateStyle = object.GetDateFormat();
  fChoice.timeStyle = object.GetTimeFormat();
  fAlpha = ReadStringList(kAlphaFormatList);
  fNumber = ReadStringList(kNumberFormatList);
  fDate = ReadStringList(kDateStyleList);
  fTime = ReadStringList(kTimeStyleList);
  fBoolean = ReadStringList(kBooleanFormatList);
  // This order must match the sizes array in ObjectClicked and the sums in ChooseForFormula.
  for (const auto* list : {&fAlpha, &fNumber, &fDate, &fTime, &fBoolean}) fAll.insert(fAll.end(), list->begin(), list->end());
}

VEngineObjectDialog::~VEngineObjectDialog() {
  if (fFormula) TbDisposeHandle(fFormula);
}

// Answers 0 for a kind without a format list, which ListOf turns into an empty list.
int16_t VEngineObjectDialog::FormatListOfFieldType(int16_t type) {
  switch (type) {
    case 0: case 2: return kAlphaFormatList;
    case 1: case 8: case 9: return kNumberFormatList;
    case 4: return kDateStyleList;
    case 6: return kBooleanFormatList;
    case 11: return kTimeStyleList;
    default: return 0;
  }
}

// Stores either a text or a style number, never both. Text kinds return early with both styles at
// 0; the others fall through to the clearing of the text. For type 4 and element 3, dateStyle is 3
// and the text is empty. An element of -1, as Find gives for no match, becomes style 0.
void VEngineObjectDialog::ChooseForField(int16_t type, int32_t element, const std::string& text,
                                         EngineFormatChoice* choice) {
  choice->text = text.substr(0, kFormatRoom);
  choice->dateStyle = choice->timeStyle = 0;
  switch (type) {
    case 0: case 1: case 2: case 6: case 8: case 9: case 24:
      return;
    case 4:
      choice->dateStyle = std::max(element, 0);
      break;
    case 11:
      choice->timeStyle = std::max(element, 0);
      break;
    default:
      break;
  }
  choice->text.clear();
}

// Turns a position in fAll, counted from 1, into a position within its own list. With sizes 3, 4,
// 2, 2, 2 the sums are 7, 9 and 11: position 8 is date style 1, position 10 is time style 1, and
// position 12, a Boolean format, stays a text. A position of -1 or 0 also ends in the text branch.
void VEngineObjectDialog::ChooseForFormula(const int32_t sizes[5], int32_t position, EngineFormatChoice* choice) {
  const int32_t texts = sizes[0] + sizes[1];
  const int32_t dates = texts + sizes[2];
  const int32_t times = dates + sizes[3];
  if (position > texts && position <= dates) {
    choice->dateStyle = position - texts;
    choice->text.clear();
  } else if (position > dates && position <= times) {
    choice->timeStyle = position - dates;
    choice->text.clear();
  } else {
    // Texts of the alpha, number and Boolean lists, or a format typed: taken as a text.
    choice->dateStyle = choice->timeStyle = 0;
  }
}

const std::vector<std::string>& VEngineObjectDialog::ListOf(int16_t list) const {
  // Static because the function returns a reference, which must outlive the call.
  static constexpr std::vector<std::string> kNone;
  switch (list) {
    case kAlphaFormatList: return fAlpha;
    case kNumberFormatList: return fNumber;
    case kDateStyleList: return fDate;
    case kTimeStyleList: return fTime;
    case kBooleanFormatList: return fBoolean;
    default: return kNone;
  }
}

// The position counts from 1, as the form's list variables do, and is -1 when absent. Of equal
// texts the first wins, so in fAll an alpha format comes before the same text in a later list.
int32_t VEngineObjectDialog::Find(const std::vector<std::string>& list, const std::string& text) {
  const auto it = std::find(list.begin(), list.end(), text);
  return it == list.end() ? -1 : int32_t(it - list.begin()) + 1;
}

// Read from the form on every call, so it follows the tab shown now: 1 is the field tab, 2 the
// formula tab.
bool VEngineObjectDialog::FormulaMode() { return GetVariableFlag("vTab") == 2; }

bool VEngineObjectDialog::BeforeOpen() {
  SetTextArray("vTab", ReadStringList(kEngineObjectTabList));
  SetVariableFlag("vTab", 1);
  SetVariableLong("bOK", 0);
  SetVariableLong("bCancel", 0);
  SetVariableLong("bEdit", 0);
  VStr<255> shown;
  fObject.GetText(shown);
  SetVariableLongText("vFormula", MacText(shown));
  SetVariableText("vFormat", fChoice.text);
  ClearStringArray("vFormats");
  return true;
}

bool VEngineObjectDialog::AfterOpen() {
  FillWithFieldTree("vFields", 0, kFieldTreeFilter);
  SelectListItem("vFields", fTable, fField, true);
  // BeforeOpen started on the field tab; an object that came with a formula opens on the formula
  // tab instead.
  if (fFormula) SetVariableFlag("vTab", 2);
  RefreshFormatList(fFormula != nullptr);
  return true;
}

// Formula mode offers all the lists joined, since the result's kind is not looked up here; field
// mode offers just the list for the field's kind.
void VEngineObjectDialog::RefreshFormatList(bool formulaMode) {
  const std::vector<std::string>* list = &fAll;
  int32_t selected = 0;
  if (formulaMode) {
    selected = Find(fAll, fChoice.text);
  } else {
    const int16_t type = VEngine::GetFieldType(fTable, fField, false);
    const int16_t number = FormatListOfFieldType(type);
    list = &ListOf(number);
    // A style number already is the position in its list, while a text format has to be searched
    // for.
    if (number == kDateStyleList) selected = fChoice.dateStyle;
    else if (number == kTimeStyleList) selected = fChoice.timeStyle;
    else if (number != 0) selected = Find(*list, fChoice.text);
  }
  SetTextArray("vFormats", *list);
  SetVariableFlag("vFormats", selected);
}

void VEngineObjectDialog::ReadFieldSelection() {
  int16_t table = 0, field = 0;
  // A table's own line, or a subtable's field, chooses nothing.
  if (!GetListSelection("vFields", &table, &field) || table < 1 || field < 1) return;
  fTable = table;
  fField = field;
}

void VEngineObjectDialog::ObjectDoubleClicked(const std::string& name, int16_t, TbPoint) {
  if (name != "vFields") return;
  ReadFieldSelection();
  RefreshFormatList(false);
  Accept();
}

void VEngineObjectDialog::ObjectClicked(const std::string& name, int16_t) {
  const bool formula = FormulaMode();
  const int32_t sizes[5] = {int32_t(fAlpha.size()), int32_t(fNumber.size()), int32_t(fDate.size()),
                            int32_t(fTime.size()), int32_t(fBoolean.size())};
  if (name == "vTab") {
    RefreshFormatList(formula);
  } else if (name == "vFields") {
    ReadFieldSelection();
    RefreshFormatList(false);
  } else if (name == "vFormats") {
    const int32_t n = GetVariableFlag("vFormats");
    const std::vector<std::string>& shown =
        formula ? fAll : ListOf(FormatListOfFieldType(VEngine::GetFieldType(fTable, fField, false)));
    // With nothing selected, or a number past the end, the text is empty; the check comes before
    // the subtraction, so the index cannot wrap.
    const std::string text = n >= 1 && size_t(n) <= shown.size() ? shown[size_t(n) - 1].substr(0, kFormatRoom) : "";
    fChoice.text = text;
    SetVariableText("vFormat", text);
    if (formula) {
      ChooseForFormula(sizes, n, &fChoice);
    } else {
      ChooseForField(VEngine::GetFieldType(fTable, fField, false), n, text, &fChoice);
    }
  } else if (name == "vFormat") {
    const std::string text = GetVariableText("vFormat").substr(0, kFormatRoom);
    int32_t selected = 0;
    if (formula) {
      fChoice.text = text;
      selected = Find(fAll, text);
      // A typed text equal to a date or time entry counts as that style; one found nowhere gives
      // -1 and is kept as typed.
      ChooseForFormula(sizes, selected, &fChoice);
    } else {
      const int16_t type = VEngine::GetFieldType(fTable, fField, false);
      const int16_t list = type == 24 ? kAlphaFormatList : FormatListOfFieldType(type);
      selected = list == 0 ? 0 : Find(ListOf(list), text);
      ChooseForField(type, selected, text, &fChoice);
    }
    // No match is shown as no selection, 0, not as -1.
    SetVariableFlag("vFormats", std::max(selected, 0));
  } else if (name == "bEdit") {
    EditFormula();
  }
}

void VEngineObjectDialog::EditFormula() {
  std::string text = GetVariableLongText("vFormula");
  SetVisible(false);
  TbHandle edited = EditFormulaText(text, fTable);
  // Shown again before the result is tested, so a refused formula brings the dialog back too.
  SetVisible(true);
  if (!edited) return;
  // The old formula goes only once a new one exists; a refusal leaves both it and the shown text
  // unchanged.
  if (fFormula) TbDisposeHandle(fFormula);
  fFormula = edited;
  SetVariableLongText("vFormula", text);
}

bool VEngineObjectDialog::Accepted() {
  const bool formula = FormulaMode();
  fObject.AdoptFormula(nullptr);
  VStr<255> format;
  FromMacText(format, fChoice.text);
  fObject.SetFormat(format);
  fObject.SetDateFormat(fChoice.dateStyle);
  fObject.SetTimeFormat(fChoice.timeStyle);
  if (!formula) {
    fObject.SetFieldReference(fTable, fField);
  } else {
    fObject.SetFieldReference(0, 0);
    fObject.AdoptFormula(fFormula);
    // The object now holds the handle; without this the destructor would dispose of it as well. In
    // field mode fFormula stays here and the destructor frees it.
    fFormula = nullptr;
  }
  // Comes last, once the format and the field or formula are set.
  fObject.UpdateText();
  return true;
}

// The result is true when the dialog was accepted, the one case in which the object has been
// changed.
bool EditEngineObject(VEngineObject& object) {
  VEngineObjectDialog dialog(object);
  return dialog.Open(0, 1);
}
