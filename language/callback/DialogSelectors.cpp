// DialogSelectors: the dialogs' variables and objects reached by name through the call-back. Each
// selector takes the dialog at 272 (it must be a live dialog context) and the name at 310, calls one
// operation of the dialogs and puts the answer back into the block.
#include <algorithm>
#include <cstring>

#include "language/callback/SelectorTable.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"

namespace {

enum : int16_t {
  kSelDialogNewOwn = 200,
  kSelDialogClose = 202,
  kSelDialogEnableObject = 204,
  kSelDialogGetLong = 207,
  kSelDialogSetLong = 208,
  kSelDialogGetReal = 209,
  kSelDialogSetReal = 210,
  kSelDialogGetText = 211,
  kSelDialogSetText = 212,
  kSelDialogNameEquals = 214,
  kSelDialogBindArea = 221,
  kSelDialogGetObjectRect = 222,
  kSelDialogRetain = 226,
  kSelDialogRelease = 227,
  kSelDialogShowObject = 232,
  kSelDialogRedrawObject = 244,
  kSelDialogSetEnterable = 251,
  kSelDialogSetLimitLow = 252,
  kSelDialogSetLimitHigh = 253,
  kSelDialogSetObjectState = 260,
  kSelDialogSetLongText = 308,
  kSelDialogGetLongText = 309,
  kSelDialogSetEntryFilter = 329,
  kSelDialogSetFormat = 330,
  kSelDialogCloseAgain = 336,
  kSelDialogShowNamedObject = 337,
  kSelDialogSetTitle = 340,
  kSelDialogReserved = 341,
  kSelDialogSetObjectRect = 393,
  kSelDialogCurrentObjectName = 405,
  kSelDialogSetWords = 406,
  kSelDialogIsObjectEnabled = 447,
  kSelDialogNewShared = 449,
};

constexpr int32_t kAreaOwnerMarker = 6642;

DialogContext* DialogOf(const EngineBlock& block) {
  void* context = reinterpret_cast<void*>(block.first);
  return IsDialogContext(static_cast<const DialogContext*>(context)) ? static_cast<DialogContext*>(context) : nullptr;
}

// The name at 310: zero-ended, 81 characters at most.
struct Name {
  explicit Name(const EngineBlock& block) {
    const size_t n = std::min(strnlen(reinterpret_cast<const char*>(block.secondText), 81), size_t(81));
    std::memcpy(c, block.secondText, n);
    c[n] = 0;
    pascal[0] = uint8_t(n);
    std::memcpy(pascal + 1, c, n);
  }
  char c[82] = {};
  unsigned char pascal[82] = {};
};

// Runs the operation with the dialog and its name when the dialog is live.
template <typename Operation>
void WithDialog(EngineBlock& block, Operation operation) {
  if (DialogContext* context = DialogOf(block)) {
    const Name name(block);
    operation(context, name);
  }
}

void NewDialog(int16_t selector, EngineBlock& block) {
  block.first = reinterpret_cast<intptr_t>(NewDialogContext(selector == kSelDialogNewOwn));
}

void Close(int16_t, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) CloseDialog(context, false);
}

void Variables(int16_t selector, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    switch (selector) {
      case kSelDialogGetLong: block.fifth = GetDialogVariableLong(context, name.c); break;
      case kSelDialogSetLong: SetDialogVariableLong(context, name.c, int32_t(block.fifth)); break;
      case kSelDialogGetReal: block.real = GetDialogVariableReal(context, name.c); break;
      case kSelDialogSetReal: SetDialogVariableReal(context, name.c, block.real); break;
      case kSelDialogGetText: GetDialogVariableText(context, name.c, block.text); break;
      case kSelDialogSetText: SetDialogVariableText(context, name.c, block.text); break;
      case kSelDialogGetLongText:
        block.handle = reinterpret_cast<intptr_t>(GetDialogVariableLongText(context, name.c));
        break;
      case kSelDialogSetLongText: {
        // The caller keeps its handle: the variable gets a copy of the characters.
        auto source = reinterpret_cast<TbHandle>(block.handle);
        TbHandle copy = nullptr;
        if (source && TbIsHandle(source)) {
          const int32_t size = TbGetHandleSize(source);
          copy = TbNewHandle(size);
          if (!copy) break;
          if (size > 0) std::memcpy(*copy, *source, size_t(size));
        }
        SetDialogVariableLongText(context, name.c, copy);
        break;
      }
      default: break;
    }
  });
}

void NameEquals(int16_t, EngineBlock& block) {
  const Name name(block);
  block.flag = MatchPascalName(block.text, name.c) ? 1 : 0;
}

