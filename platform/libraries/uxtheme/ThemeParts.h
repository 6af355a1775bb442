// ThemeParts: the parts of the theme classes as the visual style of Windows XP shows them (its
// blue scheme): their drawing, their sizes, the margins of their content and their colours. A part
// this style has no drawing for draws nothing; a question it has no answer for answers false.
#pragma once

#include <cstdint>

#include "platform/host/HostThemeTypes.h"
#include "platform/libraries/uxtheme/ThemeCanvas.h"

enum ThemeClass : int {
  kThemeButton,
  kThemeToolbar,
  kThemeHeader,
  kThemeTab,
  kThemeScrollBar,
  kThemeTrackBar,
  kThemeProgress,
  kThemeEdit,
  kThemeComboBox,
  kThemeGlobals,
  kThemeRebar,
  kThemeTreeView,
  kThemeExplorerBar,
  kThemeClassCount,
};

// The class of a name, without regard to case; -1 for a class the style does not have.
int ThemeClassOfName(const char16_t* name);

// omit: DTBG_OMITBORDER, DTBG_OMITCONTENT.
void DrawThemePart(ThemeCanvas& canvas, int themeClass, int part, int state, uint32_t omit);
// The edge of the style's three-dimensional elements, in its own greys; BF_ADJUST shrinks *inside.
void DrawThemeEdgeBox(ThemeCanvas& canvas, uint32_t edge, uint32_t flags, Box* inside);

bool ThemePartSize(int themeClass, int part, const RECT* rect, THEMESIZE kind, SIZE* size);
// How far the content lies inside the part's rectangle.
bool ThemeContentMargins(int themeClass, int part, MARGINS* margins);
bool ThemeColorProperty(int themeClass, int part, int state, int property, COLORREF* color);
bool ThemeIntProperty(int themeClass, int part, int state, int property, int* value);
bool ThemeMarginsProperty(int themeClass, int part, int state, int property, MARGINS* margins);
