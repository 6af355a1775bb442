#include "toolbox/text/VAsiTextEditor.h"

#include <algorithm>

#include "platform/host/HostTextServices.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/text/CTxtWinHost.h"
#include "toolbox/text/NativeTextEdit.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/values/ColourWidening.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/FrameTextDrop.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr uint32_t kZoneEditOptions = kTextEditMultiLine | kTextEditAutoVScroll | kTextEditWantReturn |
                                      kTextEditEnabled | kTextEditVisible | kTextEditWordWrap |
                                      kTextEditRichText | kTextEditKeepSelection;
constexpr uint32_t kStyleMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR;
constexpr int32_t kTwips = 20;
enum : int32_t { kEditUndo = 1, kEditRedo = 2, kEditCut = 3, kEditCopy = 4, kEditPaste = 5, kEditClear = 6,
                 kEditSelectAll = 7 };

std::u16string UniOfMac(const uint8_t* bytes, int32_t length) {
  VText text;
  if (length > 0) text.FromChars(bytes, 0, length, kCharSetMac);
  std::u16string out(size_t(text.GetLength()), u'\0');
  for (int32_t n = 1; n <= text.GetLength(); ++n) out[size_t(n - 1)] = text.GetUniChar(n);
  return out;
}

std::vector<uint8_t> MacOfUni(const std::u16string& chars) {
  VText text;
  text.FromUniChars(chars.data(), 0, int32_t(chars.size()));
  std::vector<uint8_t> out(chars.size() * 2 + 1);
  out.resize(size_t(std::max(0, text.ToBuffer(out.data(), int32_t(out.size()), kCharSetMac))));
  return out;
}

// A character the Macintosh character set holds, as its one byte; -1 otherwise.
int MacByteOf(char16_t c) {
  const std::vector<uint8_t> b = MacOfUni(std::u16string(1, c));
  if (b.size() != 1 || UniOfMac(b.data(), 1) != std::u16string(1, c)) return -1;
  return b[0];
}

std::u16string FaceOfNumber(int16_t number) {
  unsigned char name[256] = {};
  TbGetFontName(number, name);
  std::u16string face;
  for (int i = 1; i <= name[0]; ++i) face.push_back(char16_t(name[i]));
  return face;
}

int16_t NumberOfFace(const char16_t* face) {
  unsigned char name[256] = {};
  for (int i = 0; i < 31 && face[i]; ++i) name[0] = uint8_t(i + 1), name[i + 1] = uint8_t(face[i]);
  int16_t number = 0;
  TbGetFontNumber(name, &number);
  return number;
}

VTextStyleRun RunOfFormat(const CHARFORMAT2W& f) {
  VTextStyleRun r;
  r.font = NumberOfFace(f.szFaceName);
  r.size = int16_t(f.yHeight / kTwips);
  r.face = uint8_t(((f.dwEffects & CFE_BOLD) ? kFaceBold : 0) | ((f.dwEffects & CFE_ITALIC) ? kFaceItalic : 0) |
                   ((f.dwEffects & CFE_UNDERLINE) ? kFaceUnderline : 0));
  const COLORREF c = (f.dwEffects & CFE_AUTOCOLOR) ? 0 : f.crTextColor;
  TbRGBColor rgb;
  RGB8ToRGB16(c, c >> 8, c >> 16, &rgb);
  r.red = rgb.red, r.green = rgb.green, r.blue = rgb.blue;
  r.lineHeight = int16_t(r.size + r.size / 4), r.ascent = r.size;
  return r;
}

CHARFORMAT2W FormatOfRun(const VTextStyleRun& r) {
  CHARFORMAT2W f{};
  f.cbSize = sizeof f;
  f.dwMask = kStyleMask;
  const std::u16string face = FaceOfNumber(r.font);
  if (face.empty()) f.dwMask &= ~uint32_t(CFM_FACE);
  std::copy_n(face.begin(), std::min<size_t>(face.size(), 31), f.szFaceName);
  f.yHeight = (r.size > 0 ? r.size : 12) * kTwips;
  f.dwEffects = ((r.face & kFaceBold) ? uint32_t(CFE_BOLD) : 0u) | ((r.face & kFaceItalic) ? uint32_t(CFE_ITALIC) : 0u) |
                ((r.face & kFaceUnderline) ? uint32_t(CFE_UNDERLINE) : 0u);
  f.crTextColor = COLORREF((r.red >> 8) | (r.green >> 8) << 8 | (r.blue >> 8) << 16);
  return f;
}

