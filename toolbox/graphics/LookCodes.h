// LookCodes: the colour indexes of the looks by their role. Indexes 0 to 16 (the grey ramp, black
// and the pure colours) are the same in every look (SharedLookColor); 37 to 58 are the Cop look's
// greys and lavenders.
#pragma once

#include <cstdint>

enum : int32_t {
  kLookColorWhite = 0,  // the first of the grey ramp
  kLookColorBlack = 10,
  kLookColorFace = 17,
  kLookColorGripFace = 18,  // the fill of a size box
  kLookColorLightEdge = 19,
  kLookColorHighlightEdge = 20,
  kLookColorShadowEdge = 21,
  kLookColorDarkShadow = 22,
  kLookColorScrollTrack = 23,
  kLookColorCaptionText = 24,
  kLookColorText = 25,
  kLookColorButtonText = 26,
  kLookColorFieldBackground = 27,
  kLookColorSelectedText = 28,
  kLookColorDisabledText = 29,
  kLookColorSelection = 30,
  kLookColorMenuText = 31,
  kLookColorSelectedMenuText = 32,
  kLookColorMenuBackground = 33,
  kLookColorSelectedMenuBackground = 34,
  kLookColorTipText = 35,
  kLookColorTipBackground = 36,
  kLookColorFirstCopGrey = 37,
  kLookColorLastCopLavender = 58,
  // A second set of the roles above, which some users ask for instead.
  kLookColorOtherText = 59,
  kLookColorOtherFace = 60,
  kLookColorOtherSelectedText = 61,
  kLookColorOtherSelection = 62,
  kLookColorOtherDisabledText = 65,
};
