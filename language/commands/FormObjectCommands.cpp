#include "language/commands/FormObjectCommands.h"

#include <cstring>
#include <vector>

#include "language/commands/CommandSupport.h"
#include "language/commands/FormCommandServices.h"
#include "language/core/CommandDispatch.h"
#include "language/core/MethodCode.h"
#include "language/core/RuntimeErrors.h"
#include "platform/porting/TbQuickDraw.h"

namespace {

enum : int16_t {
  kCmdRedrawObjects = 174,
  kCmdSetObjectFont = 164,
  kCmdSetObjectFontSize = 165,
  kCmdSetObjectFontStyle = 166,
  kCmdEnableObjects = 192,
  kCmdDisableObjects = 193,
  kCmdFocusObject = 206,
  kCmdSetObjectFormat = 235,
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
};

constexpr int16_t kPasswordFont = 102;
constexpr int32_t kPaletteBase = 256;

void* FormOf(const CommandCall& call) { return call.callerCall ? call.callerCall->formContext : nullptr; }

// The object parameter at n (a star and a name, or a reference); the number of the next one.
int16_t ReadObjectParameter(const CommandCall& call, int16_t n, FormObjectDesignation& objects) {
  if (IsStarParameter(call, n)) {
    objects.byName = true;
    unsigned char name[256];
    GetParamText(call, int16_t(n + 1), name);
    const uint8_t length = name[0] < 31 ? name[0] : 31;
    objects.name[0] = length;
    std::memcpy(objects.name + 1, name + 1, length);
    return int16_t(n + 2);
  }
  if (n >= 1 && n <= call.paramCount && call.params[n - 1] && ParamIsReference(call, int16_t(n - 1))) {
    const ValueReference* r = ParamReference(call, int16_t(n - 1));
    if (r->kind == kReferenceField) {
      objects.field = true;
      objects.table = r->field.table;
      objects.fieldNumber = r->field.field;
    } else {
      const uint8_t length = r->name[0] < 31 ? r->name[0] : 31;
      objects.name[0] = length;
      std::memcpy(objects.name + 1, r->name + 1, length);
    }
  }
  return int16_t(n + 1);
}

int32_t Apply(CommandCall& call, const FormObjectDesignation& objects, const FormObjectChange& change) {
  void* form = FormOf(call);
  return form ? Installed<FormCommandServices>().change(form, objects, change) : 0;
}

// A palette code: 1 to 63 the 8-colour palette (foreground code mod 8 with black and white
// exchanged, background code / 8), 0 and below the 256-colour palette.
void PaletteColors(int32_t code, int32_t* fore, int32_t* back) {
  if (code > 63) code = 63;
  if (code >= 1) {
    const int32_t f = code % 8;
    *fore = f == 0 ? 1 : f == 1 ? 0 : f;
    *back = code / 8;
    return;
  }
  const int32_t c = -code;
  *fore = kPaletteBase + c % 256;
  *back = kPaletteBase + (c / 256) % 256;
}

void CmdFontAttribute(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = call.command == kCmdSetObjectFont       ? kChangeFont
                : call.command == kCmdSetObjectFontSize ? kChangeFontSize
                                                        : kChangeFontStyle;
  const LangValue* value = ParamValueAt(call, n);
  if (change.kind == kChangeFont && value && value->tag != kLangReal && value->tag != kLangLong &&
      value->tag != kLangInteger && value->tag != kLangLong8) {
    unsigned char name[256];
    GetParamText(call, n, name);
    static const unsigned char kPassword[] = "\x09%password";
    int16_t number = 0;
    if (name[0] == kPassword[0] && std::memcmp(name + 1, kPassword + 1, name[0]) == 0) number = kPasswordFont;
    else TbGetFontNumber(name, &number);
    change.values[0] = number;
  } else {
    change.values[0] = GetParamLong(call, n);
  }
  if (change.values[0] < 0 && change.kind != kChangeFontStyle) change.values[0] = 0;
  if (change.values[0] > 32767) change.values[0] = 32767;
  change.values[0] = change.kind == kChangeFontStyle ? (change.values[0] & 0xFF) : change.values[0];
  Apply(call, objects, change);
}

void CmdSetObjectPaletteColors(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kChangeColors;
  int32_t code = GetParamLong(call, n);
  if (code & 0x8000) code = 0;
  PaletteColors(code, &change.values[0], &change.values[1]);
  int32_t second = 0;
  if (GetOptionalParamLong(call, int16_t(n + 1), &second) && second != code) {
    int32_t fore = 0, back = 0;
    PaletteColors(second & 0x8000 ? 0 : second, &fore, &back);
    change.values[1] = back;
  }
  Apply(call, objects, change);
}

void CmdSetObjectFormat(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kChangeFormat;
  GetParamText(call, n, change.text);
  Apply(call, objects, change);
}

void CmdSetObjectEnterable(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kChangeEnterable;
  change.flag = GetParamLong(call, n) != 0;
  Apply(call, objects, change);
}

void CmdEnableObjects(CommandCall& call) {
  FormObjectDesignation objects;
  ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kChangeEnabled;
  change.flag = call.command == kCmdEnableObjects;
  Apply(call, objects, change);
}

void CmdMoveObject(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kChangeRect;
  for (int16_t i = 0; i < 4; ++i) {
    int32_t v = 0;
    if (GetOptionalParamLong(call, int16_t(n + i), &v)) change.values[i] = v;
  }
  change.resize = n + 3 <= call.paramCount;
  change.flag = n + 4 <= call.paramCount && IsStarParameter(call, int16_t(n + 4));
  Apply(call, objects, change);
}

void CmdGetObjectRect(CommandCall& call) {
  FormObjectDesignation objects;
  const int16_t n = ReadObjectParameter(call, 1, objects);
  int32_t rect[4] = {0, 0, 0, 0};
  void* form = FormOf(call);
  if (!form || !Installed<FormCommandServices>().rect(form, objects, rect)) std::memset(rect, 0, sizeof rect);
  for (int16_t i = 0; i < 4; ++i) SetVariableParamLong(call, int16_t(n + i), rect[i]);
}

void CmdGetObjectTitle(CommandCall& call) {
  FormObjectDesignation objects;
  ReadObjectParameter(call, 1, objects);
  unsigned char title[256] = {0};
  void* form = FormOf(call);
  if (!form || !Installed<FormCommandServices>().title(form, objects, title)) title[0] = 0;
  SetResultText(call, title);
}

void CmdFocusObject(CommandCall& call) {
  FormObjectDesignation objects;
  ReadObjectParameter(call, 1, objects);
  if (void* form = FormOf(call)) Installed<FormCommandServices>().focus(form, objects);
}

void CmdPages(CommandCall& call) {
  void* form = FormOf(call);
  int16_t request = kPageCurrent;
  int32_t page = 0;
  switch (call.command) {
    case kCmdGoToPage: request = kPageGoTo, page = GetParamLong(call, 1); break;
    case kCmdNextPage: request = kPageNext; break;
    case kCmdPreviousPage: request = kPagePrevious; break;
    default: break;
  }
  const int16_t shown = form ? Installed<FormCommandServices>().page(form, request, page) : 0;
  if (call.command == kCmdCurrentPage) SetResultLong(call, shown);
}

void CmdAcceptForm(CommandCall& call) {
  if (void* form = FormOf(call)) Installed<FormCommandServices>().accept(form);
}

void CmdRedrawObjects(CommandCall& call) {
  FormObjectDesignation objects;
  ReadObjectParameter(call, 1, objects);
  FormObjectChange change;
  change.kind = kChangeRedraw;
  Apply(call, objects, change);
}

void CmdGetEnteredText(CommandCall& call) {
  unsigned char text[256] = {0};
  void* form = FormOf(call);
  if (!form || !Installed<FormCommandServices>().enteredText(form, text)) text[0] = 0;
  SetResultText(call, text);
}

struct ListedObjects {
  std::vector<std::vector<unsigned char>> names;
  std::vector<int16_t> pages;
};

// The names array, and the pages array when a second variable is given; a "*" lists the objects
// shown now only.
void CmdListFormObjects(CommandCall& call) {
  SetOK(false);
  void* form = FormOf(call);
  if (!form) return;
  const bool currentOnly = call.paramCount >= 2 && IsStarParameter(call, call.paramCount);
  ListedObjects listed;
  Installed<FormCommandServices>().listObjects(
      form, currentOnly,
      [](void* data, const unsigned char* name, int16_t page) {
        auto* out = static_cast<ListedObjects*>(data);
        out->names.emplace_back(name, name + name[0] + 1);
        out->pages.push_back(page);
      },
      &listed);
  PrepareTextArrayParameter(call, 1, int32_t(listed.names.size()));
  for (size_t i = 0; i < listed.names.size(); ++i) SetFetchedTextArrayElement(int32_t(i + 1), listed.names[i].data());
  StoreTextArrayParameter(call, 1);
  const int16_t pagesAt = 2;
  if (call.paramCount >= pagesAt && !IsStarParameter(call, pagesAt)) {
    LangValue work;
    if (PrepareNumericArrayParameter(call, pagesAt, int32_t(listed.pages.size()), work)) return;  // true: failed
    for (size_t i = 0; i < listed.pages.size(); ++i) SetNumericArrayElement(work, int32_t(i + 1), listed.pages[i]);
    StoreNumericArrayParameter(call, pagesAt, work);
  }
  SetOK(PendingRuntimeError() == 0);
}

int32_t NoChange(void*, const FormObjectDesignation&, const FormObjectChange&) { return 0; }
bool NoRect(void*, const FormObjectDesignation&, int32_t*) { return false; }
bool NoTitle(void*, const FormObjectDesignation&, unsigned char*) { return false; }
bool NoFocus(void*, const FormObjectDesignation&) { return false; }
int16_t NoPage(void*, int16_t, int32_t) { return 0; }
void NoAccept(void*) {}
void NoObjects(void*, bool, void (*)(void*, const unsigned char*, int16_t), void*) {}
bool NoEnteredText(void*, unsigned char*) { return false; }

}  // namespace

