// The items of a text menu that are not plain commands' items: a separator line, an item with a
// text and an optional icon, and an item that shows its command's name.
#pragma once

#include <cstdint>

#include "toolbox/values/VStrInMem.h"
#include "toolbox/views/VMenuItem.h"

class VIcon;
class VValueSingle;

enum : int16_t {
  kMenuMarkNone = 0,
  kMenuMarkCheck = 48,
  kMenuMarkBullet = 49,
  kMenuMarkMixed = 50,
};

class VMenuItemLine : public VMenuItem {
 public:
  explicit VMenuItemLine(VMenu* menu);
  bool IsSeparator() const override { return true; }
  int32_t Measure(VPainter* painter, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                  int32_t* modifierWidth, int32_t* keyWidth) override;
  void Draw(VPainter* painter, bool selected, int32_t width, int32_t checkColumn, int32_t textColumn,
            int32_t modifierColumn, int32_t keyColumn) override;
};

class VMenuItemText : public VMenuItem {
 public:
  // The item owns the icon, which may be null.
  VMenuItemText(VMenu* menu, int32_t commandNumber, const VString& text, VIcon* icon, bool toggles);
  ~VMenuItemText() override;
  VMenuItemText(const VMenuItemText&) = delete;
  VMenuItemText& operator=(const VMenuItemText&) = delete;

  bool IsText() const override { return true; }
  bool IsOwnerDrawn() const override { return fIcon != nullptr; }
  void GetText(VString& text) const override { text.AssignString(fText); }
  int32_t Measure(VPainter* painter, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                  int32_t* modifierWidth, int32_t* keyWidth) override;
  virtual int32_t MeasureContent(VPainter*) { return 0; }
  void Draw(VPainter* painter, bool selected, int32_t width, int32_t checkColumn, int32_t textColumn,
            int32_t modifierColumn, int32_t keyColumn) override;
  virtual void DrawContent(VPainter*, bool, int32_t, int32_t, int32_t, int32_t, int32_t) {}
  // The mark shown before the text for the command's value and its group's value.
  virtual int16_t GetMark(const VValueSingle* commandValue, const VValueSingle* groupValue,
                          int32_t commandNumber) const;

  VIcon* GetIcon() const { return fIcon; }

 private:
  VStr<255> fText;
  VIcon* fIcon;
};

class VMenuItemName : public VMenuItemText {
 public:
  VMenuItemName(VMenu* menu, int32_t commandNumber, bool toggles);
  void GetText(VString& text) const override;
};
