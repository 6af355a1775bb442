/*
 * Intersects each requested area with the clip copied at construction, so a later request replaces
 * the earlier one instead of narrowing it further.
 */
#include "toolbox/views/ClipSaver.h"

namespace {

// Makes the port current for the time of a call when it is not.
class OnPort {
 public:
  explicit OnPort(TbPort* port) : fPrevious(TbGetPort()) {
    if (port && port != fPrevious) TbSetPort(port);
  }
  ~OnPort() {
    if (TbGetPort() != fPrevious) TbSetPort(fPrevious);
  }
  OnPort(const OnPort&) = delete;
  OnPort& operator=(const OnPort&) = delete;

 private:
  TbPort* fPrevious;
};

}  // namespace

ClipSaver::ClipSaver(const TbRect& rect) : fSavedClip(TbNewRgn()), fPort(TbGetPort()) {
  // Must come before ClipToRect, which intersects with this copy; the port being clipped is still
  // the current one here.
  TbGetClip(fSavedClip);
  ClipToRect(rect);
}

ClipSaver::~ClipSaver() {
  RestoreClip();
  TbDisposeRgn(fSavedClip);
}

void ClipSaver::ClipToRect(const TbRect& rect) {
  TbRegion* area = TbNewRgn();
  TbRectRgn(area, &rect);
  ClipToRegion(area);
  TbDisposeRgn(area);
}

void ClipSaver::ClipToRegion(const TbRegion* region) {
  if (!fPort) return;
  OnPort on(fPort);
  TbRegion* clip = TbNewRgn();
  // With a saved clip spanning 0 to 100 across, asking for 50 to 150 gives 50 to 100; asking next
  // for 0 to 30 gives 0 to 30, not an empty clip.
  TbSectRgn(fSavedClip, region, clip);
  TbSetClip(clip);
  TbDisposeRgn(clip);
}

void ClipSaver::RestoreClip() {
  if (!fPort) return;
  OnPort on(fPort);
  TbSetClip(fSavedClip);
}

// The record is filled even when no switch is needed, so RestorePort can follow in both cases.
void SetPortSaving(SavedPort* saved, TbPort* port) {
  saved->port = TbGetPort();
  if (port != saved->port) TbSetPort(port);
}

void RestorePort(const SavedPort* saved) { TbSetPort(saved->port); }
