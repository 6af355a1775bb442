// VPicture: the picture shape the painter draws: a picture value it owns, placed in the shape's
// rectangle by a display format (1 and 3 natural size, 2 centred, 4 and 6 proportional, 5
// stretched; 3 tiles the rectangle), white pixels made transparent by transfer mode 8.
#pragma once

#include <cstdint>

#include "toolbox/graphics/VShape.h"

class VImageData;
class VResourceFile;
class VString;

class VPicture : public VShape {
 public:
  // Adopts the value (or none); the shape takes the picture's size.
  explicit VPicture(VImageData* picture = nullptr);
  // A picture of the image kind made from a copy of the bytes; none for a kind without value class.
  VPicture(const void* bytes, int32_t length, int32_t imageKind);
  // A copy of the file's 'PICT' resource, by its name when one is given, else by its number; a
  // missing resource leaves the shape empty, without picture.
  VPicture(VResourceFile& file, int16_t number, const VString* name);
  VPicture(const VPicture&) = delete;
  VPicture& operator=(const VPicture&) = delete;
  ~VPicture() override;

  VImageData* GetPicture() const { return fPicture; }
  void SetPicture(VImageData* picture);  // adopts, deleting the previous one

  int16_t displayFormat = 1;
  int16_t transferMode = 0;

 private:
  void TakeSizeOfPicture();

  VImageData* fPicture = nullptr;
};
