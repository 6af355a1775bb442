// ExplorerPreviews: the explorer's drawn previews. A builder draws into an offscreen world of the
// preview pane's size, in the structure's font, and the pixels drawn are kept as a picture that the
// pane's picture variable shows: a table as the structure window draws its box, a form as the layout
// editor outlines its objects.
#pragma once

#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

struct PreviewLine;
struct TbGWorld;
struct TbPort;

// While it lives, the current port is an offscreen world of the frame's size, erased white, with the
// structure's font; the port before it comes back at its end.
class PreviewRecorder {
 public:
  explicit PreviewRecorder(const TbRect& frame);
  ~PreviewRecorder();
  PreviewRecorder(const PreviewRecorder&) = delete;
  PreviewRecorder& operator=(const PreviewRecorder&) = delete;

  bool Ready() const { return fWorld != nullptr; }
  int16_t Width() const { return fWidth; }
  int16_t Height() const { return fHeight; }
  // A text line 5 pixels from the left, in the face (bold 1, italic 2) and colour (black without one),
  // below the one before.
  void DrawLine(const std::string& text, uint8_t face, const TbRGBColor* colour = nullptr);
  void Skip(int16_t lines);  // empty lines
  // An item's preview line: its icon in the 28 x 16 box before column 37 (the text then starts there),
  // its head in its face, its tail plain.
  void DrawPreviewLine(const PreviewLine& line);
  // A new picture of what was drawn; null when nothing could be recorded.
  TbHandle Picture();

 private:
  TbGWorld* fWorld = nullptr;
  TbPort* fSavedPort = nullptr;
  void* fSavedDevice = nullptr;
  int16_t fWidth = 0, fHeight = 0;
  int16_t fBaseline = 0;
};

// The table (from 1) as a box of its fields, as the structure window draws it, at 5, 5 of the frame;
// null for no such table.
TbHandle DrawTablePreview(int16_t table, const TbRect& frame);
// The form of the table (its number in the table's form list) as the layout editor outlines it: each
// object's frame, scaled to fit, a field or variable with its name; the form's name in bold above. A
// form of the older flat layout is outlined the same way. Null when the form cannot be read.
// A subtable's form is read from the subtable's descriptor and headed with the name given.
TbHandle DrawFormPreview(int16_t table, int16_t formNumber, const TbRect& frame, TbHandle descriptor = nullptr,
                         const std::string& heading = std::string());
// The loaded plug-in (its place in the plug-in table, from 1): its name in bold (a library's version
// block, where the name would come from, is not kept by this system's libraries), "Disabled" in bold
// red when it may not be called, and for one loaded from a library file the file's full path. Null
// for no such plug-in.
TbHandle DrawPluginPreview(int16_t plugin, const TbRect& frame);
// The choice list (its number) as its hierarchical list draws it, every item with a sub-list expanded,
// nothing selected, in the frame's size. Null when its component keeps it from being viewed or it
// cannot be read.
TbHandle DrawChoiceListPreview(int16_t number, const TbRect& frame);
