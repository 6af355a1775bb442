// HelpTip: the program's one help-tip window. A view shows a tip for an area with ShowHelpTip; every
// event the scheduler fetches passes HelpTipEventFilter, which hides the tip when the mouse leaves
// the area, after 300 ticks, or at a press or a key, and redraws it. The tip window never becomes the
// front window nor takes the focus (it is of the menu window kind), and the filter only works on the
// events that come: it starts no timer and no poll of its own.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "platform/porting/TbWindows.h"

struct HelpTipState {
  TbWindowPtr window = nullptr;
  TbPoint restPoint{-1000, -1000};  // global; (-1000, -1000) once a tip went because the mouse left it
  uint32_t delay = 45;              // ticks the mouse must rest before a tip
  uint32_t lastMove = 0;            // ticks when the mouse last moved; in the future to keep tips away
  uint32_t shownAt = 0;
  TbRect area{};                    // the object's rectangle, global: the tip stays while the mouse is in it
  unsigned char text[256] = {};
  bool enabled = true;              // the application's help-tip preference
};

HelpTipState& CurrentHelpTipState();
void DisposeHelpTip();  // disposes a shown tip window and puts the settings back, for the views' reset

constexpr uint32_t kHelpTipDelayAfterInput = 45;
constexpr uint32_t kHelpTipLife = 300;
constexpr uint32_t kHelpTipSuppression = 100000;
constexpr int16_t kHelpTipMaxWidth = 400;
constexpr int16_t kHelpTipMouseOffset = 16;
constexpr TbRGBColor kHelpTipColor{64512, 64512, 40960};

// Text as a length-prefixed string; area in the current port; (h, v) the tip's top-left corner in the
// current port, or (0, 0) for a tip at the mouse.
void ShowHelpTip(const unsigned char* text, const TbRect& area, int16_t h, int16_t v);
void HideHelpTip(bool suppress);
bool HelpTipShown();
int16_t HelpTipEventFilter(TbEventRecord* event);
bool MouseRestedForTip();
void MeasureTipText(const unsigned char* text, int16_t* width, int16_t* height);
// Moves the tip's rectangle onto the main screen: right, bottom, then left edge inside it, the top
// below the menu bar.
void PlaceTipOnScreen(TbPoint point, TbRect* rect);
void DrawHelpTip();

bool HelpTipsEnabled();
void SetHelpTipsEnabled(bool enabled);
