// FormulaEditor: the working tokens are the editor's own copy; the text the user types is parsed
// again on each change so that OK is usable exactly when the formula holds no problem. A formula
// document is a 16-bit big-endian length and the text, written under a temporary name and renamed.
#include "design/methods/FormulaEditor.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "design/methods/CParser.h"
#include "design/methods/DesignMethodsState.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineCheck.h"
#include "design/methods/LineStream.h"
#include "design/methods/MethodTexts.h"
#include "language/core/ACommandEnabler.h"
#include "language/core/CodeTexts.h"
#include "language/core/CommandCatalogue.h"
#include "language/core/DocumentChoosers.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbMenus.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DesignDialogProcedures.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogModalLoop.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VText.h"

namespace {

constexpr const char* kFormulaVariable = "vFormula";
constexpr int16_t kTextDelimiterItem = 5;
constexpr int16_t kLoadFailedMessage = 39;
constexpr int16_t kSaveFailedMessage = 40;
constexpr int16_t kSaveNamesList = 31;
// ReadFormulaFile takes the stored length as a signed 16-bit number and refuses negative ones, so
// a longer text could be written but not read back.
constexpr int32_t kLongestFormulaText = 32767;
constexpr int16_t kFileError = -36;
constexpr const char* kFieldsObject = "tFields";
constexpr const char* kRoutinesObject = "tRoutines";
constexpr const char* kListKindObject = "tListKind";
constexpr const char* kRoutineKindObject = "bRoutines";
constexpr int16_t kListTextLimit = 31;
constexpr int16_t kToolTexts = 852, kAllCommandsItem = 36, kByThemeItem = 37;
constexpr int32_t kKindForFieldChooser = 4;
constexpr int16_t kEventBeforeKeystrokeKind = 17, kEventAfterKeystrokeKind = 28;
constexpr uint8_t kThemeStyle = 1, kCommandStyle = 0, kMethodStyle = 2;
constexpr int16_t kTableOpenItem = 2, kTableCloseItem = 3, kPathSeparatorItem = 6;
constexpr uint8_t kMethodInvisible = 1;

// The keywords form two separate ranges of token kinds; a kind that lies between them is not
// refused as a keyword.
bool IsControlKeyword(uint8_t k) {
  return (k >= kTokenWhile && k <= kTokenEndCase) || (k >= kTokenFor && k <= kTokenUntil);
}

TbHandle Descriptor(int16_t table) { return table > 0 ? TableDescriptor(table) : nullptr; }

std::string PascalText(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void ToPascal(const std::string& s, unsigned char* p, size_t limit = 255) {
  p[0] = uint8_t(std::min(s.size(), limit));
  std::memcpy(p + 1, s.data(), p[0]);
}

// The number after the object name's first letter, or -1 when the rest is not a decimal number.
int32_t NameNumber(const unsigned char* name) {
  if (name[0] < 2) return -1;
  int32_t n = 0;
  for (int i = 2; i <= name[0]; ++i) {
    // The bound is checked before the multiplication, so the number cannot overflow. "a12" gives
    // 12, while "tFields" stops at its second letter and gives -1.
    if (name[i] < '0' || name[i] > '9' || n > 10000) return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

bool SameName(const unsigned char* name, const char* text) {
  return name && name[0] == std::strlen(text) && std::memcmp(name + 1, text, name[0]) == 0;
}

HierListItem* Item(HierItem item) { return reinterpret_cast<HierListItem*>(*item); }

std::string Symbol(int16_t item) {
  unsigned char text[256];
  LanguageSymbol(item, text);
  return PascalText(text);
}

// The data field tells what sort of row this is and the reference holds its number within that
// sort. InsertRoutine goes by these two and not by the row's text, which is cut to 31 characters.
HierItem AppendRoutine(HierList* list, const std::string& text, int32_t reference, intptr_t data, uint8_t style) {
  unsigned char name[256];
  ToPascal(text, name, kListTextLimit);
  HierItem item = AppendHierListTopItem(list, name, 0);
  if (!item) return nullptr;
  SetHierListItemReference(item, reference);
  Item(item)->data = reinterpret_cast<void*>(data);
  Item(item)->style = style;
  return item;
}

std::string CommandText(int16_t command) {
  unsigned char name[256];
  CommandName(command, name);
  return PascalText(name);
}

// A text of 300 characters starts with the bytes 1 and 44, as 1 * 256 + 44 = 300.
int16_t WriteFormulaFile(const std::string& path, const std::string& text) {
  if (text.size() > size_t(kLongestFormulaText)) return kFileError;
  const std::string temporary = path + ".tmp";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) return kFileError;
  std::vector<uint8_t> bytes{uint8_t(text.size() >> 8), uint8_t(text.size() & 0xFF)};
  bytes.insert(bytes.end(), text.begin(), text.end());
  // A short write counts as a failure. The data is forced to disk before the rename, so that the
  // final name does not come to stand for a file whose contents were not yet stored.
  bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size()) && ::fsync(fd) == 0;
  // The close comes first in the condition so that the descriptor is released even when the write
  // has failed.
  ok = ::close(fd) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), path.c_str()) == 0) return 0;
  // Reached on any failure after the temporary file was opened; an existing document under the
  // final name has not been touched.
  std::remove(temporary.c_str());
  return kFileError;
}

