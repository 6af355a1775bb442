// CXPTheme: a current theme handle for one of fourteen control classes, with a stack of the classes
// it held before, so that a drawing switches to the class it needs and returns to the previous
// one. The handles of the classes are opened once and shared by every CXPTheme. They are closed
// when the system's visual style changes (CloseAllThemeClasses) or when the last CXPTheme goes;
// closing resets the current handle of every live CXPTheme, so that none keeps a closed handle,
// and the next OpenThemeClass opens the class again.
#pragma once

#include <cstdint>

#include "platform/host/HostThemeTypes.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStack.h"

// The classes, by index: 0 is no class and is never opened.
enum : int32_t {
  kThemeNoClass = 0,
  kThemeButtonClass = 1,
  kThemeToolbarClass = 2,
  kThemeHeaderClass = 3,
  kThemeTabClass = 4,
  kThemeScrollBarClass = 5,
  kThemeTrackBarClass = 6,
  kThemeProgressClass = 7,
  kThemeEditClass = 8,
  kThemeComboBoxClass = 9,
  kThemeGlobalsClass = 10,
  kThemeRebarClass = 11,
  kThemeTreeViewClass = 12,
  kThemeExplorerBarClass = 13,
  kThemeClassTableSize = 14,
};

// Every live theme object's classes closed, as when the system's visual style changes.
void CloseAllThemeClasses();

class CXPTheme : public VObject {
 public:
  CXPTheme();
  ~CXPTheme() override;
  CXPTheme(const CXPTheme&) = delete;
  CXPTheme& operator=(const CXPTheme&) = delete;

  // False for an index outside the table, or when the class has no theme data (nothing changes
  // then); true with the class's handle current and the previous class saved.
  bool OpenThemeClass(HWND window, int32_t index);
  void PopThemeClass();  // with nothing saved, class 0 and no handle
  void CloseThemeClasses();

  HTHEME GetThemeHandle() const { return fTheme; }
  bool IsThemeClosed() const { return fTheme == nullptr; }
  HTHEME DetachThemeHandle();
  int32_t GetThemeClass() const { return fClass; }
  // Whether an address of DrawThemeBackgroundEx was obtained (the fall-back counts).
  bool HasDrawThemeBackgroundEx();

  // The entries; those whose first parameter is a theme handle get the current one.
  HTHEME OpenThemeData(HWND window, const char16_t* classList);
  HRESULT CloseThemeData();
  HRESULT DrawThemeBackground(HDC dc, int part, int state, const RECT* rect, const RECT* clip);
  HRESULT DrawThemeBackgroundEx(HDC dc, int part, int state, const RECT* rect, const DTBGOPTS* options);
  HRESULT DrawThemeText(HDC dc, int part, int state, const char16_t* text, int count, uint32_t flags,
                        uint32_t flags2, const RECT* rect);
  HRESULT GetThemeBackgroundContentRect(HDC dc, int part, int state, const RECT* bounds, RECT* content);
  HRESULT GetThemeBackgroundExtent(HDC dc, int part, int state, const RECT* content, RECT* extent);
  HRESULT GetThemePartSize(HDC dc, int part, int state, const RECT* rect, THEMESIZE kind, SIZE* size);
  HRESULT GetThemeTextExtent(HDC dc, int part, int state, const char16_t* text, int count, uint32_t flags,
                             const RECT* bounds, RECT* extent);
  HRESULT GetThemeTextMetrics(HDC dc, int part, int state, TEXTMETRICW* metrics);
  HRESULT GetThemeBackgroundRegion(HDC dc, int part, int state, const RECT* rect, HRGN* region);
  HRESULT HitTestThemeBackground(HDC dc, int part, int state, uint32_t options, const RECT* rect, HRGN region,
                                 POINT point, uint16_t* hit);
  HRESULT DrawThemeEdge(HDC dc, int part, int state, const RECT* rect, uint32_t edge, uint32_t flags,
                        RECT* content);
  HRESULT DrawThemeIcon(HDC dc, int part, int state, const RECT* rect, HIMAGELIST images, int index);
  BOOL IsThemePartDefined(int part, int state);
  BOOL IsThemeBackgroundPartiallyTransparent(int part, int state);
  HRESULT GetThemeColor(int part, int state, int property, COLORREF* color);
  HRESULT GetThemeMetric(HDC dc, int part, int state, int property, int* value);
  HRESULT GetThemeString(int part, int state, int property, char16_t* buffer, int size);
  HRESULT GetThemeBool(int part, int state, int property, BOOL* value);
  HRESULT GetThemeInt(int part, int state, int property, int* value);
  HRESULT GetThemeEnumValue(int part, int state, int property, int* value);
  HRESULT GetThemePosition(int part, int state, int property, POINT* point);
  HRESULT GetThemeFont(HDC dc, int part, int state, int property, LOGFONTW* font);
  HRESULT GetThemeRect(int part, int state, int property, RECT* rect);
  HRESULT GetThemeMargins(HDC dc, int part, int state, int property, const RECT* rect, MARGINS* margins);
  HRESULT GetThemeIntList(int part, int state, int property, INTLIST* list);
  HRESULT GetThemePropertyOrigin(int part, int state, int property, int* origin);
  HRESULT SetWindowTheme(HWND window, const char16_t* application, const char16_t* idList);
  HRESULT GetThemeFilename(int part, int state, int property, char16_t* buffer, int size);
  COLORREF GetThemeSysColor(int color);
  HBRUSH GetThemeSysColorBrush(int color);
  BOOL GetThemeSysBool(int property);
  int GetThemeSysSize(int size);
  HRESULT GetThemeSysFont(int property, LOGFONTW* font);
  HRESULT GetThemeSysString(int property, char16_t* buffer, int size);
  HRESULT GetThemeSysInt(int property, int* value);
  BOOL IsThemeActive();
  BOOL IsAppThemed();
  HTHEME GetWindowTheme(HWND window);
  HRESULT EnableThemeDialogTexture(HWND window, uint32_t flags);
  BOOL IsThemeDialogTextureEnabled(HWND window);
  uint32_t GetThemeAppProperties();
  void SetThemeAppProperties(uint32_t flags);
  HRESULT GetCurrentThemeName(char16_t* file, int fileSize, char16_t* color, int colorSize, char16_t* size,
                              int sizeSize);
  HRESULT GetThemeDocumentationProperty(const char16_t* themeName, const char16_t* property, char16_t* value,
                                        int size);
  HRESULT DrawThemeParentBackground(HWND window, HDC dc, const RECT* rect);
  HRESULT EnableTheming(BOOL enable);

 private:
  HTHEME fTheme = nullptr;
  int32_t fClass = kThemeNoClass;
  VLongStack fSavedClasses;
};
