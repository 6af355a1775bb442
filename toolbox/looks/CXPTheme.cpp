// CXPTheme: the shared class table and the list of live instances are the program's; an entry that
// a loaded library lacks is called as its fall-back, except DrawThemeBackgroundEx, which then draws
// nothing and answers S_FALSE so that callers use DrawThemeBackground.
#include "toolbox/looks/CXPTheme.h"

#include "toolbox/looks/LooksState.h"
#include "toolbox/looks/ThemeEntryTypes.h"
#include "toolbox/looks/ThemeLibrary.h"
#include "toolbox/values/VArrayListOf.h"

namespace {

// Gives access to the Windows visual styles through entries looked up at run time, with fall-backs
// for missing ones. Theme classes are opened once into a table shared by all instances, and each
// instance keeps its current class and handle plus a stack of earlier classes. OpenThemeClass sets
// the handle that the drawing and measuring calls pass on, so it comes before them, and
// PopThemeClass returns to the class before. A list of live instances lets a shared close clear
// each one's handle, and the last instance to go closes the table.
ThemeClassEntry (&Classes())[kThemeClassTableSize] { return CurrentLooksState().themeClasses; }

// Returns a reference to the pointer itself, so that the constructor can create the list and the
// destructor can reset it. Null means that no instance is registered.
VArrayListPtrOf<CXPTheme*>*& LiveThemes() { return CurrentLooksState().liveThemes; }

// The cast is unchecked: Proc must be the function type that belongs to the entry, or the call
// passes its arguments wrongly. The address is resolved at each call and not kept here.
template <typename Proc>
Proc Entry(ThemeEntry entry) {
  void* address = ResolveThemeEntry(entry);
  return reinterpret_cast<Proc>(address ? address : ThemeEntryFallback(entry));
}

bool IsClassIndex(int32_t index) { return index >= 0 && index < kThemeClassTableSize; }

// Closes every open class; no instance keeps a closed handle as its current one.
void CloseSharedClasses() {
  for (ThemeClassEntry& c : Classes()) {
    // Skipping empty entries lets this run again without closing a handle twice, and clearing the
    // entry makes the next OpenThemeClass open the class afresh.
    if (!c.handle) continue;
    Entry<CloseThemeDataProc>(kCloseThemeData)(c.handle);
    c.handle = nullptr;
  }
  // The last destructor has already deleted the list when it gets here, so there may be no
  // instances to visit.
  if (!LiveThemes()) return;
  // The list counts from 1. Detaching clears an instance's handle but leaves its class index and
  // stack, so the class must be opened again before drawing.
  for (int32_t i = 1; i <= LiveThemes()->GetCount(); ++i) LiveThemes()->GetNth(i)->DetachThemeHandle();
}

}  // namespace

// Lets code without an instance close the classes; it affects all live instances.
void CloseAllThemeClasses() { CloseSharedClasses(); }

// The first instance creates the list. Registering is what allows CloseSharedClasses to reach this
// instance's handle.
CXPTheme::CXPTheme() {
  if (!LiveThemes()) LiveThemes() = new VArrayListPtrOf<CXPTheme*>;
  LiveThemes()->Add(this);
}

// The instance leaves the list before anything is closed, so it is not visited while being
// destroyed. Setting the pointer to null marks the last instance, which the final test relies on.
CXPTheme::~CXPTheme() {
  if (LiveThemes()) {
    LiveThemes()->DeleteNth(LiveThemes()->IndexOf(this), true);
    if (LiveThemes()->GetCount() == 0) {
      delete LiveThemes();
      LiveThemes() = nullptr;
    }
  }
  // The classes are shared: they stay open while another instance may use them.
  if (!LiveThemes()) CloseSharedClasses();
}

// Makes a class current, remembering the one before. With class 2 current, opening 5 pushes 2, and
// PopThemeClass brings 2 back. A false answer pushes nothing, so it must not be matched by a pop.
bool CXPTheme::OpenThemeClass(HWND window, int32_t index) {
  if (!IsClassIndex(index) || index == kThemeNoClass) return false;
  ThemeClassEntry& c = Classes()[index];
  // The window matters just for the first opening; later calls share the stored handle whatever
  // window they pass. After a failure the entry stays null and the next call tries again.
  if (!c.handle) c.handle = OpenThemeData(window, c.name);
  if (!c.handle) return false;
  fSavedClasses.Push(fClass);
  fTheme = c.handle;
  fClass = index;
  return true;
}