// The text of a formula document; the length is bounded by what the file holds.
int16_t ReadFormulaFile(const std::string& path, std::string* text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return kFileError;
  uint8_t head[2];
  int16_t e = 0;
  if (std::fread(head, 1, 2, f) != 2) {
    e = kFileError;
  } else {
    // A first byte of 128 or more makes the length negative, which is refused below.
    const int16_t length = int16_t((head[0] << 8) | head[1]);
    if (length < 0) {
      e = kFileError;
    } else {
      std::string read(size_t(length), '\0');
      // A file shorter than its length says is an error, while bytes after the text are ignored.
      // The caller's string is replaced only after a complete read, so it is unchanged on failure.
      if (std::fread(read.data(), 1, read.size(), f) != read.size()) e = kFileError;
      else text->swap(read);
    }
  }
  std::fclose(f);
  return e;
}

}  // namespace

// Gives the number of a message in the line messages list, or 0 when the formula has no problem.
// No tokens at all count as no problem; Validate handles a text that could not be tokenised
// itself.
int16_t CheckFormulaTokens(TbHandle tokens, bool refuseAssignment) {
  if (!tokens || !*tokens) return 0;
  std::vector<uint8_t> kinds;
  int32_t position = 0;
  for (TokenRecord r = ReadRecord(tokens, &position); r.Kind() != kTokenEndOfLine; r = ReadRecord(tokens, &position)) {
    // These refusals come in the order of the text: the first comment, keyword or refused
    // assignment decides the message, before the line as a whole is judged.
    if (r.Kind() == kTokenComment) return 7;
    if (IsControlKeyword(r.Kind())) return 10;
    if (refuseAssignment && r.Kind() == kTokenAssign) return 9;
    kinds.push_back(r.Kind());
  }
  const int16_t item = LineMessage(kinds);
  // Only the formula's messages: a keyword is already refused above.
  return item >= 1 && item <= 10 ? item : 0;
}

// The characters are read as Mac text and handed to the parser as UTF-16 units. The caller owns
// the tokens returned and must dispose of them; null means that the text does not fit in one line.
TbHandle ParseFormulaText(int16_t table, const std::string& text) {
  VText converted;
  converted.FromChars(text.data(), 0, int32_t(text.size()), kCharSetMac);
  std::u16string units;
  // VText counts its characters from 1.
  for (int32_t i = 1; i <= converted.GetLength(); ++i) units += converted.GetUniChar(i);
  CParser parser;
  parser.Parse(Descriptor(table), VSharedUniString(units.data(), int32_t(units.size())), false,
               GetCommandEnabler());
  if (parser.LineTooLong()) return nullptr;
  return parser.TakeStream();
}

// A block too small to hold a line head is treated as an empty formula instead of being read.
std::string FormulaText(int16_t table, TbHandle tokens) {
  if (!tokens || !*tokens || TbGetHandleSize(tokens) < kLineHeadSize) return std::string();
  CTokens2Text writer(tokens, Descriptor(table));
  VSharedUniString styled;
  writer.GetText(styled);
  return PlainMacText(styled);
}

// Rows of the routine list refer to a command by its position in this order, counted from 1.
// FillRoutineList and InsertRoutine must therefore both use this function, or a double click would
// insert another command.
std::vector<int16_t> CommandDisplayOrder() {
  const CommandCatalogue& catalogue = TheCommandCatalogue();
  if (!catalogue.commandOrder.empty()) return catalogue.commandOrder;
  // Names that are empty or begin with "@" are no commands a user writes.
  std::vector<std::pair<std::string, int16_t>> named;
  for (int16_t n = 1; n <= CommandCount(); ++n) {
    const std::string name = CommandText(n);
    if (!name.empty() && name[0] != '@') named.emplace_back(name, n);
  }
  // Commands of the same name stay in the order of their numbers, so repeated calls give the same
  // positions.
  std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<int16_t> order;
  for (const auto& [name, n] : named) order.push_back(n);
  return order;
}

