// PictureObjects: how picture fields and enterable picture variables show their value. The
// object's display format places the picture in its rectangle; format 3 (on the background) draws
// it at the offset its trailer keeps, with the trailer's transfer mode, and lets the user drag it
// (a move of 3 pixels or more starts the drag) and choose the mode from a window of samples by a
// double click.
#pragma once

#include <cstdint>
#include <string>

#include "forms/runtime/PictureTrailers.h"
#include "forms/runtime/RuntimeObjectRecord.h"
#include "toolbox/values/LangValue.h"

class VPainter;

constexpr int16_t kPictureOnBackground = 3;
constexpr int16_t kPictureDragThreshold = 3;

// The object's picture format: a code below 32 keeps its low 4 bits, else the format's second byte
// does; 0 when there is none.
int16_t PictureDisplayFormat(const std::string& format);
// The painter's placement for a picture format: 1 truncated and centred, 2 scaled to fit, 3 on the
// background, 4 truncated from the top left, 5 scaled keeping proportions, 6 the same centred, 7
// replicated; any other from the top left.
int16_t PainterPictureFormat(int16_t format);
// The raster operation of transfer mode 0 to 7 (copy, or, exclusive or, bit clear and their
// inverted forms), black being the ink; copy for any other.
uint32_t TransferModeRop(int16_t mode);

// Draws the picture value (a picture and its trailer) in the rectangle; nothing for another value.
void DrawPictureValue(VPainter& painter, const ObjectRect& place, const LangValue& value, int16_t format);

// The sample of the transfer-mode chooser under a point of its content (4 columns of 75 pixels, 2
// rows of 60); -1 outside.
int16_t TransferModeSampleAt(int16_t v, int16_t h);
// The 8 samples, the one of the current mode framed in blue.
void DrawTransferModeSamples(VPainter& painter, int16_t current);
// Shows the chooser until a sample is pressed or its close box is; true when the chosen mode differs
// from the one passed in, which it then holds.
bool ChoosePictureTransferMode(int16_t* mode);

// What a picture object follows between a press and its release.
struct PictureTracking {
  bool pressed = false;   // the button went down on the picture
  bool dragging = false;  // the mouse moved far enough: the picture follows it
  int16_t startV = 0, startH = 0, lastV = 0, lastH = 0;
  uint32_t lastClickTick = 0;
  bool clickedBefore = false;
  PictureTrailer trailer;
};
