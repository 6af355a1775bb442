// HostTextServices: the interfaces between the windowless text services of the rich-edit library
// ("riched20.dll", bound by name through CreateTextServices) and the host that gives them a place
// on the screen, with the messages, records and flags they exchange. The values are the rich-edit
// control's, so that callers speak to the services as they would to that control. The services
// draw and edit UTF-16 text; the host owns geometry, focus, clipboard and notifications.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/host/HostGdiTypes.h"

using TxResult = int32_t;  // 0 success, anything else a failure
using TxParam = intptr_t;

constexpr TxResult kTxOk = 0;
constexpr TxResult kTxFail = int32_t(0x80004005u);
constexpr TxResult kTxNotHandled = 0x40201;  // the services do not handle the message

enum : uint32_t {
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_SETREDRAW = 0x000B,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_ERASEBKGND = 0x0014,
  WM_SETFONT = 0x0030,
  WM_SHOWWINDOW = 0x0018,
  WM_GETDLGCODE = 0x0087,
  WM_KEYDOWN = 0x0100,
  WM_CHAR = 0x0102,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  WM_MOUSEWHEEL = 0x020A,
  WM_CUT = 0x0300,
  WM_COPY = 0x0301,
  WM_PASTE = 0x0302,
  WM_CLEAR = 0x0303,
  WM_UNDO = 0x0304,
  EM_GETSEL = 0x00B0,
  EM_SETSEL = 0x00B1,
  EM_GETRECT = 0x00B2,
  EM_SETRECT = 0x00B3,
  EM_LINESCROLL = 0x00B6,
  EM_SCROLLCARET = 0x00B7,
  EM_GETLINECOUNT = 0x00BA,
  EM_REPLACESEL = 0x00C2,
  EM_LIMITTEXT = 0x00C5,
  EM_CANUNDO = 0x00C6,
  EM_UNDO = 0x00C7,
  EM_EMPTYUNDOBUFFER = 0x00CD,
  EM_GETFIRSTVISIBLELINE = 0x00CE,
  EM_SETREADONLY = 0x00CF,
  EM_POSFROMCHAR = 0x00D6,
  EM_CHARFROMPOS = 0x00D7,
  EM_EXGETSEL = 0x0434,
  EM_EXLIMITTEXT = 0x0435,
  EM_EXLINEFROMCHAR = 0x0436,
  EM_EXSETSEL = 0x0437,
  EM_GETCHARFORMAT = 0x043A,
  EM_GETEVENTMASK = 0x043B,
  EM_GETPARAFORMAT = 0x043D,
  EM_HIDESELECTION = 0x043F,
  EM_SETBKGNDCOLOR = 0x0443,
  EM_SETCHARFORMAT = 0x0444,
  EM_SETEVENTMASK = 0x0445,
  EM_SETPARAFORMAT = 0x0447,
  EM_STREAMIN = 0x0449,
  EM_STREAMOUT = 0x044A,
  EM_SETOPTIONS = 0x044D,
  EM_GETOPTIONS = 0x044E,
  EM_REDO = 0x0454,
  EM_CANREDO = 0x0455,
  EM_GETTEXTRANGE = 0x044B,
  EM_GETTEXTEX = 0x045E,
  EM_GETTEXTLENGTHEX = 0x045F,
  EM_SETTEXTEX = 0x0461,
  EM_GETSCROLLPOS = 0x04DD,
  EM_SETSCROLLPOS = 0x04DE,
  EM_GETZOOM = 0x04E0,
  EM_SETZOOM = 0x04E1,
  EM_SETBIDIOPTIONS = 0x04C8,
  EM_GETBIDIOPTIONS = 0x04C9,
};

// The bidirectional options (EM_SETBIDIOPTIONS): the bit of the default paragraph direction, in the
// mask and in the effects (set: right to left).
constexpr uint16_t kBidiRightToLeft = 0x8;
struct BIDIOPTIONS {
  uint32_t cbSize;
  uint16_t wMask;
  uint16_t wEffects;
};

enum : uint32_t {  // the edit's window style bits it keeps without a window
  WS_HSCROLL = 0x100000,
  WS_VSCROLL = 0x200000,
  WS_EX_RIGHT = 0x1000,
  WS_EX_RTLREADING = 0x2000,
  WS_EX_LEFTSCROLLBAR = 0x4000,
};

enum : uint32_t {  // virtual keys the services act on
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_ESCAPE = 0x1B,
  VK_CONTROL = 0x11,
  VK_PRIOR = 0x21,
  VK_NEXT = 0x22,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_DELETE = 0x2E,
  VK_HELP = 0x2F,
};

enum : uint32_t { MK_LBUTTON = 0x1, MK_SHIFT = 0x4, MK_CONTROL = 0x8 };

