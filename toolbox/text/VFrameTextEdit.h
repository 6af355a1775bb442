// VFrameTextEdit: the frame every enterable text area stands on. It owns one NativeTextEdit and
// forwards every text operation to it, keeps the edit's rectangle in step with the frame, maps the
// frame's 24-bit option word onto the edit's options (option n of 1..18 at bit 1 << (n - 1), the
// visibility at 0x40000, options 19..23 at 0x80000..0x800000), converts colours and text, and
// hands drops to an owner's handler. Scope arguments: 0 the whole text, 1 the selection.
#pragma once

#include <cstdint>
#include <string>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/views/VFrame.h"

class NativeTextEdit;
class VFrameTextEdit;
class VPoint;
class VShape;

// A drop handed to the owner of a text-edit frame.
class VFrameTextEditDropInfo {
 public:
  virtual ~VFrameTextEditDropInfo();
  void SetData(const uint8_t* bytes, int32_t length, int32_t kind);
  void SetPosition(int32_t position) { fPosition = position; }
  int32_t GetPosition() const { return fPosition; }
  int32_t GetKind() const { return fKind; }
  int32_t GetLength() const { return fLength; }
  // Kinds 3 and 4 8-bit text, 2 UTF-16 text, 1 the plain text of rich text; others leave it.
  void GetText(VString& text) const;

 private:
  int32_t fPosition = 0;
  uint8_t* fData = nullptr;
  int32_t fLength = 0;
  int32_t fKind = 3;
};

using VFrameTextEditDropHandler = bool (*)(VFrameTextEdit* frame, VFrameTextEdit* target,
                                           VFrameTextEditDropInfo* info, int32_t data);

constexpr int16_t kTextReplaceAll = 0, kTextReplaceSelection = 1;

class VFrameTextEdit : public VFrame {
 public:
  VFrameTextEdit(VFrame* parent, uint32_t options, const VShape* shape, const VPoint* margins);
  ~VFrameTextEdit() override;

  void SetPosition(int32_t x, int32_t y, int16_t mode) override;
  void SetSize(int32_t width, int32_t height, int16_t mode) override;
  void Draw(VPainter& painter) override;
  int16_t HandleKey(VKeySwitch& key) override;
  bool MouseDown(VClic& clic) override;
  // A porting-layer mouse-down or mouse-up (global point) handed to the edit; after a single press the
  // selection follows the mouse while the button is held. Other kinds of event are left: false.
  bool HandleMouseEvent(const TbEventRecord& event, int16_t clickCount = 1);
  void HandleWheel(VClic& clic) override;
  void LoseFocus(VFrame* newFocus) override;
  void TakeFocus() override;
  void Idle(bool mouseDown) override;
  intptr_t SendMessage(VFrame* sender, int32_t code, intptr_t parameter) override;
  int32_t GetEditState() override;
  bool HandlesUndo() override { return true; }

  virtual int32_t GetText(VString& text, int32_t first, int32_t last);
  virtual void Cut();
  virtual void Copy();
  virtual void Paste();
  virtual void Undo();
  virtual bool CanUndo();
  virtual void Redo();
  virtual bool CanRedo();
  virtual void Clear();
  virtual void InsertText(const std::u16string& text, int32_t position);
  virtual void SetActive(bool active);
  virtual void SetText(const VString& text, int16_t mode);  // mode kTextReplaceSelection: the selection only
  // The interactive spell check of the frame's whole text in the spelling dialog; false when no
  // dialog was shown (spelling unavailable).
  bool SpellCheck();
  using VFrame::GetText;
  using VFrame::SetText;

  void SetOption(uint32_t bit, int32_t value);
  int32_t GetOption(uint32_t bit) const;
  void SetOptions(uint32_t word);
  uint32_t GetOptions() const;

