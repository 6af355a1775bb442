/*
 * Carries out the commands on form objects, pages, list boxes and list forms by turning their
 * parameters into requests to the form that the calling method runs in. Typically
 * ResolveObjectParameter fills a designation and gives the number of the next parameter, the
 * command builds a change or request record from the rest, and the record goes through
 * Installed<FormCommandServices>() with the form from the caller's frame. Outside a form the
 * services that take a form are not called, and the helpers answer 0 or false. The standard
 * service table near the end gives the same neutral answers, and RegisterFormObjectCommands binds
 * the command numbers to the routines.
 */
#include "language/commands/FormObjectCommands.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/DatabaseAccess.h"
#include "language/commands/FormCommandServices.h"
#include "language/commands/ObjectParameters.h"
#include "language/commands/PointerValues.h"
#include "language/core/ArrayValues.h"
#include "language/core/CommandDispatch.h"
#include "language/core/LanguageTask.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/values/ArrayLayouts.h"
#include "toolbox/values/VEngine.h"

namespace {

// The numbers are in no order and do nothing by themselves: a number leads to a routine through
// its row in RegisterFormObjectCommands, so a new command needs an entry in both places.
enum : int16_t {
  kCmdSetFormCharacter = 389,
  kCmdGetFormCharacter = 390,
  kCmdSetObjectRGBColors = 628,
  kCmdGetObjectAlignment = 707,
  kCmdScrollObjectToItem = 906,
  kCmdCurrentFormTablePointer = 278,
  kCmdGetFocusObject = 607,
  kCmdGetFocusItem = 608,
  kCmdDefaultTablePointer = 627,
  kCmdFocusObjectItem = 870,
  kCmdGetEntrySelection = 209,
  kCmdSetEntrySelection = 210,
  kCmdShowObjectScrollBars = 843,
  kCmdRedrawObjects = 174,
  kCmdSetObjectFont = 164,
  kCmdSetObjectFontSize = 165,
  kCmdSetObjectFontStyle = 166,
  kCmdEnableObjects = 192,
  kCmdDisableObjects = 193,
  kCmdFocusObject = 206,
  kCmdSetObjectFormat = 235,
  kCmdSetObjectTitle = 194,
  kCmdSortListObject = 916,
  kCmdInsertListBoxColumn = 829,
  kCmdRemoveListBoxColumns = 830,
  kCmdCountListBoxColumns = 831,
  kCmdSetListBoxColumnWidth = 833,
  kCmdGetListBoxColumnWidth = 834,
  kCmdSetListBoxRowHeight = 835,
  kCmdGetListBoxRowHeight = 836,
  kCmdGetListBoxRowMove = 837,
  kCmdShowListBoxGridLines = 841,
  kCmdSetListBoxGridColor = 842,
  kCmdGetListBoxClickedCell = 844,
  kCmdSelectListBoxRow = 912,
  kCmdInsertListBoxRow = 913,
  kCmdDeleteListBoxRow = 914,
  kCmdCountListBoxRows = 915,
  kCmdGetListBoxProperty = 917,
  kCmdGetListBoxColumnArrays = 832,
  kCmdSetObjectEnterable = 238,
  kCmdGoToPage = 247,
  kCmdNextPage = 248,
  kCmdPreviousPage = 249,
  kCmdAcceptForm = 270,
  kCmdSetObjectPaletteColors = 271,
  kCmdCurrentPage = 276,
  kCmdGetObjectRect = 663,
  kCmdMoveObject = 664,
  kCmdGetEnteredText = 655,
  kCmdGetObjectTitle = 894,
  kCmdListFormObjects = 898,
  kCmdToggleButtonState = 93,
  kCmdSetFormTimer = 645,
  kCmdGetFormProperties = 674,
  kCmdGetBestObjectSize = 717,
  kCmdSetListValues = 891,
  kCmdSetListGroupOne = 892,
  kCmdSetListGroupTwo = 893,
  kCmdPrintedPageNumber = 897,
  kCmdRequestPrintBreak = 38,
};

// Raised by ReadListValues for a value below 0 or above kMostListValue.
constexpr int16_t kErrorListValueRange = 48;
// Raised by CmdRequestPrintBreak when the method does not run in a form being printed, or when the
// form is no list form.
constexpr int16_t kErrorNotPrintingForm = -4;
// Lies below 32767, so a value that passes the check fits an int16_t, and so does its negative,
// which CmdSetListValues makes.
constexpr int32_t kMostListValue = 32000;
// The frame kind of a method run while a form is printed.
constexpr uint8_t kFramePrintedForm = 8;

// The number that the font name "%password" gives without asking the system for a font of that
// name.
constexpr int16_t kPasswordFont = 102;
// The sort markers and the orders they give.
constexpr uint8_t kOperatorLess = 4;
constexpr int32_t kOrderAscending = 1, kOrderDescending = 2;
// Added to an index of the 256-colour palette, which gives 256 to 511, so these numbers stay apart
// from the 0 to 7 of the 8-colour palette.
constexpr int32_t kPaletteBase = 256;

// The form of the calling method's frame; null outside a form.
void* GetCurrentFormContext(const CommandCall& call) { return call.callerCall ? call.callerCall->formContext : nullptr; }

// Reads the object parameter for a change of that kind; the number of the parameter after it.
int16_t StartChange(const CommandCall& call, int16_t kind, FormObjectDesignation& objects, FormObjectChange& change) {
  // Sets the kind and nothing else of the change; the caller fills the values, flag or text that
  // this kind reads and then calls Apply.
  change.kind = kind;
  return ResolveObjectParameter(call, 1, objects);
}

// Outside a form the change is dropped and the count is 0, so a command can read its parameters
// and build the change without testing for a form first.
int32_t Apply(CommandCall& call, const FormObjectDesignation& objects, const FormObjectChange& change) {
  void* form = GetCurrentFormContext(call);
  return form ? Installed<FormCommandServices>().change(form, objects, change) : 0;
}

// A palette code: 1 to 63 the 8-colour palette (foreground code mod 8 with black and white
// exchanged, background code / 8), 0 and below the 256-colour palette.
void PaletteColors(int32_t code, int32_t* fore, int32_t* back) {
  // The clamp keeps the background code / 8 at 7 or less; 63 itself gives foreground 7 and
  // background 7.
  if (code > 63) code = 63;
  if (code >= 1) {
    // For example, 12 gives foreground 4 and background 1; 8 has the remainder 0, which is
    // exchanged to foreground 1, with background 1; and 1 gives foreground 0 and background 0.
    const int32_t f = code % 8;
    *fore = f == 0 ? 1 : f == 1 ? 0 : f;
    *back = code / 8;
    return;
  }
  // The code is turned positive and its low 256 steps are the foreground, the next 256 the
  // background: -515 passed in here gives 256 + 3 = 259 and 256 + 2 = 258. Code 0 gives 256 for
  // both.
  const int32_t c = -code;
  *fore = kPaletteBase + c % 256;
  *back = kPaletteBase + (c / 256) % 256;
}

// 164 to 166: a font (a number or a name), a size or a style to the objects.
void SetObjectFontAttribute(CommandCall& call, int16_t kind) {
  // One routine serves three commands because they differ only in how the single value is read and
  // limited; the result is always a number in values[0].
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kind;
  const LangValue* value = ParamValueAt(call, n);
  // Only a font may be given by name: a value of none of the four number types is read as text.
  // Sizes, styles and a missing value take the number branch.
  if (change.kind == kChangeFont && value && value->tag != kLangReal && value->tag != kLangLong &&
      value->tag != kLangInteger && value->tag != kLangLong8) {
    unsigned char name[256];
    GetParamText(call, n, name);
    // The first byte is the length, 9. Comparing it first means that the memcmp after it covers
    // exactly the nine characters, so a longer name that merely begins with these characters does
    // not match, and neither does one in other letter case.
    static const unsigned char kPassword[] = "\x09%password";
    int16_t number = 0;
    if (name[0] == kPassword[0] && std::memcmp(name + 1, kPassword + 1, name[0]) == 0) number = kPasswordFont;
    else TbGetFontNumber(name, &number);
    change.values[0] = number;
  } else {
    change.values[0] = GetParamLong(call, n);
  }
  // A negative font or size becomes 0, but a style is left alone here because its low eight bits
  // are taken below: -1 becomes 255 and 257 becomes 1. A font or size of 40000 is held at 32767.
  if (change.values[0] < 0 && change.kind != kChangeFontStyle) change.values[0] = 0;
  if (change.values[0] > 32767) change.values[0] = 32767;
  change.values[0] = change.kind == kChangeFontStyle ? (change.values[0] & 0xFF) : change.values[0];
  Apply(call, objects, change);
}

void CmdSetObjectFont(CommandCall& call) { SetObjectFontAttribute(call, kChangeFont); }
void CmdSetObjectFontSize(CommandCall& call) { SetObjectFontAttribute(call, kChangeFontSize); }
void CmdSetObjectFontStyle(CommandCall& call) { SetObjectFontAttribute(call, kChangeFontStyle); }

void CmdSetObjectPaletteColors(CommandCall& call) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kChangeColors, objects, change);
  int32_t code = GetParamLong(call, n);
  if (code & 0x8000) code = 0;
  PaletteColors(code, &change.values[0], &change.values[1]);
  int32_t second = 0;
  // Just the background of the second code is used; its foreground is worked out and dropped. With
  // the codes 12 and 40 the objects get foreground 4 from the first and background 5 from the
  // second, in place of the first code's 1.
  if (GetOptionalParamLong(call, int16_t(n + 1), &second) && second != code) {
    int32_t fore = 0, back = 0;
    PaletteColors(second & 0x8000 ? 0 : second, &fore, &back);
    change.values[1] = back;
  }
  Apply(call, objects, change);
}

