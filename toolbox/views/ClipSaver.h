// ClipSaver: a scope guard that clips a port to a rectangle or a region within its clip of the
// moment, and puts that clip back at its end. The port is the one current when the guard is made;
// the guard switches to it around each change and leaves the current port as it was.
#pragma once

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbRegion.h"

class ClipSaver {
 public:
  explicit ClipSaver(const TbRect& rect);
  ~ClipSaver();
  ClipSaver(const ClipSaver&) = delete;
  ClipSaver& operator=(const ClipSaver&) = delete;

  void ClipToRect(const TbRect& rect);
  void ClipToRegion(const TbRegion* region);
  void RestoreClip();

 private:
  TbRegion* fSavedClip;
  TbPort* fPort;
};

// A record of the port that was current, for a change of ports and the way back.
struct SavedPort {
  TbPort* port;
};

void SetPortSaving(SavedPort* saved, TbPort* port);
void RestorePort(const SavedPort* saved);
