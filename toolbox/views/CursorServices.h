// CursorServices: the cursors that frames and draggers show, by cursor id. The cursors themselves
// (their resources, the busy and the help cursors) are the controls' cursor object's, which
// installs these answers; without it every id shows the arrow.
#pragma once

#include <cstdint>

struct CursorServices {
  void (*setCursor)(int32_t cursorId);
  int32_t (*getCursor)();  // the id shown now
};

void InstallCursorServices(const CursorServices& services);

void SetFrameCursor(int32_t cursorId);
int32_t GetFrameCursor();
