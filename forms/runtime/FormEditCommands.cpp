// FormEditCommands: the edit commands of fields and enterable variables are their text-edit frame's
// own (its undo, redo and the clipboard); a formatted entry goes through its filter instead, so that
// it never loses a literal of its template: cut only copies there and pasted characters are typed
// through the filter one by one. Pictures copy, paste and clear their value as a whole.
#include "forms/runtime/FormEditCommands.h"

#include <algorithm>
#include <string>

#include "forms/runtime/EntryContextHelpers.h"
#include "forms/runtime/FormEvents.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormObject_Control.h"
#include "platform/porting/TbEvents.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr TbTypeCode kScrapPicture = TbFourCC("PICT");
constexpr int32_t kSmallestPicture = 7;   // a picture's size word and frame, and one opcode byte
constexpr int32_t kMostPastedText = 32700;
constexpr uint8_t kKeyDelete = 127;
constexpr size_t kMostEntryText = 255;

struct EditAction {
  int16_t action;
  int16_t item;
};
constexpr EditAction kEditActions[] = {
    {17, kEntryEditUndo},  {31, kEntryEditRedo},      {18, kEntryEditCut},
    {19, kEntryEditCopy},  {20, kEntryEditPaste},     {21, kEntryEditClear},
    {22, kEntryEditSelectAll}, {23, kEntryEditShowClipboard},
};

bool ScrapHolds(TbTypeCode type, int32_t least) { return TbGetScrap(nullptr, type, nullptr) >= least; }

// The clipboard's text as the entry areas hold it (Mac Roman, one byte a character, as their editors
// give it), at most what one entry takes: the editors' own text first, else the text another program
// left. It is read in place in the scrap, so a large clipboard is never copied.
std::string ClipboardText() {
  const bool unicode = TbGetScrap(nullptr, kTbScrapUnicodeText, nullptr) > 0;
  const TbTypeCode type = unicode ? kTbScrapUnicodeText : kTbScrapText;
  int32_t offset = 0;
  const int32_t length = TbGetScrap(nullptr, type, &offset);
  const TbScrapStuff* scrap = TbInfoScrap();
  if (length <= 0 || !scrap || !scrap->scrapHandle || offset < 0) return std::string();
  const int64_t held = std::min<int64_t>(length, int64_t(TbGetHandleSize(scrap->scrapHandle)) - offset);
  const char* bytes = *scrap->scrapHandle + offset;
  if (held <= 0) return std::string();
  if (!unicode) return std::string(bytes, size_t(std::min<int64_t>(held, kMostPastedText)));
  // The characters go through the character-set tables, as the areas' editors turn theirs.
  VText text;
  text.AppendBytes(bytes, int32_t(std::min<int64_t>(held, 2 * int64_t(kMostPastedText))) & ~1, kCharSetUnicode);
  std::string out(size_t(text.GetLength()), '\0');
  out.resize(size_t(text.ToBuffer(out.data(), int32_t(out.size()), kCharSetMac)));
  return out;
}

// The text on the clipboard as both an editor and another program read it.
void PutClipboardText(const std::string& text) {
  VText converted;
  converted.AppendBytes(text.data(), int32_t(text.size()), kCharSetMac);
  std::string wide(2 * size_t(converted.GetLength()), '\0');
  wide.resize(size_t(converted.ToBuffer(wide.data(), int32_t(wide.size()), kCharSetUnicode)));
  TbZeroScrap();
  TbPutScrap(int32_t(text.size()), kTbScrapText, text.data());
  TbPutScrap(int32_t(wide.size()), kTbScrapUnicodeText, wide.data());
}

}  // namespace

int16_t EntryEditItemOf(int32_t choice) {
  const int16_t menu = int16_t(choice >> 16), item = int16_t(choice & 0xFFFF);
  if (menu != kEntryEditMenu && menu != kUserEditMenu && menu != kOtherEditMenu) return 0;
  switch (item) {
    case kEntryEditUndo: case kEntryEditRedo: case kEntryEditCut: case kEntryEditCopy: case kEntryEditPaste:
    case kEntryEditClear: case kEntryEditSelectAll: case kEntryEditShowClipboard:
      // Menu 333 has no redo at 2.
      return menu == kOtherEditMenu && item == kEntryEditRedo ? int16_t(0) : item;
    default: return 0;
  }
}

int32_t EditStateBitOf(int16_t item) {
  switch (item) {
    case kEntryEditUndo: return kObjectCanUndo;
    case kEntryEditRedo: return kObjectCanRedo;
    case kEntryEditCut: return kObjectCanCut;
    case kEntryEditCopy: return kObjectCanCopy;
    case kEntryEditPaste: return kObjectCanPaste;
    case kEntryEditClear: return kObjectCanClear;
    case kEntryEditSelectAll: return kObjectCanSelectAll;
    default: return 0;
  }
}

