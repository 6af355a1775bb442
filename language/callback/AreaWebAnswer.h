// AreaWebAnswer: how a plug-in area takes part in a web page. The event record keeps its 32-bit
// fields: for event 128 (publish) the area answers in the message the form it takes in the page
// (0 none, 1 HTML, 2 picture, 3 clickable picture); for 129 (its picture) it answers the picture's
// kind there (0 'PICT', 1 'GIF ', 2 'JPEG'); with 130 (release) the message carries the form of what
// is handed back, with 131 (a click on its picture) the form 3, the point in the window's
// coordinates. A handle does not fit the message: the fifth word of the area's block, null for every
// other event, points to this record, where the area leaves the bytes of its HTML (128) or its
// picture (129) and gets them back with 130 to release them. The engine reads `bytes` only while
// it is a live handle and never disposes of it itself.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

constexpr int16_t kAreaWebPublish = 128, kAreaWebPicture = 129, kAreaWebRelease = 130, kAreaWebClick = 131;

enum : int32_t {
  kAreaWebNone = 0,
  kAreaWebHtml = 1,
  kAreaWebImage = 2,
  kAreaWebClickableImage = 3,
};

struct AreaWebAnswer {
  int32_t form = kAreaWebNone;  // the answer's form, as the message gave it
  int32_t reserved = 0;
  TbHandle bytes = nullptr;
};
