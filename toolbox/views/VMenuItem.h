// VMenuItem: one item of a text menu: the command it shows, its measured height, whether it is
// drawn enabled, whether choosing it flips its command between 0 and 1, and the parameter sent
// with the command. An item of a text menu joins the menu's list as it is made and leaves it as it
// goes.
#pragma once

#include <cstdint>

#include "toolbox/views/VMenuObject.h"

class VCommand;
class VString;

class VMenuItem : public VMenuObject {
 public:
  VMenuItem(VMenu* menu, int32_t commandNumber, bool toggles);
  ~VMenuItem() override;
  VMenuItem(const VMenuItem&) = delete;
  VMenuItem& operator=(const VMenuItem&) = delete;

  bool IsItem() const override { return true; }
  virtual bool HasSubmenu() const { return false; }
  virtual bool IsSeparator() const { return false; }
  virtual bool IsOwnerDrawn() const { return false; }
  virtual bool IsText() const { return false; }
  // The widths of the check, text, modifier and key columns; answers the height.
  virtual int32_t Measure(VPainter* painter, int32_t lineHeight, int32_t* checkWidth, int32_t* textWidth,
                          int32_t* modifierWidth, int32_t* keyWidth);
  virtual void Draw(VPainter*, bool, int32_t, int32_t, int32_t, int32_t, int32_t) {}
  virtual void GetText(VString& text) const;
  virtual void SetLookKind(int16_t lookKind) { fLookKind = lookKind; }

  VCommand* GetCommand() const { return fCommand; }
  void ForgetCommand(VCommand* command) {
    if (fCommand == command) fCommand = nullptr;
  }
  int32_t GetCommandNumber() const;
  int16_t GetHeight() const { return fHeight; }
  void SetEnabledFlag(bool enabled) { fEnabled = enabled; }
  bool IsEnabledFlag() const { return fEnabled; }
  void SetSmallFont(bool flag) { fSmallFont = flag; }
  bool IsSmallFont() const { return fSmallFont; }
  bool Toggles() const { return fToggles; }
  int16_t GetLookKind() const { return fLookKind; }
  int32_t GetParameter() const { return fParameter; }
  void SetParameter(int32_t parameter) { fParameter = parameter; }

 protected:
  void SetHeight(int32_t height) { fHeight = int16_t(height); }

 private:
  VCommand* fCommand;
  int16_t fHeight = 0;
  bool fEnabled = true;
  bool fToggles;
  bool fSmallFont = false;
  int16_t fLookKind = -1;
  int32_t fParameter = 0;
};
