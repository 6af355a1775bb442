// The type-ahead list and the view's completions. The list is a frame over the view rather than a window
// of its own: the editor's window keeps the activation and the keys, which the view hands to the list.
#include "design/methods/ME_TipsWindow.h"

#include <algorithm>
#include <utility>

#include "design/methods/CParser.h"
#include "design/methods/CTipInfo.h"
#include "design/methods/ME_Document.h"
#include "design/methods/ME_EditorView.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/CommandSyntax.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MacroExpansion.h"
#include "design/methods/MacroTags.h"
#include "design/methods/MethodEditorState.h"
#include "design/methods/MethodTexts.h"
#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbOptions.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTextConversion.h"
#include "platform/porting/TbTime.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VShape.h"
#include "toolbox/values/PStrings.h"
#include "toolbox/values/ValueCodes.h"
#include "toolbox/views/HelpTip.h"
#include "toolbox/views/FrameMessages.h"
#include "toolbox/views/VClic.h"

namespace {

constexpr int16_t kPlainPattern = 6;
constexpr int32_t kTextInset = 4;
constexpr char16_t kWildcard = u'@';
constexpr int16_t kBeep = 1;

std::u16string Own(const VSharedUniString& text) { return std::u16string(text.GetText(), size_t(text.GetLength())); }

// What a macro reads of the document it goes into.
class DocumentForMacro : public MacroDocument {
 public:
  // Keeps a reference, so the document must outlive the reader; each text is read when the macro
  // asks for it, not when the reader is made.
  explicit DocumentForMacro(const ME_Document& document) : fDocument(document) {}
  VSharedUniString MethodName() const override {
    const std::u16string name(fDocument.Name().begin(), fDocument.Name().end());
    return VSharedUniString(name.data(), int32_t(name.size()));
  }
  VSharedUniString SelectedText() const override { return Shared(ME_PlainText(fDocument.GetSelectedText())); }
  VSharedUniString WholeText() const override { return Shared(ME_PlainText(fDocument.Text())); }
  // Slots count from 0 here, while a macro's slot attribute counts from 1; an index outside the
  // array gives an empty text.
  VSharedUniString SlotText(int16_t slot) const override {
    const auto& slots = TheMethodEditorState().clipboardSlots;
    return slot >= 0 && slot < int16_t(slots.size()) ? Shared(slots[size_t(slot)]) : VSharedUniString();
  }

 private:
  static VSharedUniString Shared(const std::u16string& text) { return VSharedUniString(text.data(), int32_t(text.size())); }
  const ME_Document& fDocument;
};

}  // namespace

// Keeps the order of the tips, which matters later: the first candidate is the one shown as a tip
// and the one selected when the list opens.
std::vector<ME_Candidate> CandidatesOf(const CTipInfoArray& tips) {
  std::vector<ME_Candidate> out;
  for (int32_t i = 0; i < tips.GetCount(); ++i)
    if (const CTipInfo* tip = tips.TipAt(i); tip && !tip->groupBreak)
      out.push_back(ME_Candidate{Own(tip->text), tip->styleClass, tip->macroIndex});
  return out;
}

// The size is set here because Select works out the visible rows from the height. CloseCompletions
// takes the frame out of the view and deletes it.
ME_TipsWindow::ME_TipsWindow(ME_EditorView& view, std::vector<ME_Candidate> candidates, int32_t prefixStart, int32_t caret)
    : VFrame(&view, nullptr), fView(view), fCandidates(std::move(candidates)), fPrefixStart(prefixStart), fCaretAtOpen(caret) {
  SetSize(kWidth, kHeight, kRedrawNone);
  SetEnabled(true);
}

// The floor of 12 keeps the divisions by the row height away from zero.
int32_t ME_TipsWindow::RowHeight() const { return std::max(fView.LineHeight(), int32_t(12)); }

// Clamps the index, so callers may step past either end: Move(-1) on the first row stays there.
// The first shown row is then shifted only as far as the new choice requires.
void ME_TipsWindow::Select(int32_t index) {
  // With no candidates the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (fCandidates.empty()) return;
  fSelected = std::clamp<int32_t>(index, 0, int32_t(fCandidates.size()) - 1);
  const int32_t rows = std::max(GetHeight() / RowHeight(), int32_t(1));
  if (fSelected < fFirstShown) fFirstShown = fSelected;
  if (fSelected >= fFirstShown + rows) fFirstShown = fSelected - rows + 1;
  Invalidate(kRedrawLater);
}

// Clearing the flag makes Follow leave this choice alone until NoteTyping sets it again.
void ME_TipsWindow::Move(int32_t by) {
  fTypedSinceOpen = false;
  Select(fSelected + by);
}

