// VI_Handler_XP: the Windows XP look of form objects: every object kind with a counterpart among
// the theme classes is drawn with the theme's parts and states, through a CXPTheme that opens the
// class a drawing needs and pops it before returning; everything else, and everything while the
// application is not themed (asked at each drawing), is drawn by the Windows 2000 look.
#pragma once

#include <cstdint>

#include "platform/host/HostThemeTypes.h"
#include "toolbox/looks/CXPTheme.h"
#include "toolbox/looks/VI_Handler_2000.h"

class VI_Handler_XP : public VI_Handler_2000 {
 public:
  VI_Handler_XP();
  ~VI_Handler_XP() override;

  void Initialize() override;
  void Terminate() override;
  void GetTextRect(VIObj& object, TbRect& out) override;
  bool IsButtonLike(VIObj& object) override;
  void PrepareObject(VIObj& object) override;
  void GetDrawRect(VIObj& object, TbRect& out) override;
  bool IsTransparent(VIObj& object) override;
  bool NeedsBufferWhenPrinting(VIObj& object) override;
  bool NeedsBufferOnScreen(VIObj& object) override;
  bool HasBevelMenu(VIObj& object) override;
  void DrawPushButton(VIObj& object) override;
  void DrawCheckBox(VIObj& object) override;
  void DrawPlainObject(VIObj& object) override;
  void DrawComboBox(VIObj& object) override;
  void DrawPopupMenu(VIObj& object) override;
  void DrawGroupBox(VIObj& object) override;
  void DrawThermometer(VIObj& object) override;
  void DrawRuler(VIObj& object) override;
  void DrawTabControl(VIObj& object) override;
  void DrawScrollBar(VIObj& object) override;
  void LayoutTabs(VIObj& object) override;
  int16_t GetObjectLook(VIObj& object) override;
  TbRect& GetBevelContentRect(TbRect& out, VIObj& object, VI_BevelInfoBlock& block) override;
  void DrawBevelFrame(VIObj& object, const TbRect& rect, int16_t state, bool enabled, int16_t style,
                      int16_t arrowKind) override;
  bool SetBevelTextColor(VIObj& object, int16_t state, bool enabled, int16_t style) override;

  bool IsThemed();
  // The class's colour property; else BUTTON part 1's text colour in the state; else the system's
  // button text.
  void GetThemeTextColor(int32_t themeClass, int part, int state, int property, COLORREF* out);
  void GetThemeTextRGB(int32_t themeClass, int part, int state, int property, TbRGBColor* out);
  // GetThemePartSize, scaled from the screen's resolution to the printer's when printing.
  HRESULT GetPartSize(bool printing, HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size);
  // When the object's drawing prints, its coordinates scaled from 72 to the device's resolution.
  void ScaleRectForPrinting(VIObj& object, RECT* rect);

  CXPTheme& GetTheme() { return fTheme; }

 private:
  int16_t ThemedCheckState(const VIObj& object) const;

  CXPTheme fTheme;
  bool fHasBackgroundEx = false;
  int32_t fScreenPixelsX = 96;
  int32_t fScreenPixelsY = 96;
};

// Opens a theme class for one drawing and pops it when the drawing ends (only when it opened).
class ThemeClassScope {
 public:
  ThemeClassScope(CXPTheme& theme, int32_t themeClass)
      : fTheme(theme), fOpen(theme.OpenThemeClass(nullptr, themeClass)) {}
  ~ThemeClassScope() {
    if (fOpen) fTheme.PopThemeClass();
  }
  ThemeClassScope(const ThemeClassScope&) = delete;
  ThemeClassScope& operator=(const ThemeClassScope&) = delete;
  bool open() const { return fOpen; }

 private:
  CXPTheme& fTheme;
  bool fOpen;
};

inline RECT AsRECT(const TbRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
inline TbRect AsTbRect(const RECT& r) {
  return TbRect{int16_t(r.top), int16_t(r.left), int16_t(r.bottom), int16_t(r.right)};
}
