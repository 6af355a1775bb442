/*
 * Runs the modal dialog that shows, changes and adds fields, together with the smaller one that
 * asks for index options. Opening fills the form from the table descriptor, or from the defaults
 * when a field is to be added; applying checks the entries, writes the field's entry under the
 * descriptor lock, and requests index work after the lock is released. A new field is first
 * appended and then sent through the same apply path as an existing one. The dialog registers
 * itself in the structure view, so other code can find, raise or cancel it. Help texts and picture
 * compression settings live outside the descriptor, as pseudo resources numbered by field.
 */
#include "design/structure/FieldPropertiesDialog.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cstdlib>

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/RecordLayout.h"
#include "design/structure/FieldProperties.h"
#include "design/structure/StructureInteraction.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbOptions.h"
#include "toolbox/dialogs/Alerts.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "design/methods/CodeNames.h"
#include "design/methods/MethodTexts.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/IndexedStrings.h"

namespace {

constexpr const char kFormName[] = "Field Properties";
constexpr int16_t kButtonTitles = 1000, kAddItem = 5, kApplyItem = 10, kRecordsKeepTypeItem = 11;
constexpr int16_t kNewAlphaLength = 20;
constexpr int16_t kConfirmTexts = 852, kDropIndexItem = 54;
constexpr int16_t kIndexRatio = 50;
constexpr int32_t kRecordsForIndexDialog = 1000;
constexpr int16_t kLanguagePathSeparator = 6;  // of the language's symbols
constexpr int16_t kDefaultColour = 0, kPaletteBase = 255;
constexpr uint16_t kPictureCompressed = 1u << 15;
constexpr int16_t kNoIndex = -1;
constexpr int16_t kOtherTypeLength = 30, kShortestAlpha = 2, kLongestAlpha = 80;

// The order here is the order of the type list on screen, and positions are converted through it
// in both directions. The list of names below must keep the same order; the static_assert compares
// just the number of entries.
constexpr uint8_t kListTypes[] = {kFieldAlpha, kFieldText,    kFieldReal,    kFieldInteger, kFieldLong,  kFieldDate,
                                  kFieldTime,  kFieldBoolean, kFieldPicture, kFieldSubtable, kFieldBlob};
// Each listed type's name in list 21, as the structure window names the types.
constexpr int16_t kListTypeNames[] = {1, 4, 2, 14, 15, 3, 16, 17, 5, 6, 19};
static_assert(sizeof kListTypeNames / sizeof kListTypeNames[0] == sizeof kListTypes);

// Ties a check box to one field flag. With inverted set, the box is checked when the bit is clear:
// "displayonly" is on when kFlagEnterable is off. The same comparison, (value != 0) != inverted,
// converts both from flag to box and from box to flag.
struct CheckBit {
  const char* name;
  uint16_t bit;
  bool inverted;
};
constexpr CheckBit kCheckBits[] = {
    {"mandatory", kFlagMandatory, false},  {"displayonly", kFlagEnterable, true},
    {"nonmodifiab", kFlagModifiable, true}, {"unique", kFlagUnique, false},
    {"invisible", kFlagInvisible, false},   {"choicelist", kFlagChoiceListOnly, false},
};

std::string Text(int16_t list, int16_t item) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

bool EqualNoCase(const std::string& a, const char* b) {
  const size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// Cutting to 31 characters also guarantees that the length fits the one-byte prefix of the strings
// built from the result. Blanks alone give an empty string.
std::string Trimmed(const std::string& typed) {
  const size_t from = typed.find_first_not_of(' ');
  if (from == std::string::npos) return std::string();
  const size_t to = typed.find_last_not_of(' ');
  return typed.substr(from, std::min<size_t>(to - from + 1, 31));
}

// A relation leaves from the field or ends at it: its type is that of the other end.
bool TypeLocked(TbHandle d, int16_t field) {
  // A subtable's type is locked as well, relation or not.
  if (FieldType(d, field) == kFieldSubtable) return true;
  if (FieldFlagsOf(d, field) & kFlagRelationTarget) return true;
  return FieldWord(d, field, kFieldEntryRelatedTable) != 0 && FieldWord(d, field, kFieldEntryRelatedField) != 0;
}

FieldPropertiesDialog*& OpenDialog() { return TheStructureView().fieldDialog; }

// A field's help text: 'Fi' and the two bytes of its table's 'FIQ9' id, numbered by the field.
TbTypeCode HelpType(const TableBox& box) { return TbTypeCode((uint32_t('F') << 24) | (uint32_t('i') << 16) | uint16_t(box.id)); }

std::string HelpText(const TableBox& box, int16_t field) {
  TbHandle h = GetPseudoResource(HelpType(box), field, true);
  if (!h || !*h) return std::string();
  return std::string(*h, size_t(TbGetHandleSize(h)));
}

// Stored when it has content, removed when it has none.
void StoreHelpText(const TableBox& box, int16_t field, const std::string& text) {
  TbHandle h = GetPseudoResource(HelpType(box), field, true);
  if (text.empty()) {
    if (h) RemovePseudoResourceByID(HelpType(box), field, true);
    return;
  }
  // An unchanged text returns here, so the resource is not marked as changed for nothing.
  if (h && *h && std::string(*h, size_t(TbGetHandleSize(h))) == text) return;
  if (h) {
    TbSetHandleSize(h, int32_t(text.size()));
    // If the handle could not be resized the copy is skipped, since the new text might not fit the
    // old block.
    if (TbMemError() != 0) return;
    std::memcpy(*h, text.data(), text.size());
    ChangedPseudoResource(h);
    return;
  }
  TbHandle made = TbNewHandle(int32_t(text.size()));
  if (!made) return;
  std::memcpy(*made, text.data(), text.size());
  // The new handle is disposed of here just when it could not be added; once added it is left to
  // the resource store.
  if (!AddPseudoResource(made, HelpType(box), field)) TbDisposeHandle(made);
}

// A picture field's compression settings: 'QT' and the two bytes of its table's 'FIQ9' id, numbered
// by the field; 38 bytes, big-endian.
TbTypeCode CompressionType(const TableBox& box) {
  return TbTypeCode((uint32_t('Q') << 24) | (uint32_t('T') << 16) | uint16_t(box.id));
}

// Bytes are combined by shifting, so the stored order does not depend on the machine: 00 00 01 02
// reads as 258. PutBigLong is the reverse.
uint32_t BigLong(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]; }
void PutBigLong(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (24 - 8 * i));
}