void ME_TipsWindow::Follow(const std::u16string& typed) {
  if (!fTypedSinceOpen) return;
  // Folds only a to z, so accented letters must match exactly in case.
  const auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; };
  for (size_t i = 0; i < fCandidates.size(); ++i) {
    const std::u16string& text = fCandidates[i].text;
    // A shorter candidate cannot begin with the typed text, and std::equal would read past its
    // end.
    if (text.size() < typed.size()) continue;
    // The first match wins, so the order of the candidates decides; when none matches, the
    // selection stays where it was.
    if (std::equal(typed.begin(), typed.end(), text.begin(), [&](char16_t a, char16_t b) { return fold(a) == fold(b); })) {
      Select(int32_t(i));
      return;
    }
  }
}

void ME_TipsWindow::Draw(VPainter& painter) {
  fView.SetEditorFont(painter);
  painter.SetFillPattern(kPlainPattern);
  painter.SetLinePattern(kPlainPattern);
  painter.SetFillRGB(RGB(255, 255, 240));
  painter.FillRectCoords(0, 0, GetWidth(), GetHeight());
  painter.SetLineRGB(RGB(90, 90, 90));
  painter.FrameRectCoords(0, 0, GetWidth(), GetHeight());
  const int32_t row = RowHeight();
  // Only rows that fit whole are drawn: with rows of 12 in a height of 150, the twelfth ends at
  // 145, and a thirteenth would end at 157.
  for (int32_t i = fFirstShown, y = 1; i < int32_t(fCandidates.size()) && y + row <= GetHeight(); ++i, y += row) {
    const ME_Candidate& c = fCandidates[size_t(i)];
    if (i == fSelected) {
      painter.SetFillRGB(RGB(60, 90, 170));
      painter.FillRectCoords(1, y, GetWidth() - 2, row);
    }
    uint8_t face = 0;
    const TbRGBColor colour = GetKindStyle(c.styleClass, &face);
    painter.SetBold(face & 1);
    painter.SetItalic(face & 2);
    painter.SetUnderline(face & 4);
    // The kind's colour has 16 bits a component and RGB takes 8, so the high byte is kept: 0x8000
    // becomes 128. The selected row is white on its blue bar whatever its kind.
    painter.SetTextRGB(i == fSelected ? RGB(255, 255, 255) : RGB(colour.red >> 8, colour.green >> 8, colour.blue >> 8));
    painter.MovePenTo(kTextInset, y + row - 4, true);
    painter.DrawTextRun(c.text.data(), int32_t(c.text.size()), kCharSetUnicode, 0);
  }
}

bool ME_TipsWindow::MouseDown(VClic& clic) {
  // Rows start one pixel down, below the frame line. With rows of 12 and row 3 shown first, a
  // click at y 30 gives 3 + 29 / 12 = 5.
  const int32_t index = fFirstShown + (clic.GetY() - 1) / RowHeight();
  if (index < 0 || index >= int32_t(fCandidates.size())) return true;
  fTypedSinceOpen = false;
  Select(index);
  // Accepting closes the list and deletes this object, so no member may be touched after this
  // call.
  if (clic.GetClickCount() >= 2) fView.AcceptCompletion();
  return true;
}

// ---- the view's completions ----

std::unique_ptr<CTipInfoArray> ME_EditorView::CandidatesBeforeCaret(int32_t* prefixStart) const {
  // The start is stored before the checks that may end in null. The caret is the start of the
  // selection, so selected text never counts as typed.
  const std::u16string& text = fDocument.Text();
  const int32_t caret = fDocument.Selection().start;
  // The walk stops only at a character code below 14, such as a tab or carriage return. Spaces do
  // not stop it, so the prefix can hold several words.
  int32_t start = caret;
  while (start > 0 && text[size_t(start - 1)] >= 14) --start;
  *prefixStart = start;
  std::u16string typed = text.substr(size_t(start), size_t(caret - start));
  if (typed.empty()) return nullptr;
  std::u16string pattern = typed;
  if (pattern.back() != kWildcard) pattern += kWildcard;
  // An open bracket is closed after the wildcard, which leaves the wildcard inside the brackets:
  // "a[b" becomes "a[b@]".
  if (pattern.find(u'[') != std::u16string::npos && pattern.find(u']') == std::u16string::npos) pattern += u']';
  const std::u16string trimmed = ME_PlainText(pattern);
  // A lone wildcard has length 1 and asks for nothing, while a single letter makes a pattern of
  // two characters and passes. Text that begins with a backquote or a quotation mark gets no
  // candidates.
  if (trimmed.size() < 2 || trimmed[0] == u'`' || trimmed[0] == u'"') return nullptr;
  CParser parser;
  return CollectCandidates(parser, VSharedUniString(trimmed.data(), int32_t(trimmed.size())), fDocument.Context());
}

