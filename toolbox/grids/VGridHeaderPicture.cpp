// A column header's picture: its reference, the picture taken from a picture variable, the database's
// picture library or the application's resources, and the copy the header draws, kept until the header's
// picture changes (its version moves with every new reference and every read of a stored header), so that
// a header redraw never converts the picture again.
#include <memory>

#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/grids/VGridView.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/LangValue.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VEngine.h"
#include "toolbox/values/ValueCodes.h"

namespace {


// The reference's number, 0 unless it is a whole number of resource range.
int16_t ReferenceNumber(const VString& reference) {
  const int32_t number = reference.GetLong();
  return number >= -32768 && number <= 32767 ? int16_t(number) : int16_t(0);
}

VPicture* PictureOfVariable(const VGridHeader& header) {
  if (header.pictureReference.GetLength() == 0 || header.pictureScope == VGridVarData::kScopeNone) return nullptr;
  VGridVarData variable;
  variable.SetName(header.pictureReference, header.pictureScope);
  variable.ResolveFromNameText();
  LangValue value;
  if (!variable.ReadArray(value) || value.tag != kLangPicture) return nullptr;
  VValue* converted = VEngine::LangValueToValue(value, false, false);
  if (!converted) return nullptr;
  if (converted->GetValueKind() != kValuePicture) {
    delete converted;
    return nullptr;
  }
  return new VPicture(static_cast<VImageData*>(converted));
}

// A copy of the library's picture, made while the resource is locked.
VPicture* PictureOfLibrary(int16_t number) {
  TbHandle data = GetPseudoResource(kResourceTypePict, number, true);
  if (!data || !*data) return nullptr;
  LockPseudoResource(data);
  const VPictData borrowed(data, false);
  auto* copy = new VPictData(borrowed);
  UnlockPseudoResource(data);
  return new VPicture(copy);
}

VPicture* PictureOfResource(int16_t number) {
  TbHandle data = TbGetResource(kResourceTypePict, number);
  if (!data || !*data) return nullptr;
  VPictData* copy = nullptr;
  {
    HandleStateSaver lock(data);
    const VPictData borrowed(data, false);
    copy = new VPictData(borrowed);  // a copy of its own: the resource's block may go
  }
  return new VPicture(copy);
}

}  // namespace

void VGridHeader::SetPictureReference(const VString& reference) {
  if (pictureSource == VGridColumn::kPictureVariable) {
    VGridVarData parsed(reference, VGridVarData::kScopeProcess);
    parsed.GetNameText(pictureReference);
    pictureScope = pictureReference.GetLength() == 0 ? uint8_t(VGridVarData::kScopeNone) : uint8_t(parsed.GetScope());
  } else {
    pictureReference = reference;
  }
  ++pictureVersion;
}

void VGridHeader::GetPictureReference(VString& reference) const {
  reference.Empty(false);
  if (pictureSource == VGridColumn::kPictureVariable && pictureScope == VGridVarData::kScopeInterprocess)
    reference.AppendCString("<>", kCharSetMac);
  reference.AppendString(pictureReference);
}

VPicture* VGridColumn::GetPicture() const {
  switch (GetPictureSource()) {
    case kPictureVariable: return PictureOfVariable(fHeader);
    case kPictureLibrary: return PictureOfLibrary(ReferenceNumber(fHeader.pictureReference));
    case kPictureResource: return PictureOfResource(ReferenceNumber(fHeader.pictureReference));
    default: return nullptr;
  }
}

VPicture* VGridColumn::GetCachedPicture() {
  if (fPictureCacheVersion != fHeader.pictureVersion) {
    fPictureCache.reset(GetPicture());
    if (fPictureCache && !fPictureCache->GetPicture()) fPictureCache.reset();
    if (fPictureCache) fPictureCache->displayFormat = 1;
    fPictureCacheVersion = fHeader.pictureVersion;
  }
  return fPictureCache.get();
}