// The handle is read from the table again instead of being saved with the index, because the class
// may have been closed in between; the result is then null. The class that is left stays open for
// other users.
void CXPTheme::PopThemeClass() {
  fClass = int32_t(fSavedClasses.Pop());
  fTheme = IsClassIndex(fClass) ? Classes()[fClass].handle : nullptr;
}

// Acts on the shared table, so other instances lose their current handles too.
void CXPTheme::CloseThemeClasses() { CloseSharedClasses(); }

// Gives up the handle without closing it. CloseSharedClasses ignores the result because it has
// closed the handle already.
HTHEME CXPTheme::DetachThemeHandle() {
  HTHEME handle = fTheme;
  fTheme = nullptr;
  return handle;
}

// Tells beforehand whether DrawThemeBackgroundEx can draw, since that entry is not given a
// fall-back.
bool CXPTheme::HasDrawThemeBackgroundEx() { return ResolveThemeEntry(kDrawThemeBackgroundEx) != nullptr; }

// The plain call: it changes neither the table nor the current handle. OpenThemeClass is what
// stores the result.
HTHEME CXPTheme::OpenThemeData(HWND window, const char16_t* classList) {
  return Entry<OpenThemeDataProc>(kOpenThemeData)(window, classList);
}

HRESULT CXPTheme::CloseThemeData() { return Entry<CloseThemeDataProc>(kCloseThemeData)(fTheme); }

// Like the calls below that pass fTheme, this works on the class opened last; part and state
// numbers have meaning only within that class.
HRESULT CXPTheme::DrawThemeBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip) {
  return Entry<DrawThemeBackgroundProc>(kDrawThemeBackground)(fTheme, dc, part, state, rect, clip);
}

HRESULT CXPTheme::DrawThemeBackgroundEx(HDC dc, int part, int state, const RECT* rect, const DTBGOPTS* options) {
  void* address = ResolveThemeEntry(kDrawThemeBackgroundEx);
  // S_FALSE counts as success for the SUCCEEDED macro, so a caller must compare with it explicitly
  // to notice that nothing was drawn.
  if (!address) return S_FALSE;
  return reinterpret_cast<DrawThemeBackgroundExProc>(address)(fTheme, dc, part, state, rect, options);
}

HRESULT CXPTheme::DrawThemeText(HDC dc, int part, int state, const char16_t* text, int count, uint32_t flags,
                                uint32_t flags2, const RECT* rect) {
  return Entry<DrawThemeTextProc>(kDrawThemeText)(fTheme, dc, part, state, text, count, flags, flags2, rect);
}

HRESULT CXPTheme::GetThemeBackgroundContentRect(HDC dc, int part, int state, const RECT* bounds, RECT* content) {
  return Entry<GetThemeBackgroundContentRectProc>(kGetThemeBackgroundContentRect)(fTheme, dc, part, state, bounds,
                                                                                   content);
}

// The inverse of GetThemeBackgroundContentRect: it goes from the content outwards to the whole
// background.
HRESULT CXPTheme::GetThemeBackgroundExtent(HDC dc, int part, int state, const RECT* content, RECT* extent) {
  return Entry<GetThemeBackgroundExtentProc>(kGetThemeBackgroundExtent)(fTheme, dc, part, state, content, extent);
}

HRESULT CXPTheme::GetThemePartSize(HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size) {
  return Entry<GetThemePartSizeProc>(kGetThemePartSize)(fTheme, dc, part, state, rect, kind, size);
}

HRESULT CXPTheme::GetThemeTextExtent(HDC dc, int part, int state, const char16_t* text, int count, uint32_t flags,
                                     const RECT* bounds, RECT* extent) {
  return Entry<GetThemeTextExtentProc>(kGetThemeTextExtent)(fTheme, dc, part, state, text, count, flags, bounds,
                                                             extent);
}

HRESULT CXPTheme::GetThemeTextMetrics(HDC dc, int part, int state, TEXTMETRICW* metrics) {
  return Entry<GetThemeTextMetricsProc>(kGetThemeTextMetrics)(fTheme, dc, part, state, metrics);
}