// Gives the text to show for the first candidate and changes nothing in the document. An empty
// result means there is nothing to show.
std::u16string ME_EditorView::CompleteWord() const {
  int32_t start = 0;
  const auto tips = CandidatesBeforeCaret(&start);
  const std::vector<ME_Candidate> candidates = tips ? CandidatesOf(*tips) : std::vector<ME_Candidate>{};
  if (candidates.empty()) return {};
  const ME_Candidate& first = candidates.front();
  if (first.macroIndex >= 0) {
    // A macro: the first line of its text.
    const ME_Macro* macro = TheMacros() ? TheMacros()->MacroAt(first.macroIndex) : nullptr;
    if (!macro) return {};
    std::u16string text = Own(macro->text);
    const size_t end = text.find_first_of(u"\r\n");
    return end == std::u16string::npos ? text : text.substr(0, end);
  }
  // A command shows its syntax when one is found; without a number or a syntax text, control falls
  // through to the plain name.
  if (first.styleClass == kStyleCommand) {
    unsigned char name[256];
    ToPString(TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(first.text)), name);
    VSharedUniString syntax;
    if (const int16_t command = FindCommand(name); command > 0) GetCommandSyntax(command, syntax);
    if (syntax.GetLength() > 0) return Own(syntax);
  }
  return first.text;
}

// Meant to be called repeatedly. A changed selection counter sets a deadline kTipDelay ticks
// ahead, and the first call at or after it may show a tip.
void ME_EditorView::IdleTip() {
  const ME_Selection& sel = fDocument.Selection();
  const uint32_t now = TbTickCount();
  if (sel.counter != fTipCounterSeen) {
    fTipCounterSeen = sel.counter;
    fTipTime = int64_t(now) + kTipDelay;
    return;
  }
  if (fTipTime < 0 || int64_t(now) < fTipTime) return;
  // Disarmed before the conditions are tested, so a refused tip is not tried again until the
  // selection counter changes.
  fTipTime = -1;
  if (!TheMethodEditorState().appearance.typeAhead || fTips || !IsFocused() || !fDocument.IsEditable() ||
      sel.start != sel.end || !fDocument.InTypingRun())
    return;
  const std::u16string tip = CompleteWord();
  if (tip == fTipText) return;
  // An empty tip is remembered too, so the same text can be shown again after a pause that offered
  // nothing.
  fTipText = tip;
  TbWindowPtr window = GetMacWindow();
  if (tip.empty() || !window) return;
  // Below the caret's line, at the caret's left, in the window's port.
  int32_t x = 0, top = 0, ox = 0, oy = 0, sx = 0, sy = 0;
  RectFromPosition(sel.start, false, &x, &top);
  GetScrollOrigin(&ox, &oy);
  GetScreenPosition(&sx, &sy);
  // The clamp keeps the sums within 16 bits. With the view at 200, the line at 100, the origin at
  // 40 and a line height of 12, v is 274.
  TbPoint at{int16_t(std::clamp<int32_t>(sy + top - oy + fLineHeight + 2, -2000, 2000)),
             int16_t(std::clamp<int32_t>(sx + x - ox, -2000, 2000))};
  // The conversion to local coordinates uses the current port, so the window's port is set first
  // and the caller's is put back at the end.
  TbPort* saved = TbGetPort();
  TbSetPort(&window->port);
  TbGlobalToLocal(&at);
  unsigned char text[256];
  ToPString(TbUtf8ToMacRomanApproximately(TbUtf16ToUtf8(tip)), text);
  const TbRect area{int16_t(at.v - fLineHeight - 2), at.h, at.v, int16_t(at.h + 1)};
  ShowHelpTip(text, area, at.h, at.v);
  TbSetPort(saved);
}