// Foreground, background and the alternate background (the background when not given), 0xRRGGBB.
void CmdSetObjectRGBColors(CommandCall& call) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kChangeRGBColors, objects, change);
  // The colours are passed on as given, with no check here that they stay within 24 bits.
  change.values[0] = GetParamLong(call, n);
  change.values[1] = GetParamLong(call, int16_t(n + 1));
  change.values[2] = change.values[1];
  int32_t alternate = 0;
  if (GetOptionalParamLong(call, int16_t(n + 2), &alternate)) change.values[2] = alternate;
  Apply(call, objects, change);
}

void CmdGetObjectAlignment(CommandCall& call) {
  FormObjectDesignation objects;
  ResolveObjectParameter(call, 1, objects);
  void* form = GetCurrentFormContext(call);
  const int16_t alignment = form ? Installed<FormCommandServices>().alignment(form, objects) : 0;
  SetResultLong(call, alignment);
  // A matching object answers 1 to 4, so 0 stands for no form or no match, and OK lets the method
  // tell this from a real alignment.
  SetOK(alignment != 0);
}

// The item (absent: the current element) is shown; a "*" places it even when already shown.
void CmdScrollObjectToItem(CommandCall& call) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kChangeScrollTo, objects, change);
  // A negative item stands for the current element, so this value goes out when no item is given.
  change.values[0] = -1;
  int16_t at = n;
  int32_t item = 0;
  // Item and star are both optional. The star test comes before the number is read, so that a star
  // in the item's place is not taken as an item; "at" moves on after an item, and the star is then
  // looked for at n or at n + 1.
  if (at <= call.paramCount && !IsStarParameter(call, at) && GetOptionalParamLong(call, at, &item)) {
    change.values[0] = item;
    ++at;
  }
  change.flag = at <= call.paramCount && IsStarParameter(call, at);
  // Item 0 names no element, so the command ends without a change instead of passing it on.
  if (change.values[0] == 0) return;
  Apply(call, objects, change);
}

void CmdShowObjectScrollBars(CommandCall& call) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kChangeScrollBars, objects, change);
  change.values[0] = ParamFlag(call, n);
  change.values[1] = ParamFlag(call, int16_t(n + 1));
  Apply(call, objects, change);
}

void CmdSetFormCharacter(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  unsigned char text[256];
  GetParamText(call, 1, text);
  // An empty text sets character 0. The value is 0 to 255 here, which is the range in which the
  // service sets the character before answering it.
  if (form) Installed<FormCommandServices>().character(form, text[0] ? text[1] : 0);
}

void CmdGetFormCharacter(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  unsigned char text[2] = {0, 0};
  if (form) {
    // -1 lies outside 0 to 255, so the service answers the present character without setting it.
    text[1] = Installed<FormCommandServices>().character(form, -1);
    // Character 0 is given back as an empty text, which mirrors CmdSetFormCharacter: setting ""
    // and reading again gives "".
    text[0] = text[1] ? 1 : 0;
  }
  SetResultText(call, text);
}

// 235 and 194: a text given to the objects, as their format or their title.
void SetObjectText(CommandCall& call, int16_t kind) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kind, objects, change);
  // The field holds 256 bytes, a length byte and 255 characters, which is the longest text that a
  // one-byte length can describe.
  GetParamText(call, n, change.text);
  Apply(call, objects, change);
}