bool Uniform(const CHARFORMAT2W& f) { return (f.dwMask & kStyleMask) == kStyleMask; }

}  // namespace

// The zone's frame: the text services draw, select and scroll; the keys and edit commands go
// through the zone, which keeps the limit and the undo.
class VAsiEditFrame : public VFrameTextEdit {
 public:
  VAsiEditFrame(VAsiTextZone* zone, const VRect& place) : VFrameTextEdit(zone, kZoneEditOptions, &place, nullptr),
                                                          fZone(zone) {
    SetMaxLength(kAsiTextLimit);
  }
  int16_t HandleKey(VKeySwitch& key) override { return fZone->HandleEditKey(key); }
  int16_t BaseKey(VKeySwitch& key) { return VFrameTextEdit::HandleKey(key); }
  intptr_t BaseMessage(VFrame* sender, int32_t code, intptr_t parameter) {
    return VFrameTextEdit::SendMessage(sender, code, parameter);
  }
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override {
    if (code >= kEditUndo && code <= kEditSelectAll) return fZone->SendMessage(sender, code, parameter);
    if (code == kMsgDropText) return fZone->DropText(sender, parameter);
    return VFrameTextEdit::SendMessage(sender, code, parameter);
  }
  int32_t GetEditState() override { return fZone->GetEditState(); }
  bool CanUndo() override { return fZone->HasUndo(); }

 private:
  VAsiTextZone* fZone;
};

// ---- Zone

VAsiTextZone::VAsiTextZone(VAsiTextEditor* editor) : VScrolledView(editor), fEditor(editor) {
  SetWidthFollowsView(true);
  SetHeightFollowsView(true);
  const VRect place(0, 0, std::max(GetWidth(), 10), std::max(GetHeight(), 10));
  fEdit = new VAsiEditFrame(this, place);
}

VAsiTextZone::~VAsiTextZone() = default;

VFrameTextEdit* VAsiTextZone::GetEdit() const { return fEdit; }

void VAsiTextZone::SetSize(int32_t width, int32_t height, int16_t mode) {
  VScrolledView::SetSize(width, height, mode);
  if (fEdit) fEdit->SetSize(width, height, mode);
}

int32_t VAsiTextZone::GetLength(bool whole) {
  if (whole) return fEdit->GetNativeEdit()->GetTextLength(3);
  int32_t first = 0, last = 0;
  fEdit->GetSelection(&first, &last);
  return last - first;
}

int32_t VAsiTextZone::GetLengthAfterReplace() { return GetLength(true) - GetLength(false); }

void VAsiTextZone::SetBackColor(uint32_t color) { fEdit->SetBackgroundColor(color); }

int32_t VAsiTextZone::GetEditState() {
  int32_t state = 0x10;
  const int32_t length = GetLength(true), selected = GetLength(false);
  if (length > 0) state |= 0x20 | (selected == length ? 0 : 0x40);
  if (selected > 0) state |= 0x0C;
  if (HasUndo()) state |= 0x03;
  return state;
}

std::vector<VTextStyleRun> VAsiTextZone::StylesOf(int32_t first, int32_t last) {
  NativeTextEdit* edit = fEdit->GetNativeEdit();
  std::vector<VTextStyleRun> runs;
  CHARFORMAT2W f{};
  if (last <= first) {
    edit->GetRangeFormat(first, first, f);
    runs.push_back(RunOfFormat(f));
    return runs;
  }
  for (int32_t at = first; at < last;) {
    // The run's end: doubling, then halving, over ranges the services answer as one format.
    int32_t good = at + 1, step = 1;
    while (good < last) {
      const int32_t probe = std::min(last, good + step);
      edit->GetRangeFormat(at, probe, f);
      if (!Uniform(f)) break;
      good = probe, step *= 2;
    }
    for (step /= 2; step > 0 && good < last; step /= 2) {
      const int32_t probe = std::min(last, good + step);
      edit->GetRangeFormat(at, probe, f);
      if (Uniform(f)) good = probe;
    }
    edit->GetRangeFormat(at, at + 1, f);
    VTextStyleRun run = RunOfFormat(f);
    run.first = at - first;
    runs.push_back(run);
    at = good;
  }
  return runs;
}