// "defcol" checked for the default colour, else "vPalette2" holds the palette index.
void ShowColour(VDialQ9& dialog, int16_t stored) {
  // The stored number is the palette index plus 255, with 0 kept for the default colour: 262 is
  // shown as 7.
  dialog.SetVariableLong("defcol", stored == kDefaultColour ? 1 : 0);
  dialog.SetVariableText("vPalette2", stored == kDefaultColour ? std::string() : std::to_string(stored - kPaletteBase));
}

}  // namespace

// Reverses ShowColour: a typed 7 is stored as 262. The check box wins over the number, and an
// empty, non-numeric or out-of-range entry (outside 1 to 256) falls back to the default colour.
int16_t ColourOfDialog(VDialQ9& dialog) {
  if (dialog.GetVariableLong("defcol") != 0) return kDefaultColour;
  const std::string typed = dialog.GetVariableText("vPalette2");
  const long index = std::strtol(typed.c_str(), nullptr, 10);
  if (typed.empty() || index < 1 || index > 256) return kDefaultColour;
  return int16_t(index + kPaletteBase);
}

void FillColour(VDialQ9& dialog, int16_t stored) { ShowColour(dialog, stored); }

PictureCompression ReadPictureCompression(const TableBox& box, int16_t field) {
  PictureCompression c;
  TbHandle h = GetPseudoResource(CompressionType(box), field, true);
  // A missing or too short resource gives the default-constructed settings, so the fixed offsets
  // below stay inside the block.
  if (!h || !*h || TbGetHandleSize(h) < kPictureCompressionBytes) return c;
  const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
  c.compressorType = BigLong(p + 4);
  c.compressor = BigLong(p + 8);
  c.quality = BigLong(p + 12);
  c.depth = int16_t((p[20] << 8) | p[21]);
  return c;
}

bool StorePictureCompression(const TableBox& box, int16_t field, const PictureCompression& c) {
  // Starting from zeros means bytes outside the four fields written below are stored as 0,
  // whatever an earlier resource held there. The offsets must match those in
  // ReadPictureCompression.
  uint8_t bytes[kPictureCompressionBytes] = {};
  PutBigLong(bytes + 4, c.compressorType);
  PutBigLong(bytes + 8, c.compressor);
  PutBigLong(bytes + 12, c.quality);
  bytes[20] = uint8_t(uint16_t(c.depth) >> 8);
  bytes[21] = uint8_t(c.depth);
  TbHandle h = GetPseudoResource(CompressionType(box), field, true);
  if (h) {
    TbSetHandleSize(h, kPictureCompressionBytes);
    if (TbMemError() != 0) return false;
    std::memcpy(*h, bytes, sizeof bytes);
    ChangedPseudoResource(h);
    return true;
  }
  TbHandle made = TbNewHandle(kPictureCompressionBytes);
  if (!made) return false;
  std::memcpy(*made, bytes, sizeof bytes);
  if (AddPseudoResource(made, CompressionType(box), field)) return true;
  TbDisposeHandle(made);
  return false;
}

