// LabelEditingArea: the label editor's editing area over the program's label: the label shown
// centred and zoomed down when it does not fit, the objects placed, selected, moved, resized,
// arranged, duplicated, deleted and pasted, shapes drawn with the tools and fields and texts
// dropped from the dialog. Coordinates are the area's window coordinates; objects are kept at zoom 1
// and shown through ZoomRect. Every edit that changes the label first writes the whole label into
// the area's one-level undo snapshot.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbPorts.h"
#include "platform/porting/TbTypes.h"

class VPainter;

enum : int16_t {
  kToolArrow = 1,
  kToolRectangle = 2,
  kToolRoundRect = 3,
  kToolOval = 4,
  kToolLine = 5,
  kToolAlignRight = 6,
  kToolAlignLeft = 7,
  kToolAlignBottom = 8,
  kToolAlignTop = 9,
  kToolAlignVerticalCentres = 10,
  kToolAlignHorizontalCentres = 11,
  kToolDistributeVertically = 12,
  kToolDistributeHorizontally = 13,
  kToolBringToFront = 14,
  kToolSendToBack = 15,
  kToolDuplicate = 16,
};

// The pending-properties values that name no object.
constexpr int16_t kPendingNone = 0, kPendingEmptyClick = -1, kPendingKey = -2;
constexpr int16_t kHandleHitBase = 10000;

// Replies of the area events, and the cursors of the design resource file.
constexpr uint32_t kAreaKeyTab = 110, kAreaKeyNotHandled = 112, kAreaChanged = 301;
constexpr uint32_t kAreaDragRefused = 1, kAreaDragAccepted = 20299;  // the runtime's kAreaTakesDrag
constexpr int16_t kCursorDrag = 1301, kCursorDrawing = 1302, kCursorPlain = 1303, kCursorHandle = 1304;

// The editor's palette as the dialog shows it; objects made in the area take their look from it.
struct LabelPalette {
  int16_t foreColor = 16;  // "pp_PicPop_ForeCol" item
  int16_t backColor = 1;   // "pp_PicPop_BackCol" item
  int16_t thickness = 2;   // "pp_PicPop_Thick" item
  int16_t frame = 2;       // "pp_PicPop_Frame" item
  int16_t fill = 21;       // "pp_PicPop_Fill" item
  int16_t fontNumber = 1;
  std::string fontName;
  int16_t fontSize = 9;
  uint8_t style = 0;
  int16_t justification = 0;
};

// The patterns of the pattern popups, items 2 up (item n shows pattern n - 1 of the list).
constexpr int16_t kPatternCount = 38;
void LabelPattern(int16_t number, uint8_t pattern[8]);
// A picture's frame from its header; empty for a picture too short to have one.
TbRect PictureFrame(const std::vector<uint8_t>& picture);

TbRect ZoomRect(const TbRect& rect);
TbRect UnzoomRect(const TbRect& rect);
// The area's rectangle becomes the editing area when that is empty, and the label rectangle and the
// zoom are worked out for it.
void MeasureLabelArea(const TbRect& area);
// The label rectangle and the zoom for the area, the objects left where they are.
void PlaceLabelRect(struct LabelRecord& label, const TbRect& area);

int16_t HitTestHandles(TbPoint point);
int16_t HitTestObjects(TbPoint point);
int16_t HitTestLabel(TbPoint point);

// Line height of an object's font in the current port, and the lines of its caption.
int16_t LabelLineHeight(int16_t index);
int16_t CountTextLines(int16_t index);
// The caption of one field (index 0), or of the field list of object index.
std::string GetFieldObjectCaption(int16_t index, int16_t table, int16_t field);

void InitLabelObjectFromPalette(int16_t index, uint8_t selected);
void ApplyPaletteToSelection(int16_t what, bool shift);

// Adding objects: false, after a beep, when the label is full or memory short.
bool AddShapeObject(int16_t kind, const TbRect& bounds, int16_t direction);
bool AddTextObject(const std::string& text, const TbPoint* point);
bool AddPictureObject(std::vector<uint8_t> picture);
bool AddFieldToLabel(int16_t object, int16_t table, int16_t field, uint8_t type, bool newLine, bool defaultLook,
                     const TbPoint* point);
// Whether a field object takes one more field, and whether a field of that type can be dropped.
bool FieldObjectTakesField(int16_t index);
bool FieldTypeCanBeDropped(uint8_t type);

void TakeAreaSnapshot();
void UndoLabelEdit();

// Arranging the selection (each takes a snapshot first).
void AlignObjects(int16_t tool);
void AlignCentres(int16_t tool);
void DistributeObjects(int16_t tool, bool shift, bool option);
void BringToFront();
void BringForward();
void SendToBack();
void SendBackward();
void DuplicateSelection();
void SurroundSelection(int16_t digit);
void SelectAll();
void DeselectAll();
void DeleteSelectedObjects();
void PasteIntoLabel();
// The tools 6 to 16 acting on the selection, as the tool grid asks.
void RunArrangeTool(int16_t tool, bool shift, bool option);

// A key typed in the area (character code and modifiers): the reply of the area event.
uint32_t LabelAreaKey(uint8_t character, uint16_t modifiers);
// A click in the area: true when the label changed (the reply 301).
bool LabelAreaMouseDown(TbPoint point, uint16_t modifiers);
// Dragging from the dialog: the area's answer to a drag that enters (from the dialog or not), moves
// over the point, and a drop of a text or of a field at the point.
uint32_t LabelAreaDragEnter(bool fromThisDialog);
void LabelAreaDragOver(TbPoint point);
bool LabelAreaDropText(const std::string& text, TbPoint point);
bool LabelAreaDropField(int16_t table, int16_t field, uint8_t type, TbPoint point, bool shift);
// The cursor the area shows at the point: 1301 to 1304.
int16_t LabelAreaCursor(TbPoint point, uint16_t modifiers);

// Draws the area (the background, the label and its objects) unless it is marked drawn.
void DrawLabelArea(VPainter& painter, const TbRect& area, bool force);
void InvalidateLabelArea();
// A rectangle of the current port's window marked for drawing (nothing for a port of no window).
void InvalidateFrontRect(const TbRect& rect);
// The same in a port's window, that port current for the time of it; 0.
int16_t InvalidateRectInPort(TbPort* port, const TbRect& rect);