// Takes a theme's position in the display order, not its number, because the position is what a
// theme row holds as its reference.
std::vector<std::pair<int16_t, std::string>> ThemeMenuCommands(int16_t position) {
  std::vector<std::pair<int16_t, std::string>> commands;
  ACommandEnabler* enabler = GetCommandEnabler();
  for (int16_t c : ThemeCommands(ThemeAtPosition(position)))
    if (enabler && enabler->IsCommandEnabled(c)) commands.emplace_back(c, CommandText(c));
  return commands;
}

// Themes or commands come first, then the project methods sorted by name. Without a command
// enabler the list is left empty.
void FillRoutineList(HierList* list, bool showThemes, int32_t kind) {
  ClearHierList(list);
  ACommandEnabler* enabler = GetCommandEnabler();
  if (!enabler) return;
  if (showThemes) {
    const int16_t themes = int16_t(TheCommandCatalogue().themeOrder.size());
    for (int16_t p = 1; p <= themes; ++p) {
      // A theme none of whose commands is enabled would open an empty menu, so it gets no row.
      if (!enabler->ThemeHasEnabledCommand(p)) continue;
      unsigned char name[256];
      TbGetIndString(name, kThemeNamesList, ThemeAtPosition(p));
      AppendRoutine(list, PascalText(name), p, kRoutineTheme, kThemeStyle);
    }
  } else {
    const std::vector<int16_t> order = CommandDisplayOrder();
    for (size_t p = 0; p < order.size(); ++p)
      if (enabler->IsCommandEnabled(order[p]))
        AppendRoutine(list, CommandText(order[p]), int32_t(p + 1), kRoutineCommand, kCommandStyle);
  }
  // The methods a component hides are not found by name among those it shows.
  TbHandle methods = ProjectMethodList();
  const int16_t count = ProjectMethodCount();
  std::vector<int16_t> allowed;
  for (int16_t p = 1; p <= count; ++p) {
    const ProjectMethodEntry entry = ProjectMethodAt(p);
    // Methods marked invisible are listed only for the field chooser's kind of editor.
    if ((entry.attributes & kMethodInvisible) && kind != kKindForFieldChooser) continue;
    // A double click inserts only the name, so a method is listed only when looking its name up
    // leads back to this very entry. When two entries share a name, the one the lookup does not
    // find is left out.
    if (!enabler->IsMethodAllowed(entry.name) || FindMethodByName(methods, count, entry.name, false) != p) continue;
    allowed.push_back(p);
  }
  SortMethodIndex(allowed, methods);
  // The reference is the method's position in the project's list, not its sorted place, because
  // InsertRoutine reads the method back by that position.
  for (int16_t p : allowed) AppendRoutine(list, PascalText(ProjectMethodAt(p).name), p, kRoutineMethod, kMethodStyle);
  RebuildHierListLines(list);
}

ADialEditCalc::ADialEditCalc(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave,
                             uint32_t fileType, bool acceptSubfields)
    : ADialQ9("Calc Editor"),
      fTable(table),
      fCallerTokens(callerTokens),
      fKind(kind),
      fAllowLoadSave(allowLoadSave),
      fFileType(fileType),
      fAcceptSubfields(acceptSubfields),
      fListKind(kind == kKindForFieldChooser ? kFieldListOfStructure : TheDesignMethodsState().formulaListKind) {
  InitHierList(&fFieldList, false, kListTextLimit);
  InitHierList(&fRoutineList, false, kListTextLimit);
  // The editor works on a copy, so the caller's tokens stay as they were until AfterClose. A
  // missing or too small block leaves fTokens null, which shows as an empty formula.
  if (callerTokens && *callerTokens && TbGetHandleSize(callerTokens) >= kLineHeadSize) {
    fTokens = callerTokens;
    // Without the reset, a failed copy could leave the caller's own handle here, and the
    // destructor would dispose of it.
    if (TbHandToHand(&fTokens) != 0) fTokens = nullptr;
  }
}

ADialEditCalc::~ADialEditCalc() {
  // The form lets go of the lists before they go.
  Close();
  // The kind of field list outlives the dialog: the next editor starts with it, unless it is a
  // field chooser.
  TheDesignMethodsState().formulaListKind = fListKind;
  DisposeHierList(&fFieldList);
  DisposeHierList(&fRoutineList);
  if (fTokens) TbDisposeHandle(fTokens);
}

