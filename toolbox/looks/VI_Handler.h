// VI_Handler: a look handler, which draws interface objects of forms (VIObj) in one platform
// appearance and answers what drawing and tracking ask: the look's colours, the rectangles of an
// object's parts, which tracker follows the mouse. This base defines every operation with a
// default (most drawings only invert the object's rectangle), the drawing sequence all looks share,
// the colour lookup, and the drawings that several looks keep: tab controls, combo boxes, bevel
// buttons, Boolean pairs and object texts.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class LookTextFrame;
class VI_BevelInfoBlock;
class VI_ThermoRulerInfo;
class VI_Tracker;
class VIObj;
class VIStruct;
class VIntlMgr;
class VLookHandler;
struct TbRegion;

// Handler kinds: the looks' colour tables.
enum : int16_t {
  kHandlerMacOS = 1,
  kHandler311 = 2,
  kHandler2000 = 3,
  kHandlerPlatinum = 4,
};

// The operations a caller asks through PerformRequest.
enum : int16_t {
  kRequestDraw = 3,
  kRequestApplyColors = 5,
  kRequestButtonLike = 6,
  kRequestPrepare = 7,
  kRequestDrawRect = 8,
};

class VI_Handler : public VObject {
 public:
  explicit VI_Handler(int16_t kind);
  ~VI_Handler() override;
  VI_Handler(const VI_Handler&) = delete;
  VI_Handler& operator=(const VI_Handler&) = delete;

  virtual void Initialize();
  virtual void Terminate();
  // Clears notHandled; look kinds 0 to 8 get the default item lists.
  virtual void SetDefaultItems(VIObj& object);
  virtual void DrawObject(VIObj& object);  // by look kind; other kinds draw nothing
  virtual int16_t GetHalfHeight(VIObj& object);
  virtual void DrawPart(VIObj& object, int16_t part, int32_t value);
  virtual void GetTextRect(VIObj& object, TbRect& out);
  virtual void ApplyObjectColors(VIObj& object);
  virtual void GetObjectColors(VIObj& object, TbRGBColor& fore, TbRGBColor& back);
  virtual bool IsButtonLike(VIObj& object);
  virtual void PrepareObject(VIObj& object);
  virtual void GetDrawRect(VIObj& object, TbRect& out);
  virtual bool IsTransparent(VIObj& object);
  virtual bool NeedsBufferWhenPrinting(VIObj& object);
  virtual bool NeedsBufferOnScreen(VIObj& object);
  virtual bool HasBevelMenu(VIObj& object);
  virtual TbRect& GetBounds(TbRect& out, VIObj& object);
  virtual void GetExtraMargins(VIObj& object, int16_t& h, int16_t& v);
  virtual void DrawPlaceholder(VIObj& object);
  virtual void DrawPushButton(VIObj& object);
  virtual void DrawCheckBox(VIObj& object);
  virtual void DrawPlainObject(VIObj& object);
  virtual void DrawRectangle(VIObj& object);
  virtual void DrawRoundRect(VIObj& object);
  virtual void DrawThermometer(VIObj& object);
  virtual void DrawRuler(VIObj& object);
  virtual void DrawTabControl(VIObj& object);
  virtual void DrawButtonGrid(VIObj& object);
  virtual void DrawComboBox(VIObj& object);
  virtual void DrawPopupMenu(VIObj& object);
  virtual void DrawGroupBox(VIObj& object);
  virtual void DrawPressedEdge(VIObj& object);
  virtual void DrawDial(VIObj& object);
  virtual void DrawLine(VIObj& object);
  virtual void DrawBooleanPair(VIObj& object);
  virtual void DrawOval(VIObj& object);
  virtual void DrawSplitter(VIObj& object);
  virtual void DrawScrollBar(VIObj& object);
  virtual void DrawBevelButton(VIObj& object);
  // Justification 9 right, 11 centred, anything else left; the text is Macintosh characters, in
  // the manager's character set when one is given.
  virtual void DrawObjectText(VIObj& object, const unsigned char* text, int16_t length, const TbRect& rect,
                              int16_t justification, int16_t ignored, bool wrap, VIntlMgr* manager);
  virtual void ClickTab(VIObj& object, TbPoint& point);
  virtual void LayoutTabs(VIObj& object);
  // The look's own colours for colour codes; false when it has none (the base).
  virtual bool GetLookColor(int32_t code, TbRGBColor& out);
  virtual VLookHandler* GetColorTable();
  virtual bool GetGridCellRect(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows, TbRect& out);
  virtual int16_t GetGridCellAt(const TbRect& bounds, int16_t columns, int16_t rows, int16_t fallback,
                                TbPoint point);
  virtual void DrawGridCellFrame(const TbRect& bounds, int16_t cell, int16_t columns, int16_t rows, bool pressed);
  virtual void ShiftPressedContent(VIObj& object);
  virtual VI_Tracker* CreateTracker(VIObj& object);
  virtual int16_t GetObjectLook(VIObj& object);
  virtual TbRect& GetBevelContentRect(TbRect& out, VIObj& object, VI_BevelInfoBlock& block);
  virtual void DrawBevelArrow(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style);
  virtual void DrawBevelFrame(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style,
                              int16_t arrowKind);
  virtual bool SetBevelTextColor(VIObj& object, int16_t state, bool enabled, int16_t style);

