/*
 * Passes what an edit box asks of its editor on to the text-edit frame in fHolder, with an
 * optional input filter in between. Text, clicks and keys without the command modifier go to the
 * filter when there is one; the filter then works on this frame through OwnHandleKey,
 * OwnHandleClick, SetHolderText and GetHolderText, which do not consult it again. Shortcuts and
 * Edit menu codes meet in SendMessage. fChanged ties these paths together: typing, cutting,
 * pasting and clearing set it, undo resets it, and GetEditState reports it as the possibility to
 * undo.
 */
#include "toolbox/text/VNatifEditFrame.h"

#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPoint.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/text/VFrameTextEdit.h"
#include "toolbox/text/TextKeyTypes.h"
#include "toolbox/text/VInputFilter.h"
#include "toolbox/values/VText.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"
#include "toolbox/views/VCommand.h"
#include "toolbox/views/VControl.h"
#include "toolbox/views/VKeySwitch.h"

namespace {

constexpr int16_t kMessageFont = 5;
constexpr int32_t kInset = 1;
constexpr int32_t kMinimumSide = 5;
constexpr uint32_t kHolderOptions = 0x10 | kTextEditEnabled | kTextEditVisible;  // automatic horizontal scrolling
constexpr uint32_t kMultiLineOptions = kTextEditMultiLine | kTextEditAutoVScroll | kTextEditWantReturn | kTextEditWordWrap;

enum : int32_t { kEditUndo = 1, kEditSeparator = 2, kEditCut = 3, kEditCopy = 4, kEditPaste = 5, kEditClear = 6, kEditSelectAll = 7 };
// Each flag is 1 shifted left by its command's number less one: paste is command 5, so its flag is
// 1 << 4 = 16. The separator's bit, 2, has no flag.
enum : int32_t { kCanUndo = 1, kCanCut = 4, kCanCopy = 8, kCanPaste = 16, kCanClear = 32, kCanSelectAll = 64 };

std::u16string Utf16Of(const VString& text) {
  std::u16string out;
  // VString counts its characters from 1, so the loop includes the length itself.
  for (int32_t n = 1; n <= text.GetLength(); ++n) out.push_back(text.GetUniChar(n));
  return out;
}

// The Edit menu's command of a shortcut. The toolbox's windows carry no Edit menu of their own, so
// the editor runs these itself; where a menu bar takes the shortcut first, the key never comes here.
int32_t EditCommandOfShortcut(const VKeySwitch& key) {
  char16_t c = key.GetCharacter();
  // A key without a character is judged by its key type if that lies in the ASCII range. Capitals
  // are then folded, so 'Z' (90) becomes 'z' (122) and finds the same command.
  if (c == 0 && key.GetKeyType() > 0 && key.GetKeyType() < 128) c = char16_t(key.GetKeyType());
  if (c >= u'A' && c <= u'Z') c = char16_t(c + 32);
  switch (c) {
    case u'z': return kEditUndo;
    case u'x': return kEditCut;
    case u'c': return kEditCopy;
    case u'v': return kEditPaste;
    case u'a': return kEditSelectAll;
    default: return 0;
  }
}

}  // namespace

VEditFrame* NewNatifEditFrame(VFrame* parent, const VRect& rect) { return new VNatifEditFrame(parent, &rect); }

// The editor writes in the look's message font, as the box draws its text while it has no editor.
VNatifEditFrame::VNatifEditFrame(VFrame* parent, const VShape* shape) : VEditFrame(parent, shape) {
  // Without a shape the frame needs a size before place is measured from it. SetSize runs here
  // while fHolder is still empty, which is why it tests the pointer.
  if (!shape) SetSize(kMinimumSide, kMinimumSide, kRedrawNone);
  const VRect place(0, 0, GetWidth(), GetHeight());
  const VPoint margins(kInset, kInset);
  // A script read right to left is edited so.
  const uint32_t options = kHolderOptions | (IsRightToLeftLocale(0) ? kTextEditRightToLeft : 0);
  fHolder = std::make_unique<VFrameTextEdit>(this, options, &place, &margins);
  VNoDrawFrameTextEdit quiet(fHolder.get());
  // With no painter the holder keeps the font it was made with, and there is nothing to release.
  if (VPainter* painter = GetPainter()) {
    painter->SetFontByNumber(kMessageFont);
    VStr<255> name;
    painter->GetFontName(name);
    fHolder->SetFontName(Utf16Of(name), 0);
    fHolder->SetFontSize(EditorPixelSize(painter->GetFontSize(), painter), 0);
    fHolder->SetBold(painter->IsBold(), 0);
    fHolder->SetItalic(painter->IsItalic(), 0);
    ReleasePainter();
  }
  fHolder->SetUnderline(false, 0);
  fHolder->SetStrikeout(false, 0);
  // 1 is left in the holder's own numbering, which SetJustification translates to.
  fHolder->SetJustification(1, false);
  fHolder->SetSelection(0, 0);
  fHolder->SetActive(false);
}

