// VIObj: an interface object: one object of a form as a look handler needs it to draw it and to
// follow the mouse over it: what it is (its look kind), where, whether it is enabled, pressed,
// focused or highlighted, its value, title, font and colours, and the drawing context that every
// drawing of it passes through. Interface objects are short-lived values that their callers build
// whenever they draw or track an object, filled from their own data or from a running form's
// object.
#pragma once

#include <cstdint>

#include "toolbox/looks/VIObj_DrawingContext.h"
#include "toolbox/looks/VIStruct.h"
#include "toolbox/values/VObject.h"

class VFormContext;
class VFormObject;
class VI_Handler;
class VIntlMgr;
struct FormObjectLayout;

class VIObj;
// Draws the object through its handler (the one given, the current default one).
void DrawWithLookHandler(VIObj& object, int16_t flags, VI_Handler* handler);

class VIObj : public VObject {
 public:
  VIObj();
  VIObj(const VIObj& other);
  explicit VIObj(const VIStruct& record);
  explicit VIObj(VFormObject* formObject);
  ~VIObj() override;
  VIObj& operator=(const VIObj&) = delete;

  // Zeroes the record (object type 255), forgets the form object and the handlers, and takes the
  // international manager of index 0; the highlight state stays.
  void Clear();
  // The form object type, and with derive its look kind: 2 and 28 push buttons, 3 radio buttons,
  // 4 check boxes, 12 to 14 gauges, 16 tab controls, 18 to 20 bevel buttons, 22 button grids, 24 pop-ups,
  // 25 and 26 combo boxes, 29 splitters, all others plain objects.
  void SetObjectKind(uint8_t objectType, bool derive);
  void SetFromFormObject(VFormObject* formObject);
  // The filling itself, from what the form object's layout record and state give.
  void SetFromLayout(const FormObjectLayout& layout, VFormObject* formObject);

  // The object's own handler, else the one given, else the look manager's current default one;
  // null without a look manager.
  VI_Handler* GetLookHandler(VI_Handler* handler) const;

  // What the handler does for the object (each through GetLookHandler).
  void DrawPart(int16_t part, int32_t value, VI_Handler* handler);
  bool TrackMouse(TbPoint* start, VI_Handler* handler);  // true when the object was clicked
  void ApplyColors(int16_t flags, VI_Handler* handler);   // the port keeps the colours
  void GetColors(TbRGBColor* fore, TbRGBColor* back, VI_Handler* handler);
  void PrepareObject(VI_Handler* handler);
  void GetTextRect(TbRect* out, VI_Handler* handler);
  void GetBounds(TbRect* out, VI_Handler* handler);
  bool UpdateButtonLike(VI_Handler* handler);
  void UpdateDrawRect(VI_Handler* handler);
  int16_t FindTabAt(TbPoint point, TbRect* out, VI_Handler* handler);
  // A rendering of the form object kept as the background of buffered drawing; without a form
  // object, the placeholder drawn over the rectangle.
  void RenderToCache(const TbRect* rect);

  void BeginDrawing(TbPort* port, int16_t mode);
  void EndDrawing(bool restoreColors) { drawingContext.End(restoreColors); }
  void ApplyFont();
  bool SelectCachedBuffer();
  void DisposeCachedBuffer();
  void BeginBuffer(const TbRect& rect) { drawingContext.BeginOffscreen(rect, data.cachedBuffer); }
  void EndBuffer() { drawingContext.EndOffscreen(); }
  void InsetBounds(int16_t dh, int16_t dv);
  HDC GetDrawingDC() const;
  bool IsDesignOrDrawing() const { return designMode || drawingContext.IsInDrawing(); }
  void PushOrigin() { drawingContext.PushOrigin(); }
  void PopOrigin() { drawingContext.PopOrigin(); }

  int16_t GetTitleLength() const;  // 0 without a title
  // The title cut to 63 characters and split at its first ";" into the text before (first) and
  // after (second); false without a ";" (first holds the whole title). Without a title the two
  // are items 1 and 2 of string list 145, and the answer is true.
  bool SplitTitle(unsigned char* second, unsigned char* first) const;
  // The title's two parts at the program's list separator, read as reals; 0 for a missing part.
  void GetTitleRange(double* first, double* second) const;
  int16_t GetScriptCode() const;

  // Sets bounds and the geometry that mirrors it.
  void SetBounds(const TbRect& bounds);
  void SetIntlManager(VIntlMgr* manager);  // retained

  int32_t hiliteState = kHiliteNormal;
  int16_t width = 0;
  int16_t height = 0;
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  VIStruct data;
  VIObj_DrawingContext drawingContext;
  uint8_t ownsItems = 0;
  uint8_t designMode = 0;
  int16_t resolveInDesign = 0;
  unsigned char titleBuffer[256] = {};
  uint8_t hasFont = 0;
  int16_t fontId = 0;
  int16_t fontSize = 0;
  int16_t fontStyle = 0;
  int16_t clicked = 0;
  int16_t clickKind = 0;
  VIntlMgr* intlManager = nullptr;
  VFormObject* formObject = nullptr;
  VFormContext* formContext = nullptr;
  VI_Handler* lookHandler = nullptr;

 private:
  void UpdateGeometry();
  void FillActiveObject(const FormObjectLayout& layout);
  void FillPopupTitle(const FormObjectLayout& layout);
};
