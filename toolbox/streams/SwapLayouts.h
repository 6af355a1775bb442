// SwapLayouts: the resource layouts that both the porting layer's conversion by type and the
// design-resource conversion walk: forms, method code, style sheets, code descriptors and lists of
// template records. Each walk checks the remaining size before each step and stops at the first
// step that does not fit, marking the walker as overrun.
#pragma once

#include <cstdint>

#include "toolbox/streams/SwapWalker.h"

// length bytes from offset by a numbered byte-order template, in the walker's direction.
bool SwapByTemplate(SwapWalker& w, int64_t offset, int32_t length, int16_t number);
// The whole data by a template, once.
void SwapWholeByTemplate(SwapWalker& w, int16_t number);
// size / itemSize items, each by the template.
void SwapItemsByTemplate(SwapWalker& w, int16_t number, int32_t itemSize);
// The bytes a length-prefixed string takes when padded to an even total length; 0 when its length
// byte lies outside the data.
int32_t PaddedStringLength(SwapWalker& w, int64_t offset);

void SwapFormResource(SwapWalker& w);       // 'FOQ9'
void SwapMethodCode(SwapWalker& w);         // 'CCQ9', 'ccq9'
void SwapStyleSheets(SwapWalker& w);        // 'Styl', 'Stlx', 'Stl#'
void SwapCodeDescriptor(SwapWalker& w);     // 'cdQ9'