// The lists and the formula are put into the dialog's variables before the form opens, so that it
// finds them when it first draws its objects.
void ADialEditCalc::BeforeOpen() {
  DialogContext* c = GetContext();
  SetDialogVariableLong(c, "ope_type", fKind);
  SetDialogVariableLong(c, "acceptSubfields", fAcceptSubfields ? 1 : 0);
  SetDialogVariableLong(c, "nfe_table", fTable);
  FillLists();
  ShowFormula();
}

void ADialEditCalc::FillLists() {
  DialogContext* c = GetContext();
  NewDialogTextArray(c, kListKindObject);
  unsigned char text[256];
  // The field chooser offers one fixed kind, so its only row is row 1 whatever the number of the
  // kind. In other editors the row number is the kind itself, and ObjectEvent reads it back that
  // way.
  if (fKind == kKindForFieldChooser) {
    TbGetIndString(text, kFieldListKindsList, int16_t(fListKind));
    SetDialogArrayElementText(c, kListKindObject, 0, text);
    SetDialogArraySelection(c, kListKindObject, 1);
  } else {
    for (int16_t i = kFieldListOfTable; i <= kFieldListOfStructure; ++i) {
      TbGetIndString(text, kFieldListKindsList, i);
      SetDialogArrayElementText(c, kListKindObject, 0, text);
    }
    SetDialogArraySelection(c, kListKindObject, fListKind);
  }
  FillFields();
  NewDialogTextArray(c, kRoutineKindObject);
  for (int16_t item : {kAllCommandsItem, kByThemeItem}) {
    TbGetIndString(text, kToolTexts, item);
    SetDialogArrayElementText(c, kRoutineKindObject, 0, text);
  }
  // Row 1 stands for all commands and row 2 for the themes, in the order the two texts were added.
  SetDialogArraySelection(c, kRoutineKindObject, fShowThemes ? 2 : 1);
  FillRoutineList(&fRoutineList, fShowThemes, fKind);
  SetDialogVariableLong(c, kRoutinesObject, int32_t(HierListReference(&fRoutineList)));
}

void ADialEditCalc::FillFields() {
  FillFieldList(fTable, int16_t(fListKind), kListSorted, &fFieldList);
  SetDialogVariableLong(GetContext(), kFieldsObject, int32_t(HierListReference(&fFieldList)));
}

void ADialEditCalc::ShowRoutines() {
  FillRoutineList(&fRoutineList, fShowThemes, fKind);
  SetDialogVariableLong(GetContext(), kRoutinesObject, int32_t(HierListReference(&fRoutineList)));
}

void ADialEditCalc::AfterOpen() {
  if (!fAllowLoadSave) {
    EnableObject("bLoad", false);
    EnableObject("bSave", false);
  }
  // The starting formula is checked too, so that the message and the OK button are right before
  // anything is typed.
  Validate(false);
}

// The text is written anew from the tokens, so what the user typed comes back in the spelling of
// the token writer.
void ADialEditCalc::ShowFormula() {
  SetDialogVariableString(GetContext(), kFormulaVariable, FormulaText(fTable, fTokens));
}

// Called with false while the user types, it reads the text being edited and leaves it alone.
// Called with true after an object's action, it reads the variable and then shows the formula as
// rewritten from the tokens, which may move the caret; HandleObject puts that right.
void ADialEditCalc::Validate(bool fromVariable) {
  DialogContext* c = GetContext();
  std::string text;
  unsigned char typed[256];
  if (fromVariable) {
    text = DialogVariableString(c, kFormulaVariable);
  } else if (GetObjectText(kFormulaVariable, typed)) {
    text = PascalText(typed);
  } else {
    text = DialogVariableString(c, kFormulaVariable);
  }
  TbHandle parsed = ParseFormulaText(fTable, text);
  // The former tokens go even when the new text could not be parsed; fTokens is then null and the
  // check below reports it.
  if (fTokens) TbDisposeHandle(fTokens);
  fTokens = parsed;
  if (fromVariable) ShowFormula();
  // A text that does not fit in one line is refused as untokenised.
  const int16_t item = fTokens ? CheckFormulaTokens(fTokens, fKind == 0) : (text.empty() ? 0 : 8);
  unsigned char message[256] = {0};
  if (item > 0) TbGetIndString(message, kLineMessagesList, item);
  SetDialogVariableText(c, "vMessage", message);
  fHasMessage = item > 0;
  EnableObject("bOK", !fHasMessage);
}