void Retain(int16_t selector, EngineBlock& block) {
  if (DialogContext* context = DialogOf(block)) {
    if (selector == kSelDialogRetain) RetainDialog(context);
    else ReleaseDialog(context);
  }
}

void Objects(int16_t selector, EngineBlock& block) {
  WithDialog(block, [&](DialogContext* context, const Name& name) {
    const unsigned char* n = name.pascal;
    switch (selector) {
      case kSelDialogEnableObject: EnableDialogObject(context, n, block.flag != 0); break;
      case kSelDialogIsObjectEnabled: block.flag = IsDialogObjectEnabled(context, n) ? 1 : 0; break;
      case kSelDialogShowObject: SetDialogObjectVisible(context, n, (block.second & 0xFF) != 0); break;
      case kSelDialogShowNamedObject: SetDialogObjectVisibleByName(context, n, (block.second & 0xFF) != 0); break;
      case kSelDialogSetEnterable: SetDialogObjectEnterable(context, n, block.flag != 0); break;
      case kSelDialogRedrawObject: InvalidateDialogObject(context, n); break;
      case kSelDialogSetObjectState: SetDialogObjectOption(context, n, uint8_t(block.second)); break;
      case kSelDialogSetEntryFilter: SetDialogObjectFilter(context, n, block.text); break;
      case kSelDialogSetFormat: SetDialogObjectFormat(context, n, block.text); break;
      case kSelDialogSetWords: SetDialogObjectWords(context, n, int16_t(block.second), int16_t(block.third)); break;
      case kSelDialogSetTitle:
        if (DialogFormFields* fields = DialogFields(context); !fields || !fields->closing)
          SetDialogObjectTitle(context, n, block.flag == 0, block.text);
        break;
      case kSelDialogBindArea: BindDialogAreaCallback(context, n, int32_t(block.fifth)); break;
      case kSelDialogCurrentObjectName: GetDialogCurrentObjectName(context, block.text); break;
      case kSelDialogGetObjectRect:
        if (auto* out = reinterpret_cast<TbRect*>(block.second)) {
          TbRect r = GetDialogObjectRect(context, n);
          if (r.bottom <= r.top && r.right <= r.left) r = GetDialogObjectRectByName(context, n);
          *out = r;
        }
        break;
      case kSelDialogSetObjectRect:
        if (auto* in = reinterpret_cast<const TbRect*>(block.second)) SetDialogObjectRect(context, n, *in);
        break;
      case kSelDialogSetLimitLow:
      case kSelDialogSetLimitHigh: {
        const uint8_t kind = uint8_t(block.second);
        if (kind != 1 && kind != 4 && kind != 5 && kind != 11) break;
        SetDialogObjectLimit(context, n, selector == kSelDialogSetLimitHigh ? 1 : 2, kind, block.real,
                             block.small[1], block.small[2], block.small[3]);
        break;
      }
      default: break;
    }
  });
}

void Nothing(int16_t, EngineBlock&) {}

const SelectorRow kRows[] = {
    {kSelDialogNewOwn, NewDialog},           {kSelDialogNewShared, NewDialog},
    {kSelDialogClose, Close},                {kSelDialogCloseAgain, Close},
    {kSelDialogGetLong, Variables},          {kSelDialogSetLong, Variables},
    {kSelDialogGetReal, Variables},          {kSelDialogSetReal, Variables},
    {kSelDialogGetText, Variables},          {kSelDialogSetText, Variables},
    {kSelDialogGetLongText, Variables},      {kSelDialogSetLongText, Variables},
    {kSelDialogNameEquals, NameEquals},      {kSelDialogRetain, Retain},
    {kSelDialogRelease, Retain},             {kSelDialogEnableObject, Objects},
    {kSelDialogIsObjectEnabled, Objects},    {kSelDialogShowObject, Objects},
    {kSelDialogShowNamedObject, Objects},    {kSelDialogSetEnterable, Objects},
    {kSelDialogRedrawObject, Objects},       {kSelDialogSetObjectState, Objects},
    {kSelDialogSetEntryFilter, Objects},     {kSelDialogSetFormat, Objects},
    {kSelDialogSetWords, Objects},           {kSelDialogSetTitle, Objects},
    {kSelDialogBindArea, Objects},           {kSelDialogCurrentObjectName, Objects},
    {kSelDialogGetObjectRect, Objects},      {kSelDialogSetObjectRect, Objects},
    {kSelDialogSetLimitLow, Objects},        {kSelDialogSetLimitHigh, Objects},
    {kSelDialogReserved, Nothing},
};

}  // namespace

std::span<const SelectorRow> DialogSelectorRows() { return kRows; }
