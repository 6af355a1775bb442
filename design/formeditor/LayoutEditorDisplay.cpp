// The editor's display options: which layers of information the window shows about the form.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/PrintedPageServices.h"
#include "design/formeditor/TableForms.h"

namespace {

constexpr int16_t kFormAreaInset = 20;
constexpr int16_t kEmptyExtentWidth = 640, kEmptyExtentHeight = 480;
// The page without print settings, and the least page taken as one.
constexpr int16_t kDefaultPageWidth = 600, kDefaultPageHeight = 800, kLeastPage = 10, kDefaultResolution = 72;

}  // namespace

// The standard service knows no printer and answers false, which leads AskPrintedPage to its
// defaults.
template <>
const PrintedPageServices ServiceHook<PrintedPageServices>::kStandard = {
    .pageSize = [](const uint8_t*, size_t, int16_t*, int16_t*, int16_t*) { return false; },
};

// Fills the page size and resolution that PrintedPage and PrintResolution return. The width serves
// as the mark that this was done: what is stored is never 0, as anything below 10 becomes 600.
void LayoutEditor::AskPrintedPage() const {
  // Asked once per editor: the printer is not asked again at each drawing.
  if (fPageWidth != 0) return;
  int16_t w = 0, h = 0, resolution = 0;
  // Without a form entry there are no print settings, and the service gets null with size 0.
  const uint8_t* settings = fHasFormEntry ? fFormEntry.data() + kFormEntryPrintTemplate : nullptr;
  if (!Installed<PrintedPageServices>().pageSize(settings, settings ? size_t(kFormEntryPrintTemplateSize) : 0, &w, &h,
                                                  &resolution))
    w = h = resolution = 0;
  // Each value falls back on its own: a width of 5 with a height of 842 gives 600 by 842. A failed
  // request has set all three to 0, so all take their defaults.
  fPageWidth = w < kLeastPage ? kDefaultPageWidth : w;
  fPageHeight = h < kLeastPage ? kDefaultPageHeight : h;
  fPrintResolution = resolution <= 0 ? kDefaultResolution : resolution;
}

void LayoutEditor::PrintedPage(int16_t* width, int16_t* height) const {
  AskPrintedPage();
  *width = fPageWidth;
  *height = fPageHeight;
}

int16_t LayoutEditor::PrintResolution() const {
  AskPrintedPage();
  return fPrintResolution;
}

// The toggles all end here, which keeps three things in step: the editor's byte, its copy in the
// form entry if there is one, and the view inset. Marking the form modified is left to the
// toggles.
void LayoutEditor::SetDisplayOptions(uint8_t display) {
  fDisplay = display;
  if (fHasFormEntry) fFormEntry[kFormEntryDisplay] = display;
  viewInset = Shows(kShowFormArea) ? kFormAreaInset : 0;
}

// Each switch keeps the other bits, and marks the form modified so that the user's settings are kept.
void LayoutEditor::ToggleInheritedForm(bool forceOn) {
  // Forcing sets the bit whether or not it was on, while the plain call flips it.
  SetDisplayOptions(forceOn ? uint8_t(fDisplay | kShowInheritedForm) : uint8_t(fDisplay ^ kShowInheritedForm));
  SetModified();
}

void LayoutEditor::TogglePage0() {
  SetDisplayOptions(uint8_t(fDisplay ^ kShowPage0));
  SetModified();
}

void LayoutEditor::TogglePageLimits() {
  SetDisplayOptions(uint8_t(fDisplay ^ kShowPageLimits));
  SetModified();
}

void LayoutEditor::ToggleRulers() {
  SetDisplayOptions(uint8_t(fDisplay ^ kShowRulers));
  SetModified();
}

void LayoutEditor::ToggleMarkers() {
  SetDisplayOptions(uint8_t(fDisplay ^ kShowMarkers));
  SetModified();
}

// The labels stand on the markers' lines: showing them shows the markers; hiding them leaves the markers.
void LayoutEditor::ToggleMarkerLabels() {
  uint8_t display = uint8_t(fDisplay ^ kShowMarkerLabels);
  // The test is made on the new value, so the markers are added when the labels go on and left
  // alone when they go off.
  if (display & kShowMarkerLabels) display = uint8_t(display | kShowMarkers);
  SetDisplayOptions(display);
  SetModified();
}

void LayoutEditor::ToggleFormArea() {
  SetDisplayOptions(uint8_t(fDisplay ^ kShowFormArea));
  SetModified();
}

namespace {

// The display pop-up's value, bit by bit from bit 0: the options it sets.
constexpr uint8_t kPopupOptions[] = {LayoutEditor::kShowFormArea,       LayoutEditor::kShowRulers,
                                     LayoutEditor::kShowPageLimits,     LayoutEditor::kShowInheritedForm,
                                     LayoutEditor::kShowPage0,          LayoutEditor::kShowMarkers};

}  // namespace

