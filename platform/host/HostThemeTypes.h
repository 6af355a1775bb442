// HostThemeTypes: the types of the system's visual-styles library ("UxTheme.dll"), which callers
// bind by name, and the numbers of the parts, states and properties of its classes that the
// programs draw. The numbering is the visual-styles schema's.
#pragma once

#include <cstdint>

#include "platform/display/DisplayWindow.h"
#include "platform/host/HostGdiTypes.h"

struct HostThemeData;
using HTHEME = HostThemeData*;
using HRESULT = int32_t;
using BOOL = int32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = int32_t(0x80004005u);
constexpr HRESULT E_HANDLE = int32_t(0x80070006u);

// The sizes a part can be asked for: its smallest, its own, and the one it is drawn at in a
// rectangle.
enum THEMESIZE : int32_t { TS_MIN = 0, TS_TRUE = 1, TS_DRAW = 2 };

struct MARGINS {
  int32_t cxLeftWidth;
  int32_t cxRightWidth;
  int32_t cyTopHeight;
  int32_t cyBottomHeight;
};

// The options of DrawThemeBackgroundEx: a clip rectangle, and drawing only the border or only the
// content.
struct DTBGOPTS {
  uint32_t dwSize;
  uint32_t dwFlags;
  RECT rcClip;
};
static_assert(sizeof(DTBGOPTS) == 24);
enum : uint32_t {
  DTBG_CLIPRECT = 0x1,
  DTBG_OMITBORDER = 0x4,
  DTBG_OMITCONTENT = 0x8,
};

// Types the other entries pass through, never read here.
struct LOGFONTW;
struct TEXTMETRICW;
struct INTLIST;
struct HostImageList;
using HIMAGELIST = HostImageList*;

// Properties.
enum : int32_t {
  TMT_CONTENTMARGINS = 3602,
  TMT_BORDERCOLOR = 3801,
  TMT_FILLCOLOR = 3802,
  TMT_TEXTCOLOR = 3803,
  TMT_PROGRESSCHUNKSIZE = 2411,
  TMT_PROGRESSSPACESIZE = 2412,
};

// BUTTON.
enum : int32_t { BP_PUSHBUTTON = 1, BP_RADIOBUTTON = 2, BP_CHECKBOX = 3, BP_GROUPBOX = 4 };
enum : int32_t { PBS_NORMAL = 1, PBS_HOT = 2, PBS_PRESSED = 3, PBS_DISABLED = 4, PBS_DEFAULTED = 5 };
// Radio buttons: unchecked 1 to 4, checked 5 to 8; check boxes also mixed 9 to 12; each group
// normal, hot, pressed, disabled.
enum : int32_t {
  RBS_UNCHECKEDNORMAL = 1,
  RBS_CHECKEDNORMAL = 5,
  CBS_UNCHECKEDNORMAL = 1,
  CBS_CHECKEDNORMAL = 5,
  CBS_MIXEDNORMAL = 9,
};
enum : int32_t { GBS_NORMAL = 1, GBS_DISABLED = 2 };

// TOOLBAR.
enum : int32_t { TP_BUTTON = 1, TP_DROPDOWNBUTTON = 2, TP_SPLITBUTTON = 3, TP_SPLITBUTTONDROPDOWN = 4 };
enum : int32_t { TS_NORMAL = 1, TS_HOT = 2, TS_PRESSED = 3, TS_DISABLED = 4, TS_CHECKED = 5, TS_HOTCHECKED = 6 };

// HEADER.
enum : int32_t { HP_HEADERITEM = 1 };
enum : int32_t { HIS_NORMAL = 1, HIS_HOT = 2, HIS_PRESSED = 3 };

// TAB.
enum : int32_t { TABP_TABITEM = 1, TABP_TABITEMLEFTEDGE = 2, TABP_PANE = 9 };
enum : int32_t { TIS_NORMAL = 1, TIS_HOT = 2, TIS_SELECTED = 3, TIS_DISABLED = 4 };

// SCROLLBAR. Arrow states: up 1 to 4, down 5 to 8, left 9 to 12, right 13 to 16, each normal, hot,
// pressed, disabled.
enum : int32_t {
  SBP_ARROWBTN = 1,
  SBP_THUMBBTNHORZ = 2,
  SBP_THUMBBTNVERT = 3,
  SBP_LOWERTRACKHORZ = 4,
  SBP_UPPERTRACKHORZ = 5,
  SBP_LOWERTRACKVERT = 6,
  SBP_UPPERTRACKVERT = 7,
  SBP_GRIPPERHORZ = 8,
  SBP_GRIPPERVERT = 9,
};
enum : int32_t { ABS_UPNORMAL = 1, ABS_DOWNNORMAL = 5, ABS_LEFTNORMAL = 9, ABS_RIGHTNORMAL = 13 };
enum : int32_t { SCRBS_NORMAL = 1, SCRBS_HOT = 2, SCRBS_PRESSED = 3, SCRBS_DISABLED = 4 };

// TRACKBAR.
enum : int32_t {
  TKP_TRACK = 1,
  TKP_TRACKVERT = 2,
  TKP_THUMB = 3,
  TKP_THUMBBOTTOM = 4,
  TKP_THUMBTOP = 5,
  TKP_THUMBVERT = 6,
  TKP_THUMBLEFT = 7,
  TKP_THUMBRIGHT = 8,
};
enum : int32_t { TUS_NORMAL = 1, TUS_HOT = 2, TUS_PRESSED = 3, TUS_DISABLED = 5 };

// PROGRESS.
enum : int32_t { PP_BAR = 1, PP_BARVERT = 2, PP_CHUNK = 3, PP_CHUNKVERT = 4 };

// EDIT.
enum : int32_t { EP_EDITTEXT = 1 };
enum : int32_t { ETS_NORMAL = 1, ETS_DISABLED = 4 };

// COMBOBOX.
enum : int32_t { CP_DROPDOWNBUTTON = 1 };
enum : int32_t { CBXS_NORMAL = 1, CBXS_HOT = 2, CBXS_PRESSED = 3, CBXS_DISABLED = 4 };

// TREEVIEW.
enum : int32_t { TVP_GLYPH = 2 };
enum : int32_t { GLPS_CLOSED = 1, GLPS_OPENED = 2 };

// EXPLORERBAR.
enum : int32_t {
  EBP_HEADERBACKGROUND = 1,
  EBP_HEADERPIN = 3,
  EBP_NORMALGROUPBACKGROUND = 5,
  EBP_NORMALGROUPCOLLAPSE = 6,
  EBP_NORMALGROUPEXPAND = 7,
  EBP_NORMALGROUPHEAD = 8,
  EBP_SPECIALGROUPBACKGROUND = 9,
  EBP_SPECIALGROUPCOLLAPSE = 10,
  EBP_SPECIALGROUPEXPAND = 11,
  EBP_SPECIALGROUPHEAD = 12,
};