template <>
const FormCommandServices ServiceHook<FormCommandServices>::kStandard = {
    NoChange, NoRect, NoTitle, NoFocus, NoPage, NoAccept, NoObjects, NoEnteredText};

void RegisterFormObjectCommands() {
  RegisterCommandRoutine(kCmdSetObjectFont, CmdFontAttribute);
  RegisterCommandRoutine(kCmdSetObjectFontSize, CmdFontAttribute);
  RegisterCommandRoutine(kCmdSetObjectFontStyle, CmdFontAttribute);
  RegisterCommandRoutine(kCmdSetObjectPaletteColors, CmdSetObjectPaletteColors);
  RegisterCommandRoutine(kCmdSetObjectFormat, CmdSetObjectFormat);
  RegisterCommandRoutine(kCmdSetObjectEnterable, CmdSetObjectEnterable);
  RegisterCommandRoutine(kCmdEnableObjects, CmdEnableObjects);
  RegisterCommandRoutine(kCmdDisableObjects, CmdEnableObjects);
  RegisterCommandRoutine(kCmdMoveObject, CmdMoveObject);
  RegisterCommandRoutine(kCmdGetObjectRect, CmdGetObjectRect);
  RegisterCommandRoutine(kCmdGetObjectTitle, CmdGetObjectTitle);
  RegisterCommandRoutine(kCmdFocusObject, CmdFocusObject);
  RegisterCommandRoutine(kCmdGoToPage, CmdPages);
  RegisterCommandRoutine(kCmdNextPage, CmdPages);
  RegisterCommandRoutine(kCmdPreviousPage, CmdPages);
  RegisterCommandRoutine(kCmdCurrentPage, CmdPages);
  RegisterCommandRoutine(kCmdAcceptForm, CmdAcceptForm);
  RegisterCommandRoutine(kCmdRedrawObjects, CmdRedrawObjects);
  RegisterCommandRoutine(kCmdGetEnteredText, CmdGetEnteredText);
  RegisterCommandRoutine(kCmdListFormObjects, CmdListFormObjects);
}