void VAsiTextZone::ApplyStyles(const std::vector<VTextStyleRun>& runs, int32_t first, int32_t last) {
  NativeTextEdit* edit = fEdit->GetNativeEdit();
  for (size_t n = 0; n < runs.size(); ++n) {
    const int32_t from = std::max(first, first + runs[n].first);
    const int32_t to = n + 1 < runs.size() ? std::min(last, first + runs[n + 1].first) : last;
    if (to > from || (runs.size() == 1 && last == first)) edit->SetRangeFormat(from, to, FormatOfRun(runs[n]));
  }
}

bool VAsiTextZone::BeginUndo(bool stylesOnly) {
  if (undoEnabled && undoDepth == 0) {
    fPending = State{};
    fEdit->GetSelection(&fPending.selStart, &fPending.selEnd);
    if (stylesOnly) {
      fPending.styles = StylesOf(fPending.selStart, fPending.selEnd);
    } else {
      fPending.hasText = true;
      fEdit->GetNativeEdit()->GetUniText(fPending.text, 0, -1);
      fPending.styles = StylesOf(0, int32_t(fPending.text.size()));
    }
    fPending.valid = true;
    undoStylesOnly = stylesOnly;
  }
  ++undoDepth;
  return fPending.valid;
}

void VAsiTextZone::EndUndo(bool commit) {
  if (undoDepth == 1 && fPending.valid) {
    if (commit) fSaved = fPending;
    fPending = State{};
    undoIsRedo = false;
  }
  if (undoDepth > 0) --undoDepth;
}

void VAsiTextZone::ForgetUndo() { fSaved = State{}; }

bool VAsiTextZone::HasUndo() const { return fSaved.valid && (fSaved.hasText || undoStylesOnly); }

void VAsiTextZone::Undo() {
  if (!HasUndo()) return;
  NativeTextEdit* edit = fEdit->GetNativeEdit();
  int32_t currentStart = 0, currentEnd = 0;
  fEdit->GetSelection(&currentStart, &currentEnd);
  State taken;
  taken.valid = true;
  taken.selStart = fSaved.selStart, taken.selEnd = fSaved.selEnd;
  if (!fSaved.hasText) {
    taken.styles = StylesOf(fSaved.selStart, fSaved.selEnd);
    ApplyStyles(fSaved.styles, fSaved.selStart, fSaved.selEnd);
  } else {
    taken.hasText = true;
    edit->GetUniText(taken.text, 0, -1);
    taken.styles = StylesOf(0, int32_t(taken.text.size()));
    edit->SetSelectionRange(0, -1);
    edit->SetUniText(fSaved.text, true);
    ApplyStyles(fSaved.styles, 0, int32_t(fSaved.text.size()));
  }
  undoIsRedo = !undoIsRedo;
  if (undoIsRedo) {
    // Going to redo: the selection before the edit.
    fEdit->SetSelection(fSaved.selStart, fSaved.selEnd);
    fPending.selStart = currentStart, fPending.selEnd = currentEnd;
  } else {
    fEdit->SetSelection(fPending.selStart, fPending.selEnd);
  }
  const int32_t s = fPending.selStart, e = fPending.selEnd;
  fSaved.text = std::move(taken.text);
  fSaved.styles = std::move(taken.styles);
  fPending = State{};
  fPending.selStart = s, fPending.selEnd = e;
  fEdit->Invalidate(kRedrawNow);
}

int16_t VAsiTextZone::HandleEditKey(VKeySwitch& key) {
  if (key.IsCommand()) return kKeyNotHandled;
  const int16_t type = key.GetKeyType();
  switch (type) {
    case kTypeHome: case kTypeEnd: case kTypePageUp: case kTypePageDown:
    case kTypeLeft: case kTypeRight: case kTypeUp: case kTypeDown:
      return fEdit->BaseKey(key);
    case kTypeBackspace:
    case kTypeDelete: {
      if (type == kTypeDelete && GetLength(false) == 0 && [&] {
            int32_t first = 0, last = 0;
            fEdit->GetSelection(&first, &last);
            return last >= GetLength(true);
          }())
        return kKeyHandled;
      fEditor->SetChanged(true);
      BeginUndo(false);
      fEdit->BaseKey(key);
      EndUndo(true);
      return kKeyHandled;
    }
    default: break;
  }
  if (GetLengthAfterReplace() + 1 > kAsiTextLimit) return kKeyNotHandled;
  char16_t c = key.GetCharacter();
  if (c == 0 && (type == kTypeTab || type == kTypeReturn)) c = char16_t(type);
  const int mac = MacByteOf(c);
  const bool typable = mac == 9 || mac == 13 || (mac >= 32 && mac <= 126) || (mac >= 128 && mac <= 255);
  if (!typable) {
    TbSysBeep(0);
    return kKeyNotHandled;
  }
  fEditor->SetChanged(true);
  BeginUndo(false);
  fEdit->BaseKey(key);
  EndUndo(true);
  return kKeyHandled;
}

