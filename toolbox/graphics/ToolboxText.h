// ToolboxText: the text helpers of the older code that draws in the current port: text cut with
// "..." to a width, carriage returns counted, the port's text font, and the width of a vertical
// scroll bar that such code lays text out beside.
#pragma once

#include <cstdint>

// At the pen position, in the port's font. A text narrower than the maximum is drawn whole;
// otherwise characters go from the end until what remains and "..." fit, and nothing is drawn when
// no character remains.
void DrawTruncatedText(const void* text, int16_t length, int16_t maxWidth);
void DrawTruncatedPString(const unsigned char* text, int16_t maxWidth);

int16_t CountReturns(const unsigned char* text);  // carriage returns (13) in a length-prefixed string
void SetPortTextFont(int16_t font);
int16_t GetVerticalScrollBarWidth();