// This system has no picture-compression layer: there is no settings dialog to run, so the options
// stay as stored and "PicComp"/"CompOptions" stay disabled.
bool PictureCompressionAvailable() { return false; }

bool EditCompressionOptions(TableBox* box, int16_t field) {
  if (!box || !PictureCompressionAvailable()) return false;
  return StorePictureCompression(*box, field, ReadPictureCompression(*box, field));
}

// Converts the slider's position to the ratio an index request takes, in whole numbers: position
// 48 gives (4800 - 3200) / 32 = 50.
int32_t IndexRatioOfSlider(int32_t slider) { return (slider * 100 - 3200) / 32; }

namespace {

// Starts from the options last accepted, which the structure view keeps. The ratio can be set just
// while the synchronous choice is on, so each click on either choice enables or disables the
// slider again.
class IndexOptionsDialog : public VDialQ9 {
 public:
  explicit IndexOptionsDialog(std::string name) : VDialQ9(nullptr, "NewIndex", true), fName(std::move(name)) {}

 protected:
  bool AfterOpen() override {
    const StructureView& view = TheStructureView();
    SetVariableText("vFieldName", fName);
    SetVariableLong("cSync1", view.indexSynchronous ? 1 : 0);
    SetVariableLong("cSync2", view.indexSynchronous ? 0 : 1);
    SetVariableLong("vRatio", view.indexSlider);
    EnableObject("vRatio", view.indexSynchronous);
    return true;
  }
  void ObjectClicked(const std::string& name, int16_t /*page*/) override {
    if (name == "cSync1" || name == "cSync2") EnableObject("vRatio", GetVariableLong("cSync1") != 0);
  }

 private:
  std::string fName;
};

}  // namespace

// Returns false only when the user cancels the dialog. Without a dialog the answer is true with a
// synchronous index and ratio 50, the values set first.
bool AskIndexOptions(TbHandle descriptor, bool* synchronous, const std::string& fieldName, int32_t* ratio) {
  *synchronous = true;
  *ratio = kIndexRatio;
  int16_t table = 0;
  TbHandle top = descriptor;
  // Climbs from a subtable to the table that holds it, because the record count is asked for the
  // outermost table. The loop stops at a table that has no parent or is its own, and after 32
  // steps at the latest.
  for (int depth = 0; depth < 32; ++depth) {
    TbHandle up = FindParentTable(top);
    if (!up || up == top) break;
    top = up;
  }
  std::memcpy(&table, *top + kDescriptorTableNumber, 2);
  const int32_t records = table > 0 ? ClientRecordsInTable(table) : 0;
  // A count the server cannot give (no connection) asks nothing either.
  if (records < kRecordsForIndexDialog) return true;
  unsigned char full[256];
  FieldFullName(descriptor, 0, full);
  std::string shown(reinterpret_cast<const char*>(full + 1), full[0]);
  // For a field of a subtable the separator goes between the subtable's name and the field's.
  if (descriptor != top) {
    unsigned char separator[256];
    LanguageSymbol(kLanguagePathSeparator, separator);
    shown.append(reinterpret_cast<const char*>(separator + 1), separator[0]);
  }
  shown += fieldName;
  IndexOptionsDialog dialog(shown);
  // The view points to this local object just while it is open; the pointer has to be cleared
  // before the function returns, or it would dangle.
  TheStructureView().indexDialog = &dialog;
  const bool accepted = dialog.Open(0, 1);
  TheStructureView().indexDialog = nullptr;
  if (!accepted) return false;
  StructureView& view = TheStructureView();
  // Remembered only after acceptance, so a cancelled dialog leaves the previous choices for the
  // next time.
  view.indexSynchronous = dialog.GetVariableLong("cSync1") != 0;
  view.indexSlider = std::clamp<int32_t>(dialog.GetVariableLong("vRatio"), 0, 100);
  *synchronous = view.indexSynchronous;
  *ratio = IndexRatioOfSlider(view.indexSlider);
  return true;
}

// List positions count from 1: position 3 is kFieldReal. A position outside the list, such as 0
// for no selection, counts as alphanumeric.
uint8_t FieldTypeOfListPosition(int32_t position) {
  if (position < 1 || position > int32_t(sizeof kListTypes)) return kFieldAlpha;
  return kListTypes[position - 1];
}

int32_t ListPositionOfFieldType(uint8_t type) {
  for (size_t i = 0; i < sizeof kListTypes; ++i)
    if (kListTypes[i] == type) return int32_t(i + 1);
  return 1;
}

// Alphanumeric lengths are held between 2 and 80, so an empty entry, read as 0, becomes 2 and 200
// becomes 80. The other types ignore what was typed and get 30.
int16_t AppliedFieldLength(uint8_t type, int32_t typed) {
  if (type != kFieldAlpha) return kOtherTypeLength;
  return int16_t(std::clamp<int32_t>(typed, kShortestAlpha, kLongestAlpha));
}

