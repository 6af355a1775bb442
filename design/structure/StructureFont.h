// StructureFont: the font the structure window draws table boxes in, and the measures the records and
// the window share (a name's width, the title and row heights, the type column). Measuring needs no
// window: without a current port it is done in a port of its own, so the server's copy of the
// call-back's operations measures as a client does.
#pragma once

#include <cstdint>

struct StructureMetrics {
  int16_t fontHeight = 0;  // ascent + descent + leading
  int16_t ascent = 0;
  int16_t widestCharacter = 0;
  int16_t titleHeight = 0;  // font height + 4
  int16_t rowHeight = 0;    // font height + 6 with type names
  int16_t textDrop = 2;     // the text's top below the row's top
  int16_t typeColumn = 0;   // "A88" in bold
};

constexpr int16_t kStructureFontSize = 10;

// Sets the current port's text to the structure font in the face (bold 1, italic 2, outline 8).
void UseStructureFont(uint8_t face);
StructureMetrics MeasureStructure();
// Width of a length-prefixed name in the structure font and face, the current port's text kept.
int16_t StructureNameWidth(const unsigned char* name, uint8_t face);
