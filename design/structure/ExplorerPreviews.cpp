// ExplorerPreviews: the table's box is drawn by the structure window's own routine, with the view's
// origin and metrics set for the picture for the time of the drawing, so that the preview and the
// window never differ. A form is outlined from its stored objects (as the layout editor does without
// the runtime's drawing), scaled down to the pane when it is larger.
#include "design/structure/ExplorerPreviews.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "design/formeditor/FormEditingContext.h"
#include "design/formeditor/LayoutSubforms.h"
#include "design/structure/ExplorerItems.h"
#include "design/structure/StructureFont.h"
#include "design/structure/StructureRecords.h"
#include "design/structure/StructureWindow.h"
#include "design/structure/TableNaming.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/TableDescriptors.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbShapes.h"
#include "toolbox/dialogs/ChoiceLists.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/grids/HierLists.h"
#include "toolbox/system/IndexedStrings.h"
#include "toolbox/system/PluginTable.h"
#include "toolbox/values/PStrings.h"

namespace {

constexpr int16_t kMargin = 5;
constexpr uint8_t kBold = 1;
constexpr TbRGBColor kWhite{0xFFFF, 0xFFFF, 0xFFFF};
constexpr TbRGBColor kBlack{0, 0, 0};
constexpr TbRGBColor kObjectFrame{0x6000, 0x6000, 0x6000};
constexpr TbRGBColor kRed{0xDD00, 0, 0};
constexpr int16_t kComponentTexts = 445, kDisabledItem = 7, kLocationItem = 8;

// The stored text is a Pascal string, its length in the first byte; a length of 0 gives the
// fallback, so the caller has something to draw when the item is empty.
std::string IndexedOr(int16_t list, int16_t item, const char* fallback) {
  unsigned char text[256];
  GetIndexedString(text, list, item);
  return text[0] ? std::string(reinterpret_cast<const char*>(text + 1), text[0]) : std::string(fallback);
}

// Measured from the font set in the current port at the moment of the call, so the result depends
// on the last UseStructureFont.
int16_t LineHeight() {
  TbFontInfo info{};
  TbGetFontInfo(&info);
  return int16_t(info.ascent + info.descent + info.leading);
}

// Multiplies before dividing, so the fraction is lost only once, at the end, and is cut off, not
// rounded: 50 at 300 / 400 gives 37, not 37.5.
int16_t Scaled(int32_t value, int32_t numerator, int32_t denominator) { return int16_t(value * numerator / denominator); }

// The scale num / den that fits a width and height into the room: 1 when they fit, never above.
void FitInto(int32_t width, int32_t height, int32_t roomH, int32_t roomV, int32_t* num, int32_t* den) {
  *num = 1, *den = 1;
  // Both sides must fit for the scale to stay 1; one that is too long shrinks both alike.
  if (width <= roomH && height <= roomV) return;
  // Cross-multiplied, this asks whether roomH / width is the smaller ratio, without a division; 64
  // bits keep the products from overflowing. For 400 x 200 in a room of 300 x 180, 60000 is at
  // most 72000, so the scale is 300 / 400 and the result 300 x 150.
  if (int64_t(roomH) * height <= int64_t(roomV) * width) *num = roomH, *den = width;
  else *num = roomV, *den = height;
}

// The form's objects outlined, a group's members inside it; fields and variables named.
void OutlineObjects(const std::vector<StoredObject>& objects, int16_t h, int16_t v, int32_t num, int32_t den) {
  for (const StoredObject& o : objects) {
    TbRect r{int16_t(v + Scaled(o.bounds.top, num, den)), int16_t(h + Scaled(o.bounds.left, num, den)),
             int16_t(v + Scaled(o.bounds.bottom, num, den)), int16_t(h + Scaled(o.bounds.right, num, den))};
    // An object that scaling has flattened keeps one pixel, so that its frame still has an extent:
    // a top of 8 and a bottom of 10 at 1 / 4 both become 2, and the bottom is set to 3.
    if (r.bottom <= r.top) r.bottom = int16_t(r.top + 1);
    if (r.right <= r.left) r.right = int16_t(r.left + 1);
    TbRGBForeColor(&kObjectFrame);
    TbFrameRect(&r);
    TbRGBForeColor(&kBlack);
    // Data objects by their names, texts by their texts; shapes and the rest by their frames alone.
    const bool named = o.classCode == kClassField || o.classCode == kClassVariable || o.classCode == kClassSubForm;
    const std::string label = o.classCode == kClassText ? o.text : named ? o.name : std::string();
    // The sizes tested are the scaled ones, while the label is drawn in the port's font at its
    // usual size; a box shrunk below 12 x 10 therefore keeps its frame alone.
    if (!label.empty() && r.bottom - r.top >= 10 && r.right - r.left >= 12) {
      unsigned char text[256];
      ToPString(label, text, 255);
      TbRect inside{int16_t(r.top + 1), int16_t(r.left + 1), int16_t(r.bottom - 1), int16_t(r.right - 1)};
      // Clipped one pixel inside the frame, so that a long label neither crosses its own border
      // nor runs into the neighbouring objects.
      TbClipRect(&inside);
      TbFontInfo info{};
      TbGetFontInfo(&info);
      TbMoveTo(int16_t(r.left + 2), int16_t(r.top + 1 + info.ascent));
      TbDrawString(text);
      // The clip is opened wide again before going on; otherwise the members and the objects that
      // follow would be cut to this label's box.
      TbRect all{-32000, -32000, 32000, 32000};
      TbClipRect(&all);
    }
    // The members get the same h and v as their group, so their bounds are read in the form's
    // coordinates, not relative to the group.
    OutlineObjects(o.members, h, v, num, den);
  }
}

}  // namespace

