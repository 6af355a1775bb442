// VI_BevelInfoBlock: what a bevel button carries in its title: one parameter string of fields
// separated by the program's list separator (the title, two picture references, where the title
// goes relative to the picture, the style, the margins, the pop-up menu ...). The block parses it,
// loads the pictures (strips of four state frames: normal, pressed, highlighted, disabled) and
// lays out the picture and title rectangles for the object's state. VI_BevelInfoBlockRef gives a
// look the block of an object: the one its run-time bevel object keeps, or one of its own.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"

class VCachedBitmap;
class VFormObject;
class VIObj;

// Bevel styles the looks draw differently.
enum : int16_t {
  kBevelSquare = 0,
  kBevelPlainFrame = 1,  // a 3D frame pressed and released by the object's value
  kBevelButton = 2,
  kBevelToolbarButton = 3,
  kBevelBackground = 4,  // a background strip of four frames; the content sinks while pressed
  kBevelMacFlat = 7,     // the Mac OS flat frame shown while the mouse is over it
  kBevelToggle = 8,
  kBevelToggleBox = 9,
  kBevelStretchedBackground = 1966,
  kBevelTiledBackground = 1967,
  kBevelToolbarArrow = 1969,
  kBevelHeader = 1970,
  kBevelGroupFrame = 1971,
  kBevelTreeGlyph = 1972,
  kBevelBarBackground = 2000,
  kBevelGroupHeader = 2001,
  kBevelGroupBody = 2002,
  kBevelSpecialHeader = 2010,
  kBevelSpecialBody = 2011,
};

// How the pop-up menu opens: not at all, from the whole button, from the arrow part.
enum : int16_t { kBevelNoMenu = 0, kBevelMenuWhole = 1, kBevelMenuFromArrow = 2 };
// The parts PartAt answers.
enum : int16_t { kBevelOutside = 0, kBevelBody = 1, kBevelArrowPart = 2 };

class VI_BevelInfoBlock : public VObject {
 public:
  VI_BevelInfoBlock();
  explicit VI_BevelInfoBlock(VFormObject* formObject);
  explicit VI_BevelInfoBlock(VIObj& object);
  ~VI_BevelInfoBlock() override;
  VI_BevelInfoBlock(const VI_BevelInfoBlock&) = delete;
  VI_BevelInfoBlock& operator=(const VI_BevelInfoBlock&) = delete;

  void Reset();
  void SetFromFormObject(VFormObject* formObject, bool reset);
  void SetFromObject(VIObj& object, bool reset);
  void UpdateLayout(VIObj& object);  // the layout when needed, else only the frames placed
  bool IsClickable() const;
  int16_t PartAt(TbPoint point) const;

  // ":" n a picture of the program's resources, "?" n the database's picture with its mask, any
  // other reference a picture variable; null for an empty reference.
  VCachedBitmap* LoadPicture(const unsigned char* reference);
  void LoadPictures();
  void ParseParameters(const unsigned char* text);
  // A bevel button's parameter text with its first field, the title, replaced; the fields after it
  // (the pictures and the pop-up part) kept. Texts are length-prefixed, the result cut to 255.
  static void ReplaceTitleField(const unsigned char* text, const unsigned char* title, unsigned char* out);
  void Layout(VIObj& object);
  void PlaceFrames(VIObj& object);
  bool ConvertLineBreaks(VIObj& object);
  void MeasureTitle(VIObj& object, int16_t* width, int16_t* height);
  void ResolveTitleReference(VIObj& object);

  VCachedBitmap* GetPicture() const { return picture; }
  VCachedBitmap* GetBackground() const { return background; }
  const unsigned char* GetTitle() const { return title; }
  bool ShowsTitle() const { return showTitle != 0; }
  bool ShowsPicture() const { return showPicture != 0; }
  int16_t GetExtra() const { return extra; }
  bool IsMultiLine() const { return multiLine != 0; }
  bool UnderlinesTitle() const { return lastParam != 0; }

  uint8_t parsed = 0;
  uint8_t needsLayout = 1;
  unsigned char title[256] = {};
  int32_t titleScript = 0;
  unsigned char pictureRef[256] = {};
  VCachedBitmap* picture = nullptr;
  int16_t pictureWidth = 0;
  int16_t pictureHeight = 0;
  unsigned char backgroundRef[256] = {};
  VCachedBitmap* background = nullptr;
  int16_t backgroundWidth = 0;
  int16_t backgroundHeight = 0;
  int16_t titlePosition = 0;
  uint8_t showTitle = 0;
  uint8_t showPicture = 0;
  int16_t style = kBevelPlainFrame;
  int16_t marginH = 10;
  int16_t marginV = 10;
  int16_t extra = 0;
  TbRect titleRect{};
  TbRect pictureRect{};
  TbRect pictureFrameRect{};
  TbRect backgroundFrameRect{};
  TbRect arrowRect{};
  TbRect buttonRect{};
  TbRect contentRect{};
  uint8_t multiLine = 0;
  int16_t menuKind = kBevelNoMenu;
  int16_t lastParam = 0;
  VFormObject* formObject = nullptr;

 private:
  void ReleasePictures();
  // Which of the four state frames shows: 0 normal, 1 pressed, 2 highlighted, 3 disabled.
  int16_t StateFrame(VIObj& object) const;
};

class VI_BevelInfoBlockRef : public VObject {
 public:
  explicit VI_BevelInfoBlockRef(VIObj& object);
  ~VI_BevelInfoBlockRef() override;
  VI_BevelInfoBlockRef(const VI_BevelInfoBlockRef&) = delete;
  VI_BevelInfoBlockRef& operator=(const VI_BevelInfoBlockRef&) = delete;

  VI_BevelInfoBlock* block = nullptr;
  uint8_t owned = 0;
};