intptr_t VAsiTextZone::DropText(VFrame* sender, intptr_t parameter) {
  auto* drop = reinterpret_cast<const FrameTextDrop*>(parameter);
  if (!drop || drop->text.size() + size_t(GetLength(true)) > size_t(kAsiTextLimit)) return 0;
  BeginUndo(false);
  const intptr_t taken = fEdit->BaseMessage(sender, kMsgDropText, parameter);
  EndUndo(taken == 1);
  if (taken == 1) fEditor->SetChanged(true);
  return taken;
}

intptr_t VAsiTextZone::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // The edit frame tells it leaves from its base's destructor: only the edit commands touch it.
  if (code < kEditUndo || code > kEditSelectAll) return fEditor ? fEditor->SendMessage(sender, code, parameter) : 0;
  NativeTextEdit* edit = fEdit->GetNativeEdit();
  switch (code) {
    case kEditUndo:
    case kEditRedo:
      Undo();
      fEditor->SetChanged(true);
      break;
    case kEditCut:
      BeginUndo(false), edit->Cut(), EndUndo(true);
      fEditor->SetChanged(true);
      break;
    case kEditCopy:
      BeginUndo(false), edit->Copy(), EndUndo(true);
      break;
    case kEditPaste: {
      const size_t pasted = edit->Host() ? edit->Host()->TxGetClipboardText(nullptr, 0) : 0;
      if (pasted == 0 || pasted + size_t(GetLengthAfterReplace()) > size_t(kAsiTextLimit)) break;
      BeginUndo(false), edit->Paste(), EndUndo(true);
      fEditor->SetChanged(true);
      break;
    }
    case kEditClear: {
      int32_t first = 0, last = 0;
      fEdit->GetSelection(&first, &last);
      if (first == last) edit->SetSelectionRange(first, first + 1);
      BeginUndo(false), edit->Clear(), EndUndo(true);
      fEditor->SetChanged(true);
      break;
    }
    case kEditSelectAll: edit->SetSelectionRange(0, -1); break;
  }
  fEdit->Invalidate(kRedrawNow);
  return 1;
}

// ---- Editor

VAsiTextEditor::VAsiTextEditor(VFrame* parent, bool verticalBar, bool horizontalBar)
    : VTextEditorImp(parent, verticalBar, horizontalBar), fZone(new VAsiTextZone(this)) {
  SetScrolledView(fZone, true);
}

VAsiTextEditor::~VAsiTextEditor() = default;

bool VAsiTextEditor::CanUndo() { return fZone->HasUndo(); }

void VAsiTextEditor::Changed() {
  fZone->GetEdit()->Invalidate(kRedrawNow);
  SetChanged(true);
}

bool VAsiTextEditor::SetTextBytes(const uint8_t* characters, int32_t length, int16_t mode) {
  if (length < 0 || (length > 0 && !characters)) return false;
  if ((mode == 0 && length + fZone->GetLengthAfterReplace() > kAsiTextLimit) ||
      (mode == 1 && length > kAsiTextLimit)) {
    TbSysBeep(1);
    return false;
  }
  NativeTextEdit* edit = fZone->GetEdit()->GetNativeEdit();
  fZone->BeginUndo(false);
  if (mode == 1) edit->SetSelectionRange(0, -1);
  edit->SetUniText(UniOfMac(characters, length), true);
  if (length < 1) ApplyDefaultFont(6);
  if (mode == 1) edit->SetSelectionRange(0, 0), edit->ScrollToSelection(false);
  fZone->EndUndo(true);
  Changed();
  return true;
}

