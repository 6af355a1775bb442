// VPictureRecorder: a painter that records what it draws into an enhanced metafile of a pixel
// frame; ending the recording gives the metafile, a picture value or a picture shape. Drawing at
// the frame's top-left corner lands at the picture's top-left corner; outside the frame it is
// clipped away.
#pragma once

#include <cstdint>

#include "toolbox/graphics/VPainter.h"

class VEmfData;
class VPicture;

class VPictureRecorder : public VPainter {
 public:
  // A painter on the context that records nothing.
  explicit VPictureRecorder(HDC dc);
  // The reference context gives the millimetres of a pixel; null: the current port's context, or
  // the screen's when that has no window and useScreen is set.
  VPictureRecorder(HDC reference, int32_t x, int32_t y, int32_t width, int32_t height, bool useScreen);
  ~VPictureRecorder() override;

  bool IsRecording() const override { return true; }

  HENHMETAFILE EndRecording();  // null when not recording
  VEmfData* EndRecordingAsData();
  VPicture* EndRecordingAsPicture();

 private:
  HPALETTE fSavedPalette = nullptr;
  uint8_t fRecording = 0;
};

// "Mirval", then "Temporary picture": the description of every recording.
extern const char kRecordingDescription[];
constexpr int32_t kRecordingDescriptionSize = 26;