// A frame turned inside out counts as size 0. With no size or no world the constructor leaves
// fWorld null, and everything that follows rests on that: Ready answers false, Picture gives null,
// the drawing methods do nothing and the destructor restores no port.
PreviewRecorder::PreviewRecorder(const TbRect& frame)
    : fWidth(int16_t(std::max(0, frame.right - frame.left))), fHeight(int16_t(std::max(0, frame.bottom - frame.top))) {
  if (fWidth <= 0 || fHeight <= 0) return;
  const TbRect bounds{0, 0, fHeight, fWidth};
  TbGWorldPtr world = nullptr;
  if (TbNewGWorld(&world, 32, &bounds, nullptr, nullptr, 0) != 0 || !world) return;
  fWorld = world;
  // The port in use is saved before the switch, and only once the world exists, so a saved port is
  // there whenever the destructor has a world to dispose of.
  TbGetGWorld(&fSavedPort, &fSavedDevice);
  TbSetGWorld(&world->port, nullptr);
  TbRGBBackColor(&kWhite);
  TbRGBForeColor(&kBlack);
  TbEraseRect(&bounds);
  TbPenNormal();
  // Set after the switch, since the font belongs to the port; the line heights measured later
  // depend on it.
  UseStructureFont(0);
  // Despite the name, this holds the top of the next line: the drawing methods add the font's
  // ascent to it to reach the baseline.
  fBaseline = kMargin;
}

PreviewRecorder::~PreviewRecorder() {
  if (!fWorld) return;
  // The earlier port comes back before the world goes, so that the current port never points into
  // a disposed world.
  TbSetGWorld(fSavedPort, fSavedDevice);
  TbDisposeGWorld(fWorld);
}

void PreviewRecorder::Skip(int16_t lines) { fBaseline = int16_t(fBaseline + lines * LineHeight()); }

void PreviewRecorder::DrawLine(const std::string& text, uint8_t face, const TbRGBColor* colour) {
  if (!fWorld) return;
  TbRGBForeColor(colour ? colour : &kBlack);
  UseStructureFont(face);
  TbFontInfo info{};
  TbGetFontInfo(&info);
  unsigned char p[256];
  ToPString(text, p, 255);
  TbMoveTo(kMargin, int16_t(fBaseline + info.ascent));
  TbDrawString(p);
  // Advances while the line's own face is still set, so a bold line takes the bold height; the
  // plain face and black are put back afterwards for the next caller.
  fBaseline = int16_t(fBaseline + LineHeight());
  UseStructureFont(0);
  TbRGBForeColor(&kBlack);
}

void PreviewRecorder::DrawPreviewLine(const PreviewLine& line) {
  if (!fWorld) return;
  constexpr int16_t kIconColumn = 37, kIconWidth = 28, kIconHeight = 16;
  // Taken before the line's face is set, so it is the plain face's height: the constructor and
  // both drawing methods leave that face in the port.
  const int16_t height = LineHeight();
  int16_t h = kMargin;
  if (line.icon != 0) {
    // The icon is centred on the text line. With a line top of 40 and a height of 12 the middle is
    // 46, and the box runs from 38 to 54 down and from 9 to 37 across.
    const int16_t middle = int16_t(fBaseline + height / 2);
    const TbRect box{int16_t(middle - kIconHeight / 2), int16_t(kIconColumn - kIconWidth), int16_t(middle + kIconHeight / 2),
                     kIconColumn};
    DrawIconRefInPort(line.icon, box, true, false);
    h = kIconColumn;
  }
  TbFontInfo info{};
  unsigned char text[256];
  UseStructureFont(line.face);
  TbGetFontInfo(&info);
  const int16_t baseline = int16_t(fBaseline + info.ascent);
  ToPString(line.head, text, 255);
  TbMoveTo(h, baseline);
  TbDrawString(text);
  if (!line.tail.empty()) {
    TbPoint pen{};
    // The pen now stands where the head ended, which is the least position at which the tail can
    // start without covering it.
    TbGetPen(&pen);
    UseStructureFont(0);
    ToPString(line.tail, text, 255);
    // The tail keeps its column unless the head has passed it: with column 120, a head ending at
    // 90 puts the tail at 120, and one ending at 140 puts it at 140. It shares the head's baseline
    // even when the faces differ.
    TbMoveTo(line.tailColumn > pen.h ? line.tailColumn : pen.h, baseline);
    TbDrawString(text);
  }
  UseStructureFont(0);
  // An icon's line is as high as its box.
  fBaseline = int16_t(fBaseline + (line.icon != 0 ? std::max<int16_t>(height, kIconHeight + 2) : height));
}

