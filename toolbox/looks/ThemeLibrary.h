// ThemeLibrary: the system's visual-styles library, "UxTheme.dll", loaded by name at the first
// question and bound entry by entry, so that the programs start and draw where it does not exist:
// every entry has a fall-back that answers failure, used when the library cannot be loaded. A
// failed load is not tried again until the library is unloaded.
#pragma once

#include <cstdint>

// The entries, in the order of their slots.
enum ThemeEntry : int32_t {
  kOpenThemeData,
  kCloseThemeData,
  kDrawThemeBackground,
  kDrawThemeBackgroundEx,
  kDrawThemeText,
  kGetThemeBackgroundContentRect,
  kGetThemeBackgroundExtent,
  kGetThemePartSize,
  kGetThemeTextExtent,
  kGetThemeTextMetrics,
  kGetThemeBackgroundRegion,
  kHitTestThemeBackground,
  kDrawThemeEdge,
  kDrawThemeIcon,
  kIsThemePartDefined,
  kIsThemeBackgroundPartiallyTransparent,
  kGetThemeColor,
  kGetThemeMetric,
  kGetThemeString,
  kGetThemeBool,
  kGetThemeInt,
  kGetThemeEnumValue,
  kGetThemePosition,
  kGetThemeFont,
  kGetThemeRect,
  kGetThemeMargins,
  kGetThemeIntList,
  kGetThemePropertyOrigin,
  kSetWindowTheme,
  kGetThemeFilename,
  kGetThemeSysColor,
  kGetThemeSysColorBrush,
  kGetThemeSysBool,
  kGetThemeSysSize,
  kGetThemeSysFont,
  kGetThemeSysString,
  kGetThemeSysInt,
  kIsThemeActive,
  kIsAppThemed,
  kGetWindowTheme,
  kEnableThemeDialogTexture,
  kIsThemeDialogTextureEnabled,
  kGetThemeAppProperties,
  kSetThemeAppProperties,
  kGetCurrentThemeName,
  kGetThemeDocumentationProperty,
  kDrawThemeParentBackground,
  kEnableTheming,
  kThemeEntryCount,
};

// Loads the library when it is not loaded and has not been tried; the library's address of the
// entry when it is loaded (null when it lacks it), else the fall-back.
void* GetThemeEntry(const char* name, void* fallback);
bool LoadThemeLibrary();
// Closes the classes' data, frees a loaded library, clears the tried flag and forgets every
// resolved entry.
void UnloadThemeLibrary();

// The entry's address, resolved at its first use and kept: null when a loaded library lacks it.
void* ResolveThemeEntry(ThemeEntry entry);
// The fall-back of the entry.
void* ThemeEntryFallback(ThemeEntry entry);