void CmdSetObjectFormat(CommandCall& call) { SetObjectText(call, kChangeFormat); }
void CmdSetObjectTitle(CommandCall& call) { SetObjectText(call, kChangeTitle); }

// The columns, each followed by an optional order marker ("<" descending, ">" ascending); a last
// column without one is taken too, ascending.
void CmdSortListObject(CommandCall& call) {
  FormObjectDesignation objects;
  int16_t n = ResolveObjectParameter(call, 1, objects);
  // A pass that adds a column adds its order too, so both vectors keep the same length; sortList
  // depends on this, since it gets one count for the two.
  std::vector<int32_t> columns, orders;
  while (n <= call.paramCount) {
    // The marker after a column is looked at below without moving n, so it is met again here and
    // skipped, as is a marker before the first column. The parameters 2, ">", 3, "<" thus give the
    // columns 2 and 3 with the orders 1 and 2.
    if (IsSignParameter(call, n)) {
      ++n;
      continue;
    }
    columns.push_back(GetParamLong(call, n++));
    int32_t order = kOrderAscending;
    if (n <= call.paramCount && IsSignParameter(call, n)) order = SignOperator(call, n) == kOperatorLess ? kOrderDescending : kOrderAscending;
    orders.push_back(order);
  }
  void* form = GetCurrentFormContext(call);
  if (!form || columns.empty()) return;
  Installed<FormCommandServices>().sortList(form, objects, columns.data(), orders.data(), int32_t(columns.size()));
}

// The list-box commands: the object, then what the operation takes; outside a form nothing is done
// and the answers are 0.
int32_t RunListBox(CommandCall& call, const FormObjectDesignation& objects, ListBoxRequest& request) {
  void* form = GetCurrentFormContext(call);
  return form ? Installed<FormCommandServices>().listBox(form, objects, request) : 0;
}

// The object, then what the operation takes: 'n' a number, 'b' a Boolean, '0' and '1' an optional
// number and its default.
void RunListBoxSetter(CommandCall& call, int16_t operation, const char* arguments) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  ListBoxRequest request;
  request.operation = operation;
  // Letter i tells how parameter n + i becomes values[i]. The string may therefore have at most
  // three letters, the size of values, and its order must be that of the values listed for the
  // operation.
  for (int16_t i = 0; arguments[i]; ++i) {
    const int16_t at = int16_t(n + i);
    const char kind = arguments[i];
    // A digit reads its parameter when there is one and is itself the default when there is none.
    // With "n1" and just the first column given, values becomes that column and 1, so one column
    // is removed.
    if (kind == 'b') request.values[i] = ParamFlag(call, at);
    else if (kind == 'n' || at <= call.paramCount) request.values[i] = GetParamLong(call, at);
    else request.values[i] = kind - '0';
  }
  RunListBox(call, objects, request);
}

void CmdListBoxRemoveColumns(CommandCall& call) { RunListBoxSetter(call, kListBoxRemoveColumns, "n1"); }
void CmdListBoxSetColumnWidth(CommandCall& call) { RunListBoxSetter(call, kListBoxSetColumnWidth, "n"); }
void CmdListBoxSetRowHeight(CommandCall& call) { RunListBoxSetter(call, kListBoxSetRowHeight, "n"); }
void CmdListBoxShowGridLines(CommandCall& call) { RunListBoxSetter(call, kListBoxShowGridLines, "bb"); }
// The colour comes first, then whether it applies to the horizontal and to the vertical lines;
// this is the order in which kListBoxGridLineColor reads the values.
void CmdListBoxSetGridLineColor(CommandCall& call) { RunListBoxSetter(call, kListBoxGridLineColor, "nbb"); }
void CmdListBoxSelectRow(CommandCall& call) { RunListBoxSetter(call, kListBoxSelectRow, "n0"); }
void CmdListBoxInsertRow(CommandCall& call) { RunListBoxSetter(call, kListBoxInsertRow, "n"); }
void CmdListBoxDeleteRow(CommandCall& call) { RunListBoxSetter(call, kListBoxDeleteRow, "n"); }

// A variable parameter's name as a list box binds it: "<>" in front for an interprocess variable.
// False when the parameter is no variable.
bool ListBoxVariableName(const CommandCall& call, int16_t n, unsigned char name[32]) {
  // Emptied before any test, so that a false answer leaves a valid empty name.
  // CmdListBoxInsertColumn relies on this for the header variable, where it does not look at the
  // answer.
  name[0] = 0;
  // n counts parameters from 1, while params, ParamIsReference and ParamReference count from 0,
  // hence the n - 1.
  if (n < 1 || n > call.paramCount || !call.params[n - 1] || !ParamIsReference(call, int16_t(n - 1))) return false;
  const ValueReference* r = ParamReference(call, int16_t(n - 1));
  if (r->kind == kReferenceField) return false;
  // The prefix is added only when the stored name does not begin with it already, so it is never
  // doubled.
  const bool interprocess = r->scope == kScopeInterprocess && !(r->name[0] >= 2 && r->name[1] == '<' && r->name[2] == '>');
  // The name has room for 31 characters, and an added prefix takes two of them, which leaves 29.
  // An interprocess variable stored as "abc" becomes "<>abc" with length 5; one of 31 characters
  // without the prefix loses its last two.
  const uint8_t length = uint8_t(std::min<int32_t>(r->name[0], interprocess ? 29 : 31));
  if (interprocess) name[1] = '<', name[2] = '>';
  std::memcpy(name + 1 + (interprocess ? 2 : 0), r->name + 1, length);
  name[0] = uint8_t(length + (interprocess ? 2 : 0));
  return name[0] != 0;
}

void NameParameter(const CommandCall& call, int16_t n, unsigned char name[32]) {
  unsigned char text[256];
  GetParamText(call, n, text);
  // The length byte and 31 characters fill the 32 bytes of a request name; a longer text is cut
  // without an error.
  name[0] = uint8_t(std::min<int32_t>(text[0], 31));
  std::memcpy(name + 1, text + 1, name[0]);
}

// 829: position; column name; column array; header name; header variable. A column array that is no
// variable inserts nothing.
void CmdListBoxInsertColumn(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  ListBoxRequest request;
  request.operation = kListBoxInsertColumn;
  request.values[0] = GetParamLong(call, n);
  NameParameter(call, int16_t(n + 1), request.names[0]);
  if (!ListBoxVariableName(call, int16_t(n + 2), request.names[1])) return;
  NameParameter(call, int16_t(n + 3), request.names[2]);
  // The answer is ignored on purpose of the flow above: a parameter that is no variable leaves
  // names[3] empty and the column is still asked for, unlike the column array, which ends the
  // command.
  ListBoxVariableName(call, int16_t(n + 4), request.names[3]);
  RunListBox(call, objects, request);
}

