/*
 * Works out how large a form is. MeasureForm gathers the extent of the objects and takes one value
 * per direction from FormSizeValue, whose sign decides between a fixed size and a margin. The
 * form's limits come after that, and the 16-bit range last.
 */
#include "forms/runtime/FormSizeRule.h"

#include <algorithm>
#include <cstdlib>

int16_t FormSizeValue(const FormRecord& form, bool vertical) {
  const int16_t own = vertical ? form.height : form.width;
  if (own > 0) return own;
  const int16_t margin = vertical ? form.sizing.marginV : form.sizing.marginH;
  return margin < 0 ? margin : 0;
}

void MeasureForm(const FormRecord& form, const std::vector<const RuntimeObjectRecord*>& objects, int16_t* width,
                 int16_t* height) {
  int32_t right = 0, bottom = 0;
  const RuntimeObjectRecord* sizer = nullptr;
  for (const RuntimeObjectRecord* o : objects) {
    right = std::max<int32_t>(right, o->rect.right);
    bottom = std::max<int32_t>(bottom, o->rect.bottom);
    if (!sizer && !form.sizing.sizeObject.empty() && o->name == form.sizing.sizeObject) sizer = o;
  }
  const int32_t hValue = FormSizeValue(form, false), vValue = FormSizeValue(form, true);
  int32_t w, h;
  if (!form.sizing.sizeObject.empty()) {
    w = sizer ? std::abs(hValue) + sizer->rect.right : right + kFormSizeStart;
    h = sizer ? std::abs(vValue) + sizer->rect.bottom : bottom + kFormSizeStart;
  } else {
    // Subtracting a zero or negative value adds the margin: objects reaching 300 with a value of
    // -10 give 310.
    w = hValue >= 1 ? hValue : right - hValue;
    h = vValue >= 1 ? vValue : bottom - vValue;
  }
  // The upper bound is the larger of both limits, so the minimum wins when the maximum is smaller.
  if (!form.sizing.fixedH && !form.sizing.noLimitsH)
    w = std::min<int32_t>(std::max<int32_t>(w, form.minWidth), std::max(form.maxWidth, form.minWidth));
  if (!form.sizing.fixedV && !form.sizing.noLimitsV)
    h = std::min<int32_t>(std::max<int32_t>(h, form.minHeight), std::max(form.maxHeight, form.minHeight));
  *width = int16_t(std::clamp<int32_t>(w, kFormSizeStart, 32767));
  *height = int16_t(std::clamp<int32_t>(h, kFormSizeStart, 32767));
}