// Registers the dialog before it is opened, which is how RunFieldPropertiesDialog recognises that
// one already exists.
FieldPropertiesDialog::FieldPropertiesDialog(TableBox* box, int16_t field)
    : VDialQ9(nullptr, kFormName, true), fBox(box), fField(field), fNewField(field == kNewField) {
  OpenDialog() = this;
}

FieldPropertiesDialog::~FieldPropertiesDialog() {
  // The registration is cleared only if it is still this dialog's own.
  if (OpenDialog() == this) OpenDialog() = nullptr;
}

// Fills the lists before the form is shown. Names and numbers of the choice lists are pushed in
// step, so the position chosen in "listchoice", less 1, indexes fChoiceLists; filling and applying
// both rely on that.
bool FieldPropertiesDialog::BeforeOpen() {
  std::vector<std::string> types;
  for (int16_t item : kListTypeNames) types.push_back(Text(21, item));
  SetTextArray("ListType", types);
  std::vector<std::string> names;
  fChoiceLists.clear();
  for (const auto& [number, name] : ChoiceListIndexEntries()) {
    names.push_back(name);
    fChoiceLists.push_back(number);
  }
  SetTextArray("listchoice", names);
  SetLongArray("listchoicex", fChoiceLists);
  return true;
}

bool FieldPropertiesDialog::AfterOpen() {
  FillFieldProperties();
  FocusObject("fieldname");
  return true;
}

// The entry being typed in gives its text to its variable only when left: until then it is read
// from the entry itself.
std::string FieldPropertiesDialog::TypedText(const char* name) {
  if (GetCurrentObjectName() == name) return GetCurrentText();
  return GetVariableText(name);
}

// Text without leading digits gives 0, which AppliedFieldLength then raises to the shortest length
// for an alphanumeric field.
int32_t FieldPropertiesDialog::TypedNumber(const char* name) {
  return int32_t(std::strtol(TypedText(name).c_str(), nullptr, 10));
}

// The values every check box, name and number start from before a field is shown.
void FieldPropertiesDialog::ResetFieldForm(bool enabled) {
  for (const CheckBit& c : kCheckBits) SetVariableLong(c.name, 0);
  for (const char* name : {"indexed", "trigger", "PicComp", "peutchangertype"}) SetVariableLong(name, 0);
  SetVariableLong("disabletout", enabled ? 0 : 1);
  SetObjectEnterable("fieldname", enabled);
  SetVariableLong("majtyp", 1);
  EnableObject("PicComp", false);
  EnableObject("CompOptions", false);
  ShowColour(*this, kDefaultColour);
  SetVariableLong("listchoice", 0);
  SetVariableText("helpmess", std::string());
}

