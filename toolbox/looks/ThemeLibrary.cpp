// ThemeLibrary: the library's handle, the tried flag and one resolved address per entry are the
// program's, zero at start; each fall-back answers what the entry answers when it fails.
#include "toolbox/looks/ThemeLibrary.h"

#include <iterator>

#include "platform/host/HostLibraries.h"
#include "toolbox/looks/CXPTheme.h"
#include "toolbox/looks/ThemeEntryTypes.h"

namespace {

constexpr const char* kLibraryName = "UxTheme.dll";
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The fall-back of an entry of that signature: it takes the entry's arguments and answers kAnswer.
template <typename Proc, auto kAnswer>
struct Fallback;
template <typename Result, typename... Args, auto kAnswer>
struct Fallback<Result (*)(Args...), kAnswer> {
  static Result Call(Args...) { return Result(kAnswer); }
};

template <typename Proc, auto kAnswer>
void* FallbackAddress() {
  return reinterpret_cast<void*>(&Fallback<Proc, kAnswer>::Call);
}

struct EntryInfo {
  const char* name;
  void* fallback;
};

const EntryInfo kEntries[] = {
    {"OpenThemeData", FallbackAddress<OpenThemeDataProc, nullptr>()},
    {"CloseThemeData", FallbackAddress<CloseThemeDataProc, E_FAIL>()},
    {"DrawThemeBackground", FallbackAddress<DrawThemeBackgroundProc, E_FAIL>()},
    {"DrawThemeBackgroundEx", FallbackAddress<DrawThemeBackgroundExProc, E_FAIL>()},
    {"DrawThemeText", FallbackAddress<DrawThemeTextProc, E_FAIL>()},
    {"GetThemeBackgroundContentRect", FallbackAddress<GetThemeBackgroundContentRectProc, E_FAIL>()},
    {"GetThemeBackgroundExtent", FallbackAddress<GetThemeBackgroundExtentProc, E_FAIL>()},
    {"GetThemePartSize", FallbackAddress<GetThemePartSizeProc, E_FAIL>()},
    {"GetThemeTextExtent", FallbackAddress<GetThemeTextExtentProc, E_FAIL>()},
    {"GetThemeTextMetrics", FallbackAddress<GetThemeTextMetricsProc, E_FAIL>()},
    {"GetThemeBackgroundRegion", FallbackAddress<GetThemeBackgroundRegionProc, E_FAIL>()},
    {"HitTestThemeBackground", FallbackAddress<HitTestThemeBackgroundProc, E_FAIL>()},
    {"DrawThemeEdge", FallbackAddress<DrawThemeEdgeProc, E_FAIL>()},
    {"DrawThemeIcon", FallbackAddress<DrawThemeIconProc, E_FAIL>()},
    {"IsThemePartDefined", FallbackAddress<IsThemePartDefinedProc, 0>()},
    {"IsThemeBackgroundPartiallyTransparent", FallbackAddress<IsThemeBackgroundPartiallyTransparentProc, 0>()},
    {"GetThemeColor", FallbackAddress<GetThemeColorProc, E_FAIL>()},
    {"GetThemeMetric", FallbackAddress<GetThemeMetricProc, E_FAIL>()},
    {"GetThemeString", FallbackAddress<GetThemeStringProc, E_FAIL>()},
    {"GetThemeBool", FallbackAddress<GetThemeBoolProc, E_FAIL>()},
    {"GetThemeInt", FallbackAddress<GetThemeIntProc, E_FAIL>()},
    {"GetThemeEnumValue", FallbackAddress<GetThemeEnumValueProc, E_FAIL>()},
    {"GetThemePosition", FallbackAddress<GetThemePositionProc, E_FAIL>()},
    {"GetThemeFont", FallbackAddress<GetThemeFontProc, E_FAIL>()},
    {"GetThemeRect", FallbackAddress<GetThemeRectProc, E_FAIL>()},
    {"GetThemeMargins", FallbackAddress<GetThemeMarginsProc, E_FAIL>()},
    {"GetThemeIntList", FallbackAddress<GetThemeIntListProc, E_FAIL>()},
    {"GetThemePropertyOrigin", FallbackAddress<GetThemePropertyOriginProc, E_FAIL>()},
    {"SetWindowTheme", FallbackAddress<SetWindowThemeProc, E_FAIL>()},
    {"GetThemeFilename", FallbackAddress<GetThemeFilenameProc, E_FAIL>()},
    {"GetThemeSysColor", FallbackAddress<GetThemeSysColorProc, kWhite>()},
    {"GetThemeSysColorBrush", FallbackAddress<GetThemeSysColorBrushProc, nullptr>()},
    {"GetThemeSysBool", FallbackAddress<GetThemeSysBoolProc, 0>()},
    {"GetThemeSysSize", FallbackAddress<GetThemeSysSizeProc, 0>()},
    {"GetThemeSysFont", FallbackAddress<GetThemeSysFontProc, E_FAIL>()},
    {"GetThemeSysString", FallbackAddress<GetThemeSysStringProc, E_FAIL>()},
    {"GetThemeSysInt", FallbackAddress<GetThemeSysIntProc, E_FAIL>()},
    {"IsThemeActive", FallbackAddress<IsThemeActiveProc, 0>()},
    {"IsAppThemed", FallbackAddress<IsAppThemedProc, 0>()},
    {"GetWindowTheme", FallbackAddress<GetWindowThemeProc, nullptr>()},
    {"EnableThemeDialogTexture", FallbackAddress<EnableThemeDialogTextureProc, E_FAIL>()},
    {"IsThemeDialogTextureEnabled", FallbackAddress<IsThemeDialogTextureEnabledProc, 0>()},
    {"GetThemeAppProperties", FallbackAddress<GetThemeAppPropertiesProc, 0u>()},
    {"SetThemeAppProperties", FallbackAddress<SetThemeAppPropertiesProc, 0>()},
    {"GetCurrentThemeName", FallbackAddress<GetCurrentThemeNameProc, E_FAIL>()},
    {"GetThemeDocumentationProperty", FallbackAddress<GetThemeDocumentationPropertyProc, E_FAIL>()},
    {"DrawThemeParentBackground", FallbackAddress<DrawThemeParentBackgroundProc, E_FAIL>()},
    {"EnableTheming", FallbackAddress<EnableThemingProc, E_FAIL>()},
};
static_assert(std::size(kEntries) == kThemeEntryCount);

HMODULE gLibrary = nullptr;
bool gTried = false;
void* gResolved[kThemeEntryCount] = {};

}  // namespace

void* GetThemeEntry(const char* name, void* fallback) {
  if (!gLibrary && !gTried) {
    gLibrary = LoadLibraryA(kLibraryName);
    gTried = true;
  }
  return gLibrary ? GetProcAddress(gLibrary, name) : fallback;
}

bool LoadThemeLibrary() {
  GetThemeEntry(kEntries[kIsAppThemed].name, kEntries[kIsAppThemed].fallback);
  return gLibrary != nullptr;
}

void UnloadThemeLibrary() {
  if (!gLibrary) return;
  // The classes' data belong to the library: none may outlive it.
  CloseAllThemeClasses();
  FreeLibrary(gLibrary);
  gLibrary = nullptr;
  gTried = false;
  for (void*& address : gResolved) address = nullptr;
}

void* ResolveThemeEntry(ThemeEntry entry) {
  if (entry < 0 || entry >= kThemeEntryCount) return nullptr;
  if (!gResolved[entry]) gResolved[entry] = GetThemeEntry(kEntries[entry].name, kEntries[entry].fallback);
  return gResolved[entry];
}

void* ThemeEntryFallback(ThemeEntry entry) {
  return entry >= 0 && entry < kThemeEntryCount ? kEntries[entry].fallback : nullptr;
}
