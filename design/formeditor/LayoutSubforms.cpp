/*
 * Draws subforms from pictures kept in the subform objects themselves. DrawSubformObjects walks
 * page 0 and the current page and hands the subforms on visible layers to DrawSubform. That finds
 * the form's number by name in the table's list of forms, and asks the installed
 * SubformPreviewServices for a picture only when the table or form number differs from the kept
 * picture's. Frame and scroll bars follow once the clip is restored. Everything goes to the
 * current port, which the caller sets.
 */
#include "design/formeditor/LayoutSubforms.h"

#include <cstring>

#include "design/formeditor/LayoutEditor.h"
#include "design/formeditor/TableForms.h"
#include "design/formobjects/LayoutObjectIterator.h"
#include "design/formobjects/LayoutObjects.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbRegion.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/graphics/PictureFiles.h"

// Until another service is installed every picture is empty, so subforms show as plain frames.
template <>
const SubformPreviewServices ServiceHook<SubformPreviewServices>::kStandard = {
    .formPicture = [](int16_t, int16_t) { return std::vector<uint8_t>(); }};

namespace {

constexpr TbRGBColor kBlack{0, 0, 0};
constexpr TbRGBColor kTrack{0xE000, 0xE000, 0xE000};
constexpr TbRGBColor kBox{0xC000, 0xC000, 0xC000};
constexpr int16_t kScrollBarSize = 16;
constexpr uint16_t kVerticalScrollBar = 0x0200;
constexpr uint16_t kHorizontalScrollBar = 0x0400;

// The form a subform of a table shows: its list form, else its detail form; 0 when it names none.
// A subtable's forms are drawn as frames: their fields are not the table's.
int16_t ShownFormNumber(const SubFormObject& subform, int16_t* table) {
  // A table is stored negated: -5 is table 5. For any other value *table is left as it was.
  if (subform.tableNumber >= 0) return 0;
  *table = int16_t(-subform.tableNumber);
  // The detail form stands in only when no list form is named; a list form name that the table
  // lacks gives 0, not the detail form.
  const std::string& name = subform.listFormName.empty() ? subform.detailFormName : subform.listFormName;
  if (name.empty()) return 0;
  for (const TableFormEntry& entry : TableForms(*table))
    if (entry.name == name) return entry.formNumber;
  return 0;
}

void DrawPicture(const std::vector<uint8_t>& picture, const TbRect& at) {
  TbHandle h = picture.empty() ? nullptr : TbNewHandle(int32_t(picture.size()));
  if (!h) return;
  std::memcpy(*h, picture.data(), picture.size());
  int32_t width = 0, height = 0;
  if (PictureSize(h, &width, &height)) {
    // The picture keeps its own size and relies on the caller's clip: one 300 wide and 200 high at
    // top 50, left 20 reaches bottom 250, right 320.
    const TbRect destination{at.top, at.left, int16_t(at.top + height), int16_t(at.left + width)};
    TbDrawPicture(h, &destination);
  }
  TbDisposeHandle(h);
}

// A scroll bar's image: the track between two arrow boxes.
void DrawScrollBarImage(const TbRect& r, bool vertical) {
  TbRGBForeColor(&kTrack);
  TbPaintRect(&r);
  TbRGBForeColor(&kBlack);
  TbFrameRect(&r);
  TbRect first = r, last = r;
  if (vertical) {
    first.bottom = int16_t(r.top + kScrollBarSize);
    last.top = int16_t(r.bottom - kScrollBarSize);
  } else {
    first.right = int16_t(r.left + kScrollBarSize);
    last.left = int16_t(r.right - kScrollBarSize);
  }
  for (const TbRect& box : {first, last}) {
    TbRGBForeColor(&kBox);
    TbPaintRect(&box);
    TbRGBForeColor(&kBlack);
    TbFrameRect(&box);
  }
}

void DrawSubform(LayoutEditor& editor, SubFormObject& subform) {
  const TbRect r = editor.FormToWindowRect(subform.bounds);
  int16_t table = 0;
  const int16_t form = ShownFormNumber(subform, &table);
  // Made again only when what the subform shows changed.
  const std::string key = std::to_string(subform.tableNumber) + "/" + std::to_string(form);
  if (subform.previewKey != key) {
    // The key is stored even when the picture comes back empty, so a form that cannot be drawn is
    // not asked for again at every update.
    subform.previewKey = key;
    subform.previewPicture =
        form != 0 ? Installed<SubformPreviewServices>().formPicture(table, form) : std::vector<uint8_t>();
  }
  TbRegion* saved = TbNewRgn();
  TbGetClip(saved);
  TbRegion* clip = TbNewRgn();
  TbRectRgn(clip, &r);
  TbSectRgn(clip, saved, clip);
  TbSetClip(clip);
  if (!subform.previewPicture.empty()) DrawPicture(subform.previewPicture, r);
  // Restored before the scroll bars, which lie outside r and would be cut away.
  TbSetClip(saved);
  TbDisposeRgn(clip);
  TbDisposeRgn(saved);
  TbRGBForeColor(&kBlack);
  if (subform.previewPicture.empty() || subform.borderStyle != 0) TbFrameRect(&r);
  if (subform.subFormFlags & kHorizontalScrollBar)
    DrawScrollBarImage(TbRect{r.bottom, r.left, int16_t(r.bottom + kScrollBarSize), r.right}, false);
  if (subform.subFormFlags & kVerticalScrollBar)
    DrawScrollBarImage(TbRect{r.top, r.right, r.bottom, int16_t(r.right + kScrollBarSize)}, true);
}

}  // namespace

void DrawSubformObjects(LayoutEditor& editor) {
  for (int16_t page : {int16_t(0), editor.CurrentPage()}) {
    LayoutObjectIterator it(editor.GetLayoutObjectAt(page), false, true, false);
    for (; it.current; it.current = it.following, it.Advance()) {
      LayoutObject* o = it.current;
      // A layer number past the last one counts as layer 0, which also keeps the index inside the
      // array.
      if (!o->IsSubForm() || !editor.Header().layers[o->layer < kLayerCount ? o->layer : 0].visible) continue;
      DrawSubform(editor, *static_cast<SubFormObject*>(o));
    }
    // When the current page is page 0 both entries of the list are the same; leaving here keeps it
    // from being drawn twice.
    if (page == editor.CurrentPage()) break;
  }
}