enum : uint32_t {  // character formats
  CFM_BOLD = 0x1,
  CFM_ITALIC = 0x2,
  CFM_UNDERLINE = 0x4,
  CFM_STRIKEOUT = 0x8,
  CFM_BACKCOLOR = 0x04000000,
  CFM_CHARSET = 0x08000000,
  CFM_OFFSET = 0x10000000,
  CFM_FACE = 0x20000000,
  CFM_COLOR = 0x40000000,
  CFM_SIZE = 0x80000000,
  CFE_BOLD = 0x1,
  CFE_ITALIC = 0x2,
  CFE_UNDERLINE = 0x4,
  CFE_STRIKEOUT = 0x8,
  CFE_AUTOBACKCOLOR = 0x04000000,
  CFE_AUTOCOLOR = 0x40000000,
  SCF_DEFAULT = 0x0,
  SCF_SELECTION = 0x1,
  SCF_ALL = 0x4,
  PFM_ALIGNMENT = 0x8,
  PFA_LEFT = 1,
  PFA_RIGHT = 2,
  PFA_CENTER = 3,
};

enum : uint32_t {  // edit options (EM_SETOPTIONS)
  ECOOP_SET = 1,
  ECOOP_OR = 2,
  ECOOP_AND = 3,
  ECOOP_XOR = 4,
  ECO_AUTOVSCROLL = 0x40,
  ECO_AUTOHSCROLL = 0x80,
  ECO_NOHIDESEL = 0x100,
  ECO_READONLY = 0x800,
  ECO_WANTRETURN = 0x1000,
  ECO_AUTOWORDSELECTION = 0x1,
  ECO_SAVESEL = 0x8000,
  ECO_SELECTIONBAR = 0x1000000,
};

enum : uint32_t {  // what an edit control wants of the keys of its dialog (WM_GETDLGCODE)
  DLGC_WANTARROWS = 0x1,
  DLGC_WANTTAB = 0x2,
  DLGC_WANTALLKEYS = 0x4,
  DLGC_HASSETSEL = 0x8,
  DLGC_WANTCHARS = 0x80,
};

enum : uint32_t {  // EM_SETTEXTEX, EM_GETTEXTEX, EM_GETTEXTLENGTHEX, streams
  ST_KEEPUNDO = 1,
  ST_SELECTION = 2,
  GT_DEFAULT = 0,
  GT_SELECTION = 2,
  GTL_DEFAULT = 0,
  GTL_NUMBYTES = 16,
  kCodePageUtf16 = 1200,
  SF_TEXT = 1,
  SF_RTF = 2,
  SF_UNICODE = 16,
  SFF_SELECTION = 0x8000,
};

enum : uint32_t {  // property bits the host answers (TxGetPropertyBits)
  TXTBIT_RICHTEXT = 0x1,
  TXTBIT_MULTILINE = 0x2,
  TXTBIT_READONLY = 0x4,
  TXTBIT_USEPASSWORD = 0x10,
  TXTBIT_HIDESELECTION = 0x20,
  TXTBIT_SELBARCHANGE = 0x200,
  TXTBIT_WORDWRAP = 0x400,
  TXTBIT_DISABLEDRAG = 0x1000,
  TXTBIT_VIEWINSETCHANGE = 0x2000,
  TXTBIT_BACKSTYLECHANGE = 0x4000,
  TXTBIT_MAXLENGTHCHANGE = 0x8000,
  TXTBIT_CHARFORMATCHANGE = 0x20000,
  TXTBIT_PARAFORMATCHANGE = 0x40000,
  TXTBIT_CLIENTRECTCHANGE = 0x100000,
  TXTBIT_ALLCHANGES = 0xFFFFFFFF,
};

enum : uint32_t {  // notifications to the host (TxNotify)
  EN_CHANGE = 0x0300,
  EN_DROPFILES = 0x0500,  // also the drop of text handed to the owner
  EN_SELCHANGE = 0x0702,
  EN_REQUESTRESIZE = 0x0701,
};

#pragma pack(push, 4)
struct CHARFORMAT2W {
  uint32_t cbSize;
  uint32_t dwMask;
  uint32_t dwEffects;
  int32_t yHeight;  // twips
  int32_t yOffset;
  COLORREF crTextColor;
  uint8_t bCharSet;
  uint8_t bPitchAndFamily;
  char16_t szFaceName[32];
  uint16_t wWeight;
  int16_t sSpacing;
  COLORREF crBackColor;
  uint32_t lcid;
  uint32_t dwReserved;
  int16_t sStyle;
  uint16_t wKerning;
  uint8_t bUnderlineType;
  uint8_t bAnimation;
  uint8_t bRevAuthor;
  uint8_t bReserved1;
};
static_assert(sizeof(CHARFORMAT2W) == 116);
constexpr uint32_t kCharFormatSize = 92;  // the form without the background colour and what follows

struct PARAFORMAT {
  uint32_t cbSize;
  uint32_t dwMask;
  uint16_t wNumbering;
  uint16_t wEffects;
  int32_t dxStartIndent;
  int32_t dxRightIndent;
  int32_t dxOffset;
  uint16_t wAlignment;
  int16_t cTabCount;
  int32_t rgxTabs[32];
};
static_assert(sizeof(PARAFORMAT) == 156);
#pragma pack(pop)