// Shows one of three forms: the empty one when fField is 0, the field to come while fNewField is
// set, or an existing field. The test for 0 has to come first, because fNewField stays set when a
// full table has no further field to offer.
void FieldPropertiesDialog::FillFieldProperties() {
  if (fField == 0) {
    // No field: the empty form.
    ResetFieldForm(false);
    SetVariableText("fieldname", std::string());
    SetVariableText("lenalpha", "1");
    SetVariableLong("FieldTyp", 0);
    SetVariableLong("ListType", 1);
    SetVariableLong("fileno", 0);
    SetVariableLong("fieldno", 0);
    return;
  }
  if (fNewField) {
    // The field to come: its number the count + 1 and the defaults of a new field.
    fField = int16_t(DescriptorFieldCount(fBox->descriptor) + 1);
    ResetFieldForm(true);
    unsigned char name[32];
    NewFieldName(fField, name);
    SetVariableText("fieldname", std::string(reinterpret_cast<const char*>(name + 1), name[0]));
    const uint8_t type = TheStructureView().defaultFieldType;
    fTypeLocked = false;
    SetVariableLong("FieldTyp", type);
    SetVariableLong("ListType", ListPositionOfFieldType(type));
    EnableObject("ListType", true);
    SetVariableLong("peutchangertype", 1);
    SetVariableLong("pastouchetyp", 0);
    SetVariableText("lenalpha", std::to_string(kNewAlphaLength));
    SetVariableLong("fileno", fBox->table);
    SetVariableLong("fieldno", fField);
    for (const CheckBit& c : kCheckBits) SetVariableLong(c.name, ((kNewFieldFlags & c.bit) != 0) != c.inverted ? 1 : 0);
    EnableObject("trigger", type != kFieldPicture);
    SetObjectTitle("apply", true, Text(kButtonTitles, kAddItem));
    // Taken last, once the form holds all its defaults. CanAccept compares against it to tell an
    // untouched offer from a field the user has begun to describe.
    fOfferedEntries = NewFieldEntries();
    return;
  }
  TbHandle d = fBox->descriptor;
  ResetFieldForm(true);
  unsigned char name[32];
  DescriptorFieldName(d, fField, name);
  SetVariableText("fieldname", std::string(reinterpret_cast<const char*>(name + 1), name[0]));
  SetVariableText("helpmess", HelpText(*fBox, fField));
  const uint8_t type = FieldType(d, fField);
  fTypeLocked = TypeLocked(d, fField);
  SetVariableLong("FieldTyp", type);
  SetVariableLong("ListType", ListPositionOfFieldType(type));
  EnableObject("ListType", !fTypeLocked);
  SetVariableLong("peutchangertype", fTypeLocked ? 0 : 1);
  SetVariableLong("pastouchetyp", fTypeLocked ? 1 : 0);
  SetVariableLong("majtyp", 1);
  // The length is entered as text: a number variable would take no typed digits.
  SetVariableText("lenalpha", std::to_string(FieldWord(d, fField, kFieldEntryAlphaLength)));
  SetVariableLong("fileno", fBox->table);
  SetVariableLong("fieldno", fField);
  const uint16_t flags = FieldFlagsOf(d, fField);
  for (const CheckBit& c : kCheckBits) SetVariableLong(c.name, ((flags & c.bit) != 0) != c.inverted ? 1 : 0);
  SetVariableLong("indexed", (flags & kFlagIndexed) ? 1 : 0);
  const uint16_t options = uint16_t(FieldWord(d, fField, kFieldEntryOptions));
  SetVariableLong("trigger", type != kFieldPicture && (options & kOptionTrigger) ? 1 : 0);
  EnableObject("trigger", type != kFieldPicture);
  const bool compressible = type == kFieldPicture && PictureCompressionAvailable();
  const uint16_t picture = uint16_t(FieldWord(d, fField, kFieldEntryPictureOptions));
  SetVariableLong("PicComp", type == kFieldPicture && (picture & kPictureCompressed) ? 1 : 0);
  EnableObject("PicComp", compressible);
  EnableObject("CompOptions", compressible);
  ShowColour(*this, FieldWord(d, fField, kFieldEntryColour));
  const int16_t list = FieldWord(d, fField, kFieldEntryChoiceList);
  // Finds the list's position by its number: with lists 3 and 7, a stored 7 selects position 2. A
  // field without a list, or one whose list is not among the entries, selects 0.
  int32_t chosen = 0;
  for (size_t i = 0; i < fChoiceLists.size(); ++i)
    if (list > 0 && fChoiceLists[i] == list) chosen = int32_t(i + 1);
  SetVariableLong("listchoice", chosen);
  SetObjectTitle("apply", true, Text(kButtonTitles, kApplyItem));
  SetVariableLong("disabletout", 0);
}