// Serves the questions that need nothing but the object. The answer 0 also stands for no form and
// no matching list box, so a count of 0 does not by itself prove that the list box is empty.
int32_t AskListBox(CommandCall& call, int16_t operation) {
  FormObjectDesignation objects;
  ResolveObjectParameter(call, 1, objects);
  ListBoxRequest request;
  request.operation = operation;
  return RunListBox(call, objects, request);
}

void CmdListBoxColumnCount(CommandCall& call) { SetResultLong(call, AskListBox(call, kListBoxColumnCount)); }
void CmdListBoxColumnWidth(CommandCall& call) { SetResultLong(call, AskListBox(call, kListBoxColumnWidth)); }
void CmdListBoxRowHeight(CommandCall& call) { SetResultLong(call, AskListBox(call, kListBoxRowHeight)); }
void CmdListBoxRowCount(CommandCall& call) { SetResultLong(call, AskListBox(call, kListBoxRowCount)); }

void CmdListBoxProperty(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  ListBoxRequest request;
  request.operation = kListBoxProperty;
  request.values[0] = GetParamLong(call, n);
  SetResultLong(call, RunListBox(call, objects, request));
}

namespace {

// A length byte and 31 characters. MakeListBoxColumnArrays declares its string arrays with this
// same size, so the limit in PutName and the size of an element have to change together.
constexpr int16_t kColumnNameCapacity = 32;

void PutName(LangValue& array, int32_t i, const unsigned char* name) {
  // Writes straight into the element's storage, so the array must already be declared with at
  // least i elements, counted from 1.
  unsigned char* at = reinterpret_cast<unsigned char*>(ArrayElementAddress(array, i));
  const int32_t n = std::min<int32_t>(name[0], kColumnNameCapacity - 1);
  at[0] = uint8_t(n);
  std::memcpy(at + 1, name + 1, size_t(n));
}

// A pointer to the variable, or the empty pointer when the column names none.
void PutPointer(LangValue& array, int32_t i, const unsigned char* name, uint8_t scope) {
  PointerRecord record;
  // Clears the whole record, unused name bytes and padding included, because it is copied into the
  // array byte for byte below.
  std::memset(&record, 0, sizeof record);
  record.kind = kPointerKindVariable;
  // -1 means the variable as a whole and not one of its elements. A column without a variable
  // keeps this together with scope 0 and an empty name, which makes the empty pointer.
  record.element = -1;
  if (scope != 0 && name[0] != 0) {
    record.scope = scope;
    std::memcpy(record.name, name, size_t(name[0]) + 1);
  }
  std::memcpy(ArrayElementAddress(array, i), &record, sizeof record);
}

}  // namespace

// 832: the first list box's columns into six arrays, one element each: column names, header names
// (string arrays of 32), pointers to the column arrays and to the header variables, the columns'
// visibility, and pointers to the headers' picture variables. Outside a form, or without a list box,
// nothing is stored and OK is 0.
void CmdListBoxColumnArrays(CommandCall& call) {
  // Set first, so that each early return below leaves OK at 0; the last line alone can set it to
  // 1.
  SetOK(false);
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  std::vector<ListBoxColumnEntry> columns;
  ListBoxRequest request;
  request.operation = kListBoxColumnArrays;
  // The list box fills this vector through the pointer during the call, so it has to live until
  // RunListBox returns.
  request.columns = &columns;
  RunListBox(call, objects, request);
  // This entry, not the value returned by RunListBox, decides whether there is anything to store.
  // Outside a form the service is not called and it keeps its initial 0.
  if (request.answers[0] == 0) return;
  LangValue arrays[6];
  // On failure the arrays have already been disposed of by the callee, so returning here leaks
  // nothing.
  if (!MakeListBoxColumnArrays(columns, arrays)) return;
  for (int16_t i = 0; i < 6; ++i) {
    // An array with no parameter to receive it must be disposed of here, or its block would be
    // lost. With n = 2 and five parameters, the first four arrays are stored and the last two
    // disposed of.
    if (n + i <= call.paramCount) StoreValueInParameterVariable(call, int16_t(n + i), arrays[i]);
    else DisposeValue(arrays[i]);
  }
  SetOK(PendingRuntimeError() == 0);
}

// 837 and 844: a pair the list box recorded, into two numeric variables (neither is stored when
// one is not numeric).
void GetListBoxRecordedPair(CommandCall& call, int16_t operation) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  ListBoxRequest request;
  request.operation = operation;
  // The answers begin at 0, so outside a form both variables receive 0 instead of keeping their
  // old contents.
  RunListBox(call, objects, request);
  for (int16_t i = n; i <= n + 1; ++i)
    if (!IsNumericVariableParameter(call, i)) return;
  SetVariableParamLong(call, n, request.answers[0]);
  SetVariableParamLong(call, int16_t(n + 1), request.answers[1]);
}

void CmdListBoxGetRowMove(CommandCall& call) { GetListBoxRecordedPair(call, kListBoxRowMove); }
void CmdListBoxGetLastCell(CommandCall& call) { GetListBoxRecordedPair(call, kListBoxLastCell); }

void CmdSetObjectEnterable(CommandCall& call) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kChangeEnterable, objects, change);
  change.flag = ParamFlag(call, n);
  Apply(call, objects, change);
}

void EnableObjects(CommandCall& call, bool enabled) {
  FormObjectDesignation objects;
  FormObjectChange change;
  StartChange(call, kChangeEnabled, objects, change);
  change.flag = enabled;
  Apply(call, objects, change);
}

void CmdEnableObjects(CommandCall& call) { EnableObjects(call, true); }
void CmdDisableObjects(CommandCall& call) { EnableObjects(call, false); }

void CmdMoveObject(CommandCall& call) {
  FormObjectDesignation objects;
  FormObjectChange change;
  const int16_t n = StartChange(call, kChangeRect, objects, change);
  // A value not given stays 0, which as an offset leaves that side where it is: with 10 and 5
  // alone, the change holds 10, 5, 0, 0.
  for (int16_t i = 0; i < 4; ++i) {
    int32_t v = 0;
    if (GetOptionalParamLong(call, int16_t(n + i), &v)) change.values[i] = v;
  }
  // resize needs the fourth number, and the star for absolute coordinates is looked for only right
  // after it. With fewer than four numbers the values are therefore offsets.
  change.resize = n + 3 <= call.paramCount;
  change.flag = n + 4 <= call.paramCount && IsStarParameter(call, int16_t(n + 4));
  Apply(call, objects, change);
}