TbHandle PreviewRecorder::Picture() { return fWorld ? PictureOfWorld(fWorld) : nullptr; }

TbHandle DrawTablePreview(int16_t table, const TbRect& frame) {
  TbHandle descriptor = GetTableDescriptor(table);
  if (!descriptor) return nullptr;
  PreviewRecorder recorder(frame);
  // Left before the view is touched, so there is nothing to put back on this path.
  if (!recorder.Ready()) return nullptr;
  StructureView& view = TheStructureView();
  // The box placed at the margin for the drawing; the window's own view is put back after it.
  const StructureMetrics metrics = view.metrics;
  const int16_t originH = view.originH, originV = view.originV;
  // A font height of 0 marks metrics not measured yet. Those measured here serve this drawing
  // alone, because the saved copy replaces them below.
  if (view.metrics.fontHeight == 0) view.metrics = MeasureStructure();
  TableBox box;
  box.descriptor = descriptor;
  box.table = table;
  TableNameOf(table, box.name);
  ComputeBoxSize(box, false);
  const TbRect place = DescriptorBox(descriptor);
  // The origin is moved, not the table: a box stored at left 200 gets the origin 195 and so falls
  // at 5 in the picture, and the descriptor's own place is not altered.
  view.originH = int16_t(place.left - kMargin);
  view.originV = int16_t(place.top - kMargin);
  DrawTableBox(box);
  view.originH = originH;
  view.originV = originV;
  view.metrics = metrics;
  // The picture is made before the recorder's destructor runs, while its world still exists.
  return recorder.Picture();
}

TbHandle DrawFormPreview(int16_t table, int16_t formNumber, const TbRect& frame, TbHandle descriptor,
                         const std::string& heading) {
  FormEditingContext form;
  // Without a descriptor the table's own is used. A result other than 0 means the form could not
  // be opened, and no offscreen world is made for it.
  if (form.OpenFormOutlines(descriptor ? descriptor : TableDescriptor(table), table, formNumber) != 0) return nullptr;
  PreviewRecorder recorder(frame);
  if (!recorder.Ready()) return nullptr;
  unsigned char tableName[256];
  TableNameOf(table, tableName);
  recorder.DrawLine(heading.empty()
                        ? "[" + std::string(reinterpret_cast<const char*>(tableName + 1), tableName[0]) + "]" + form.Name()
                        : heading,
                    kBold);
  // The drawing starts 2 pixels below the heading line; a line height of 12 puts it at 19.
  const int16_t top = int16_t(kMargin + LineHeight() + 2);
  // At least 1 each way, so that a pane smaller than its margins cannot lead to a zero or negative
  // scale.
  const int32_t roomH = std::max(1, recorder.Width() - 2 * kMargin), roomV = std::max(1, recorder.Height() - top - kMargin);
  // The form as the forms runtime draws it, the whole of it in the pane (scaled down when larger, never
  // up); a subtable's form, or one the runtime cannot draw, by the outlines of the objects on every page
  // (page 0) and on the first page, scaled the same way.
  const bool tablesOwn = !descriptor || descriptor == TableDescriptor(table);
  const std::vector<uint8_t> drawn =
      tablesOwn ? Installed<SubformPreviewServices>().formPicture(table, formNumber) : std::vector<uint8_t>();
  TbHandle picture = drawn.empty() ? nullptr : TbNewHandle(int32_t(drawn.size()));
  int32_t pictureWidth = 0, pictureHeight = 0;
  if (picture) std::memcpy(*picture, drawn.data(), drawn.size());
  int32_t num = 1, den = 1;
  // A picture whose size cannot be read, or is empty, falls to the outlines too, and its handle is
  // still disposed of below.
  if (picture && PictureSize(picture, &pictureWidth, &pictureHeight) && pictureWidth > 0 && pictureHeight > 0) {
    FitInto(pictureWidth, pictureHeight, roomH, roomV, &num, &den);
    // In a pane of 400 x 300 with top at 19 the room is 390 x 276. A picture of 800 x 600 is bound
    // by the height, so the scale is 276 / 600 and the rectangle runs from 19 to 295 down and from
    // 5 to 373 across.
    const TbRect at{top, kMargin, int16_t(top + Scaled(pictureHeight, num, den)),
                    int16_t(kMargin + Scaled(pictureWidth, num, den))};
    TbDrawPicture(picture, &at);
  } else {
    FitInto(std::max<int32_t>(form.Width(), 1), std::max<int32_t>(form.Height(), 1), roomH, roomV, &num, &den);
    // The pages are laid over one another at the same place and scale; a form with a single page
    // stops after it.
    for (size_t page = 0; page < std::min<size_t>(form.Pages().size(), 2); ++page)
      OutlineObjects(form.Pages()[page].objects, kMargin, top, num, den);
  }
  if (picture) TbDisposeHandle(picture);
  return recorder.Picture();
}