// Everything that can refuse, from the name check to the lock, comes before the first write to the
// descriptor, so false means the field's entry is untouched. Some refusals do reset controls on
// the form. ApplyNewField clears fNewField before calling this, which keeps the two from calling
// each other without end.
bool FieldPropertiesDialog::ApplyFieldProperties() {
  if (fNewField) return ApplyNewField();
  TbHandle d = fBox->descriptor;
  if (fField < 1 || fField > DescriptorFieldCount(d)) return false;
  const std::string typed = Trimmed(TypedText("fieldname"));
  SetVariableText("fieldname", typed);
  unsigned char pascal[256], name[32];
  pascal[0] = uint8_t(typed.size());
  std::memcpy(pascal + 1, typed.data(), typed.size());
  if (!CheckFieldName(fBox, fField, pascal, name)) return false;

  const uint8_t oldType = FieldType(d, fField);
  const uint16_t oldFlags = FieldFlagsOf(d, fField);
  // With a locked type the list's selection is ignored and the old type kept.
  const uint8_t newType = fTypeLocked ? oldType : FieldTypeOfListPosition(GetVariableLong("ListType"));
  // A field does not become a subtable here: its records would have to move into a table of their own.
  if (newType == kFieldSubtable && oldType != kFieldSubtable) {
    TbSysBeep(1);
    SetVariableLong("ListType", ListPositionOfFieldType(oldType));
    return false;
  }
  // Records already stored would be read wrongly with another type or a shorter length, and they are
  // not converted: such a change is refused on a table that holds records (or whose count is unknown).
  const int16_t newLength = AppliedFieldLength(newType, TypedNumber("lenalpha"));
  // Going from length 20 to 10 counts as reshaping, from 10 to 20 does not; any change of type
  // does.
  const bool reshaped = newType != oldType || (oldType == kFieldAlpha && newLength < FieldWord(d, fField, kFieldEntryAlphaLength));
  if (reshaped && (fBox->table < 1 || ClientRecordsInTable(fBox->table) != 0)) {
    unsigned char text[256];
    GetIndexedString(text, kButtonTitles, kRecordsKeepTypeItem);
    ShowAttentionAlert(text);
    SetVariableLong("ListType", ListPositionOfFieldType(oldType));
    SetVariableText("lenalpha", std::to_string(FieldWord(d, fField, kFieldEntryAlphaLength)));
    return false;
  }
  bool wantIndexed = GetVariableLong("indexed") != 0;
  const bool wasIndexed = (oldFlags & kFlagIndexed) != 0;
  bool synchronous = true;
  int32_t ratio = kIndexRatio;
  // The options are asked only for an index the field did not have. One rebuilt because the type
  // changed uses the defaults, ratio 50 and synchronous.
  if (wantIndexed && !wasIndexed && newType != kFieldSubtable && IsIndexKeepingType(newType)) {
    if (!AskIndexOptions(d, &synchronous, typed, &ratio)) {
      // Cancelling the options gives up the index alone; the other changes are still applied.
      SetVariableLong("indexed", 0);
      wantIndexed = false;
    }
  }
  bool dropIndex = false;
  if (wasIndexed && (!wantIndexed || !IsIndexKeepingType(newType))) {
    // Dropping an index costs its rebuilding later: the designer says so first.
    if (IsIndexKeepingType(newType)) {
      // The question is put only while the new type could keep the index. With a type that cannot,
      // the index goes without asking.
      unsigned char question[256];
      GetIndexedString(question, kConfirmTexts, kDropIndexItem);
      if (!ShowConfirmDialog(nullptr, question)) {
        SetVariableLong("indexed", 1);
        return false;
      }
    }
    dropIndex = true;
  }
  if (!LockTableDescriptor(d)) return false;
  // Read under the lock and before the entry's index word is overwritten below, because the old
  // number is needed later to delete the index.
  const int16_t oldIndex = wasIndexed ? FieldWord(d, fField, kFieldEntryIndex) : kNoIndex;
  char* entry = *d + kTableDescriptorHeadSize + kFieldEntrySize * (fField - 1);
  std::memset(entry, 0, 32);
  std::memcpy(entry, name, size_t(name[0]) + 1);
  SetFieldType(d, fField, newType);
  SetFieldWord(d, fField, kFieldEntryAlphaLength, newLength);
  if (newType == kFieldPicture && oldType != kFieldPicture) {
    // A field that becomes a picture loses its relation. Its picture options keep their low 14
    // bits and get bit 14 set and bit 15 cleared, so 3 becomes 16387; the "PicComp" box decides
    // bit 15 further down.
    SetFieldWord(d, fField, kFieldEntryRelatedTable, 0);
    SetFieldWord(d, fField, kFieldEntryRelatedField, 0);
    const uint16_t old = uint16_t(FieldWord(d, fField, kFieldEntryPictureOptions));
    SetFieldWord(d, fField, kFieldEntryPictureOptions, int16_t((old & 16383) + 16384));
    SetFieldWord(d, fField, kFieldEntryPictureOptions + 2, 0);
  }
  // Starting from the old flags preserves the bits that have no control in this dialog.
  uint16_t flags = oldFlags;
  bool buildIndex = false;
  if (newType != kFieldSubtable) {
    for (const CheckBit& c : kCheckBits) {
      const bool on = (GetVariableLong(c.name) != 0) != c.inverted;
      flags = on ? uint16_t(flags | c.bit) : uint16_t(flags & ~c.bit);
    }
    if (dropIndex) {
      flags = uint16_t(flags & ~(kFlagIndexed | kFlagIndexPending));
    } else if (IsIndexKeepingType(newType) && wantIndexed && (!wasIndexed || newType != oldType)) {
      // A new index, or the old one rebuilt for the new type.
      flags = uint16_t(flags | kFlagIndexed | kFlagIndexPending);
      buildIndex = true;
      // A rebuild also deletes the old index, if there was one, so both requests after the unlock
      // are made.
      dropIndex = wasIndexed;
    }
    // The entry stops referring to the old index before that index is deleted.
    if (dropIndex || buildIndex) SetFieldWord(d, fField, kFieldEntryIndex, kNoIndex);
    SetFieldFlags(d, fField, flags);
    if (newType != kFieldPicture) {
      uint16_t options = uint16_t(FieldWord(d, fField, kFieldEntryOptions));
      options = GetVariableLong("trigger") ? uint16_t(options | kOptionTrigger) : uint16_t(options & ~kOptionTrigger);
      SetFieldWord(d, fField, kFieldEntryOptions, int16_t(options));
      const int32_t element = GetVariableLong("listchoice");
      const int32_t list = element >= 1 && element <= int32_t(fChoiceLists.size()) ? fChoiceLists[size_t(element - 1)] : 0;
      // A list is stored only if the box is checked and an entry is selected; either one alone
      // stores kNoChoiceList.
      SetFieldWord(d, fField, kFieldEntryChoiceList,
                   GetVariableLong("choicelist") != 0 && list > 0 ? int16_t(list) : kNoChoiceList);
    } else {
      uint16_t picture = uint16_t(FieldWord(d, fField, kFieldEntryPictureOptions));
      picture = GetVariableLong("PicComp") ? uint16_t(picture | kPictureCompressed) : uint16_t(picture & ~kPictureCompressed);
      SetFieldWord(d, fField, kFieldEntryPictureOptions, int16_t(picture));
    }
  } else {
    // For a subtable the flags are not written; of the check boxes, just "invisible" is kept, as a
    // byte of its own in the entry.
    entry[kFieldEntryPathLength] = GetVariableLong("invisible") ? 1 : 0;
  }
  SetFieldWord(d, fField, kFieldEntryColour, ColourOfDialog(*this));
  StoreHelpText(*fBox, fField, TypedText("helpmess"));
  // Has to happen before the unlock, so that the change is passed on while the lock is still held.
  CommitFieldChange();
  UnlockTableDescriptor(d);
  // Index requests wait until the changed descriptor has been committed and unlocked. A field
  // whose old index number is negative has nothing to delete, and in a rebuild the deletion is
  // requested before the new index.
  if (dropIndex && oldIndex >= 0) {
    NotifyFieldIndexChange(d, fField);
    RequestDeleteIndex(oldIndex);
  }
  if (buildIndex) RequestFieldIndex(d, fField, int16_t(ratio), synchronous);
  // The applied type becomes the default for the next new field; a subtable is remembered as
  // alphanumeric.
  SetDefaultFieldType(newType);
  InvalidateStructure();
  return true;
}

