// TbTextEditLayout: the text-edit records' lines as Pango lays them out, for TbTextEdit's own use.
// The text is laid out a paragraph at a time (a line feed, a return, or a return and line feed
// ends one), so that an edit lays out again only the paragraphs it touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTextEdit.h"

struct _PangoLayout;

struct TbTELayout {
  struct Line {
    int32_t start;     // character offset
    int32_t top;       // pixels from the destination's top
    int32_t height;
    int32_t baseline;  // from the destination's top
    int32_t x;         // the line's left from the destination's, as its alignment places it
    int32_t paragraph;
    int32_t index;     // the line's place in its paragraph's layout
  };
  struct Paragraph {
    struct Line {
      int32_t start;  // characters from the paragraph's start
      int32_t y;      // Pango units from the paragraph's top
      int32_t height;
      int32_t baseline;
      int32_t x;
    };
    _PangoLayout* layout = nullptr;
    int32_t start = 0;   // character offset
    int32_t length = 0;  // characters, with the line end
    int64_t top = 0;     // Pango units from the destination's top
    int32_t height = 0;  // Pango units
    int32_t width = 0;   // Pango units: its widest line
    std::vector<int32_t> utf8Of;  // the UTF-8 index of each of its characters, and of its end
    std::vector<Line> lines;
    Paragraph() = default;
    Paragraph(Paragraph&& other) noexcept;
    Paragraph& operator=(Paragraph&& other) noexcept;
    Paragraph(const Paragraph&) = delete;
    Paragraph& operator=(const Paragraph&) = delete;
    ~Paragraph();
  };
  std::vector<Paragraph> paragraphs;
  std::vector<Line> lines;
  // What was laid out, to find what an edit changed.
  std::string text;
  std::vector<TbTERecord::Run> runs;
  int32_t builtWidth = -1;  // the destination's width it was laid out for
  int16_t builtJust = 0;
  int32_t widest = 0;       // Pango units: the widest line of the text
};

// Lays the record out again when its text, styles or width changed since the last layout: only
// the paragraphs a change touched.
TbTELayout& TbTEEnsureLayout(TbTERecord& te);
void TbTEUpdateSelRect(TbTERecord& te);
// The offset one line above or below offset, nearest the same horizontal place.
int32_t TbTEVerticalMove(TbTERecord& te, int32_t offset, bool down);
// A style's line height and ascent in pixels.
void TbTEStyleMetrics(const TbTextStyle& style, int16_t* height, int16_t* ascent);

// The whole text laid out afresh as one Pango layout: its lines (paragraph and index unset) and the
// x of every character offset (with withX); what the paragraph layout must always agree with.
struct TbTEWholeLayout {
  std::vector<TbTELayout::Line> lines;
  std::vector<int32_t> xOf;
};
TbTEWholeLayout TbTELayOutWhole(const TbTERecord& te, bool withX = true);