TbHandle DrawPluginPreview(int16_t plugin, const TbRect& frame) {
  const PluginEntry* entry = PluginTableAt(plugin);
  if (!entry) return nullptr;
  PreviewRecorder recorder(frame);
  if (!recorder.Ready()) return nullptr;
  // The name is cut to 63 characters, whatever its length byte says.
  recorder.DrawLine(std::string(reinterpret_cast<const char*>(entry->name + 1), std::min<size_t>(entry->name[0], 63)),
                    kBold);
  if (!entry->active) {
    recorder.Skip(1);
    recorder.DrawLine(IndexedOr(kComponentTexts, kDisabledItem, "Disabled"), kBold, &kRed);
  }
  char path[1024];
  // A plug-in without a library, or one whose path the system cannot give (a result of 0), gets no
  // location lines.
  if (entry->library && GetModuleFileNameA(static_cast<HMODULE>(entry->library), path, sizeof path) > 0) {
    recorder.Skip(1);
    recorder.DrawLine(IndexedOr(kComponentTexts, kLocationItem, "Location: "), 0);
    recorder.DrawLine(path, 0);
  }
  return recorder.Picture();
}

TbHandle DrawChoiceListPreview(int16_t number, const TbRect& frame) {
  // Without a module manager there is nothing to ask, and the list is shown.
  if (ModuleMgr* modules = TheModuleMgr(); modules && !modules->IsObjectViewable(kChoiceListType, number))
    return nullptr;
  const int16_t width = int16_t(frame.right - frame.left), height = int16_t(frame.bottom - frame.top);
  if (width <= 0 || height <= 0) return nullptr;
  HierList list;
  InitHierList(&list, false, 255);
  // A failed load still disposes of the list, since it has been initialised by then; the exits
  // above come before that and have nothing to release.
  if (LoadHierListFromResource(number, &list, false) != 0) {
    DisposeHierList(&list);
    return nullptr;
  }
  // Every sub-list open: an expansion shows lines that may hold sub-lists of their own.
  for (bool opened = true; opened;) {
    opened = false;
    UpdateHierListLines(&list);
    for (int32_t line = 1; line <= list.lineCount; ++line) {
      HierItem item = GetHierListLineItem(&list, line);
      // The test for items already expanded is what ends the loop: each pass opens at least one
      // more item or is the last. Items uncovered by a pass are met in the next one, after the
      // lines are rebuilt.
      if (item && GetHierListItemChildren(item) && !IsHierListItemExpanded(item, &list)) {
        SetHierListItemExpanded(item, &list, true);
        opened = true;
      }
    }
  }
  UpdateHierListLines(&list);
  // Lines count from 1, so 0 selects none.
  list.selectedLine = 0;
  list.boundsRect = TbRect{0, 0, height, width};
  list.fontSize = kStructureFontSize;
  TbHandle picture = nullptr;
  {
    VOffscreenPainter painter(width, height, 32);
    if (painter.GetBits()) {
      // The layout runs after the bounds, the font size and the expansions are set, and before the
      // drawing that uses it.
      LayoutHierList(&list, painter, false);
      DrawHierList(&list, painter);
      std::unique_ptr<VPictData> drawn(painter.GetPicture());
      // The wrapper is deleted at the end of this block; detaching its data first lets the picture
      // outlive it and pass to the caller.
      if (drawn) picture = static_cast<TbHandle>(drawn->DetachData());
    }
  }
  DisposeHierList(&list);
  return picture;
}
