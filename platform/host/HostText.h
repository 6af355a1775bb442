// HostText: text output and measuring of the drawing layer, in the A forms (Windows code page
// 1252) and the W forms (UTF-16, char16_t). Advances are whole pixels, as GDI's; the reference
// point and the current position follow the context's text alignment; an opaque background fills
// the text's cell. Text is not combined by the pen mode.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"

bool TextOutA(HDC dc, int x, int y, const char* text, int count);
bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count);
// ETO_OPAQUE fills the rectangle with the background colour, ETO_CLIPPED clips to it; advances,
// when given, place each character (logical units).
bool ExtTextOutA(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char* text, int count,
                 const int* advances);
bool ExtTextOutW(HDC dc, int x, int y, uint32_t options, const RECT* rect, const char16_t* text, int count,
                 const int* advances);

bool GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* size);
// fit (optional): how many characters fit in maxExtent; extents (optional): the width of each
// prefix, for every character (not only those that fit).
bool GetTextExtentExPointA(HDC dc, const char* text, int count, int maxExtent, int* fit, int* extents,
                           SIZE* size);
bool GetTextExtentExPointW(HDC dc, const char16_t* text, int count, int maxExtent, int* fit, int* extents,
                           SIZE* size);
bool GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
int GetTextFaceA(HDC dc, int count, char* name);

// Lines broken at line ends (and at spaces with DT_WORDBREAK), aligned in the rectangle;
// DT_CALCRECT measures instead, setting the rectangle's right and bottom. Answers the height.
int DrawTextExA(HDC dc, const char* text, int count, RECT* rect, uint32_t format, const void* params);
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, uint32_t format);

// Code page 1252 to UTF-16, one unit per byte.
char16_t HostAnsiToUnicode(uint8_t c);
