// EntryContextHelpers: small services the entry context asks of the form it shows: the page an
// object with the go-to-page action names by its value, the window a menu or a key acts on, the
// width of a dialog's OK and Cancel buttons for their titles, and a picture pasted from the
// clipboard into a value.
#pragma once

#include "platform/porting/TbWindows.h"

class VFormContext;
class VFormObject;

// For an active object with the go-to-page action: the number it holds (its list's selected line,
// its number rounded, or its array's current element) becomes the page shown after the event when
// it is above 0. True when a page was asked for.
bool GoToPageByValue(VFormObject& object);

// The window a menu choice or a key acts on when that window is in front: behind a palette the first
// visible window (the process's own palettes count), otherwise the first visible one that floats not.
TbWindowPtr FrontEntryWindow(TbWindowPtr window);

// The "bOK" and "bCancel" buttons of a dialog's form grow to the left to hold their titles with 20
// pixels to spare; Cancel moves left by what OK grew, so that the two stay apart.
void FitDialogButtons(VFormContext& context);

// The settings a picture is compressed with (a 38-byte block): the codec, a value, the quality and
// the depth.
struct PictureCompression {
  uint32_t codec = TbFourCC("jpeg");
  int32_t value = 0;
  int32_t quality = 512;
  int16_t depth = 0;
};
constexpr int16_t kPictureCompressionRefused = -9955;

// The settings the user chooses in the picture layer's compression dialog, from JPEG at quality
// 512: 0, or kPictureCompressionRefused when the layer does not run or the dialog is cancelled.
// This program has neither the layer nor its dialog.
int16_t AskPictureCompression(PictureCompression* settings);
// The clipboard's picture becomes the value's data in *picture (a new handle when it had none) with
// the trailer of a picture value after it (offsets 0, transfer mode 1); without picture data the
// handle is freed and the value empty. The value's size, -1 above 32767 bytes. Compression asked
// for is the picture layer's, which is absent here: the picture stays as the clipboard holds it.
int16_t PastePicture(bool compress, const PictureCompression& settings, TbHandle* picture);