std::vector<uint8_t> VAsiTextEditor::GetTextBlock(bool whole) {
  std::u16string chars;
  int32_t first = 0, last = -1;
  if (!whole) GetSelection(&first, &last);
  fZone->GetEdit()->GetNativeEdit()->GetUniText(chars, first, last);
  return MacOfUni(chars);
}

void VAsiTextEditor::Delete(bool whole) {
  NativeTextEdit* edit = fZone->GetEdit()->GetNativeEdit();
  fZone->BeginUndo(false);
  if (whole) edit->SetSelectionRange(0, -1);
  edit->Clear();
  fZone->EndUndo(true);
  Changed();
}

void VAsiTextEditor::SetJustification(int16_t kind) {
  const int16_t alignment = kind == 1 ? PFA_CENTER : kind == 2 ? PFA_RIGHT : PFA_LEFT;
  fZone->BeginUndo(true);
  fZone->GetEdit()->GetNativeEdit()->SetParagraphAlignment(alignment, false);
  fZone->EndUndo(true);
  Changed();
}

bool VAsiTextEditor::GetFont(int16_t* fontNumber) {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  CHARFORMAT2W f{};
  fZone->GetEdit()->GetNativeEdit()->GetRangeFormat(first, last, f);
  *fontNumber = NumberOfFace(f.szFaceName);
  return (f.dwMask & CFM_FACE) != 0;
}

void VAsiTextEditor::SetFont(int16_t fontNumber) {
  int16_t current = 0;
  if (GetFont(&current) && current == fontNumber) return;
  const std::u16string face = FaceOfNumber(fontNumber);
  if (face.empty()) return;
  fZone->BeginUndo(true);
  fZone->GetEdit()->GetNativeEdit()->SetSelectionFont(face, -1, -1);
  fZone->EndUndo(true);
  Changed();
}

void VAsiTextEditor::SetFontSize(int16_t points) {
  int16_t current = 0;
  if (GetFontSize(&current) && current == points) return;
  if (points <= 0) return;
  fZone->BeginUndo(true);
  fZone->GetEdit()->GetNativeEdit()->SetSelectionFont(u"", points, -1);
  fZone->EndUndo(true);
  Changed();
}

void VAsiTextEditor::SetFaceBit(uint8_t bit) {
  uint32_t effect = bit == kFaceBold ? CFM_BOLD : bit == kFaceItalic ? CFM_ITALIC
                    : bit == kFaceUnderline ? uint32_t(CFM_UNDERLINE) : 0u;
  if (effect == 0) return;  // outline, shadow, condensed and extended are not drawn by the text services
  NativeTextEdit* edit = fZone->GetEdit()->GetNativeEdit();
  const bool everyCharacterHasIt = edit->GetEffect(effect, false) == 1;
  fZone->BeginUndo(true);
  edit->SetEffect(effect, !everyCharacterHasIt, false);
  fZone->EndUndo(true);
  fZone->GetEdit()->Invalidate(kRedrawNow);
}

void VAsiTextEditor::SetPlain() {
  NativeTextEdit* edit = fZone->GetEdit()->GetNativeEdit();
  for (uint32_t effect : {uint32_t(CFM_BOLD), uint32_t(CFM_ITALIC), uint32_t(CFM_UNDERLINE)})
    edit->SetEffect(effect, false, false);
  Changed();
}

void VAsiTextEditor::SetTextColor(uint32_t color) {
  uint32_t current = 0;
  if (GetTextColor(&current) && current == color) return;
  fZone->BeginUndo(true);
  fZone->GetEdit()->GetNativeEdit()->SetTextColor(color, false);
  fZone->EndUndo(true);
  Changed();
}

void VAsiTextEditor::ApplyDefaultFont(int16_t kind) {
  fZone->BeginUndo(true);
  VTextEditorImp::ApplyDefaultFont(kind);
  fZone->EndUndo(true);
}

bool VAsiTextEditor::GetFontName(VString& name) {
  int16_t number = 0;
  const bool same = GetFont(&number);
  const std::u16string face = FaceOfNumber(number);
  name.FromUniChars(face.data(), 0, int32_t(face.size()));
  return same;
}

