// PrintedPageServices: the size of the page a form prints on, which the layout editor's page limits
// are drawn by, and the form pixels to the inch its rulers are graduated by. Form printing installs
// it; without it the page is 600 by 800 pixels at 72 to the inch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/values/ServiceHook.h"

struct PrintedPageServices {
  // The printable width and height, in form pixels, of the page the form's stored print settings (the
  // print record of its entry) give, or the program's print settings when the form has none of its own;
  // false when no page can be had. The form pixels printed to the inch come with it.
  bool (*pageSize)(const uint8_t* settings, size_t size, int16_t* width, int16_t* height, int16_t* pixelsPerInch);
};
template <>
const PrintedPageServices ServiceHook<PrintedPageServices>::kStandard;
