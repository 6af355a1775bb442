// ThemeEntryTypes: the signatures of the visual-styles library's entries, as the binding calls them
// and as their fall-backs answer.
#pragma once

#include <cstdint>

#include "platform/host/HostThemeTypes.h"

using OpenThemeDataProc = HTHEME (*)(HWND, const char16_t*);
using CloseThemeDataProc = HRESULT (*)(HTHEME);
using DrawThemeBackgroundProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const RECT*);
using DrawThemeBackgroundExProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, const DTBGOPTS*);
using DrawThemeTextProc = HRESULT (*)(HTHEME, HDC, int, int, const char16_t*, int, uint32_t, uint32_t, const RECT*);
using GetThemeBackgroundContentRectProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
using GetThemeBackgroundExtentProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, RECT*);
using GetThemePartSizeProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, THEMESIZE, SIZE*);
using GetThemeTextExtentProc = HRESULT (*)(HTHEME, HDC, int, int, const char16_t*, int, uint32_t, const RECT*,
                                           RECT*);
using GetThemeTextMetricsProc = HRESULT (*)(HTHEME, HDC, int, int, TEXTMETRICW*);
using GetThemeBackgroundRegionProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HRGN*);
using HitTestThemeBackgroundProc = HRESULT (*)(HTHEME, HDC, int, int, uint32_t, const RECT*, HRGN, POINT,
                                               uint16_t*);
using DrawThemeEdgeProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, uint32_t, uint32_t, RECT*);
using DrawThemeIconProc = HRESULT (*)(HTHEME, HDC, int, int, const RECT*, HIMAGELIST, int);
using IsThemePartDefinedProc = BOOL (*)(HTHEME, int, int);
using IsThemeBackgroundPartiallyTransparentProc = BOOL (*)(HTHEME, int, int);
using GetThemeColorProc = HRESULT (*)(HTHEME, int, int, int, COLORREF*);
using GetThemeMetricProc = HRESULT (*)(HTHEME, HDC, int, int, int, int*);
using GetThemeStringProc = HRESULT (*)(HTHEME, int, int, int, char16_t*, int);
using GetThemeBoolProc = HRESULT (*)(HTHEME, int, int, int, BOOL*);
using GetThemeIntProc = HRESULT (*)(HTHEME, int, int, int, int*);
using GetThemeEnumValueProc = HRESULT (*)(HTHEME, int, int, int, int*);
using GetThemePositionProc = HRESULT (*)(HTHEME, int, int, int, POINT*);
using GetThemeFontProc = HRESULT (*)(HTHEME, HDC, int, int, int, LOGFONTW*);
using GetThemeRectProc = HRESULT (*)(HTHEME, int, int, int, RECT*);
using GetThemeMarginsProc = HRESULT (*)(HTHEME, HDC, int, int, int, const RECT*, MARGINS*);
using GetThemeIntListProc = HRESULT (*)(HTHEME, int, int, int, INTLIST*);
using GetThemePropertyOriginProc = HRESULT (*)(HTHEME, int, int, int, int*);
using SetWindowThemeProc = HRESULT (*)(HWND, const char16_t*, const char16_t*);
using GetThemeFilenameProc = HRESULT (*)(HTHEME, int, int, int, char16_t*, int);
using GetThemeSysColorProc = COLORREF (*)(HTHEME, int);
using GetThemeSysColorBrushProc = HBRUSH (*)(HTHEME, int);
using GetThemeSysBoolProc = BOOL (*)(HTHEME, int);
using GetThemeSysSizeProc = int (*)(HTHEME, int);
using GetThemeSysFontProc = HRESULT (*)(HTHEME, int, LOGFONTW*);
using GetThemeSysStringProc = HRESULT (*)(HTHEME, int, char16_t*, int);
using GetThemeSysIntProc = HRESULT (*)(HTHEME, int, int*);
using IsThemeActiveProc = BOOL (*)();
using IsAppThemedProc = BOOL (*)();
using GetWindowThemeProc = HTHEME (*)(HWND);
using EnableThemeDialogTextureProc = HRESULT (*)(HWND, uint32_t);
using IsThemeDialogTextureEnabledProc = BOOL (*)(HWND);
using GetThemeAppPropertiesProc = uint32_t (*)();
using SetThemeAppPropertiesProc = void (*)(uint32_t);
using GetCurrentThemeNameProc = HRESULT (*)(char16_t*, int, char16_t*, int, char16_t*, int);
using GetThemeDocumentationPropertyProc = HRESULT (*)(const char16_t*, const char16_t*, char16_t*, int);
using DrawThemeParentBackgroundProc = HRESULT (*)(HWND, HDC, const RECT*);
using EnableThemingProc = HRESULT (*)(BOOL);