bool VAsiTextEditor::GetFace(uint8_t* face) {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  CHARFORMAT2W f{};
  fZone->GetEdit()->GetNativeEdit()->GetRangeFormat(first, last, f);
  *face = RunOfFormat(f).face;
  constexpr uint32_t kFaces = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE;
  return (f.dwMask & kFaces) == kFaces;
}

bool VAsiTextEditor::GetFontSize(int16_t* size) {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  CHARFORMAT2W f{};
  fZone->GetEdit()->GetNativeEdit()->GetRangeFormat(first, last, f);
  *size = int16_t(f.yHeight / kTwips);
  if (*size == 0) *size = 8;
  return (f.dwMask & CFM_SIZE) != 0;
}

bool VAsiTextEditor::GetTextColor(uint32_t* color) {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  CHARFORMAT2W f{};
  fZone->GetEdit()->GetNativeEdit()->GetRangeFormat(first, last, f);
  *color = (f.dwEffects & CFE_AUTOCOLOR) ? 0 : f.crTextColor;
  return (f.dwMask & CFM_COLOR) != 0;
}

void VAsiTextEditor::SetSelection(int32_t first, int32_t last) {
  const int32_t length = GetLength(true);
  first = std::clamp(first, 0, length);
  last = std::clamp(last, 0, length);
  if (last < first) return;
  fZone->GetEdit()->GetNativeEdit()->SetSelectionRange(first, last);
  if (IsVisible()) fZone->GetEdit()->Invalidate(kRedrawNow);
}

void VAsiTextEditor::GetSelection(int32_t* first, int32_t* last) { fZone->GetEdit()->GetSelection(first, last); }

void VAsiTextEditor::Refresh() { fZone->GetEdit()->ScrollToSelection(false); }

int32_t VAsiTextEditor::Find(int32_t from, const VString& text, bool select) {
  const int32_t length = text.GetLength();
  if (length > 255 || length == 0) return -1;
  std::u16string whole, pattern(size_t(length), u'\0');
  fZone->GetEdit()->GetNativeEdit()->GetUniText(whole, 0, -1);
  for (int32_t n = 1; n <= length; ++n) pattern[size_t(n - 1)] = text.GetUniChar(n);
  const size_t at = whole.find(pattern, size_t(std::max(from, 0)));
  if (at == std::u16string::npos) return -1;
  if (select) SetSelection(int32_t(at), int32_t(at) + length);
  return int32_t(at);
}

bool VAsiTextEditor::ReplaceRange(int32_t first, int32_t count, const std::u16string& text) {
  const int32_t added = int32_t(std::min<size_t>(text.size(), size_t(kAsiTextLimit) + 1));
  if (count == -1) count = added;
  const int32_t total = GetLength(true);
  if (first >= 0 && (first > total || count < 0)) return false;
  if (first >= 0) count = std::min(count, total - first);
  const int32_t after = first < 0 ? added + fZone->GetLengthAfterReplace() : total + added - count;
  if (after > kAsiTextLimit) return false;
  NativeTextEdit* edit = fZone->GetEdit()->GetNativeEdit();
  fZone->BeginUndo(false);
  if (first >= 0) PushSelection(), edit->SetSelectionRange(first, first + count);
  // Only what the Macintosh character set holds goes in.
  const std::vector<uint8_t> mac = MacOfUni(text);
  edit->SetUniText(UniOfMac(mac.data(), int32_t(mac.size())), true);
  fZone->EndUndo(true);
  Changed();
  if (first >= 0) PopSelection();
  return true;
}

void VAsiTextEditor::Undo() {
  fZone->Undo();
  Changed();
}

bool VAsiTextEditor::ApplyStyleRuns(const uint8_t* runs, size_t size, int16_t mode) {
  std::vector<VTextStyleRun> parsed;
  if (!runs || !ReadStyleScrap(runs, size, parsed) || parsed.empty()) return false;
  fZone->BeginUndo(true);
  const int32_t length = GetLength(true);
  // Run positions count from the start of the text; the last run reaches its end.
  (void)mode;
  fZone->ApplyStyles(parsed, 0, length);
  fZone->EndUndo(true);
  Changed();
  return true;
}

std::vector<uint8_t> VAsiTextEditor::GetStyleScrap() {
  int32_t first = 0, last = 0;
  GetSelection(&first, &last);
  return WriteStyleScrap(fZone->StylesOf(first, last));
}