// A click in a list takes the focus from the formula, so the selection is noted while the formula
// still has it. The text is kept along with it because the positions mean something only in that
// text.
void ADialEditCalc::KeepFormulaSelection() {
  DialogContext* c = GetContext();
  unsigned char current[32] = {0};
  GetDialogCurrentObjectName(c, current);
  if (!SameName(current, kFormulaVariable)) return;
  unsigned char typed[256];
  if (!GetObjectText(kFormulaVariable, typed) && typed[0] == 0) {
    fKeptText.clear();
  } else {
    fKeptText = PascalText(typed);
  }
  fKeptSelection = GetDialogTextSelection(c, &fKeptStart, &fKeptEnd);
}

// When the formula has the focus, the text replaces the selection in the edited area itself.
// Otherwise the variable is changed at the last selection noted. Both ways leave the caret's
// distance from the end in fCaretFromEnd, for HandleObject to use.
void ADialEditCalc::InsertText(const std::string& insert) {
  DialogContext* c = GetContext();
  unsigned char current[32] = {0};
  GetDialogCurrentObjectName(c, current);
  unsigned char text[256];
  ToPascal(insert, text);
  if (SameName(current, kFormulaVariable) && ReplaceDialogTextSelection(c, text)) {
    // The area's whole text goes to the variable, which the check reads.
    int32_t caret = 0, unused = 0;
    GetDialogTextSelection(c, &caret, &unused);
    TbHandle whole = GetDialogCurrentText(c);
    const std::string all = whole ? std::string(*whole, size_t(TbGetHandleSize(whole))) : std::string();
    if (whole) TbDisposeHandle(whole);
    SetDialogVariableString(c, kFormulaVariable, all);
    // Counted from the end because the check may respell what stands before the caret. With 10
    // characters and the caret at 7 the distance is 3; if the text grows to 12, the caret goes to
    // 9.
    fCaretFromEnd = int32_t(all.size()) - caret;
    KeepCaret(all, caret);
    return;
  }
  std::string formula = DialogVariableString(c, kFormulaVariable);
  // An insertion that would make the formula too long to be saved is dropped whole.
  if (formula.size() + insert.size() > size_t(kLongestFormulaText)) return;
  // The insertion goes to the end unless a selection was noted in exactly this text.
  size_t from = formula.size(), to = formula.size();
  if (fKeptSelection && fKeptText == formula) {
    // The two ends may come in either order, so the smaller is the start, and both are held within
    // the text.
    from = size_t(std::clamp<int32_t>(std::min(fKeptStart, fKeptEnd), 0, int32_t(formula.size())));
    to = size_t(std::clamp<int32_t>(std::max(fKeptStart, fKeptEnd), int32_t(from), int32_t(formula.size())));
  }
  formula.replace(from, to - from, insert);
  SetDialogVariableString(c, kFormulaVariable, formula);
  // With "a+b" and the "b" selected, from is 2 and to is 3. Inserting "xyz" gives "a+xyz" with the
  // caret at 5, so the distance from the end is 0.
  fCaretFromEnd = int32_t(formula.size() - (from + insert.size()));
  KeepCaret(formula, int32_t(from + insert.size()));
}

// An empty selection behind the inserted text, so that a second insertion follows the first
// instead of replacing it.
void ADialEditCalc::KeepCaret(const std::string& text, int32_t caret) {
  fKeptSelection = true;
  fKeptText = text;
  fKeptStart = fKeptEnd = caret;
}

bool ADialEditCalc::HandleDialogEvent(TbEventRecord* event, const unsigned char* objectName, int16_t kind,
                                      bool enabledActive) {
  ADialQ9::HandleDialogEvent(event, objectName, kind, enabledActive);
  // Each key is checked against the text still being edited, which is not rewritten under the
  // user's hands.
  if (kind == kEventKeyKind && SameName(objectName, kFormulaVariable)) Validate(false);
  // The caret as each key or click leaves it: when the area loses the focus its text has been stored
  // and shown again already, with the caret moved.
  if (SameName(objectName, kFormulaVariable)) {
    // The area's editor may show its text again after the caret was put back: the first key
    // typed goes where the caret was put, a click places it itself.
    if (kind == kEventBeforeKeystrokeKind && fPendingCaret >= 0) SetDialogTextSelection(GetContext(), fPendingCaret, fPendingCaret);
    // Either event settles where the caret is, so a pending position is applied at most once.
    if (kind == kEventBeforeKeystrokeKind || kind == kEventClickKind) fPendingCaret = -1;
    if (kind == kEventAfterKeystrokeKind || kind == kEventClickKind) KeepFormulaSelection();
  }
  // Double clicks are taken here and not in ObjectEvent, which acts on the routine list only to
  // open a theme's menu.
  if (kind == kEventDoubleClickKind && SameName(objectName, kFieldsObject)) {
    InsertField(GetHierListSelectedItem(&fFieldList));
  } else if (kind == kEventDoubleClickKind && SameName(objectName, kRoutinesObject)) {
    InsertRoutine(GetHierListSelectedItem(&fRoutineList));
  }
  return true;
}