  int16_t GetFontName(std::u16string& name, int16_t scope);
  int16_t GetFontSize(int32_t* size, int16_t scope);
  int16_t GetBold(int16_t* value, int16_t scope);
  int16_t GetItalic(int16_t* value, int16_t scope);
  int16_t GetUnderline(int16_t* value, int16_t scope);
  int16_t GetStrikeout(int16_t* value, int16_t scope);
  void SetFontName(const std::u16string& name, int16_t scope);
  void SetFontNumber(int16_t fontNumber, int16_t scope);
  void SetFontSize(int32_t size, int16_t scope);
  void SetCharSet(int16_t charSet, int16_t scope);
  void SetBold(bool on, int16_t scope);
  void SetItalic(bool on, int16_t scope);
  void SetUnderline(bool on, int16_t scope);
  void SetStrikeout(bool on, int16_t scope);
  void SetTextColor(uint32_t color, int16_t scope);  // a Windows colour value
  void SetTextColor(const TbRGBColor& color, int16_t scope);
  void SetBackColor(uint32_t color, int16_t scope);
  void SetAutomaticColor(int16_t scope);
  void SetBackgroundColor(uint32_t color);
  void SetBackgroundColor(const TbRGBColor& color);
  void SetJustification(int16_t kind, bool keepSelection);
  void SetJustificationCached(int16_t kind, bool keepSelection);
  int16_t GetJustification();
  void SelectAll();
  void SetSelection(int32_t first, int32_t last);
  void GetSelection(int32_t* first, int32_t* last);
  int32_t CharFromPoint(int32_t x, int32_t y);
  int32_t GetLineCount();
  void SetMaxLength(int32_t n);
  int32_t GetMaxLength() const;
  void GetTextExtent(int32_t* width, int32_t* height);
  void ScrollToSelection(bool toEnd);
  void ScrollLines(int32_t n, bool keepPosition);
  // The pixels the text is scrolled sideways; a new value is kept within the text.
  int32_t GetHorizontalScroll();
  void SetHorizontalScroll(int32_t h);
  int32_t FirstVisibleChar();
  int32_t FirstVisibleLine();
  void SetIntlManager(int32_t code) { fIntlCode = code; }
  int32_t GetIntlManagerCode() const { return fIntlCode; }
  VFrameTextEditDropHandler SetDropHandler(VFrameTextEditDropHandler handler, int32_t data);
  void SetLinksNeedControl(uint8_t on);
  // Draws the frame's text into a device context at a rectangle of it.
  void DrawInto(HDC dc, const RECT& rect);

  NativeTextEdit* GetNativeEdit() const { return nativeEdit; }

  uint8_t fModified = 0;  // owners read and clear it

 private:
  static bool DropCallback(NativeTextEdit* edit, const uint8_t* data, int32_t length, int32_t kind, POINT point,
                           void* frame);
  static int16_t OptionOfBit(uint32_t bit);
  int16_t GetEffect(uint32_t effect, int16_t* value, int16_t scope);
  void SyncBounds();
  void Refresh();

  NativeTextEdit* nativeEdit = nullptr;
  uint32_t savedBackgroundOption = 0;
  VFrameTextEditDropHandler dropHandler = nullptr;
  int32_t dropHandlerData = 0;
  int32_t justificationCache = -1;
  int32_t fIntlCode = 0;
};

class VPainter;

// The text services take pixels: a size in points at the painter's device resolution (the screen's
// 96 an inch without a painter or device), as the painter draws it.
int32_t EditorPixelSize(double points, VPainter* painter);

// Suspends the drawing of a text-edit frame while it lives.
class VNoDrawFrameTextEdit {
 public:
  explicit VNoDrawFrameTextEdit(VFrameTextEdit* frame);
  ~VNoDrawFrameTextEdit();
  VNoDrawFrameTextEdit(const VNoDrawFrameTextEdit&) = delete;
  VNoDrawFrameTextEdit& operator=(const VNoDrawFrameTextEdit&) = delete;

 private:
  int32_t savedNoDraw;
  VFrameTextEdit* frame;
};

constexpr uint32_t kTextEditMultiLine = 0x1, kTextEditAutoVScroll = 0x4, kTextEditTransparent = 0x40,
                   kTextEditWantReturn = 0x80, kTextEditRightToLeft = 0x100, kTextEditPassword = 0x200,
                   kTextEditReadOnly = 0x400, kTextEditSunken = 0x800, kTextEditNoOption = 0x2000, kTextEditKeepSelection = 0x4000,
                   kTextEditEnabled = 0x20000, kTextEditVisible = 0x40000, kTextEditWordWrap = 0x80000,
                   kTextEditRichText = 0x200000, kTextEditDragDrop = 0x400000, kTextEditNoRedraw = 0x800000;

// The font number that marks a password area: its text is drawn as one bullet per character and never
// copied or cut out of it.
constexpr int16_t kPasswordFontNumber = 102;
constexpr char16_t kPasswordBullet = u'\u2022';
// What a password area shows for a text of that many characters when no editor draws it: Mac Roman
// bullets, as the form's drawing takes its texts.
std::string MaskedPasswordText(size_t characters);