void CmdGetObjectRect(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  int32_t rect[4] = {0, 0, 0, 0};
  void* form = GetCurrentFormContext(call);
  // Cleared again because a service that answers false might have written part of the rectangle;
  // the four variables then receive 0 and not a mixture.
  if (!form || !Installed<FormCommandServices>().rect(form, objects, rect)) std::memset(rect, 0, sizeof rect);
  for (int16_t i = 0; i < 4; ++i) SetVariableParamLong(call, int16_t(n + i), rect[i]);
}

void CmdGetObjectTitle(CommandCall& call) {
  FormObjectDesignation objects;
  ResolveObjectParameter(call, 1, objects);
  unsigned char title[256] = {0};
  void* form = GetCurrentFormContext(call);
  if (!form || !Installed<FormCommandServices>().title(form, objects, title)) title[0] = 0;
  SetResultText(call, title);
}

// The item goes with the focus (-1, none, for the object alone).
void FocusObject(CommandCall& call, bool withItem) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  int32_t item = -1;
  if (withItem) GetOptionalParamLong(call, n, &item);
  if (void* form = GetCurrentFormContext(call)) Installed<FormCommandServices>().focus(form, objects, item);
}

void CmdFocusObject(CommandCall& call) { FocusObject(call, false); }
void CmdFocusObjectItem(CommandCall& call) { FocusObject(call, true); }

// 1-based from the first selected character to after the last; -1 and -2 without an entry area.
// A named object is given the focus first when setting.
void CmdGetEntrySelection(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  int16_t n = 1;
  FormObjectDesignation objects;
  // The object is optional here. A leading star announces one, and the two variables then follow
  // it; otherwise they are parameters 1 and 2.
  const bool named = IsStarParameter(call, 1);
  if (named) n = ResolveObjectParameter(call, 1, objects);
  // The service counts from 0 with the end excluded, so adding 1 to both gives the command's
  // numbers: 2 and 5 become 3 and 6, for the characters 3 to 5. The addition happens on success
  // alone, which keeps -1 and -2 distinct from a real selection.
  int32_t start = -1, end = -2;
  if (form && Installed<FormCommandServices>().entrySelection(form, named ? &objects : nullptr, false, &start, &end))
    ++start, ++end;
  SetVariableParamLong(call, n, start);
  SetVariableParamLong(call, int16_t(n + 1), end);
}

void CmdSetEntrySelection(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  int16_t n = 1;
  FormObjectDesignation objects;
  const bool named = IsStarParameter(call, 1);
  if (named) n = ResolveObjectParameter(call, 1, objects);
  if (!form) return;
  // Must come before the selection is set, because the call below passes no objects and so acts on
  // whichever entry area has the focus.
  if (named) Installed<FormCommandServices>().focus(form, objects, -1);
  // The reverse of the conversion in CmdGetEntrySelection: 3 and 6 become 2 and 5. A start of 0
  // would become -1 and is raised to 0, and an end beyond 32000 is lowered to 32000; the two are
  // not compared with each other.
  int32_t start = GetParamLong(call, n) - 1, end = GetParamLong(call, int16_t(n + 1)) - 1;
  start = start < 0 ? 0 : start;
  end = end > 32000 ? 32000 : end;
  Installed<FormCommandServices>().entrySelection(form, nullptr, true, &start, &end);
}

// A pointer to the form's table (table 0 outside a form or without one).
void CmdCurrentFormTablePointer(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  const int16_t table = form ? Installed<FormCommandServices>().table(form) : 0;
  MakePointerValue(TablePointerRecord(table, 0, 0), *call.result);
}

// A pointer to the method's current table; without one, a variable pointer with no name.
void CmdDefaultTablePointer(CommandCall& call) {
  static const unsigned char kEmpty[] = {0};
  const int16_t table = call.callerCall ? call.callerCall->defaultTable : 0;
  MakePointerValue(table > 0 ? TablePointerRecord(table, 0, 0) : VariablePointerRecord(kScopeProcess, kEmpty, -1),
                   *call.result);
}

// A pointer to what the focused object shows (a nil table pointer without a focus), its item
// (-1 none) and its element (0: an object of one value).
void CmdGetFocusObject(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  FormObjectDesignation object;
  uint8_t scope = kScopeProcess;
  int32_t item = -1;
  // Replaced only when an object has the focus, so without one the first variable still receives a
  // pointer, to table 0.
  PointerRecord record = TablePointerRecord(0, 0, 0);
  if (form && Installed<FormCommandServices>().focused(form, object, &scope, &item)) {
    record = object.field ? TablePointerRecord(object.table, object.fieldNumber, 0)
                          : VariablePointerRecord(scope, object.name, -1);
  }
  LangValue pointer;
  // Returns before anything is stored, so a pointer that could not be made leaves the three
  // variables as they were.
  if (!MakePointerValue(record, pointer)) return;
  StoreValueInParameterVariable(call, 1, pointer);
  // A whole variable keeps the block; an element took a copy.
  if (!ParamIsReference(call, 0) || ParamReference(call, 0)->element != -1) DisposeValue(pointer);
  SetVariableParamLong(call, 2, item);
  SetVariableParamLong(call, 3, 0);
}

// The item kept with the focus (-1 outside a form); a variable given is set to -1.
void CmdGetFocusItem(CommandCall& call) {
  void* form = GetCurrentFormContext(call);
  FormObjectDesignation object;
  uint8_t scope = kScopeProcess;
  int32_t item = -1;
  // The service fills the object and its scope as well, but the item is all that is used here.
  if (form) Installed<FormCommandServices>().focused(form, object, &scope, &item);
  if (call.paramCount >= 1) SetVariableParamLong(call, 1, -1);
  SetResultLong(call, item);
}

// The page shown after the request, 0 outside a form.
int16_t RequestFormPage(CommandCall& call, int16_t request, int32_t page) {
  void* form = GetCurrentFormContext(call);
  return form ? Installed<FormCommandServices>().page(form, request, page) : 0;
}

void CmdGoToPage(CommandCall& call) { RequestFormPage(call, kPageGoTo, GetParamLong(call, 1)); }
void CmdNextPage(CommandCall& call) { RequestFormPage(call, kPageNext, 0); }
void CmdPreviousPage(CommandCall& call) { RequestFormPage(call, kPagePrevious, 0); }
// The page number is read for kPageGoTo; this request passes 0 for it and changes nothing, since
// it just asks for the current page.
void CmdCurrentPage(CommandCall& call) { SetResultLong(call, RequestFormPage(call, kPageCurrent, 0)); }

