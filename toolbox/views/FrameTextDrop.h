// FrameTextDrop: text dropped on a frame, offered to the frame under the point and then to its
// parents with the message kMsgDropText (parameter: the drop); a frame that takes it answers 1.
#pragma once

#include <cstdint>
#include <string>

constexpr int32_t kMsgDropText = -940;

struct FrameTextDrop {
  bool file = false;   // the text is a dropped file's path
  std::u16string text;
  std::string richText;  // the same text as rich text (RTF bytes) when the other program gave it
  int32_t x = 0, y = 0;  // the frame's own coordinates, set for each frame offered the drop
  bool copy = false;     // the Control key was down: a copy rather than a move
};
