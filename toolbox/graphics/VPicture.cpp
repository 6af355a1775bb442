#include "VPicture.h"

#include "VImageData.h"

VPicture::VPicture(VImageData* picture) : fPicture(picture) { TakeSizeOfPicture(); }

VPicture::VPicture(const void* bytes, int32_t length, int32_t imageKind) : fPicture(CreateImageData(imageKind)) {
  if (fPicture) fPicture->SetFromBytes(bytes, length);
  TakeSizeOfPicture();
}

VPicture::~VPicture() { delete fPicture; }

void VPicture::SetPicture(VImageData* picture) {
  if (picture == fPicture) return;
  delete fPicture;
  fPicture = picture;
  TakeSizeOfPicture();
}

void VPicture::TakeSizeOfPicture() {
  SetPosition(0, 0);
  if (fPicture)
    SetSize(fPicture->GetWidth(), fPicture->GetHeight());
  else
    SetSize(0, 0);
}