int32_t ADialEditCalc::HandleObject(int16_t, const unsigned char* name, bool, bool* ended) {
  // Cancel leaves before the check, so the formula is neither parsed nor shown again.
  if (IsEventObject("bCancel")) return 0;
  if (!IsEventObject("bOK")) {
    ObjectEvent(name);
    *ended = false;
  }
  // This follows ObjectEvent because inserting and loading change only the text; the tokens, the
  // message and the OK button catch up here. OK passes through it too, so the tokens AfterClose
  // copies come from the final text.
  Validate(true);
  if (fCaretFromEnd >= 0 && !*ended) {
    // The typing goes on at the caret, in the text as the check wrote it again.
    const std::string shown = DialogVariableString(GetContext(), kFormulaVariable);
    // The rewritten text may have become shorter than the distance kept, hence the lower limit of
    // 0.
    const int32_t caret = std::max(int32_t(shown.size()) - fCaretFromEnd, 0);
    KeepCaret(shown, caret);
    unsigned char name[32];
    ToPascal(kFormulaVariable, name);
    FocusDialogObject(GetContext(), name);
    SetDialogTextSelection(GetContext(), caret, caret);
    // Kept for the next key as well, since the area may move the caret once more before it
    // arrives.
    fPendingCaret = caret;
  }
  // Cleared each time, so that an action which inserts nothing does not move the caret.
  fCaretFromEnd = -1;
  // OK with a problem left (typed after the last check) keeps the dialog open.
  if (IsEventObject("bOK") && fHasMessage) *ended = false;
  return 1;
}

void ADialEditCalc::ObjectEvent(const unsigned char* name) {
  if (!name || name[0] == 0) return;
  // The buttons for tokens carry their number in their name: "a12" inserts the text of the simple
  // token 12 and "d5" that of the operator 5. Other names give -1 and are compared one by one
  // below.
  const int32_t n = NameNumber(name);
  if ((name[1] == 'a' || name[1] == 'd') && n >= 0) {
    // Simple tokens are accepted only up to the kind of named constants.
    if (name[1] == 'a' && n > kTokenNamedConstant) return;
    const TokenRecord token = name[1] == 'a' ? SimpleToken(uint8_t(n)) : OperatorToken(uint8_t(n));
    unsigned char text[256];
    int16_t style = 0, category = 0;
    TokenText(fTable, token.bytes, text, 255, &style, &category);
    InsertText(PascalText(text));
  } else if (SameName(name, "bGuillemet")) {
    unsigned char delimiter[256];
    TbGetIndString(delimiter, kSymbolsList, kTextDelimiterItem);
    InsertText(PascalText(delimiter));
  } else if (SameName(name, kListKindObject)) {
    if (fKind != kKindForFieldChooser) {
      // The row chosen is the kind of list; a selection outside the rows is brought to the nearest
      // kind.
      fListKind = std::clamp<int32_t>(GetDialogArraySelection(GetContext(), kListKindObject), kFieldListOfTable,
                                      kFieldListOfStructure);
      FillFields();
    }
  } else if (SameName(name, kRoutineKindObject)) {
    // No selection counts as row 1, all commands. The list is filled again only when the choice
    // has changed.
    const bool themes = std::max<int32_t>(GetDialogArraySelection(GetContext(), kRoutineKindObject), 1) != 1;
    if (themes != fShowThemes) {
      fShowThemes = themes;
      ShowRoutines();
    }
  } else if (SameName(name, kRoutinesObject)) {
    ChooseRoutine();
  } else if (SameName(name, "bLoad")) {
    LoadFormula();
  } else if (SameName(name, "bSave")) {
    SaveFormula();
  }
}

