// AreaDragDropRecord: the drag-and-drop properties block that plug-ins, plug-in areas and form
// objects hand each other as it is (version 1, 24 bytes in host order): the four drop margins and
// whether the holder takes drops. Every holder keeps its own copy.
#pragma once

#include <cstdint>

struct AreaDragDropRecord {
  int16_t version = 1;
  int16_t reserved = 0;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  int32_t dropArea = 0;
};
static_assert(sizeof(AreaDragDropRecord) == 24);
constexpr int16_t kAreaDragDropVersion = 1;