void CmdAcceptForm(CommandCall& call) {
  if (void* form = GetCurrentFormContext(call)) Installed<FormCommandServices>().accept(form);
}

// 174 and 93: the objects alone, redrawn or their display state turned over.
void ChangeObjectsOnly(CommandCall& call, int16_t kind) {
  FormObjectDesignation objects;
  FormObjectChange change;
  StartChange(call, kind, objects, change);
  Apply(call, objects, change);
}

void CmdRedrawObjects(CommandCall& call) {
  ChangeObjectsOnly(call, kChangeRedraw);
  // The task's flag is set whatever Apply did, so it is raised outside a form and when no object
  // matched too.
  if (LanguageTask* task = CurrentLanguageTask()) task->redrawRequested = 1;
}
void CmdToggleButtonState(CommandCall& call) { ChangeObjectsOnly(call, kChangeToggleState); }

void CmdGetEnteredText(CommandCall& call) {
  unsigned char text[256] = {0};
  void* form = GetCurrentFormContext(call);
  if (!form || !Installed<FormCommandServices>().enteredText(form, text)) text[0] = 0;
  SetResultText(call, text);
}

// Two parallel lists with one entry per object, a name being kept with its length byte. The
// objects are gathered first because the arrays must be given their size before an element can be
// set. The visitor is a plain function pointer and cannot capture, so this reaches it through its
// data argument.
struct ListedObjects {
  std::vector<std::vector<unsigned char>> names;
  std::vector<int16_t> pages;
};

// The names array, and the pages array when a second variable is given; a "*" lists the objects
// shown now only.
void CmdListFormObjects(CommandCall& call) {
  SetOK(false);
  void* form = GetCurrentFormContext(call);
  if (!form) return;
  // A star counts as the last parameter from the second place on, since the first is the names
  // array.
  const bool currentOnly = call.paramCount >= 2 && IsStarParameter(call, call.paramCount);
  ListedObjects listed;
  Installed<FormCommandServices>().listObjects(
      form, currentOnly,
      [](void* data, const unsigned char* name, int16_t page) {
        auto* out = static_cast<ListedObjects*>(data);
        // Copies name[0] + 1 bytes, the length byte and its characters, so that the list does not
        // depend on the pointer after the visit.
        out->names.emplace_back(name, name + name[0] + 1);
        out->pages.push_back(page);
      },
      &listed);
  // Prepare, fill and store must stay in this order with no other text array between them:
  // SetFetchedTextArrayElement names no array and works on the one prepared here. Elements count
  // from 1, the vector from 0.
  PrepareTextArrayParameter(call, 1, int32_t(listed.names.size()));
  for (size_t i = 0; i < listed.names.size(); ++i) SetFetchedTextArrayElement(int32_t(i + 1), listed.names[i].data());
  StoreTextArrayParameter(call, 1);
  const int16_t pagesAt = 2;
  // The second parameter may be the star itself. Names and "*" give no pages array, while names,
  // pages and "*" fill both and still list the current objects only.
  if (call.paramCount >= pagesAt && !IsStarParameter(call, pagesAt)) {
    LangValue work;
    // The names are already stored by now; a failure here keeps them and leaves OK at the 0 set on
    // entry.
    if (PrepareNumericArrayParameter(call, pagesAt, int32_t(listed.pages.size()), work)) return;  // true: failed
    for (size_t i = 0; i < listed.pages.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), listed.pages[i]);
    StoreNumericArrayParameter(call, pagesAt, work);
  }
  SetOK(PendingRuntimeError() == 0);
}

void CmdSetFormTimer(CommandCall& call) {
  if (void* form = GetCurrentFormContext(call)) Installed<FormCommandServices>().timer(form, GetParamLong(call, 1));
}

// Width and height into the two variables; nothing is stored when no object matched.
void CmdGetBestObjectSize(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ResolveObjectParameter(call, 1, objects);
  int32_t maxWidth = 0;
  // The width limit follows the two variables, hence n + 2. Absent or negative it ends up as 0,
  // which means no limit on the width.
  GetOptionalParamLong(call, int16_t(n + 2), &maxWidth);
  int32_t width = 0, height = 0;
  void* form = GetCurrentFormContext(call);
  if (!form || !Installed<FormCommandServices>().bestSize(form, objects, maxWidth < 0 ? 0 : maxWidth, &width, &height))
    return;
  SetVariableParamLong(call, n, width);
  SetVariableParamLong(call, int16_t(n + 1), height);
}

// [table]; form name; width; height [; pages [; fixed width [; fixed height [; title]]]]: nothing is
// stored for a form the table does not have.
void CmdGetFormProperties(CommandCall& call) {
  int16_t n = 1;
  // This command asks about a table's form and not the running one, so it needs no form context. n
  // is passed by reference and stands at the form name afterwards, whether or not a table came
  // first.
  const int16_t table = TakeTableParameter(call, n, 0);
  // The name, the width and the height are required, and with fewer parameters nothing is done.
  // With a table given, n is 2, so five parameters mean that the pages are stored as well and the
  // rest is skipped.
  if (call.paramCount < n + 2) return;
  unsigned char name[256];
  GetParamText(call, n, name);
  FormProperties properties;
  if (table == 0 || !Installed<FormCommandServices>().formProperties(table, name, &properties)) return;
  SetVariableParamLong(call, int16_t(n + 1), properties.width);
  SetVariableParamLong(call, int16_t(n + 2), properties.height);
  if (n + 3 <= call.paramCount) SetVariableParamLong(call, int16_t(n + 3), properties.pages);
  if (n + 4 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 4), properties.fixedWidth);
  if (n + 5 <= call.paramCount) SetVariableParamBoolean(call, int16_t(n + 5), properties.fixedHeight);
  if (n + 6 <= call.paramCount) SetVariableParamText(call, int16_t(n + 6), properties.title);
}

// False both outside a form and in a form that is no list form. The setters ignore this, while
// CmdRequestPrintBreak turns it into an error.
bool RunListForm(CommandCall& call, ListFormRequest& request) {
  void* form = GetCurrentFormContext(call);
  return form && Installed<FormCommandServices>().listForm(form, request);
}

