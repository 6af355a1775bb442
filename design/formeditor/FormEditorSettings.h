// FormEditorSettings: the form editor's preferences for the whole program, kept as 'FOpt' resources
// of the program's settings file: automatic magnetism (1000), the colour of the output markers (1002),
// the step of the arrow-key moves with shift (1003), automatic scrolling (1004, stored inverted), the
// seven default display options of new editors (1005 to 1011) and the default display filter (1021).
// Each is read once per run; a setter writes its resource only when the value changed.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int16_t kDisplayOptionCount = 7;

bool GetAutoMagnetism();
bool SetAutoMagnetism(bool on);  // the previous value
TbRGBColor GetMarkerColor();
void SetMarkerColor(const TbRGBColor& color);
int16_t GetMoveStep();
int16_t SetMoveStep(int16_t step);  // the previous step
bool GetAutoScroll();
bool SetAutoScroll(bool on);  // the previous value
// Options 1 to 7; any other number reads false and changes nothing.
bool GetDefaultDisplayOption(int16_t option);
bool SetDefaultDisplayOption(int16_t option, bool on);
int16_t GetDefaultDisplayFilter();
int16_t SetDefaultDisplayFilter(int16_t filter);  // the previous filter
// The property list's state block ('PRLA' 0 of the settings file): six bytes of options, six
// reserved, then one byte per theme shown, open or folded. Read once per run (twelve zero bytes when
// missing); written only when it changed.
const std::vector<uint8_t>& GetPropertyListState();
void SetPropertyListState(const std::vector<uint8_t>& block);
// Every setting read again at its next use.
void ForgetFormEditorSettings();