void ADialEditCalc::ChooseRoutine() {
  HierItem item = GetHierListSelectedItem(&fRoutineList);
  // A theme pops its commands up under a press only, not at the release that follows it.
  if (!item || reinterpret_cast<intptr_t>(Item(item)->data) != kRoutineTheme || !TbStillDown()) return;
  // The same vector fills the menu and reads the choice, so menu item n is its entry n - 1.
  const auto commands = ThemeMenuCommands(int16_t(GetHierListItemReference(item)));
  if (commands.empty()) return;
  TbMenuHandle menu = TbNewMenu(kThemeCommandsMenu, reinterpret_cast<const unsigned char*>("\0"));
  if (!menu) return;
  for (const auto& [number, name] : commands) {
    unsigned char text[256];
    ToPascal(name, text);
    TbAppendMenuItem(menu, text);
  }
  // A pop-up menu has to be in the menu list to be tracked; inserted as hierarchical it does not
  // appear in the menu bar.
  TbInsertMenu(menu, kTbHierarchicalMenu);
  const TbPoint at = LastDialogEvent().where;  // the press, in global coordinates
  const int32_t choice = TbPopUpMenuSelect(menu, at.v, at.h, 1);
  // Taken out of the menu list before it is disposed of, so that the list does not keep a dead
  // handle.
  TbDeleteMenu(kThemeCommandsMenu);
  TbDisposeMenu(menu);
  // The result holds the menu's number in its high half and the item in its low half. A release
  // outside the menu gives 0 and fails the test below.
  const int16_t chosen = int16_t(choice & 0xFFFF);
  if (int16_t(choice >> 16) == kThemeCommandsMenu && chosen >= 1 && size_t(chosen) <= commands.size())
    InsertText(commands[size_t(chosen - 1)].second);
}

// The reference is checked again before use, as commands or methods may be fewer than when the
// list was filled. A theme row inserts nothing.
void ADialEditCalc::InsertRoutine(HierItem item) {
  if (!item) return;
  const int32_t reference = GetHierListItemReference(item);
  switch (reinterpret_cast<intptr_t>(Item(item)->data)) {
    case kRoutineCommand: {
      const std::vector<int16_t> order = CommandDisplayOrder();
      if (reference >= 1 && size_t(reference) <= order.size()) InsertText(CommandText(order[size_t(reference - 1)]));
      return;
    }
    case kRoutineMethod:
      if (reference >= 1 && reference <= ProjectMethodCount()) InsertText(PascalText(ProjectMethodAt(int16_t(reference)).name));
      return;
    default: return;
  }
}

// Builds the full path of a field: the table's name between its symbols, then the subtable's name
// with the path separator if there is one, then the field's name. The item of a table gives the
// first part alone.
void ADialEditCalc::InsertField(HierItem item) {
  if (!item) return;
  const int16_t table = int16_t(reinterpret_cast<intptr_t>(Item(item)->data));
  unsigned char name[256];
  StructureTableName(table, name);
  std::string text = Symbol(kTableOpenItem) + PascalText(name) + Symbol(kTableCloseItem);
  if (Item(item)->kind == kTableItemKind) {
    InsertText(text);
    return;
  }
  // A field of a subtable follows its subtable field's name; the subtable item itself is no field.
  if (Item(item)->firstChild) return;
  HierItem parent = Item(item)->parent;
  if (parent && Item(parent)->kind == kFieldItemKindBase + kDesignTypeSubtable) {
    unsigned char sub[256];
    GetHierListItemText(parent, sub);
    std::string subtable = PascalText(sub);
    // The list shows a subtable's name in brackets, which do not belong in a formula: "[Lines]"
    // has 7 characters, and the 5 from position 1 are "Lines".
    if (subtable.size() >= 2 && subtable.front() == '[' && subtable.back() == ']') subtable = subtable.substr(1, subtable.size() - 2);
    text += subtable + Symbol(kPathSeparatorItem);
  }
  unsigned char field[256];
  GetHierListItemText(item, field);
  InsertText(text + PascalText(field));
}

// The result is written into the caller's own block, so the caller's handle stays valid and only
// its contents and size change. After a cancel, or without tokens, nothing is written.
void ADialEditCalc::AfterClose(bool cancelled) {
  if (cancelled || !fTokens || !fCallerTokens) return;
  const int32_t size = TbGetHandleSize(fTokens);
  TbSetHandleSize(fCallerTokens, size);
  // The tokens are copied only when the block has really taken the new size; otherwise the copy
  // would run past its end.
  if (TbMemError() != 0 || TbGetHandleSize(fCallerTokens) != size) return;
  std::memcpy(*fCallerTokens, *fTokens, size_t(size));
}