int16_t EntryEditItemOfAction(int16_t action) {
  for (const EditAction& a : kEditActions)
    if (a.action == action) return a.item;
  return 0;
}

int16_t EntryActionOfEditItem(int16_t item) {
  for (const EditAction& a : kEditActions)
    if (a.item == item) return a.action;
  return 0;
}

bool ClipboardHoldsText() { return ScrapHolds(kTbScrapText, 1) || ScrapHolds(kTbScrapUnicodeText, 2); }

bool ClipboardHoldsPicture() { return ScrapHolds(kScrapPicture, kSmallestPicture); }

int32_t GetFocusEditState(const VFormContext& context) {
  VFormObject* focus = context.GetFocusObject();
  return focus ? focus->GetEditState() : 0;
}

namespace {

// The item on the focus object, when it can do it now; without a focus object nothing happens.
bool ForwardEditItem(VFormContext& context, int16_t item) {
  VFormObject* focus = context.GetFocusObject();
  const int32_t needed = EditStateBitOf(item);
  if (!focus || !needed || !(focus->GetEditState() & needed)) return false;
  return focus->DoEditCommand(item);
}

}  // namespace

bool ForwardEditUndo(VFormContext& context) { return ForwardEditItem(context, kEntryEditUndo); }
bool ForwardEditRedo(VFormContext& context) { return ForwardEditItem(context, kEntryEditRedo); }
bool ForwardEditCopy(VFormContext& context) { return ForwardEditItem(context, kEntryEditCopy); }
bool ForwardSelectAll(VFormContext& context) { return ForwardEditItem(context, kEntryEditSelectAll); }

bool DoFormEditCommand(VFormContext& context, int16_t item) {
  switch (item) {
    case kEntryEditUndo: return ForwardEditUndo(context);
    case kEntryEditRedo: return ForwardEditRedo(context);
    case kEntryEditCopy: return ForwardEditCopy(context);
    case kEntryEditSelectAll: return ForwardSelectAll(context);
    default: return ForwardEditItem(context, item);
  }
}

void FillEditActionStates(const VFormContext& context, uint8_t* states, int32_t count) {
  const int32_t state = GetFocusEditState(context);
  for (const EditAction& a : kEditActions) {
    const int32_t bit = EditStateBitOf(a.item);
    if (bit && a.action < count) states[a.action] = (state & bit) ? 1 : 0;
  }
}

// ---- The objects' side

int32_t VFormObject_Control::GetEditState() const {
  const RuntimeObjectRecord& r = *GetRecord();
  const bool enterable = !fNotEnterable && !(r.entry && !r.entry->enterable) && !IsDisabled();
  if (IsPictureObject()) {
    LangValue value;
    const bool held = GetValue(value) && value.tag == kLangPicture && value.sized.handle &&
                      TbGetHandleSize(value.sized.handle) >= kSmallestPicture;
    int32_t state = held ? kObjectCanCopy : 0;
    if (enterable) state |= (held ? kObjectCanClear : 0) | (ClipboardHoldsPicture() ? kObjectCanPaste : 0);
    return state;
  }
  if (!fEditing) return 0;
  if (!fEditor) {
    // The plain text of an area without an editor: its selection, the clipboard and the entry's
    // undo text.
    int32_t start = 0, end = 0;
    GetEntrySelection(&start, &end);
    int32_t state = start != end ? kObjectCanCopy | (enterable ? kObjectCanCut | kObjectCanClear : 0) : 0;
    if (const FormEntry* entry = GetContext()->GetEntryContext(); enterable && entry && entry->HoldsUndoText())
      state |= kObjectCanUndo;
    if (enterable && ClipboardHoldsText()) state |= kObjectCanPaste;
    if (!fEntered.empty()) state |= kObjectCanSelectAll;
    return state;
  }
  // The editor's own states: paste is always offered, as the text frame gives it.
  int32_t state = fEditor->GetEditState();
  if (fEditor->CanRedo()) state |= kObjectCanRedo;
  return state;
}

