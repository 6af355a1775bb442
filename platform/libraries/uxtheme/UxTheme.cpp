// UxTheme: the stand-in of the system's visual-styles library, a shared object the programs load
// by name. The application counts as themed with the blue scheme of the XP style: the entries the
// looks use open the data of a class, draw its parts, give their sizes, content rectangles,
// margins and colours, and draw the style's edges, through the program's drawing layer. The entries
// nothing of ours calls are left out, so that the programs take their fall-backs for them.
// Built with Q9_THEME_WITHOUT_BACKGROUND_EX, it lacks DrawThemeBackgroundEx as older versions do.
#include <set>

#include "platform/host/HostLibraryServices.h"
#include "platform/host/HostThemeTypes.h"
#include "platform/libraries/uxtheme/ThemeCanvas.h"
#include "platform/libraries/uxtheme/ThemeParts.h"

struct HostThemeData {
  int themeClass;
};

namespace {

const HostLibraryServices* gServices = nullptr;

// The data handed out and not yet closed; anything else is not a theme handle.
std::set<HTHEME>& OpenData() {
  static std::set<HTHEME> open;
  return open;
}

bool IsOpen(HTHEME theme) { return theme && OpenData().count(theme) != 0; }

RECT Outset(const RECT& r, const MARGINS& m, int sign) {
  return RECT{r.left - sign * m.cxLeftWidth, r.top - sign * m.cyTopHeight, r.right + sign * m.cxRightWidth,
              r.bottom + sign * m.cyBottomHeight};
}

HRESULT Draw(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip, uint32_t omit) {
  if (!IsOpen(theme)) return E_HANDLE;
  if (!rect || !dc) return E_FAIL;
  ThemeCanvas canvas(gServices, dc, *rect, clip);
  if (canvas.ok()) DrawThemePart(canvas, theme->themeClass, part, state, omit);
  return S_OK;
}

}  // namespace

#define Q9_EXPORT extern "C" __attribute__((visibility("default")))

Q9_EXPORT bool Q9LibraryAttach(const HostLibraryServices* services) {
  if (!services || services->version != kLibraryServicesVersion) return false;
  gServices = services;
  return true;
}

Q9_EXPORT BOOL IsAppThemed() { return 1; }

Q9_EXPORT HTHEME OpenThemeData(HWND, const char16_t* classList) {
  int themeClass = ThemeClassOfName(classList);
  if (themeClass < 0) return nullptr;
  HTHEME theme = new HostThemeData{themeClass};
  OpenData().insert(theme);
  return theme;
}

Q9_EXPORT HRESULT CloseThemeData(HTHEME theme) {
  if (!IsOpen(theme)) return E_HANDLE;
  OpenData().erase(theme);
  delete theme;
  return S_OK;
}

Q9_EXPORT HRESULT DrawThemeBackground(HTHEME theme, HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
  return Draw(theme, dc, part, state, rect, clip, 0);
}

#ifndef Q9_THEME_WITHOUT_BACKGROUND_EX
Q9_EXPORT HRESULT DrawThemeBackgroundEx(HTHEME theme, HDC dc, int part, int state, const RECT* rect,
                                        const DTBGOPTS* options) {
  const RECT* clip = options && (options->dwFlags & DTBG_CLIPRECT) ? &options->rcClip : nullptr;
  uint32_t omit = options ? options->dwFlags & (DTBG_OMITBORDER | DTBG_OMITCONTENT) : 0;
  return Draw(theme, dc, part, state, rect, clip, omit);
}
#endif

Q9_EXPORT HRESULT GetThemeBackgroundContentRect(HTHEME theme, HDC, int part, int, const RECT* bounds, RECT* content) {
  if (!IsOpen(theme)) return E_HANDLE;
  MARGINS m{};
  if (!bounds || !content || !ThemeContentMargins(theme->themeClass, part, &m)) return E_FAIL;
  *content = Outset(*bounds, m, -1);
  return S_OK;
}

Q9_EXPORT HRESULT GetThemeBackgroundExtent(HTHEME theme, HDC, int part, int, const RECT* content, RECT* extent) {
  if (!IsOpen(theme)) return E_HANDLE;
  MARGINS m{};
  if (!content || !extent || !ThemeContentMargins(theme->themeClass, part, &m)) return E_FAIL;
  *extent = Outset(*content, m, 1);
  return S_OK;
}

Q9_EXPORT HRESULT GetThemePartSize(HTHEME theme, HDC, int part, int, const RECT* rect, THEMESIZE kind, SIZE* size) {
  if (!IsOpen(theme)) return E_HANDLE;
  if (!size || !ThemePartSize(theme->themeClass, part, rect, kind, size)) return E_FAIL;
  return S_OK;
}

Q9_EXPORT HRESULT DrawThemeEdge(HTHEME theme, HDC dc, int, int, const RECT* rect, uint32_t edge, uint32_t flags,
                                RECT* content) {
  if (!IsOpen(theme)) return E_HANDLE;
  if (!rect || !dc) return E_FAIL;
  ThemeCanvas canvas(gServices, dc, *rect, nullptr);
  if (!canvas.ok()) return E_FAIL;
  Box inside = canvas.box();
  DrawThemeEdgeBox(canvas, edge, flags, &inside);
  if (content) {
    const Box& b = canvas.box();
    *content = RECT{rect->left + (inside.x - b.x), rect->top + (inside.y - b.y),
                    rect->right - (b.right() - inside.right()), rect->bottom - (b.bottom() - inside.bottom())};
  }
  return S_OK;
}

Q9_EXPORT HRESULT GetThemeColor(HTHEME theme, int part, int state, int property, COLORREF* color) {
  if (!IsOpen(theme)) return E_HANDLE;
  return color && ThemeColorProperty(theme->themeClass, part, state, property, color) ? S_OK : E_FAIL;
}

Q9_EXPORT HRESULT GetThemeInt(HTHEME theme, int part, int state, int property, int* value) {
  if (!IsOpen(theme)) return E_HANDLE;
  return value && ThemeIntProperty(theme->themeClass, part, state, property, value) ? S_OK : E_FAIL;
}

Q9_EXPORT HRESULT GetThemeMargins(HTHEME theme, HDC, int part, int state, int property, const RECT*,
                                  MARGINS* margins) {
  if (!IsOpen(theme)) return E_HANDLE;
  return margins && ThemeMarginsProperty(theme->themeClass, part, state, property, margins) ? S_OK : E_FAIL;
}