// The numbers from n on, each 0 to 32000; false (error 48 raised) for one outside.
bool ReadListValues(CommandCall& call, int16_t n, int16_t count, ListFormRequest& request) {
  // Stops at the first bad value, so -1 or 32001 raises a single error. The callers then return
  // without calling the service, and a partly filled request is never sent.
  for (int16_t i = 0; i < count; ++i) {
    const int32_t v = GetParamLong(call, int16_t(n + i));
    if (v < 0 || v > kMostListValue) {
      RaiseCommandError(kErrorListValueRange);
      return false;
    }
    request.values[i] = int16_t(v);
  }
  // Tells the service how many entries of values were given, so that a missing one can be told
  // from a given 0.
  request.count = count;
  return true;
}

// A name of 1 to 31 characters and two values, stored negated; or two values, negated by a "*".
void CmdSetListValues(CommandCall& call) {
  ListFormRequest request;
  request.operation = kListFormValues;
  const LangValue* first = ParamValueAt(call, 1);
  // The type of the first parameter decides between the two forms of the command: a text is the
  // name and moves the values to parameters 2 and 3.
  const bool named = first && (first->tag == kLangShortString || first->tag == kLangText || first->tag == kLangFixedString);
  const int16_t n = named ? 2 : 1;
  if (named) {
    unsigned char name[256];
    GetParamText(call, 1, name);
    request.name[0] = name[0] < 31 ? name[0] : 31;
    std::memcpy(request.name + 1, name + 1, request.name[0]);
  }
  if (!ReadListValues(call, n, 2, request)) return;
  // Done after the range check, so a method cannot pass a negative number itself; the sign carries
  // the choice. 10 and 20 stay as they are, while 10, 20 and "*", or a name with 10 and 20, give
  // -10 and -20.
  if (named || IsStarParameter(call, int16_t(n + 2)))
    for (int16_t& v : request.values) v = int16_t(-v);
  RunListForm(call, request);
}

// Group one or two: shown or hidden by the Boolean, then up to two values.
void SetListGroup(CommandCall& call, int16_t operation) {
  ListFormRequest request;
  request.operation = operation;
  request.flag = ParamFlag(call, 1);
  // The parameters after the Boolean, at most two: one parameter gives 0, two give 1, and three or
  // more give 2. Without any parameter it is -1, so no value is read and count stays 0.
  const int16_t given = int16_t(call.paramCount > 3 ? 2 : call.paramCount - 1);
  if (given > 0 && !ReadListValues(call, 2, given, request)) return;
  RunListForm(call, request);
}

void CmdSetListGroupOne(CommandCall& call) { SetListGroup(call, kListFormGroupOne); }
void CmdSetListGroupTwo(CommandCall& call) { SetListGroup(call, kListFormGroupTwo); }

// Looks at the frame of the calling method, so a list form that is merely shown on screen does not
// pass; RunListForm then tests whether the form is a list form.
bool PrintsListForm(const CommandCall& call) { return call.callerCall && call.callerCall->frameKind == kFramePrintedForm; }

void CmdPrintedPageNumber(CommandCall& call) {
  ListFormRequest request;
  request.operation = kListFormPrintedPage;
  // The form is asked only when it is being printed; otherwise, or when it refuses, the result is
  // 0, the same as for no page.
  SetResultLong(call, PrintsListForm(call) && RunListForm(call, request) ? request.answer : 0);
}

// Without a value the list's break is asked for; a value's two 16-bit halves become its values.
void CmdRequestPrintBreak(CommandCall& call) {
  ListFormRequest request;
  request.operation = kListFormPrintBreak;
  int32_t value = 0;
  // The flag records whether a value was given, because the two halves of a missing value are 0
  // just like those of a given 0.
  request.flag = GetOptionalParamLong(call, 1, &value);
  // Shifted as unsigned so that the sign does not spread into the upper half. 196613, which is
  // 0x00030005, gives 3 and 5.
  request.values[0] = int16_t(uint32_t(value) >> 16);
  request.values[1] = int16_t(value & 0xFFFF);
  if (!PrintsListForm(call) || !RunListForm(call, request)) RaiseCommandError(kErrorNotPrintingForm);
}

// These answer while no forms runtime is installed. They let the commands call a service without
// testing its pointer, and they give what the commands treat as no match.
int32_t NoChange(void*, const FormObjectDesignation&, const FormObjectChange&) { return 0; }
bool NoRect(void*, const FormObjectDesignation&, int32_t*) { return false; }
bool NoTitle(void*, const FormObjectDesignation&, unsigned char*) { return false; }
bool NoFocus(void*, const FormObjectDesignation&, int32_t) { return false; }
int16_t NoPage(void*, int16_t, int32_t) { return 0; }
void NoAccept(void*) {}
void NoObjects(void*, bool, void (*)(void*, const unsigned char*, int16_t), void*) {}
bool NoEnteredText(void*, unsigned char*) { return false; }
int16_t NoAlignment(void*, const FormObjectDesignation&) { return 0; }
uint8_t NoCharacter(void*, int16_t) { return 0; }
int16_t NoTable(void*) { return 0; }
bool NoEntrySelection(void*, const FormObjectDesignation*, bool, int32_t*, int32_t*) { return false; }
int32_t NoSort(void*, const FormObjectDesignation&, const int32_t*, const int32_t*, int32_t) { return 0; }
int32_t NoListBox(void*, const FormObjectDesignation&, ListBoxRequest&) { return 0; }
void NoTimer(void*, int32_t) {}
bool NoBestSize(void*, const FormObjectDesignation&, int32_t, int32_t*, int32_t*) { return false; }
bool NoFormProperties(int16_t, const unsigned char*, FormProperties*) { return false; }
bool NoListForm(void*, ListFormRequest&) { return false; }
// Writes the item as well as answering false, because CmdGetFocusItem returns the item without
// looking at the answer.
bool NoFocused(void*, FormObjectDesignation&, uint8_t*, int32_t* item) {
  *item = -1;
  return false;
}

}  // namespace

// Designated initialisers must follow the order in which the struct declares its members. One left
// out would be a null pointer, and the commands would call it untested, so a new service needs a
// neutral function and a line here.
template <>
const FormCommandServices ServiceHook<FormCommandServices>::kStandard = {
    .change = NoChange,
    .rect = NoRect,
    .title = NoTitle,
    .focus = NoFocus,
    .page = NoPage,
    .accept = NoAccept,
    .listObjects = NoObjects,
    .enteredText = NoEnteredText,
    .alignment = NoAlignment,
    .character = NoCharacter,
    .table = NoTable,
    .focused = NoFocused,
    .entrySelection = NoEntrySelection,
    .sortList = NoSort,
    .listBox = NoListBox,
    .timer = NoTimer,
    .bestSize = NoBestSize,
    .formProperties = NoFormProperties,
    .listForm = NoListForm,
};