// Asking again while the list is open takes the selected candidate. Otherwise a single candidate
// goes straight in, and two or more open the list.
void ME_EditorView::OfferCompletions() {
  if (fTips) {
    AcceptCompletion();
    return;
  }
  if (!fDocument.IsEditable() || !TheMethodEditorState().appearance.typeAhead) {
    TbSysBeep(kBeep);
    return;
  }
  int32_t start = 0;
  const int32_t caret = fDocument.Selection().start;
  fDocument.EndTypingRun();
  // The characters typed before the caret, with the wildcard: their candidates.
  const auto tips = CandidatesBeforeCaret(&start);
  if (!tips) return;
  std::vector<ME_Candidate> candidates = tips ? CandidatesOf(*tips) : std::vector<ME_Candidate>{};
  if (candidates.empty()) return;
  if (candidates.size() == 1) {
    InsertCompletion(candidates.front(), start, caret);
    return;
  }
  fTips = new ME_TipsWindow(*this, std::move(candidates), start, caret);
  int32_t x = 0, top = 0;
  RectFromPosition(caret, false, &x, &top);
  int32_t ox = 0, oy = 0;
  GetScrollOrigin(&ox, &oy);
  // In a view 300 high at origin 0, a line at 200 of height 12 gives 215; the list would end at
  // 365, so it moves up to 47. If it fits on neither side, it stays below.
  int32_t y = top + fLineHeight + 3;
  // Above the line when the list would leave the view below it.
  if (y + ME_TipsWindow::kHeight > oy + GetHeight() && top - ME_TipsWindow::kHeight - 3 >= oy) y = top - ME_TipsWindow::kHeight - 3;
  // Pulls the list left so its right edge stays in view: in a view 400 wide, a caret at 300 puts
  // it at 150. A view narrower than the list gets it at the left edge.
  fTips->SetPosition(std::min(x, ox + std::max(GetWidth() - ME_TipsWindow::kWidth, int32_t(0))), y, kRedrawNone);
  Invalidate(kRedrawLater);
}

void ME_EditorView::CloseCompletions() {
  if (!fTips) return;
  // The pointer is cleared before the frame is removed, so code reached from the removal finds no
  // open list.
  ME_TipsWindow* tips = std::exchange(fTips, nullptr);
  RemoveChild(tips);
  delete tips;
  Invalidate(kRedrawLater);
}

void ME_EditorView::AcceptCompletion() {
  if (!fTips) return;
  // Copied, as is the prefix start, because closing the list destroys the candidates before they
  // are inserted.
  const ME_Candidate chosen = fTips->Candidates()[size_t(fTips->Selected())];
  const int32_t start = fTips->PrefixStart();
  CloseCompletions();
  // The caret is read now rather than when the list opened, so characters typed since then are
  // replaced as part of the prefix.
  InsertCompletion(chosen, start, fDocument.Selection().start);
}

void ME_EditorView::TrackCompletions() {
  if (!fTips) return;
  const ME_Selection& sel = fDocument.Selection();
  const int32_t start = fTips->PrefixStart();
  const int32_t line = fDocument.LineOfOffset(start, false);
  // The list lives only while the view has the focus and both ends of the selection are on the
  // prefix's line. Deleting back to the prefix start closes it, since no typed text is left to
  // match.
  if (!IsFocused() || sel.start < start || (sel.start == sel.end && sel.start == start) ||
      fDocument.LineOfOffset(sel.start, false) != line || fDocument.LineOfOffset(sel.end, false) != line) {
    CloseCompletions();
    return;
  }
  fTips->Follow(ME_PlainText(fDocument.Text().substr(size_t(start), size_t(sel.start - start))));
}

// Replaces the text from the prefix start to the caret, or the whole method when the macro's call
// asks for that.
void ME_EditorView::InsertCompletion(const ME_Candidate& candidate, int32_t prefixStart, int32_t caret) {
  std::u16string text = candidate.text;
  bool replaceMethod = false;
  if (candidate.macroIndex >= 0) {
    const ME_MacroArray* macros = TheMacros();
    const ME_Macro* macro = macros ? macros->MacroAt(candidate.macroIndex) : nullptr;
    if (!macro) return;
    DocumentForMacro reader(fDocument);
    const VSharedUniString expanded = ExpandMacro(macro->text, reader.SelectedText(), reader, false, &replaceMethod);
    text = Own(expanded);
    // An empty expansion leaves the typed prefix alone, unless the whole method is to be replaced;
    // then the empty text is the answer.
    if (text.empty() && !replaceMethod) return;
  }
  // Ends the run first, so the insertion is not joined to the characters typed before it.
  fDocument.EndTypingRun();
  if (replaceMethod) fDocument.SetSelection(0, int32_t(fDocument.Text().size()));
  else fDocument.SetSelection(prefixStart, caret);
  fDocument.InsertTyped(text);
  if (candidate.macroIndex >= 0) {
    // The macros' caret mark, when the expansion left one after its start, gives the caret its place.
    const std::u16string mark = Own(MacroTagText(kMacroCaret, kTagEmpty));
    const std::u16string& now = fDocument.Text();
    // Searches backwards from the caret, so with several marks the last one counts. A mark 8 long
    // at 14 is selected as 14 to 22 and deleted, which leaves the caret at 14.
    const size_t at = mark.empty() ? std::u16string::npos : now.rfind(mark, size_t(fDocument.Selection().start));
    if (at != std::u16string::npos && int32_t(at) >= prefixStart) {
      fDocument.SetSelection(int32_t(at), int32_t(at + mark.size()));
      fDocument.DeleteSelection(false, kUndoTyping);
    }
  }
  fDocument.Relayout(true, true);
  ShowSelection(1);
}
