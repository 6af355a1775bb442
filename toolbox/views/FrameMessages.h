// FrameMessages: the codes that frames send up the tree with VFrame::SendMessage, and the redraw
// modes that every operation changing what a frame shows takes. Negative codes are the toolbox's
// own; a positive code is a command number on its way to whoever runs the command.
#pragma once

#include <cstdint>

// Redraw modes.
enum : int16_t {
  kRedrawNone = 0,
  kRedrawLater = 1,           // invalidate: the window repaints at its next update
  kRedrawNow = 2,             // paint now through an offscreen buffer and validate
  kRedrawThroughParents = 3,  // invalidate through the parents, which may collect the area
};

// Toolbox messages. The focus codes -2000 to -1989 go to the window's focus manager.
enum : int32_t {
  kMsgGetFocusMgr = -2000,        // parameter: place for the manager
  kMsgTakeOverFocusMgr = -1999,   // parameter: the other manager
  kMsgFocusMgrUsers = -1998,      // parameter: 1 one window more shares it, 0 one less
  kMsgCountFocusMgrUsers = -1997,  // parameter: place for the count
  kMsgFocusOrder = -1996,         // parameter: 1 join the focus order, 0 leave it
  kMsgWatchFocus = -1995,         // parameter: 1 be told of focus changes, 0 no longer
  kMsgMakeDefaultFrame = -1994,
  kMsgGetDefaultFrame = -1993,    // parameter: place for the frame
  kMsgRequestFocus = -1992,
  kMsgGetFocusFrame = -1991,      // parameter: place for the frame
  kMsgTakeFocus = -1990,
  kMsgLoseFocus = -1989,          // parameter: the new focus frame
  kMsgTakeChoice = -1000,         // an open list's choice is to be taken
  kMsgFrameLeaves = -999,         // the sender leaves the tree or its parent
  kMsgDeactivateWindow = -998,
  kMsgActivateWindow = -997,
  kMsgIsWindowActive = -995,
  kMsgCloseRequest = -994,
  kMsgStartDrag = -992,           // parameter: the click on a grip; the answer is the drag's
  kMsgScrollHorizontally = -989,  // parameter: pixels
  kMsgScrollVertically = -988,    // parameter: pixels
  kMsgScrollBoth = -987,          // parameter: horizontal << 16 | vertical
  kMsgGetMouseFrame = -984,       // parameter: place for the frame
  kMsgUpdateScrollBars = -983,    // parameter: the redraw mode
  kMsgSplitAreaPressed = -978,    // parameter: the click on a split box
  kMsgSplitBarPressed = -977,     // parameter: the click on a split bar
  kMsgMoveSplitBar = -976,        // parameter: bar position << 16 | delta, the position negated for a row bar
  kMsgUnsplit = -975,             // parameter: a splitter's keep-second flag, a pane splitter's bar position
  kMsgGetFocusedView = -974,      // parameter: place for the scrolled view that holds the focus
  kMsgDrawSizeBox = -973,
  kMsgBeginContinuousScroll = -972,  // a scroll bar is tracked: the scroller holds its painter
  kMsgEndContinuousScroll = -971,         // parameter: painter or 0
};

constexpr int32_t kFocusMessageFirst = kMsgGetFocusMgr;
constexpr int32_t kFocusMessageLast = kMsgLoseFocus;

// What a frame's key handling answers.
enum : int16_t {
  kKeyHandled = 0,
  kKeyNotHandled = 1,
  kKeyFocusNext = 2,      // a panel gave up the focus; the caller moves to the next element
  kKeyFocusPrevious = 3,  // the same with Shift: to the previous element
};