void ADialEditCalc::LoadFormula() {
  unsigned char path[256] = {0};
  // A cancelled choice or an empty path ends quietly, with the formula as it was.
  if (ChooseDocumentToOpen(path, fFileType, false, nullptr, nullptr, true) != 0 || path[0] == 0) return;
  std::string text;
  if (const int16_t e = ReadFormulaFile(PascalText(path), &text); e != 0) {
    unsigned char name[256];
    // The report names the file without its folders. For a path without a slash the search gives
    // npos, and npos + 1 wraps to 0, so the whole text is taken.
    ToPascal(PascalText(path).substr(PascalText(path).find_last_of('/') + 1), name);
    ReportFileError(kLoadFailedMessage, e, name);
    return;
  }
  // Only the text is set here; HandleObject parses and checks it once ObjectEvent has returned.
  SetDialogVariableString(GetContext(), kFormulaVariable, text);
}

void ADialEditCalc::SaveFormula() {
  // The text is saved as it stands in the variable, without a look at the message, so a formula
  // that still has a problem can be saved too.
  const std::string text = DialogVariableString(GetContext(), kFormulaVariable);
  unsigned char path[256];
  ToPascal(fLastSaveName, path, 63);
  unsigned char proposed[256];
  TbGetIndString(proposed, kSaveNamesList, 1);
  int16_t result = 0;
  if (ChooseDocumentToSave(path, proposed, true, fFileType, false, nullptr, false, &result) != 0 || path[0] == 0)
    return;
  fLastSaveName = PascalText(path).substr(0, 63);
  if (const int16_t e = WriteFormulaFile(PascalText(path), text); e != 0) {
    unsigned char name[256];
    ToPascal(PascalText(path).substr(PascalText(path).find_last_of('/') + 1), name);
    ReportFileError(kSaveFailedMessage, e, name);
  }
}

// The dialog lives only for this call. On OK its AfterClose has already changed callerTokens by
// the time true is returned.
bool EditFormula(int16_t table, TbHandle callerTokens, int32_t kind, bool allowLoadSave, uint32_t fileType,
                 bool acceptSubfields) {
  ADialEditCalc dialog(table, callerTokens, kind, allowLoadSave, fileType, acceptSubfields);
  return dialog.DoModal() != 0;
}

bool EditFormulaTokens(int16_t table, TbHandle* tokens, int32_t kind, bool acceptSubfields) {
  if (!tokens) return false;
  // Remembers who made the block: one made here must not reach the caller when the editor is
  // cancelled.
  const bool made = *tokens == nullptr;
  if (made && !(*tokens = NewLineStream())) return false;
  TbHandle kept = made ? nullptr : *tokens;
  // Without a copy to restore from, the editor is not opened at all.
  if (kept && TbHandToHand(&kept) != 0) return false;
  const bool accepted = EditFormula(table, *tokens, kind, true, kFormulaFileType, acceptSubfields);
  // A caller that came with null gets null back, so it has nothing to dispose of after a cancel.
  if (!accepted && made) {
    TbDisposeHandle(*tokens);
    *tokens = nullptr;
  } else if (!accepted) {
    // The block as it was given: the editor writes it only when accepted, but the promise to the
    // caller does not rest on that.
    const int32_t size = TbGetHandleSize(kept);
    // The size is restored before the bytes, and these are copied only if the block has it.
    TbSetHandleSize(*tokens, size);
    if (TbGetHandleSize(*tokens) == size && size > 0) std::memcpy(**tokens, *kept, size_t(size));
  }
  if (kept) TbDisposeHandle(kept);
  return accepted;
}

// Edits a formula held as plain text: it is parsed into tokens, edited, and written back as text
// into the same handle. After a cancel the handle is left untouched.
bool EditFormulaText(int16_t table, TbHandle text) {
  if (!text) return false;
  // Table 0 stands for the default table of the current language task.
  if (table == 0) table = CurrentLanguageTask()->defaultTable;
  std::string source;
  if (*text && TbGetHandleSize(text) > 0) source.assign(*text, size_t(TbGetHandleSize(text)));
  TbHandle tokens = ParseFormulaText(table, source);
  // A text that cannot be held in one line is not passed on; the editor then opens with an empty
  // formula.
  if (!tokens) tokens = NewLineStream();
  if (!tokens) return false;
  const bool accepted = EditFormula(table, tokens, 3, true, kFormulaFileType, true);
  if (accepted) {
    const std::string result = FormulaText(table, tokens);
    // An accepted empty formula shrinks the text to size 0, and there is then nothing to copy.
    TbSetHandleSize(text, int32_t(result.size()));
    if (TbMemError() == 0 && TbGetHandleSize(text) == int32_t(result.size()) && !result.empty())
      std::memcpy(*text, result.data(), result.size());
  }
  // The tokens belong to this function whether the formula was accepted or not, since the editor
  // works on its own copy.
  TbDisposeHandle(tokens);
  return accepted;
}