// On success the caller owns the region and must delete it.
HRESULT CXPTheme::GetThemeBackgroundRegion(HDC dc, int part, int state, const RECT* rect, HRGN* region) {
  return Entry<GetThemeBackgroundRegionProc>(kGetThemeBackgroundRegion)(fTheme, dc, part, state, rect, region);
}

HRESULT CXPTheme::HitTestThemeBackground(HDC dc, int part, int state, uint32_t options, const RECT* rect,
                                         HRGN region, POINT point, uint16_t* hit) {
  return Entry<HitTestThemeBackgroundProc>(kHitTestThemeBackground)(fTheme, dc, part, state, options, rect, region,
                                                                     point, hit);
}

HRESULT CXPTheme::DrawThemeEdge(HDC dc, int part, int state, const RECT* rect, uint32_t edge, uint32_t flags,
                                RECT* content) {
  return Entry<DrawThemeEdgeProc>(kDrawThemeEdge)(fTheme, dc, part, state, rect, edge, flags, content);
}

HRESULT CXPTheme::DrawThemeIcon(HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index) {
  return Entry<DrawThemeIconProc>(kDrawThemeIcon)(fTheme, dc, part, state, rect, images, index);
}

BOOL CXPTheme::IsThemePartDefined(int part, int state) {
  return Entry<IsThemePartDefinedProc>(kIsThemePartDefined)(fTheme, part, state);
}

// When true, what lies behind shows through, so the parent's background should be drawn first, for
// instance with DrawThemeParentBackground.
BOOL CXPTheme::IsThemeBackgroundPartiallyTransparent(int part, int state) {
  return Entry<IsThemeBackgroundPartiallyTransparentProc>(kIsThemeBackgroundPartiallyTransparent)(fTheme, part,
                                                                                                   state);
}

// This and the property readers below deliver the value through the last pointer; the HRESULT must
// be checked before the value is used.
HRESULT CXPTheme::GetThemeColor(int part, int state, int property, COLORREF* color) {
  return Entry<GetThemeColorProc>(kGetThemeColor)(fTheme, part, state, property, color);
}

HRESULT CXPTheme::GetThemeMetric(HDC dc, int part, int state, int property, int* value) {
  return Entry<GetThemeMetricProc>(kGetThemeMetric)(fTheme, dc, part, state, property, value);
}

// The size counts characters, not bytes: a buffer of 64 char16_t is passed as 64.
HRESULT CXPTheme::GetThemeString(int part, int state, int property, char16_t* buffer, int size) {
  return Entry<GetThemeStringProc>(kGetThemeString)(fTheme, part, state, property, buffer, size);
}

HRESULT CXPTheme::GetThemeBool(int part, int state, int property, BOOL* value) {
  return Entry<GetThemeBoolProc>(kGetThemeBool)(fTheme, part, state, property, value);
}

HRESULT CXPTheme::GetThemeInt(int part, int state, int property, int* value) {
  return Entry<GetThemeIntProc>(kGetThemeInt)(fTheme, part, state, property, value);
}

HRESULT CXPTheme::GetThemeEnumValue(int part, int state, int property, int* value) {
  return Entry<GetThemeEnumValueProc>(kGetThemeEnumValue)(fTheme, part, state, property, value);
}

HRESULT CXPTheme::GetThemePosition(int part, int state, int property, POINT* point) {
  return Entry<GetThemePositionProc>(kGetThemePosition)(fTheme, part, state, property, point);
}

HRESULT CXPTheme::GetThemeFont(HDC dc, int part, int state, int property, LOGFONTW* font) {
  return Entry<GetThemeFontProc>(kGetThemeFont)(fTheme, dc, part, state, property, font);
}

HRESULT CXPTheme::GetThemeRect(int part, int state, int property, RECT* rect) {
  return Entry<GetThemeRectProc>(kGetThemeRect)(fTheme, part, state, property, rect);
}

HRESULT CXPTheme::GetThemeMargins(HDC dc, int part, int state, int property, const RECT* rect, MARGINS* margins) {
  return Entry<GetThemeMarginsProc>(kGetThemeMargins)(fTheme, dc, part, state, property, rect, margins);
}

HRESULT CXPTheme::GetThemeIntList(int part, int state, int property, INTLIST* list) {
  return Entry<GetThemeIntListProc>(kGetThemeIntList)(fTheme, part, state, property, list);
}