struct CHARRANGE {
  int32_t cpMin;
  int32_t cpMax;
};

struct SETTEXTEX {
  uint32_t flags;
  uint32_t codepage;
};

struct GETTEXTEX {
  uint32_t cb;  // bytes of the buffer
  uint32_t flags;
  uint32_t codepage;
};

struct GETTEXTLENGTHEX {
  uint32_t flags;
  uint32_t codepage;
};

struct TEXTRANGEW {
  CHARRANGE chrg;
  char16_t* lpstrText;  // room for chrg.cpMax - chrg.cpMin characters and a terminator
};

// The stream callback: fills (streaming in) or takes (streaming out) up to count bytes, stores how
// many in done, answers 0 to go on.
using EditStreamCallback = uint32_t (*)(intptr_t cookie, uint8_t* bytes, int32_t count, int32_t* done);
struct EDITSTREAM {
  intptr_t dwCookie;
  uint32_t dwError;
  EditStreamCallback pfnCallback;
};

// The size the text asks for (EN_REQUESTRESIZE): the wanted client rectangle; only its right and
// bottom count, from the client rectangle's left and top.
struct TxResizeRequest {
  RECT rc;
};

// A drop handed to the host: the dropped bytes of one kind at a point of the client area.
struct TxDropNotice {
  const uint8_t* data;
  int32_t length;
  int32_t kind;  // 1 rich text, 2 UTF-16 text, 3 8-bit text
  POINT point;
};
enum : int32_t { kTxDropRichText = 1, kTxDropUnicodeText = 2, kTxDropAnsiText = 3 };

enum TxBackStyle : int32_t { TXTBACK_TRANSPARENT = 0, TXTBACK_OPAQUE = 1 };

// What the services ask of their host. Coordinates are those of the client rectangle's space.
class ITextHost {
 public:
  virtual void TxInvalidateRect(const RECT* rect) = 0;
  virtual void TxViewChange() = 0;
  virtual void TxSetCapture(bool capture) = 0;
  virtual void TxGetClientRect(RECT* rect) = 0;
  virtual void TxGetViewInset(RECT* inset) = 0;  // pixels
  virtual const CHARFORMAT2W* TxGetCharFormat() = 0;
  virtual const PARAFORMAT* TxGetParaFormat() = 0;
  virtual COLORREF TxGetSysColor(int index) = 0;  // kTxColorWindow, kTxColorWindowText, kTxColorHighlight...
  virtual TxBackStyle TxGetBackStyle() = 0;
  virtual int32_t TxGetMaxLength() = 0;
  virtual char16_t TxGetPasswordChar() = 0;
  virtual uint32_t TxGetPropertyBits(uint32_t mask) = 0;
  virtual intptr_t TxNotify(uint32_t code, void* data) = 0;
  virtual bool TxIsKeyDown(uint32_t virtualKey) = 0;
  // The clipboard's text: with a null buffer answers its length in characters.
  virtual size_t TxGetClipboardText(char16_t* buffer, size_t capacity) = 0;
  virtual void TxSetClipboardText(const char16_t* text, size_t length) = 0;
  // The caret the host shows for the services: made hidden at a size, shown or hidden, moved (the
  // top-left corner, in the client rectangle's space). The host blinks it.
  virtual bool TxCreateCaret(int32_t width, int32_t height) = 0;
  virtual bool TxShowCaret(bool show) = 0;
  virtual bool TxSetCaretPos(int32_t x, int32_t y) = 0;
  // The services' timer: WM_TIMER with the id every `elapse` milliseconds until killed.
  virtual bool TxSetTimer(uint32_t id, uint32_t elapse) = 0;
  virtual void TxKillTimer(uint32_t id) = 0;

 protected:
  ~ITextHost() = default;
};

enum : int { kTxColorWindow = 5, kTxColorWindowText = 8, kTxColorHighlight = 13, kTxColorHighlightText = 14 };

// What the host asks of the services.
class ITextServices {
 public:
  virtual TxResult TxSendMessage(uint32_t message, TxParam wParam, TxParam lParam, intptr_t* result) = 0;
  // Draws into the device context at the client rectangle, or at bounds when given.
  virtual TxResult TxDraw(HDC dc, const RECT* bounds, const RECT* update) = 0;
  // The size the text takes at a width (pixels).
  virtual TxResult TxGetNaturalSize(int32_t width, int32_t* outWidth, int32_t* outHeight) = 0;
  virtual TxResult OnTxPropertyBitsChange(uint32_t mask, uint32_t bits) = 0;
  virtual void Release() = 0;

 protected:
  ~ITextServices() = default;
};

using CreateTextServicesProc = TxResult (*)(ITextHost* host, ITextServices** services);
