/*
 * Works out the size a form page needs from the far edges of its objects and the form's sizing
 * settings. PageSize handles both directions, and PageWidth and PageHeight choose one;
 * GreatestOverPages takes either as a function and finds the largest page. Without a form these
 * sizes are 0. FormSize goes another way and has MeasureForm measure a given chain of objects.
 */
#include "app/dataentry/FormSizes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "forms/runtime/VFormContext.h"

namespace {

struct Extent {
  int16_t right = 0, bottom = 0;
  bool any = false;
};

void AddChain(Extent& e, const ObjectChain& chain) {
  for (const auto& o : chain) {
    e.right = std::max(e.right, o->rect.right);
    e.bottom = std::max(e.bottom, o->rect.bottom);
    e.any = true;
  }
}

Extent PageExtent(const FormRecord& form, int16_t page) {
  Extent e;
  // Page 0's objects count toward each page's extent, beside the page's own. A page number outside
  // the list adds nothing.
  if (!form.pages.empty()) AddChain(e, form.pages[0]);
  if (page > 0 && size_t(page) < form.pages.size()) AddChain(e, form.pages[size_t(page)]);
  return e;
}

int16_t Clamp(int32_t v) { return int16_t(std::clamp<int32_t>(v, -32767, 32767)); }

const RuntimeObjectRecord* FindInPage(const FormRecord& form, int16_t page, const std::string& name) {
  // Page 0 is searched first, so its object wins when both pages have one of that name.
  for (int16_t p : {int16_t(0), page}) {
    if (p < 0 || size_t(p) >= form.pages.size()) continue;
    for (const auto& o : form.pages[size_t(p)])
      if (o->name == name) return o.get();
  }
  return nullptr;
}

// One direction of PageWidth / PageHeight.
int16_t PageSize(const FormRecord& form, int16_t page, bool vertical) {
  const FormSizing& s = form.sizing;
  const int16_t value = FormSizeValue(form, vertical);
  const Extent e = PageExtent(form, page);
  const int16_t extent = vertical ? e.bottom : e.right;
  int32_t size;
  if (!s.sizeObject.empty()) {
    const RuntimeObjectRecord* o = FindInPage(form, page, s.sizeObject);
    // The named object's far edge plus the value's magnitude decides; if the object is not found,
    // the page's extent is used instead.
    size = o ? int32_t(vertical ? o->rect.bottom : o->rect.right) + std::abs(value) : int32_t(extent) + kFormSizeStart;
  } else if (value <= 0) {
    // A value of zero or below is a margin: extent 300 with -20 gives 320.
    size = int32_t(extent) - value;
  } else if (!(vertical ? s.autoSizeV : s.autoSizeH)) {
    size = value;
  } else if (vertical ? s.noLimitsV : s.noLimitsH) {
    // Returned as it is, past the clamping below.
    return value;
  } else {
    const int16_t margin = vertical ? s.marginV : s.marginH;
    // Only a negative margin adds room: extent 300 with -15 gives 315, with 15 it stays 300.
    size = int32_t(extent) - (margin < 0 ? margin : 0);
    size = std::max<int32_t>(size, vertical ? form.minHeight : form.minWidth);
  }
  if (!(vertical ? s.noLimitsV : s.noLimitsH))
    size = std::clamp<int32_t>(size, vertical ? form.minHeight : form.minWidth,
                               std::max(vertical ? form.maxHeight : form.maxWidth, vertical ? form.minHeight : form.minWidth));
  return Clamp(size);
}

}  // namespace

bool FormSize(const FormRecord& form, const ObjectChain& objects, int16_t* width, int16_t* height) {
  std::vector<const RuntimeObjectRecord*> records;
  records.reserve(objects.size());
  // The pointers are borrowed, so the chain must stay alive until MeasureForm returns.
  for (const auto& o : objects) records.push_back(o.get());
  MeasureForm(form, records, width, height);
  return true;
}

int16_t PageWidth(int16_t page, const VFormContext& context) {
  const FormRecord* form = context.GetForm();
  return form ? PageSize(*form, page, false) : 0;
}

int16_t PageHeight(int16_t page, const VFormContext& context) {
  const FormRecord* form = context.GetForm();
  return form ? PageSize(*form, page, true) : 0;
}

namespace {

// The greatest size over the pages, counted down to 1 (page 0 alone for a form without pages).
int16_t GreatestOverPages(const VFormContext& context, int16_t (*size)(int16_t, const VFormContext&)) {
  const FormRecord* form = context.GetForm();
  if (!form) return 0;
  if (form->pageCount <= 0) return size(0, context);
  // Starting from 0 means that negative page sizes give 0.
  int16_t greatest = 0;
  for (int16_t page = form->pageCount; page >= 1; --page) greatest = std::max(greatest, size(page, context));
  return greatest;
}

}  // namespace

int16_t WidestPageWidth(const VFormContext& context) { return GreatestOverPages(context, PageWidth); }

int16_t TallestPageHeight(const VFormContext& context) { return GreatestOverPages(context, PageHeight); }
