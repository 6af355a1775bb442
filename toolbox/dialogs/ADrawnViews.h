// ADrawnViews: the framework's views that draw themselves with the porting layer's drawing calls:
// icons and pictures, user items, etched frames and lines, a rectangle panel, static text, the
// splitter bar between panes and the picture buttons of tool windows.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/porting/TbTypes.h"
#include "toolbox/dialogs/AView.h"

// Declared only, so fIcon's unique_ptr cannot destroy it from here: the constructor and destructor
// of APixButtonView must be defined where AIcon.h is included.
class AIcon;

// The inline constructors below store their code in fKind, so a view's kind can be told without
// its C++ type. The codes do not follow the class names: "Rect" is the frame, while the rectangle
// panel is "eRec".
constexpr uint32_t kViewKindIcon = TbFourCC("ICON");
constexpr uint32_t kViewKindPicture = TbFourCC("PICT");
constexpr uint32_t kViewKindUserItem = TbFourCC("uItm");
constexpr uint32_t kViewKindPopUpMenu = TbFourCC("PopM");
constexpr uint32_t kViewKindFrame = TbFourCC("Rect");
constexpr uint32_t kViewKindLine = TbFourCC("Line");
constexpr uint32_t kViewKindRectPanel = TbFourCC("eRec");
constexpr uint32_t kViewKindStaticText = TbFourCC("sTxt");
constexpr uint32_t kViewKindSlider = TbFourCC("eSEP");
constexpr uint32_t kViewKindPixButton = TbFourCC("Pixb");

constexpr int16_t kSliderThickness = 5;
constexpr int16_t kHorizontalSliderCursor = 352;
constexpr int16_t kVerticalSliderCursor = 500;

class AIconView : public AView {
 public:
  AIconView() { fKind = kViewKindIcon; }
  void DrawContent() override;
  // fIconNumber is private, so a subclass that overrides this must call it to change the number
  // that GetIconNumber answers.
  virtual void SetIconNumber(int16_t number);
  int16_t GetIconNumber() const { return fIconNumber; }

 private:
  int16_t fIconNumber = 0;
};

class APictureView : public AView {
 public:
  APictureView() { fKind = kViewKindPicture; }
  void DrawContent() override;
  void SetPictureNumber(int16_t number);
  int16_t GetPictureNumber() const { return fPictureNumber; }

 private:
  int16_t fPictureNumber = 0;
};

// A place for its window to draw or handle.
class AUserItemView : public AView {
 public:
  AUserItemView() {
    fKind = kViewKindUserItem;
    // Set here because a user item has no content of its own but may still take the focus for its
    // window.
    fFocusable = 1;
  }
};

class APopUpMenuView : public AView {};

// Shapes never take clicks.
class AShapeView : public AView {
 public:
  // Both tests answer false whatever the bounds, so a frame around other items does not claim the
  // points inside it.
  bool ContainsPoint(TbPoint) override { return false; }
  bool GetRegion(TbRegion*) override { return false; }

 protected:
  int16_t fPenWidth = 1;
  int16_t fPenHeight = 1;
  int16_t fPenMode = 8;
};

class AFrameView : public AShapeView {
 public:
  AFrameView() { fKind = kViewKindFrame; }
  void DrawContent() override;
};

class ALineView : public AShapeView {
 public:
  ALineView() { fKind = kViewKindLine; }
  void DrawContent() override;
};

class ARectView : public AShapeView {
 public:
  ARectView();
  void DrawContent() override;

 private:
  TbRGBColor fBackground{};
};

class AStaticTextView : public AView {
 public:
  AStaticTextView();
  ~AStaticTextView() override;
  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void SetText(const unsigned char* text) override;
  void DrawContent() override;
  const unsigned char* GetText() const;

 private:
  void SizeToText();

  // The size allows for the length byte and up to 255 characters.
  TbHandle fText = nullptr;  // 256 bytes: a length-prefixed string
  TbRGBColor fTextColor{0, 0, 0};
  TbRGBColor fBackground{};
};

// The bar between two panes; dragging it moves it along its one axis, inside the window.
class ASliderView : public AView {
 public:
  ASliderView();
  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void SetBounds(const TbRect& rect, bool redraw) override;
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  void AdjustCursor(TbPoint point, uint16_t modifiers) override;

  TbRect NormaliseRect(const TbRect& rect);
  bool IsHorizontal() const { return fHorizontal != 0; }
  // Only stores the limits: the bar is neither moved nor redrawn, so a position already outside
  // them stays until the bounds are next set.
  void SetLimits(const TbRect& limits) { fLimits = limits; }

 private:
  // An empty rectangle at 0,0 until SetLimits is called or another member fills it.
  TbRect fLimits{};
  uint8_t fHorizontal = 0;
};

class APixButtonView : public AView {
 public:
  APixButtonView(int16_t icon, intptr_t command, int16_t helpList, int16_t helpIndex);
  ~APixButtonView() override;

  bool InitFromAttributes(const unsigned char* title, const ItemAttributes* attributes) override;
  void SetBounds(const TbRect& rect, bool redraw) override;
  void DrawContent() override;
  void Click(TbPoint point, uint16_t modifiers, bool mouseUp) override;
  void TrackMouse(TbPoint point) override;
  bool Hit(TbPoint point, uint16_t modifiers) override;
  bool Hit2(TbPoint point, uint16_t modifiers) override;
  int32_t GetValue() override;
  void SetValue(int32_t value) override;
  // Changes only the stored value; the button's look does not depend on this call.
  void SetCommand(intptr_t command) override { fCommand = command; }
  intptr_t GetCommand() override { return fCommand; }
  void AdjustCursor(TbPoint point, uint16_t modifiers) override;

  virtual void DrawNormal();
  virtual void DrawPressed();
  // A disabled button looks like a normal one unless a subclass overrides this; overriding
  // DrawNormal alone changes both looks.
  virtual void DrawDisabled() { DrawNormal(); }
  virtual void GetIconSize(int16_t* height, int16_t* width);

  void DrawIconAt(int16_t left, int16_t top);
  TbRect SizeRectToIcon(const TbRect& rect);
  void SetIcon(int16_t number);
  // Tests the handle and not the text, so a title of length 0 held in a handle still counts as a
  // title.
  bool HasTitle() const { return fTitle != nullptr; }
  uint8_t GetPressState() const { return fPressState; }

 private:
  void DrawIconIn(const TbRect& rect);
  void DrawTitle();

  // This number, the command and the two help values have no default, so a constructor must set
  // all four; the members after them start at zero or null.
  int16_t fIconNumber;
  intptr_t fCommand;
  int16_t fHelpList;
  int16_t fHelpIndex;
  uint8_t fPressState = 0;
  uint8_t fToggle = 0;
  TbHandle fTitle = nullptr;
  std::unique_ptr<AIcon> fIcon;
};
