// FontSaver: a scope guard that puts the current port's text font, size and face back at its end,
// for code that draws through the porting layer. It restores only when the port it saved is still
// the current one, and only the attributes that changed.
#pragma once

#include <cstdint>

#include "platform/porting/TbPorts.h"

class FontSaver {
 public:
  explicit FontSaver(bool save = true);
  virtual ~FontSaver() { Restore(); }
  FontSaver(const FontSaver&) = delete;
  FontSaver& operator=(const FontSaver&) = delete;

  void Save();
  void Restore();  // a second restore does nothing

 private:
  TbPort* fPort = nullptr;
  int16_t fFont = 0;
  int16_t fSize = 0;
  int16_t fFace = 0;
};