bool VFormObject_Control::DoEditCommand(int16_t item) {
  if (IsPictureObject()) return PictureEditCommand(item);
  if (!fEditing) return false;
  if (!fEditor) return PlainEditCommand(item);
  switch (item) {
    case kEntryEditCopy: fEditor->Copy(); return true;
    case kEntryEditSelectAll:
      fEditor->SelectAll();
      fEditor->Invalidate(kRedrawLater);
      return true;
    case kEntryEditUndo: fEditor->Undo(); break;
    case kEntryEditRedo: fEditor->Redo(); break;
    case kEntryEditCut:
      if (fFilter.HasTemplate()) {
        fEditor->Copy();
        return true;
      }
      fEditor->Cut();
      break;
    case kEntryEditPaste:
      if (fFilter.IsEmpty()) {
        fEditor->Paste();
      } else {
        for (char c : ClipboardText()) TypeThroughFilter(uint8_t(c));
      }
      break;
    case kEntryEditClear:
      if (fFilter.HasTemplate()) TypeThroughFilter(kKeyDelete);
      else fEditor->Clear();
      break;
    default: return false;
  }
  if (!fFilter.HasTemplate()) fEntered = EditorText();
  AfterTextEditCommand();
  PostFormEvent(kEventAfterEdit, 1);
  return true;
}

bool VFormObject_Control::PictureEditCommand(int16_t item) {
  switch (item) {
    case kEntryEditCopy: {
      LangValue value;
      if (!GetValue(value) || value.tag != kLangPicture || !value.sized.handle) return false;
      TbZeroScrap();
      return TbPutScrap(TbGetHandleSize(value.sized.handle), kScrapPicture, *value.sized.handle) == 0;
    }
    case kEntryEditCut: return PictureEditCommand(kEntryEditCopy) && RunClearCommand();
    case kEntryEditClear: return RunClearCommand();
    case kEntryEditPaste: {
      if (TbGetScrap(nullptr, kScrapPicture, nullptr) < kSmallestPicture) return false;
      // With the Option key held the user is asked how to compress it.
      PictureCompression settings;
      TbEventRecord now{};
      TbMakeEvent(&now, 0, 0);
      const bool compress = (now.modifiers & kTbOptionKey) != 0 && AskPictureCompression(&settings) == 0;
      LangValue value;
      value.tag = kLangPicture;
      TbHandle pasted = nullptr;  // through a local: the value's payload is packed
      PastePicture(compress, settings, &pasted);
      value.sized.handle = pasted;
      if (!value.sized.handle) return false;
      value.sized.size = TbGetHandleSize(value.sized.handle);
      const bool stored = SetValue(value);
      TbDisposeHandle(value.sized.handle);
      if (!stored) return false;
      Invalidate();
      PostFormEvent(kEventDataChange, 0);
      PostFormEvent(kEventAfterEdit, 1);
      return true;
    }
    default: return false;
  }
}

bool VFormObject_Control::PlainEditCommand(int16_t item) {
  int32_t start = 0, end = 0;
  GetEntrySelection(&start, &end);
  const std::string selected = fEntered.substr(size_t(start), size_t(end - start));
  FormEntry* entry = GetContext()->GetEntryContext();
  // What changes the text keeps the text of before for the undo, which swaps the two.
  if (entry && (item == kEntryEditCut || item == kEntryEditClear || item == kEntryEditPaste))
    entry->SaveUndoText(&fEntered);
  switch (item) {
    case kEntryEditCopy: PutClipboardText(selected); return true;
    case kEntryEditUndo: {
      std::string before;
      if (!entry || !entry->TakeUndoText(&before)) return false;
      entry->SaveUndoText(&fEntered);
      fEntered = std::move(before);
      fPlainStart = fPlainEnd = -1;
      break;
    }
    case kEntryEditSelectAll: return SetEntrySelection(0, int32_t(fEntered.size()));
    case kEntryEditCut:
      PutClipboardText(selected);
      if (fFilter.HasTemplate()) return true;
      TypeCharacter(kKeyDelete, 0, 0);
      break;
    case kEntryEditClear:
      if (fFilter.HasTemplate()) TypeThroughFilter(kKeyDelete);
      else TypeCharacter(kKeyDelete, 0, 0);
      break;
    case kEntryEditPaste: {
      const std::string pasted = ClipboardText();
      if (!fFilter.IsEmpty()) {
        for (char c : pasted) TypeThroughFilter(uint8_t(c));
        break;
      }
      // The plain text holds what one typed line does.
      const size_t room = kMostEntryText - std::min(kMostEntryText, fEntered.size() - selected.size());
      fEntered.replace(size_t(start), selected.size(), pasted.substr(0, room));
      const size_t caret = size_t(start) + std::min(room, pasted.size());
      fPlainStart = fPlainEnd = caret >= fEntered.size() ? -1 : int32_t(caret);
      break;
    }
    default: return false;
  }
  fModified = true;
  Invalidate();
  PostFormEvent(kEventAfterEdit, 1);
  return true;
}
