// LookElements: the vocabulary between the view toolbox and its look handlers: the numbered look
// elements a frame asks its painter to draw (VPainter::DrawLabeledBox, VLookHandler::DrawElement)
// and the states it draws them in.
#pragma once

#include <cstdint>

enum : int32_t {
  kElementFace = 0,
  kElementSeparator = 1,  // horizontal when the width is not 0, else vertical
  kElementToggleKey = 2,
  kElementListItem = 3,
  kElementTextField = 4,
  kElementMenuItem = 5,
  kElementMenuItemSmall = 6,
  kElementMenuSeparator = 7,
  kElementMenuButtonItem = 8,
  kElementPushButton = 9,
  kElementToolbarButton = 10,
  kElementCaption = 11,
  kElementRadioButton = 12,
  kElementCheckBox = 13,
  kElementGrip = 14,
  kElementGroove = 15,
  kElementRaisedEdge = 16,
  kElementSunkenEdge = 17,
  kElementEtchedFrame = 18,
  kElementHorizontalTrack = 19,
  kElementVerticalTrack = 20,
  kElementHorizontalThumb = 21,
  kElementVerticalThumb = 22,
  kElementScrollBarBack = 23,
  kElementSplitterAcross = 24,  // orientation 1
  kElementSplitterAlong = 25,   // orientation 0
  kElementLeftArrow = 26,
  kElementRightArrow = 27,
  kElementUpArrow = 28,
  kElementDownArrow = 29,
  kElementDropDownArrow = 30,
  kElementProgressFill = 31,
  kElementComboButton = 32,
  kElementPopupTitle = 33,
  kElementComboField = 34,
  kElementPopupField = 35,
  kElementWholeScrollBar = 36,
  kElementRaisedFace = 37,
  kElementHeaderItem = 39,
  kElementHeaderItemPressed = 40,
  kElementHeaderItemLast = 41,
  kElementHeaderCell = 44,
};

enum : int32_t {
  kElementNormal = 0,
  kElementOn = 1,  // checked, or a toggle button held in
  kElementMixed = 2,
  kElementHot = 3,
  kElementHotOn = 4,
  kElementHotButton = 5,   // push buttons draw it as hot
  kElementFlat = -93,      // read by the Cop look only
  kElementDisabledMixed = -94,
  kElementDisabledChecked = -95,
  kElementDisabled = -96,
  kElementPushedMixed = -97,
  kElementToolbarHot = -98,  // read by the themed toolbar button only
  kElementPushedChecked = -99,
  kElementPushed = -100,  // pushed, pressed or selected
};