HRESULT CXPTheme::GetThemePropertyOrigin(int part, int state, int property, int* origin) {
  return Entry<GetThemePropertyOriginProc>(kGetThemePropertyOrigin)(fTheme, part, state, property, origin);
}

// Works on the window and leaves the shared table alone, so classes already open keep their
// handles.
HRESULT CXPTheme::SetWindowTheme(HWND window, const char16_t* application, const char16_t* idList) {
  return Entry<SetWindowThemeProc>(kSetWindowTheme)(window, application, idList);
}

HRESULT CXPTheme::GetThemeFilename(int part, int state, int property, char16_t* buffer, int size) {
  return Entry<GetThemeFilenameProc>(kGetThemeFilename)(fTheme, part, state, property, buffer, size);
}

// Returns the colour itself, so there is no error code to test.
COLORREF CXPTheme::GetThemeSysColor(int color) {
  return Entry<GetThemeSysColorProc>(kGetThemeSysColor)(fTheme, color);
}

// The caller owns the brush and must delete it.
HBRUSH CXPTheme::GetThemeSysColorBrush(int color) {
  return Entry<GetThemeSysColorBrushProc>(kGetThemeSysColorBrush)(fTheme, color);
}

BOOL CXPTheme::GetThemeSysBool(int property) { return Entry<GetThemeSysBoolProc>(kGetThemeSysBool)(fTheme, property); }

int CXPTheme::GetThemeSysSize(int size) { return Entry<GetThemeSysSizeProc>(kGetThemeSysSize)(fTheme, size); }

HRESULT CXPTheme::GetThemeSysFont(int property, LOGFONTW* font) {
  return Entry<GetThemeSysFontProc>(kGetThemeSysFont)(fTheme, property, font);
}

HRESULT CXPTheme::GetThemeSysString(int property, char16_t* buffer, int size) {
  return Entry<GetThemeSysStringProc>(kGetThemeSysString)(fTheme, property, buffer, size);
}

HRESULT CXPTheme::GetThemeSysInt(int property, int* value) {
  return Entry<GetThemeSysIntProc>(kGetThemeSysInt)(fTheme, property, value);
}

// Asks about the system's visual styles, whereas IsAppThemed asks about this application. Neither
// needs an open class.
BOOL CXPTheme::IsThemeActive() { return Entry<IsThemeActiveProc>(kIsThemeActive)(); }

BOOL CXPTheme::IsAppThemed() { return Entry<IsAppThemedProc>(kIsAppThemed)(); }

// The window's handle is just returned; it does not become the current one.
HTHEME CXPTheme::GetWindowTheme(HWND window) { return Entry<GetWindowThemeProc>(kGetWindowTheme)(window); }

HRESULT CXPTheme::EnableThemeDialogTexture(HWND window, uint32_t flags) {
  return Entry<EnableThemeDialogTextureProc>(kEnableThemeDialogTexture)(window, flags);
}

BOOL CXPTheme::IsThemeDialogTextureEnabled(HWND window) {
  return Entry<IsThemeDialogTextureEnabledProc>(kIsThemeDialogTextureEnabled)(window);
}

uint32_t CXPTheme::GetThemeAppProperties() { return Entry<GetThemeAppPropertiesProc>(kGetThemeAppProperties)(); }

void CXPTheme::SetThemeAppProperties(uint32_t flags) {
  Entry<SetThemeAppPropertiesProc>(kSetThemeAppProperties)(flags);
}

// Each of the three buffers has its own size, counted in characters.
HRESULT CXPTheme::GetCurrentThemeName(char16_t* file, int fileSize, char16_t* color, int colorSize, char16_t* size,
                                      int sizeSize) {
  return Entry<GetCurrentThemeNameProc>(kGetCurrentThemeName)(file, fileSize, color, colorSize, size, sizeSize);
}

HRESULT CXPTheme::GetThemeDocumentationProperty(const char16_t* themeName, const char16_t* property, char16_t* value,
                                                int size) {
  return Entry<GetThemeDocumentationPropertyProc>(kGetThemeDocumentationProperty)(themeName, property, value, size);
}

// The window is the child; its parent paints the part that lies behind it.
HRESULT CXPTheme::DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect) {
  return Entry<DrawThemeParentBackgroundProc>(kDrawThemeParentBackground)(window, dc, rect);
}

HRESULT CXPTheme::EnableTheming(BOOL enable) { return Entry<EnableThemingProc>(kEnableTheming)(enable); }