// The bit positions are those of kPopupOptions, not of the display byte: form area and page limits
// shown give 1 + 4 = 5. The marker labels have no bit here.
int32_t LayoutEditor::DisplayPopupValue() const {
  int32_t value = 0;
  for (size_t bit = 0; bit < std::size(kPopupOptions); ++bit)
    if (Shows(kPopupOptions[bit])) value |= 1 << bit;
  return value;
}

void LayoutEditor::ApplyDisplayOptions(int32_t value) {
  using Toggle = void (LayoutEditor::*)();
  // The entries must stay in the order of kPopupOptions. The null stands for the inherited form,
  // whose toggle takes an argument and so does not fit the pointer type.
  static constexpr Toggle kToggles[] = {&LayoutEditor::ToggleFormArea, &LayoutEditor::ToggleRulers,
                                        &LayoutEditor::TogglePageLimits, nullptr,
                                        &LayoutEditor::TogglePage0,      &LayoutEditor::ToggleMarkers};
  for (size_t bit = 0; bit < std::size(kPopupOptions); ++bit) {
    // Options that already agree are skipped, as a toggle would turn them off. A value equal to
    // the present one therefore leaves the form unmodified.
    if (((value >> bit) & 1) == (Shows(kPopupOptions[bit]) ? 1 : 0)) continue;
    if (kToggles[bit]) (this->*kToggles[bit])();
    else ToggleInheritedForm();
  }
}

// Gives pairs of marker number and position. Without a readable form entry the list is empty.
std::vector<std::pair<int16_t, int16_t>> LayoutEditor::MarkersInUse() const {
  std::vector<std::pair<int16_t, int16_t>> markers;
  TableFormEntry entry;
  if (!fHasFormEntry || !ReadTableFormEntry(fFormEntry.data(), int64_t(fFormEntry.size()), &entry)) return markers;
  // The counts are brought into their ranges by the reader.
  const int32_t breaks = kMarkerFirstBreak + entry.breakCount, headers = kMarkerFirstExtraHeader + entry.headerCount;
  for (int32_t i = 0; i < breaks; ++i) markers.emplace_back(int16_t(i), entry.markers[size_t(i)]);
  // The extra headers have numbers of their own, so unused breaks can leave a gap before them. The
  // number is kept in the pair for that reason.
  for (int32_t i = kMarkerFirstExtraHeader; i < headers && i < kFormMarkerCount; ++i)
    markers.emplace_back(int16_t(i), entry.markers[size_t(i)]);
  return markers;
}

// The form's size is found in one of three ways: from the object named as reference, from a fixed
// width, or from the farthest edges of all objects. The header's width and height are a size in
// the second case and margins in the others.
TbRect LayoutEditor::ExtentRect() const {
  const FormHeader& h = fHeader;
  const int32_t marginW = std::abs(int32_t(h.width)), marginH = std::abs(int32_t(h.height));
  int32_t width = 0, height = 0;
  bool any = false;
  for (int16_t page = 0; page < PageCount(); ++page) {
    for (LayoutObject* o = GetLayoutObjectAt(page); o; o = o->next) {
      const TbRect r = o->GetOuterBounds();
      // The first object of that name counts, in page order from page 0; later ones are ignored.
      if (!h.sizeReference.empty() && o->name == h.sizeReference && !any) {
        width = r.right;
        height = r.bottom;
        any = true;
      }
    }
  }
  if (!h.sizeReference.empty()) {
    width += marginW;
    height += marginH;
  } else if (h.width > 0) {
    // A positive width is the size itself: 400 and 300 give 400 by 300, wherever the objects lie.
    width = h.width;
    height = marginH;
  } else {
    for (int16_t page = 0; page < PageCount(); ++page)
      for (LayoutObject* o = GetLayoutObjectAt(page); o; o = o->next) {
        const TbRect r = o->GetOuterBounds();
        width = std::max<int32_t>(width, r.right);
        height = std::max<int32_t>(height, r.bottom);
        any = true;
      }
    if (!any) {
      width = kEmptyExtentWidth;
      height = kEmptyExtentHeight;
    } else {
      // The margins lose their sign before they are added: a width of -20 with the farthest right
      // edge at 300 gives 320.
      width += marginW;
      height += marginH;
    }
  }
  // The sums are 32-bit and the rectangle 16-bit, so both are held to 0 through 32767 before
  // narrowing.
  return TbRect{0, 0, int16_t(std::clamp<int32_t>(height, 0, 0x7FFF)), int16_t(std::clamp<int32_t>(width, 0, 0x7FFF))};
}
