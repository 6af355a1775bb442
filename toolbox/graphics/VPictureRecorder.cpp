#include "toolbox/graphics/VPictureRecorder.h"

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostGdiObjects.h"
#include "platform/host/HostMetafile.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPicture.h"

const char kRecordingDescription[kRecordingDescriptionSize] = "Mirval\0Temporary picture\0";

VPictureRecorder::VPictureRecorder(HDC dc) : VPainter(dc, true) {}

VPictureRecorder::VPictureRecorder(HDC reference, int32_t x, int32_t y, int32_t width, int32_t height,
                                   bool useScreen) {
  fRecording = 1;
  bool screenTaken = false;
  if (!reference) {
    // Without a current port the context of ports without a window measures as well.
    reference = TbGetPortHDC();
    if (!reference) reference = TbGetNullPortHDC();
    if (reference == TbGetNullPortHDC() && useScreen) {
      reference = ::GetDC(nullptr);
      screenTaken = reference != nullptr;
    }
  }
  RECT frame{0, 0, 0, 0};
  if (reference) {
    int32_t hs = GetDeviceCaps(reference, HORZSIZE) * 100;
    int32_t hr = GetDeviceCaps(reference, HORZRES);
    int32_t vs = GetDeviceCaps(reference, VERTSIZE) * 100;
    int32_t vr = GetDeviceCaps(reference, VERTRES);
    if (hr > 0 && vr > 0) {
      frame.left = hs * x / hr;
      frame.top = vs * y / vr;
      frame.right = (x + width) * hs / hr;
      frame.bottom = (y + height) * vs / vr;
    }
  }
  HDC metafile = CreateEnhMetaFileA(nullptr, nullptr, &frame, kRecordingDescription);
  if (screenTaken) ReleaseDC(nullptr, reference);
  AttachDC(metafile);
  if (!metafile) return;
  SetGraphicsMode(metafile, GM_ADVANCED);
  SetMapMode(metafile, MM_TEXT);
  SetWindowOrgEx(metafile, x, y, nullptr);
  // The frame starts at (x, y) of the reference device, and a metafile plays its frame into the
  // rectangle it is given: drawing at (x, y) lands there, at the picture's top-left corner.
  SetViewportOrgEx(metafile, x, y, nullptr);
  SetWindowExtEx(metafile, width, height, nullptr);
  // In logical units, so that it is the frame itself whatever the window origin.
  IntersectClipRect(metafile, x, y, x + width, y + height);
}

VPictureRecorder::~VPictureRecorder() {
  if (fRecording) {
    HENHMETAFILE metafile = EndRecording();
    if (metafile) DeleteEnhMetaFile(metafile);
  }
}

HENHMETAFILE VPictureRecorder::EndRecording() {
  if (!fRecording) return nullptr;
  HDC dc = GetBaseDC();
  DetachDC(true);
  if (dc && fSavedPalette) SelectPalette(dc, fSavedPalette, false);
  fRecording = 0;
  return dc ? CloseEnhMetaFile(dc) : nullptr;
}

VEmfData* VPictureRecorder::EndRecordingAsData() {
  HENHMETAFILE metafile = EndRecording();
  return metafile ? new VEmfData(metafile, true) : nullptr;
}

VPicture* VPictureRecorder::EndRecordingAsPicture() {
  VEmfData* data = EndRecordingAsData();
  return data ? new VPicture(data) : nullptr;
}
