/*
 * Finds a colour icon by number or by name, keeps its own copy of the resource and sizes the shape
 * from the layout in those bytes. The lookups by name settle on a file and a number, then go
 * through VIconFromResource like a lookup by number. Device bitmaps are made separately by
 * BuildBitmaps, so they can be freed and built again while the data stay.
 */
#include "toolbox/graphics/VIcon.h"

#include "platform/host/HostGdi.h"
#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/graphics/VPictureRecorder.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/MemoryHandles.h"
#include "toolbox/values/VString.h"

namespace {

// The number of the named icon: in the file first, then in the program's own resources.
template <typename Lookup>
VIcon IconByName(VResourceFile* file, Lookup lookup, VIcon (*byNumber)(VResourceFile*, int16_t)) {
  // -1 means not found, and a missing file counts the same, so both go on to the program's
  // resources.
  int16_t number = file ? lookup(*file) : -1;
  VResourceFile* found = file;
  if (number == -1) {
    found = ProgramResourceFile();
    number = found ? lookup(*found) : -1;
  }
  // The number belongs to the file that answered, so that file is passed on and not the one asked
  // first. When neither has the name, null and -1 give an empty icon.
  return byNumber(number == -1 ? nullptr : found, number);
}

}  // namespace

void VIcon::TakeData(VResourceFile& file, int16_t number) {
  bool owned = false;
  TbHandle resource = file.GetResource(kTbTypeColorIcon, number, &owned);
  if (!resource) return;
  // The icon keeps a detached copy, so the resource handle can be released here when GetResource
  // reported it as owned.
  fData = file.DetachResourceCopy(resource);
  if (owned) file.ReleaseResourceHandle(resource);
}

VIcon VIcon::VIconFromResource(VResourceFile* file, int16_t number) {
  VIcon icon;
  icon.fResourceNumber = number;
  if (number != -1) {
    if (file) icon.TakeData(*file, number);
    // Tried only while there are no data, so TakeData does not overwrite a handle the icon already
    // holds.
    if (!icon.fData && ProgramResourceFile()) icon.TakeData(*ProgramResourceFile(), number);
  }
  icon.UpdateSizeFromData();
  return icon;
}

VIcon VIcon::VIconFromName(VResourceFile* file, const char* name) {
  return IconByName(file, [name](VResourceFile& f) { return f.GetNamedResourceIDC(kTbTypeColorIcon, name); },
                    VIconFromResource);
}

VIcon VIcon::VIconFromPString(VResourceFile* file, const unsigned char* name) {
  return IconByName(file, [name](VResourceFile& f) { return f.GetNamedResourceID(kTbTypeColorIcon, name); },
                    VIconFromResource);
}

VIcon VIcon::VIconFromText(VResourceFile* file, const VString& name) {
  return IconByName(file, [&name](VResourceFile& f) { return f.GetNamedResourceIDText(kTbTypeColorIcon, name); },
                    VIconFromResource);
}

VIcon::VIcon(const VIcon& other) : VShape(0, 0, other.GetWidth(), other.GetHeight()) {
  fResourceNumber = other.fResourceNumber;
  if (other.fData) DuplicateMemHandleQuiet(other.fData, &fData);
}

VIcon::VIcon(VIcon&& other) noexcept : VShape(other) {
  fData = other.fData;
  fImage = other.fImage;
  fMask = other.fMask;
  fColor = other.fColor;
  fResourceNumber = other.fResourceNumber;
  // The source must let go of the handle and bitmaps, or both destructors would free them.
  other.fData = nullptr;
  other.fImage = other.fMask = other.fColor = nullptr;
}

VIcon::~VIcon() {
  FreeBitmaps();
  if (fData) TbDisposeHandle(fData);
}

void VIcon::UpdateSizeFromData() {
  SetPosition(0, 0);
  TbColorIconLayout layout;
  // A handle points to a pointer, so both levels are tested before the bytes are read.
  if (fData && *fData && TbReadColorIconLayout(*fData, TbGetHandleSize(fData), &layout))
    SetSize(layout.width(), layout.height());
  else
    SetSize(0, 0);
}

void VIcon::BuildBitmaps(VPainter& painter, const uint8_t* data) {
  TbColorIconLayout layout;
  int32_t size = fData ? TbGetHandleSize(fData) : 0;
  // The layout is checked before the old bitmaps are freed, so unreadable data leave them in
  // place. The size is that of fData, so data must point to the bytes of that handle.
  if (!data || !TbReadColorIconLayout(data, size, &layout)) return;
  FreeBitmaps();
  fMask = MakeDeviceBitmapFromBitMap(painter, data + layout.maskOffset, layout.maskRowBytes, layout.maskBounds);
  fImage = MakeDeviceBitmapFromBitMap(painter, data + layout.imageOffset, layout.imageRowBytes, layout.imageBounds);
  fColor = MakeDIBFromPixMap(painter, data, size);
}

void VIcon::FreeBitmaps() {
  for (HBITMAP* bitmap : {&fImage, &fMask, &fColor}) {
    if (*bitmap) DeleteObject(*bitmap);
    *bitmap = nullptr;
  }
}

VPicture* VIcon::ToPicture(COLORREF background) {
  VPictureRecorder recorder(nullptr, 0, 0, GetWidth(), GetHeight(), true);
  if (!recorder.IsRecording() || !recorder.GetDC()) return nullptr;
  recorder.SetBackRGB(background);
  recorder.EraseRectCoords(0, 0, GetWidth(), GetHeight());
  int32_t left = GetLeft(), top = GetTop();
  // The recording's frame starts at (0, 0), so an icon at (40, 25) is moved there to be drawn and
  // then put back at (40, 25).
  SetPosition(0, 0);
  recorder.DrawIcon(*this, 0);
  SetPosition(left, top);
  return recorder.EndRecordingAsPicture();
}