// The routines have internal linkage, so this table is how the rest of the program reaches them.
// It is walked once per call, and a routine without a row is not registered.
void RegisterFormObjectCommands() {
  static constexpr struct {
    int16_t command;
    void (*routine)(CommandCall&);
  } kRoutines[] = {
      {kCmdSetObjectFont, CmdSetObjectFont},
      {kCmdSetObjectFontSize, CmdSetObjectFontSize},
      {kCmdSetObjectFontStyle, CmdSetObjectFontStyle},
      {kCmdSetObjectPaletteColors, CmdSetObjectPaletteColors},
      {kCmdSetObjectFormat, CmdSetObjectFormat},
      {kCmdSetObjectTitle, CmdSetObjectTitle},
      {kCmdSortListObject, CmdSortListObject},
      {kCmdInsertListBoxColumn, CmdListBoxInsertColumn},
      {kCmdRemoveListBoxColumns, CmdListBoxRemoveColumns},
      {kCmdSetListBoxColumnWidth, CmdListBoxSetColumnWidth},
      {kCmdSetListBoxRowHeight, CmdListBoxSetRowHeight},
      {kCmdShowListBoxGridLines, CmdListBoxShowGridLines},
      {kCmdSetListBoxGridColor, CmdListBoxSetGridLineColor},
      {kCmdSelectListBoxRow, CmdListBoxSelectRow},
      {kCmdInsertListBoxRow, CmdListBoxInsertRow},
      {kCmdDeleteListBoxRow, CmdListBoxDeleteRow},
      {kCmdCountListBoxColumns, CmdListBoxColumnCount},
      {kCmdGetListBoxColumnWidth, CmdListBoxColumnWidth},
      {kCmdGetListBoxRowHeight, CmdListBoxRowHeight},
      {kCmdCountListBoxRows, CmdListBoxRowCount},
      {kCmdGetListBoxProperty, CmdListBoxProperty},
      {kCmdGetListBoxColumnArrays, CmdListBoxColumnArrays},
      {kCmdGetListBoxRowMove, CmdListBoxGetRowMove},
      {kCmdGetListBoxClickedCell, CmdListBoxGetLastCell},
      {kCmdSetObjectEnterable, CmdSetObjectEnterable},
      {kCmdEnableObjects, CmdEnableObjects},
      {kCmdDisableObjects, CmdDisableObjects},
      {kCmdMoveObject, CmdMoveObject},
      {kCmdGetObjectRect, CmdGetObjectRect},
      {kCmdGetObjectTitle, CmdGetObjectTitle},
      {kCmdFocusObject, CmdFocusObject},
      {kCmdGoToPage, CmdGoToPage},
      {kCmdNextPage, CmdNextPage},
      {kCmdPreviousPage, CmdPreviousPage},
      {kCmdCurrentPage, CmdCurrentPage},
      {kCmdAcceptForm, CmdAcceptForm},
      {kCmdRedrawObjects, CmdRedrawObjects},
      {kCmdGetEnteredText, CmdGetEnteredText},
      {kCmdListFormObjects, CmdListFormObjects},
      {kCmdSetObjectRGBColors, CmdSetObjectRGBColors},
      {kCmdGetObjectAlignment, CmdGetObjectAlignment},
      {kCmdScrollObjectToItem, CmdScrollObjectToItem},
      {kCmdSetFormCharacter, CmdSetFormCharacter},
      {kCmdGetFormCharacter, CmdGetFormCharacter},
      {kCmdFocusObjectItem, CmdFocusObjectItem},
      {kCmdShowObjectScrollBars, CmdShowObjectScrollBars},
      {kCmdGetEntrySelection, CmdGetEntrySelection},
      {kCmdSetEntrySelection, CmdSetEntrySelection},
      {kCmdCurrentFormTablePointer, CmdCurrentFormTablePointer},
      {kCmdDefaultTablePointer, CmdDefaultTablePointer},
      {kCmdGetFocusObject, CmdGetFocusObject},
      {kCmdGetFocusItem, CmdGetFocusItem},
      {kCmdToggleButtonState, CmdToggleButtonState},
      {kCmdSetFormTimer, CmdSetFormTimer},
      {kCmdGetBestObjectSize, CmdGetBestObjectSize},
      {kCmdGetFormProperties, CmdGetFormProperties},
      {kCmdSetListValues, CmdSetListValues},
      {kCmdSetListGroupOne, CmdSetListGroupOne},
      {kCmdSetListGroupTwo, CmdSetListGroupTwo},
      {kCmdPrintedPageNumber, CmdPrintedPageNumber},
      {kCmdRequestPrintBreak, CmdRequestPrintBreak},
  };
  for (const auto& r : kRoutines) RegisterCommandRoutine(r.command, r.routine);
}

// Shared builder for the arrays of command 832. On true the caller owns six arrays and must store
// or dispose of each; on false they have been disposed of. The entries passed in are overwritten
// without being released, so they must own nothing beforehand.
bool MakeListBoxColumnArrays(const std::vector<ListBoxColumnEntry>& columns, LangValue arrays[6]) {
  const int32_t count = int32_t(columns.size());
  // The order is that of the command's parameters and of the calls in the fill loop below: names,
  // header names, column pointers, header pointers, visibility, picture pointers. Changing one
  // place means changing all three.
  constexpr int16_t kKinds[6] = {kLangStringArray, kLangStringArray, kLangPointerArray,
                                 kLangPointerArray, kLangBooleanArray, kLangPointerArray};
  bool made = true;
  for (int i = 0; i < 6; ++i) {
    // Runs even after a failed declaration, so that the clean-up loop finds a valid value in all
    // six places.
    arrays[i] = LangValue();
    if (made)
      made = DeclareArray(arrays[i], kKinds[i], count, true, kKinds[i] == kLangStringArray ? kColumnNameCapacity : 0,
                          true);
  }
  if (!made) {
    for (int i = 0; i < 6; ++i) DisposeValue(arrays[i]);
    return false;
  }
  // Array elements count from 1 and the vector from 0, so element 1 takes columns[0]. With no
  // columns the loop does not run and the arrays stay without elements.
  for (int32_t i = 1; i <= count; ++i) {
    const ListBoxColumnEntry& c = columns[size_t(i - 1)];
    PutName(arrays[0], i, c.columnName);
    PutName(arrays[1], i, c.headerName);
    PutPointer(arrays[2], i, c.columnVariable, c.columnScope);
    PutPointer(arrays[3], i, c.headerVariable, c.headerScope);
    VEngine::SetArrayBoolean(arrays[4], i, c.visible);
    PutPointer(arrays[5], i, c.pictureVariable, c.pictureScope);
  }
  return true;
}
