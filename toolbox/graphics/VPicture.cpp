/*
 * Ties a shape to the picture value it owns: each constructor and SetPicture ends by moving the
 * shape to (0, 0) and giving it the picture's size, or zero size without one.
 */
#include "toolbox/graphics/VPicture.h"

#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VImageData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/streams/VResourceFile.h"

VPicture::VPicture(VImageData* picture) : fPicture(picture) { TakeSizeOfPicture(); }

VPicture::VPicture(const void* bytes, int32_t length, int32_t imageKind) : fPicture(CreateImageData(imageKind)) {
  if (fPicture) fPicture->SetFromBytes(bytes, length);
  TakeSizeOfPicture();
}

VPicture::VPicture(VResourceFile& file, int16_t number, const VString* name) {
  bool owned = false;
  TbHandle resource = name ? file.GetResourceByText(kResourceTypePict, *name, &owned)
                           : file.GetResource(kResourceTypePict, number, &owned);
  if (resource) {
    const void* data = file.LockResourceData(resource);
    // The picture copies the bytes, so the resource can be unlocked and, if this call was given
    // ownership, released straight afterwards.
    if (data) fPicture = new VPictData(data, file.GetResourceSize(resource));
    file.UnlockResourceData(resource);
    if (owned) file.ReleaseResourceHandle(resource);
  }
  TakeSizeOfPicture();
}

VPicture::~VPicture() { delete fPicture; }

void VPicture::SetPicture(VImageData* picture) {
  // Without this test, setting the same picture again would delete it and keep a dangling pointer.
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