// The field to come appended with what the dialog holds, then given the rest as an existing field is;
// a refusal leaves the table as it was.
bool FieldPropertiesDialog::ApplyNewField() {
  TbHandle d = fBox->descriptor;
  const std::string typed = Trimmed(TypedText("fieldname"));
  SetVariableText("fieldname", typed);
  unsigned char pascal[256], name[32];
  pascal[0] = uint8_t(typed.size());
  std::memcpy(pascal + 1, typed.data(), typed.size());
  if (!CheckNewFieldName(fBox, pascal, GetVariableLong("invisible") != 0, name)) return false;
  const uint8_t type = FieldTypeOfListPosition(GetVariableLong("ListType"));
  // Subtables are made as tables of their own, not from this dialog.
  if (type == kFieldSubtable || DescriptorFieldCount(d) >= kMostFieldsOfDialog) {
    TbSysBeep(1);
    return false;
  }
  if (!LockTableDescriptor(d)) return false;
  // The entry starts with the default flags. What the check boxes say is written by
  // ApplyFieldProperties, called below.
  const int16_t added = AppendFieldEntry(d, name, type, AppliedFieldLength(type, TypedNumber("lenalpha")), kNewFieldFlags);
  // Sent before the lock is given back: the next lock reloads the descriptor from the server.
  if (added > 0) MarkDescriptorChanged(d);
  UnlockTableDescriptor(d);
  if (added < 1) return false;
  fBox->subtables.resize(size_t(added), nullptr);
  // From here the field counts as an existing one, so ApplyFieldProperties takes its normal path.
  // fNewField is set again afterwards, as the dialog goes on offering new fields.
  fNewField = false;
  fField = added;
  const bool applied = ApplyFieldProperties();
  if (!applied && LockTableDescriptor(d)) {
    // Nothing of it is kept: the count goes back, the entry's bytes stay unused.
    const int16_t before = int16_t(added - 1);
    std::memcpy(*d + kDescriptorFieldCount, &before, 2);
    ComputeRecordLayout(d);
    ComputeBoxSize(*fBox, false);
    MarkDescriptorChanged(d);
    UnlockTableDescriptor(d);
    fBox->subtables.resize(size_t(before), nullptr);
  }
  // After a refusal the number of the last field really added is kept, since that is what the
  // dialog's caller receives.
  fLastAdded = applied ? added : fLastAdded;
  fNewField = true;
  // The next field is offered, unless the table is full.
  fField = DescriptorFieldCount(d) >= kMostFieldsOfDialog ? 0 : int16_t(DescriptorFieldCount(d) + 1);
  if (applied) SelectField(fBox, added);
  return applied;
}

// The caller must hold the descriptor lock. Layout and box size are recomputed before the
// descriptor is marked as changed.
void FieldPropertiesDialog::CommitFieldChange() {
  TbHandle d = fBox->descriptor;
  ComputeRecordLayout(d);
  ComputeBoxSize(*fBox, false);
  MarkDescriptorChanged(d);
}

