// ThemeLibrary: the library's handle, the tried flag and one resolved address per entry are the
// program's, zero at start; each fall-back answers what the entry answers when it fails.
#include "toolbox/looks/ThemeLibrary.h"

#include <iterator>

#include "platform/host/HostLibraries.h"
#include "toolbox/looks/CXPTheme.h"
#include "toolbox/looks/LooksState.h"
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

struct EntryInfo {
  const char* name;
  void* fallback;
};

const EntryInfo kEntries[] = {
    {"OpenThemeData", reinterpret_cast<void*>(&Fallback<OpenThemeDataProc, nullptr>::Call)},
    {"CloseThemeData", reinterpret_cast<void*>(&Fallback<CloseThemeDataProc, E_FAIL>::Call)},
    {"DrawThemeBackground", reinterpret_cast<void*>(&Fallback<DrawThemeBackgroundProc, E_FAIL>::Call)},
    {"DrawThemeBackgroundEx", reinterpret_cast<void*>(&Fallback<DrawThemeBackgroundExProc, E_FAIL>::Call)},
    {"DrawThemeText", reinterpret_cast<void*>(&Fallback<DrawThemeTextProc, E_FAIL>::Call)},
    {"GetThemeBackgroundContentRect",
      reinterpret_cast<void*>(&Fallback<GetThemeBackgroundContentRectProc, E_FAIL>::Call)},
    {"GetThemeBackgroundExtent", reinterpret_cast<void*>(&Fallback<GetThemeBackgroundExtentProc, E_FAIL>::Call)},
    {"GetThemePartSize", reinterpret_cast<void*>(&Fallback<GetThemePartSizeProc, E_FAIL>::Call)},
    {"GetThemeTextExtent", reinterpret_cast<void*>(&Fallback<GetThemeTextExtentProc, E_FAIL>::Call)},
    {"GetThemeTextMetrics", reinterpret_cast<void*>(&Fallback<GetThemeTextMetricsProc, E_FAIL>::Call)},
    {"GetThemeBackgroundRegion", reinterpret_cast<void*>(&Fallback<GetThemeBackgroundRegionProc, E_FAIL>::Call)},
    {"HitTestThemeBackground", reinterpret_cast<void*>(&Fallback<HitTestThemeBackgroundProc, E_FAIL>::Call)},
    {"DrawThemeEdge", reinterpret_cast<void*>(&Fallback<DrawThemeEdgeProc, E_FAIL>::Call)},
    {"DrawThemeIcon", reinterpret_cast<void*>(&Fallback<DrawThemeIconProc, E_FAIL>::Call)},
    {"IsThemePartDefined", reinterpret_cast<void*>(&Fallback<IsThemePartDefinedProc, 0>::Call)},
    {"IsThemeBackgroundPartiallyTransparent",
      reinterpret_cast<void*>(&Fallback<IsThemeBackgroundPartiallyTransparentProc, 0>::Call)},
    {"GetThemeColor", reinterpret_cast<void*>(&Fallback<GetThemeColorProc, E_FAIL>::Call)},
    {"GetThemeMetric", reinterpret_cast<void*>(&Fallback<GetThemeMetricProc, E_FAIL>::Call)},
    {"GetThemeString", reinterpret_cast<void*>(&Fallback<GetThemeStringProc, E_FAIL>::Call)},
    {"GetThemeBool", reinterpret_cast<void*>(&Fallback<GetThemeBoolProc, E_FAIL>::Call)},
    {"GetThemeInt", reinterpret_cast<void*>(&Fallback<GetThemeIntProc, E_FAIL>::Call)},
    {"GetThemeEnumValue", reinterpret_cast<void*>(&Fallback<GetThemeEnumValueProc, E_FAIL>::Call)},
    {"GetThemePosition", reinterpret_cast<void*>(&Fallback<GetThemePositionProc, E_FAIL>::Call)},
    {"GetThemeFont", reinterpret_cast<void*>(&Fallback<GetThemeFontProc, E_FAIL>::Call)},
    {"GetThemeRect", reinterpret_cast<void*>(&Fallback<GetThemeRectProc, E_FAIL>::Call)},
    {"GetThemeMargins", reinterpret_cast<void*>(&Fallback<GetThemeMarginsProc, E_FAIL>::Call)},
    {"GetThemeIntList", reinterpret_cast<void*>(&Fallback<GetThemeIntListProc, E_FAIL>::Call)},
    {"GetThemePropertyOrigin", reinterpret_cast<void*>(&Fallback<GetThemePropertyOriginProc, E_FAIL>::Call)},
    {"SetWindowTheme", reinterpret_cast<void*>(&Fallback<SetWindowThemeProc, E_FAIL>::Call)},
    {"GetThemeFilename", reinterpret_cast<void*>(&Fallback<GetThemeFilenameProc, E_FAIL>::Call)},
    {"GetThemeSysColor", reinterpret_cast<void*>(&Fallback<GetThemeSysColorProc, kWhite>::Call)},
    {"GetThemeSysColorBrush", reinterpret_cast<void*>(&Fallback<GetThemeSysColorBrushProc, nullptr>::Call)},
    {"GetThemeSysBool", reinterpret_cast<void*>(&Fallback<GetThemeSysBoolProc, 0>::Call)},
    {"GetThemeSysSize", reinterpret_cast<void*>(&Fallback<GetThemeSysSizeProc, 0>::Call)},
    {"GetThemeSysFont", reinterpret_cast<void*>(&Fallback<GetThemeSysFontProc, E_FAIL>::Call)},
    {"GetThemeSysString", reinterpret_cast<void*>(&Fallback<GetThemeSysStringProc, E_FAIL>::Call)},
    {"GetThemeSysInt", reinterpret_cast<void*>(&Fallback<GetThemeSysIntProc, E_FAIL>::Call)},
    {"IsThemeActive", reinterpret_cast<void*>(&Fallback<IsThemeActiveProc, 0>::Call)},
    {"IsAppThemed", reinterpret_cast<void*>(&Fallback<IsAppThemedProc, 0>::Call)},
    {"GetWindowTheme", reinterpret_cast<void*>(&Fallback<GetWindowThemeProc, nullptr>::Call)},
    {"EnableThemeDialogTexture", reinterpret_cast<void*>(&Fallback<EnableThemeDialogTextureProc, E_FAIL>::Call)},
    {"IsThemeDialogTextureEnabled", reinterpret_cast<void*>(&Fallback<IsThemeDialogTextureEnabledProc, 0>::Call)},
    {"GetThemeAppProperties", reinterpret_cast<void*>(&Fallback<GetThemeAppPropertiesProc, 0u>::Call)},
    {"SetThemeAppProperties", reinterpret_cast<void*>(&Fallback<SetThemeAppPropertiesProc, 0>::Call)},
    {"GetCurrentThemeName", reinterpret_cast<void*>(&Fallback<GetCurrentThemeNameProc, E_FAIL>::Call)},
    {"GetThemeDocumentationProperty",
      reinterpret_cast<void*>(&Fallback<GetThemeDocumentationPropertyProc, E_FAIL>::Call)},
    {"DrawThemeParentBackground", reinterpret_cast<void*>(&Fallback<DrawThemeParentBackgroundProc, E_FAIL>::Call)},
    {"EnableTheming", reinterpret_cast<void*>(&Fallback<EnableThemingProc, E_FAIL>::Call)},
};
static_assert(std::size(kEntries) == kThemeEntryCount);

