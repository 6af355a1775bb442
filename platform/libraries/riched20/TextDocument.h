// TextDocument: the text the services edit: UTF-16 characters ("\r" ends a paragraph), one
// character format for each of them (an index into a table of distinct formats), the selection,
// and the undo and redo history. Each history step is a whole copy of what was there before the
// change, so an undo can only ever bring back text that the document held; the history keeps a
// bounded number of steps and of characters and forgets the oldest first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host/HostGdiTypes.h"

struct TextFormat {
  std::u16string face;
  int32_t twips = 200;
  bool bold = false, italic = false, underline = false, strikeout = false;
  bool autoColor = true;
  COLORREF color = 0;
  bool autoBack = true;
  COLORREF back = 0xFFFFFF;
  uint8_t charSet = 0;
  bool operator==(const TextFormat&) const = default;
};

class TextDocument {
 public:
  TextDocument();

  const std::u16string& Text() const { return fText; }
  int32_t Length() const { return int32_t(fText.size()); }
  const TextFormat& FormatAt(int32_t position) const;  // the format typing at position takes
  const TextFormat& FormatOfIndex(uint16_t index) const { return fFormats[index]; }
  const std::vector<uint16_t>& FormatIndexes() const { return fFormatOf; }
  int32_t SelStart() const { return fSelStart; }
  int32_t SelEnd() const { return fSelEnd; }
  int32_t Anchor() const { return fAnchor; }
  int32_t Active() const { return fActive; }

  // Positions are clamped to the text; the anchor stays where the selection began.
  void Select(int32_t anchor, int32_t active);
  // Replaces the selection by the text, formatted as the character before it (or the typing
  // format). Answers the number of characters placed.
  int32_t ReplaceSelection(const std::u16string& text, bool keepUndo, bool typing);
  void SetDefaultFormat(const TextFormat& format);
  // The parts of the format that the mask names, into the default format (and the typing format
  // of an empty text).
  void MergeDefault(uint32_t mask, const TextFormat& format);
  const TextFormat& DefaultFormat() const { return fFormats[0]; }

  // Applies the parts of the format that the mask names to first..last (all characters when first
  // is 0 and last the length); an empty range sets the typing format.
  void ApplyFormat(int32_t first, int32_t last, uint32_t mask, const TextFormat& format, bool keepUndo);
  // The mask of the attributes that are the same over first..last, and their values.
  uint32_t ReadFormat(int32_t first, int32_t last, TextFormat* format) const;

  bool CanUndo() const { return !fUndo.empty(); }
  bool CanRedo() const { return !fRedo.empty(); }
  bool Undo();
  bool Redo();
  void ForgetUndo();
  // Ends a run of typing, so that the next typed character starts a new undo step.
  void BreakTyping() { fTyping = false; }

 private:
  struct Snapshot {
    std::u16string text;
    std::vector<uint16_t> formatOf;
    int32_t anchor, active;
  };
  uint16_t IndexOf(const TextFormat& format);
  Snapshot Take() const;
  void Restore(const Snapshot& snapshot);
  void Remember();
  void Trim();

  std::u16string fText;
  std::vector<uint16_t> fFormatOf;
  std::vector<TextFormat> fFormats;  // 0 is the default format
  int32_t fAnchor = 0, fActive = 0, fSelStart = 0, fSelEnd = 0;
  int32_t fTypingFormat = -1;  // set by a format applied to an empty selection
  std::vector<Snapshot> fUndo, fRedo;
  bool fTyping = false;
};
