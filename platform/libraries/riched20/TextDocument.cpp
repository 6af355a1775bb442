/*
 * Holds an edit control's text, with a parallel array giving each character an index into a table
 * of distinct formats. Edits go through the selection, formatting through a range, and both can
 * first store a snapshot of text, indexes and selection for Undo and Redo. The table is not part
 * of a snapshot: it only grows, so old indexes stay valid. Entry 0 is the default format and is
 * changed in place.
 */
#include "platform/libraries/riched20/TextDocument.h"

#include <algorithm>

#include "platform/host/HostTextServices.h"

namespace {

constexpr size_t kUndoSteps = 100;
constexpr size_t kUndoCharacters = size_t(16) << 20;  // characters kept over all steps
// Keeps each index within the uint16_t that a character stores.
constexpr size_t kFormatLimit = 65535;

TextFormat Merged(TextFormat f, uint32_t mask, const TextFormat& format) {
  if (mask & CFM_FACE) f.face = format.face;
  if (mask & CFM_SIZE) f.twips = format.twips;
  if (mask & CFM_BOLD) f.bold = format.bold;
  if (mask & CFM_ITALIC) f.italic = format.italic;
  if (mask & CFM_UNDERLINE) f.underline = format.underline;
  if (mask & CFM_STRIKEOUT) f.strikeout = format.strikeout;
  if (mask & CFM_COLOR) f.autoColor = format.autoColor, f.color = format.color;
  if (mask & CFM_BACKCOLOR) f.autoBack = format.autoBack, f.back = format.back;
  if (mask & CFM_CHARSET) f.charSet = format.charSet;
  return f;
}

}  // namespace

// Entry 0 must exist from the start, since FormatAt falls back on it for an empty text. 200 twips
// are 10 points.
TextDocument::TextDocument() { fFormats.push_back(TextFormat{u"Arial", 200}); }

// A pending typing format wins; otherwise the character before the position decides, so typing
// continues the format to its left. In a text of 5, position 5 reads character 4, and position 0
// is clamped to character 0.
const TextFormat& TextDocument::FormatAt(int32_t position) const {
  if (fTypingFormat >= 0) return fFormats[size_t(fTypingFormat)];
  if (fText.empty()) return fFormats[0];
  size_t at = size_t(std::clamp(position - 1, 0, Length() - 1));
  return fFormats[fFormatOf[at]];
}

void TextDocument::Select(int32_t anchor, int32_t active) {
  fAnchor = std::clamp(anchor, 0, Length());
  fActive = std::clamp(active, 0, Length());
  fSelStart = std::min(fAnchor, fActive);
  fSelEnd = std::max(fAnchor, fActive);
  // Moving the caret drops a format chosen for the next typing and ends the typing run, so the
  // next key starts a new undo step.
  fTypingFormat = -1;
  fTyping = false;
}

uint16_t TextDocument::IndexOf(const TextFormat& format) {
  for (size_t i = 0; i < fFormats.size(); ++i)
    if (fFormats[i] == format) return uint16_t(i);
  // With the table full, a new format falls back to the default one.
  if (fFormats.size() >= kFormatLimit) return 0;
  fFormats.push_back(format);
  return uint16_t(fFormats.size() - 1);
}

TextDocument::Snapshot TextDocument::Take() const { return Snapshot{fText, fFormatOf, fAnchor, fActive}; }

void TextDocument::Restore(const Snapshot& snapshot) {
  fText = snapshot.text;
  fFormatOf = snapshot.formatOf;
  // Comes last because Select clamps to the length of the text just put back.
  Select(snapshot.anchor, snapshot.active);
}

void TextDocument::Remember() {
  fUndo.push_back(Take());
  fRedo.clear();
  Trim();
}

void TextDocument::Trim() {
  size_t total = 0;
  for (const Snapshot& s : fUndo) total += s.text.size();
  // Drops the oldest steps first. A single snapshot over the character limit is dropped as well,
  // leaving nothing to undo.
  while (!fUndo.empty() && (fUndo.size() > kUndoSteps || total > kUndoCharacters)) {
    total -= fUndo.front().text.size();
    fUndo.erase(fUndo.begin());
  }
}