VNatifEditFrame::~VNatifEditFrame() {
  // Destroys the holder ahead of the filter; left to the member's own destructor, it would go only
  // after this body has run.
  fHolder.reset();
  if (fOwnsFilter) delete fFilter;
}

void VNatifEditFrame::SetInputFilter(VObject* filter, bool owned) {
  // Handing in the filter already held must not delete it, since the same pointer is stored again
  // below. An object that is no VInputFilter leaves fFilter null and nothing owned.
  if (fOwnsFilter && fFilter != filter) delete fFilter;
  fFilter = dynamic_cast<VInputFilter*>(filter);
  fOwnsFilter = owned && fFilter;
}

void VNatifEditFrame::SetAcceptsReturn(bool accepts) {
  fAcceptsReturn = accepts;
  // Switches the options one bit at a time. The loop ends at kTextEditWordWrap, so an option with
  // a higher bit added to kMultiLineOptions would not be reached.
  for (uint32_t bit = 1; bit <= kTextEditWordWrap; bit <<= 1)
    if (kMultiLineOptions & bit) fHolder->SetOption(bit, accepts);
}

void VNatifEditFrame::SetJustification(int16_t kind) {
  // The holder numbers the kinds differently: 0 (left) becomes 1, 1 (centre) becomes 3 and 2
  // (right) stays 2. Any other kind falls back to left.
  const int16_t holderKind = kind == 1 ? 3 : kind == 2 ? 2 : 1;
  fHolder->SetJustification(holderKind, false);
}

// ---- Text

void VNatifEditFrame::SetHolderText(const VString& text) {
  fHolder->SetText(text, 0);
  Invalidate(kRedrawLater);
}

void VNatifEditFrame::GetHolderText(VString& text) const { fHolder->GetText(text, 0, -1); }

void VNatifEditFrame::SetText(const VString& text) {
  // A filter has to store its result with SetHolderText; calling SetText on this frame would lead
  // straight back to the filter.
  if (fFilter)
    fFilter->SetNativeFrameText(text, *this);
  else
    SetHolderText(text);
}

void VNatifEditFrame::GetText(VString& text) const {
  if (fFilter)
    fFilter->GetNativeFrameText(text, const_cast<VNatifEditFrame&>(*this));
  else
    GetHolderText(text);
}

void VNatifEditFrame::SelectAll() {
  fHolder->SelectAll();
  Invalidate(kRedrawLater);
}

int32_t VNatifEditFrame::GetSelectionStart() {
  int32_t start = 0, end = 0;
  fHolder->GetSelection(&start, &end);
  return start;
}

void VNatifEditFrame::GetSelection(int32_t* start, int32_t* end) { fHolder->GetSelection(start, end); }

void VNatifEditFrame::SetSelection(int32_t start, int32_t end) {
  if (!IsLive()) return;
  fHolder->SetSelection(start, end);
}

// ---- Geometry and drawing

void VNatifEditFrame::SetPosition(int32_t x, int32_t y, int16_t mode) {
  VEditFrame::SetPosition(x, y, mode);
  // The holder's place inside this frame does not change with a move, so only its global position
  // is worked out again, once the base class has moved the frame.
  fHolder->UpdateGlobalPosition(false);
}

void VNatifEditFrame::SetSize(int32_t width, int32_t height, int16_t mode) {
  VEditFrame::SetSize(width, height, mode);
  if (fHolder) fHolder->SetSize(width, height, kRedrawNone);
}

void VNatifEditFrame::Draw(VPainter& painter) {
  if (IsHidden() || !IsVisible()) return;
  painter.SetBackColor(0);
  // The background is erased first because the holder draws over it.
  painter.EraseRectCoords(0, 0, GetWidth(), GetHeight());
  fHolder->Draw(painter);
}

// ---- Keys and clicks

int16_t VNatifEditFrame::OwnHandleKey(VKeySwitch& key) {
  if (!IsLive()) return kKeyNotHandled;
  if (key.IsCommand()) {
    const int32_t command = EditCommandOfShortcut(key);
    if (!command) return kKeyNotHandled;
    // Sending the command to this frame itself makes a shortcut run the same code as the menu,
    // with the same fChanged and redraw.
    SendMessage(this, command, 0);
    return kKeyHandled;
  }
  const int16_t type = key.GetKeyType();
  // These go back to the caller unhandled even when the text takes several lines.
  if (type == kTypeTab || type == kTypeUp || type == kTypeDown) return kKeyNotHandled;
  // Return and Enter are the box's: consumed untyped, and they change nothing.
  if (type == kTypeEnter || (type == kTypeReturn && !fAcceptsReturn)) return kKeyHandled;
  fHolder->HandleKey(key);
  // Set for each key passed on, without comparing the text before and after.
  fChanged = true;
  return kKeyHandled;
}