ThemeLibraryState& Library() { return CurrentLooksState().themeLibrary; }

}  // namespace

void* GetThemeEntry(const char* name, void* fallback) {
  if (!Library().library && !Library().tried) {
    Library().library = LoadLibraryA(kLibraryName);
    Library().tried = true;
  }
  return Library().library ? GetProcAddress(Library().library, name) : fallback;
}

bool LoadThemeLibrary() {
  GetThemeEntry(kEntries[kIsAppThemed].name, kEntries[kIsAppThemed].fallback);
  return Library().library != nullptr;
}

void UnloadThemeLibrary() {
  if (!Library().library) return;
  // The classes' data belong to the library: none may outlive it.
  CloseAllThemeClasses();
  FreeLibrary(Library().library);
  Library().library = nullptr;
  Library().tried = false;
  for (void*& address : Library().resolved) address = nullptr;
}

void* ResolveThemeEntry(ThemeEntry entry) {
  if (entry < 0 || entry >= kThemeEntryCount) return nullptr;
  void*& resolved = Library().resolved[entry];
  if (!resolved) resolved = GetThemeEntry(kEntries[entry].name, kEntries[entry].fallback);
  return resolved;
}

void* ThemeEntryFallback(ThemeEntry entry) {
  return entry >= 0 && entry < kThemeEntryCount ? kEntries[entry].fallback : nullptr;
}