int32_t TextDocument::ReplaceSelection(const std::u16string& text, bool keepUndo, bool typing) {
  // A run of typing shares the snapshot taken at its first key, so one Undo removes the whole run.
  if (keepUndo && !(typing && fTyping)) Remember();
  if (!keepUndo) ForgetUndo();
  // Read before the text changes and before Select clears the typing format.
  uint16_t format = IndexOf(FormatAt(fSelStart));
  size_t start = size_t(fSelStart);
  fText.replace(start, size_t(fSelEnd - fSelStart), text);
  fFormatOf.erase(fFormatOf.begin() + ptrdiff_t(start), fFormatOf.begin() + fSelEnd);
  fFormatOf.insert(fFormatOf.begin() + ptrdiff_t(start), text.size(), format);
  int32_t caret = int32_t(start + text.size());
  Select(caret, caret);
  // Has to follow Select, which resets it.
  fTyping = typing;
  return int32_t(text.size());
}

// Characters with index 0 change along with it, in the snapshots too.
void TextDocument::SetDefaultFormat(const TextFormat& format) { fFormats[0] = format; }

void TextDocument::MergeDefault(uint32_t mask, const TextFormat& format) {
  fFormats[0] = Merged(fFormats[0], mask, format);
  if (fText.empty()) fTypingFormat = -1;
}

void TextDocument::ApplyFormat(int32_t first, int32_t last, uint32_t mask, const TextFormat& format,
                               bool keepUndo) {
  first = std::clamp(first, 0, Length());
  last = std::clamp(last, first, Length());
  auto merge = [&](const TextFormat& f) { return Merged(f, mask, format); };
  // An empty range changes no text and stores no undo step; the result waits for the next typing.
  // FormatAt returns a format already waiting, so bold and then italic add up.
  if (first == last) {
    TextFormat typingFormat = merge(FormatAt(first));
    fTypingFormat = IndexOf(typingFormat);
    return;
  }
  if (keepUndo) Remember();
  fTyping = false;
  // Map each distinct old index once: a run of equal formats costs one merge.
  std::vector<int32_t> mapped(fFormats.size(), -1);
  for (int32_t i = first; i < last; ++i) {
    uint16_t old = fFormatOf[size_t(i)];
    if (old >= mapped.size()) mapped.resize(size_t(old) + 1, -1);
    if (mapped[old] < 0) mapped[old] = IndexOf(merge(fFormats[old]));
    fFormatOf[size_t(i)] = uint16_t(mapped[old]);
  }
}

// Fills format from the start of the range and returns the mask of attributes equal throughout.
// With a bold first character and a plain second, bold is reported as set but CFM_BOLD is missing
// from the mask. An empty range returns the full mask.
uint32_t TextDocument::ReadFormat(int32_t first, int32_t last, TextFormat* format) const {
  first = std::clamp(first, 0, Length());
  last = std::clamp(last, first, Length());
  const TextFormat& head = first == last ? FormatAt(first) : fFormats[fFormatOf[size_t(first)]];
  *format = head;
  uint32_t same = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR |
                  CFM_BACKCOLOR | CFM_CHARSET;
  uint16_t seen = first < last ? fFormatOf[size_t(first)] : 0;
  for (int32_t i = first + 1; i < last && same; ++i) {
    uint16_t index = fFormatOf[size_t(i)];
    // Neighbours with the same index need no second comparison.
    if (index == seen) continue;
    seen = index;
    const TextFormat& f = fFormats[index];
    if (f.face != head.face) same &= ~CFM_FACE;
    if (f.twips != head.twips) same &= ~CFM_SIZE;
    if (f.bold != head.bold) same &= ~CFM_BOLD;
    if (f.italic != head.italic) same &= ~CFM_ITALIC;
    if (f.underline != head.underline) same &= ~CFM_UNDERLINE;
    if (f.strikeout != head.strikeout) same &= ~CFM_STRIKEOUT;
    if (f.autoColor != head.autoColor || f.color != head.color) same &= ~CFM_COLOR;
    if (f.autoBack != head.autoBack || f.back != head.back) same &= ~CFM_BACKCOLOR;
    if (f.charSet != head.charSet) same &= ~CFM_CHARSET;
  }
  return same;
}

bool TextDocument::Undo() {
  if (fUndo.empty()) return false;
  fRedo.push_back(Take());
  // Restored before the pop, since it reads the snapshot in place.
  Restore(fUndo.back());
  fUndo.pop_back();
  return true;
}

bool TextDocument::Redo() {
  if (fRedo.empty()) return false;
  fUndo.push_back(Take());
  Restore(fRedo.back());
  fRedo.pop_back();
  return true;
}

void TextDocument::ForgetUndo() {
  fUndo.clear();
  fRedo.clear();
  fTyping = false;
}