// A key with the command modifier is never typed, so it never needs the filter's judgement.
int16_t VNatifEditFrame::HandleKey(VKeySwitch& key) {
  if (fFilter && !key.IsCommand()) return fFilter->HandleNativeFrameKey(key, *this);
  return OwnHandleKey(key);
}

void VNatifEditFrame::OwnHandleClick(VClic& clic) {
  if (!IsLive()) return;
  fHolder->MouseDown(clic);
}

bool VNatifEditFrame::MouseDown(VClic& clic) {
  if (fFilter)
    fFilter->HandleNativeFrameClick(clic, *this);
  else
    OwnHandleClick(clic);
  // The click counts as taken even when OwnHandleClick ignored it for want of the focus.
  return true;
}

// ---- Focus and activation; the holder's own focus messages stop here.

void VNatifEditFrame::TakeFocus() {
  if (IsHidden() || !IsVisible()) return;
  // The flag comes first: a kMsgRequestFocus from the holder is answered from IsFocused(), and
  // would get 0 if the holder took the focus before the flag was set.
  StoreFocused(true);
  fHolder->TakeFocus();
}

void VNatifEditFrame::LoseFocus(VFrame* newFocus) {
  if (!IsLive()) return;
  // The holder gives up the focus while this frame still counts as focused, the reverse of
  // TakeFocus.
  fHolder->LoseFocus(newFocus);
  StoreFocused(false);
}

void VNatifEditFrame::Activate(bool active) {
  if (IsLive()) fHolder->SetActive(active);
}

void VNatifEditFrame::Idle(bool mouseDown) {
  if (IsLive()) fHolder->Idle(mouseDown);
}

// ---- The Edit menu

void VNatifEditFrame::UndoToCommittedValue() {
  // Undo has a single step, back to the value held by the command of the surrounding control. It
  // is set through SetText, so a filter sees it like any other text.
  auto* control = dynamic_cast<VControl*>(GetParent());
  VCommand* command = control ? control->GetCommand() : nullptr;
  if (command) {
    VText committed;
    command->GetValueText(committed);
    SetText(committed);
  }
  fChanged = false;
}

intptr_t VNatifEditFrame::SendMessage(VFrame* sender, int32_t code, intptr_t parameter) {
  // The second test keeps a null sender from passing for the holder while fHolder is empty.
  if (sender == fHolder.get() && sender) {
    if (code == kMsgRequestFocus) return IsFocused() ? 1 : 0;
    if ((code >= kFocusMessageFirst && code <= kFocusMessageLast) || code == kMsgFrameLeaves) return 0;
  }
  switch (code) {
    case kEditUndo: UndoToCommittedValue(); break;
    case kEditSeparator: break;
    case kEditCut: fHolder->Cut(), fChanged = true; break;
    case kEditCopy: fHolder->Copy(); break;
    case kEditPaste: fHolder->Paste(), fChanged = true; break;
    case kEditClear:
      // Clear empties the whole text, whatever was selected before.
      fHolder->SelectAll();
      fHolder->Clear();
      fChanged = true;
      break;
    case kEditSelectAll: fHolder->SelectAll(); break;
    // Codes unknown here go up to the parent with their original sender, and cause no redraw.
    default: return GetParent() ? GetParent()->SendMessage(sender, code, parameter) : 0;
  }
  Invalidate(kRedrawLater);
  return 1;
}

int32_t VNatifEditFrame::GetEditState() {
  VText text;
  GetHolderText(text);
  // Paste is offered without looking at the clipboard. With 5 characters, 1 to 3 selected and
  // fChanged set, the answer is 16 + 32 + 64 + 4 + 8 + 1 = 125; an empty, unchanged text gives 16.
  int32_t state = kCanPaste;
  const int32_t length = text.GetLength();
  int32_t start = 0, end = 0;
  fHolder->GetSelection(&start, &end);
  if (length > 0) {
    state |= kCanClear;
    if (!(start == 0 && end >= length)) state |= kCanSelectAll;
  }
  if (start != end) state |= kCanCut | kCanCopy;
  if (fChanged) state |= kCanUndo;
  return state;
}

bool VNatifEditFrame::AcceptsScrapKind(TbTypeCode kind) { return kind == TbFourCC("TEXT"); }

VFrame* VNatifEditFrame::Clone(VFrame* newParent, int32_t value) {
  // The copy starts from the constructor's defaults and is handed only the geometry here.
  auto* copy = new VNatifEditFrame(newParent, nullptr);
  copy->CopyGeometry(newParent, *this, value);
  return copy;
}