  // The drawing sequence: begin a drawing on the current port, the object's font, an offscreen
  // buffer when asked or needed, the cached background, the object's colours, the drawing by look
  // kind, the buffer copied back, the drawing ended with the port's colours restored.
  void Draw(VIObj& object, int16_t flags, bool cachedBackground, bool forceBuffer);
  void DrawPartOf(VIObj& object, int16_t part, int32_t value);
  int16_t MeasureHalfHeight(VIObj& object);
  void ApplyColorsOf(VIObj& object, int16_t flags);
  void UpdateDrawRectOf(VIObj& object);
  bool UpdateButtonLikeOf(VIObj& object);
  void GetColor(int32_t code, TbRGBColor& out);
  void SetForeColorFromTable(int32_t entry);
  void SetBackColorFromTable(int32_t entry);
  void DrawCachedBackground(VIObj& object);
  void Reinitialize();
  void Shutdown();
  void PerformRequest(VIStruct& record);
  void DrawSampleScrollBar(const TbRect& rect);
  bool TrackMouse(VIObj& object, TbPoint start);
  int16_t FindTabAt(VIObj& object, TbPoint point, TbRect& out);
  void MeasureText(const unsigned char* text, int16_t length, int16_t* width, int16_t* height, int16_t justification,
                   int16_t ignored, bool wrap, VIntlMgr* manager);
  void SetBevelTitleColor(VIObj& object, int16_t state, bool enabled, int16_t style);
  void DrawScrollArrowButton(const TbRect& rect, int16_t direction, bool enabled);
  // A tab control as it prints: laid out by this base along the top, the pane and each tab only
  // outlined in colour table entry 10, icons and labels; true when the strip overflows, which
  // leaves the scroll buttons to the caller.
  bool DrawTabOutlines(VIObj& object);
  TbRegion* BuildTabClip(VIObj& object);  // a new region, the caller's
  void DrawGraduation(VIObj& object, VI_ThermoRulerInfo& info, int16_t tickBase, bool noLabels, bool thumbOffset);
  bool DrawHiddenPopupMarker(VIObj& object);
  // The look's colour -7, else entry 30 of its colour table: the lines of flat bevel frames.
  TbRGBColor LineColor();
  void DrawRaisedBevelFrame(VIObj& object, const TbRect& rect, int16_t state, int16_t style);

  int16_t GetKind() const { return kind; }
  LookTextFrame* GetTextFrame() const { return textFrame; }

 protected:
  int16_t kind;
  LookTextFrame* textFrame = nullptr;  // owned; made by the looks that lay out titles in one

 private:
  void InvertBounds(VIObj& object);
};

// A handle of the texts of string list 803 named by the zero-terminated item numbers: a 16-bit
// count and the length-prefixed texts; null when memory is short.
TbHandle BuildItemList(const int16_t* items);

// A title clipped to the rectangle and laid out as a text box: justification 9 right, 11 centred,
// anything else left.
void DrawObjectTextBox(const unsigned char* text, int16_t length, const TbRect& rect, int16_t justification);