void FieldPropertiesDialog::ObjectClicked(const std::string& name, int16_t /*page*/) { FieldPropertiesEvent(name); }

// Keeps controls that depend on each other in step and starts the apply. Nothing here writes to
// the descriptor except through "apply"; the other branches change the form.
void FieldPropertiesDialog::FieldPropertiesEvent(const std::string& name) {
  if (name == "ListType") {
    const uint8_t chosen = FieldTypeOfListPosition(GetVariableLong("ListType"));
    const uint8_t type = FieldType(fBox->descriptor, fField);
    // A subtable cannot be chosen for a field that itself belongs to a subtable.
    const bool nested = chosen == kFieldSubtable && fBox->parent != nullptr;
    if ((fTypeLocked && chosen != type) || nested) {
      TbSysBeep(1);
      SetVariableLong("ListType", ListPositionOfFieldType(type));
      SetVariableLong("majtyp", 1);
      return;
    }
    SetVariableLong("FieldTyp", chosen);
    SetVariableLong("majtyp", 1);
    EnableObject("lenalpha", chosen == kFieldAlpha);
    EnableObject("trigger", chosen != kFieldPicture);
  } else if (name == "fieldname") {
    SetVariableText("fieldname", Trimmed(GetVariableText("fieldname")));
  } else if (name == "apply") {
    // Refilling after success shows the values as stored, or offers the next field when adding.
    // After a refusal the form keeps what was typed.
    if (ApplyFieldProperties()) FillFieldProperties();
  } else if (name == "choicelist" && GetVariableLong("choicelist") == 0) {
    SetVariableLong("listchoice", 0);
  } else if (EqualNoCase(name, "vPalette2")) {
    // The palette number and the default colour exclude each other: using the number unchecks the
    // box, and checking the box empties the number.
    SetVariableLong("defcol", 0);
  } else if (name == "defcol") {
    if (GetVariableLong("defcol") != 0) SetVariableText("vPalette2", std::string());
  } else if (name == "CompOptions") {
    if (EditCompressionOptions(fBox, fField)) SetVariableLong("PicComp", 1);
  }
}

// Joins the form's entries into one text, so a single comparison finds a change. A control missing
// here would not count as one, and OK would then close without adding the field. The palette
// number is left out, but using it clears "defcol", which is included.
std::string FieldPropertiesDialog::NewFieldEntries() {
  std::string entries = Trimmed(TypedText("fieldname")) + '\n' + TypedText("lenalpha") + '\n' + TypedText("helpmess");
  for (const char* name : {"ListType", "indexed", "trigger", "listchoice", "defcol", "PicComp"})
    entries += '\n' + std::to_string(GetVariableLong(name));
  for (const CheckBit& c : kCheckBits) entries += '\n' + std::to_string(GetVariableLong(c.name));
  return entries;
}

bool FieldPropertiesDialog::CanAccept(const std::string& /*name*/, int16_t /*page*/) {
  // Accepting ("oClose", Return) applies first, a refusal keeping the dialog open; the empty form
  // closes without applying, and so does the field to come as it was offered (the one shown after an
  // Add). A field to come that the user named or changed is added: OK must not drop what was typed.
  if (fField == 0) return true;
  if (fNewField && NewFieldEntries() == fOfferedEntries) return true;
  return ApplyFieldProperties();
}

// When adding, returns the last field added, even if the dialog was cancelled after an "apply";
// for an existing field, its number if accepted and 0 if not.
int16_t RunFieldPropertiesDialog(TableBox* box, int16_t field) {
  const bool adding = field == kNewField;
  if (!box || (!adding && (field < 1 || field > DescriptorFieldCount(box->descriptor)))) return 0;
  // One dialog exists at a time: a second request brings the first to the front and returns 0,
  // whichever field it asked for.
  if (OpenDialog()) {
    OpenDialog()->BringToFront();
    return 0;
  }
  // A table a component hides shows nothing; a subtable counts as the table that holds it.
  const TableBox* top = box;
  while (top->parent) top = top->parent;
  if (TheModuleMgr() && !TheModuleMgr()->IsObjectViewable(kStructureDescriptorType, top->table)) return 0;
  if (adding) SelectTable(box);
  else SelectField(box, field);
  FieldPropertiesDialog dialog(box, field);
  const bool accepted = dialog.Open(0, 1);
  InvalidateStructure();
  if (adding) return dialog.LastAdded();
  return accepted ? field : 0;
}

FieldPropertiesDialog* OpenFieldPropertiesDialog() { return OpenDialog(); }

void CloseFieldProperties() {
  // A dialog is registered from its construction, so being registered does not yet mean it is
  // open; only an open one is cancelled.
  if (OpenDialog() && OpenDialog()->IsOpen()) OpenDialog()->Cancel();
}
