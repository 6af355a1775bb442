// VSystem: the toolbox's one object for questions about the machine and the user's settings: time,
// the locale's separators, names and designators, character classes, random numbers, the kind of
// operating system, and the current locale. One instance is made at toolbox start-up and kept in
// gVSystem. Linux stands in for Windows: the locale is the one of the LC_* settings (ICU's data
// for it), and the operating system counts as the newest kind.
#pragma once

#include <cstdint>
#include <memory>

#include "toolbox/values/DateRec.h"
#include "platform/display/DisplayWindow.h"
#include "platform/host/HostLibraries.h"
#include "platform/porting/TbScreenDevices.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VObject.h"
#include "platform/host/HostFonts.h"
#include "toolbox/values/VArrayString.h"
#include "toolbox/values/VNumberArrays.h"
#include "toolbox/system/VTSMTEDoc.h"
#include "toolbox/values/VTypedArrays.h"

// The kinds of operating system.
enum : int32_t {
  kOSUnknown = 0,
  kOSWin32s = 1,
  kOSWindowsNT3 = 2,
  kOSWindows95Major3 = 3,
  kOSWindowsNT4 = 4,
  kOSWindows95 = 5,
  kOSWindows2000 = 6,
  kOSWindowsXP = 7,
};

// The kind found by the system object (0 until it is made); program-wide.
extern int32_t& SystemKind;

// Local time in eight 16-bit values; the day of the week counts from 0, Sunday.
struct LocalDateTime {
  int16_t year;
  int16_t month;
  int16_t day;
  int16_t dayOfWeek;
  int16_t hour;
  int16_t minute;
  int16_t second;
  int16_t millisecond;
};

// Date orders.
enum : int16_t {
  kDateMonthDayYear = 0,
  kDateDayMonthYear = 1,
  kDateYearMonthDay = 2,
};

struct FileDialogAnswer;
struct FileDialogRequest;
struct ToolbarMargins;
class VFile;
class VRect;
class VWindow;
class VString;

constexpr int16_t kBooleanTextsList = 9003;  // item 1 the text of false, item 2 the text of true

class VSystem : public VObject {
 public:
  VSystem();
  ~VSystem() override;
  VSystem(const VSystem&) = delete;
  VSystem& operator=(const VSystem&) = delete;

  // Ticks: sixtieths of a second from the monotonic clock, wrapping at 32 bits.
  static uint32_t GetTicks();
  static int32_t GetTipDelay() { return 30; }
  static uint32_t GetDoubleClickTime();
  static uint32_t GetCaretTime();
  static void GetLocalDateTime(LocalDateTime* now);
  static void GetSystemFileTime(uint32_t* high, uint32_t* low);  // UTC, 100 ns since 1601
  static void GetUTCOffset(int32_t* seconds);                    // local time minus UTC
  // Today and the time of day in seconds.
  static void GetCurrentDateTime(DateRec* date, int32_t* time);
  // Shift a date and a time of day (seconds) by the offset, the current one when null: to UTC
  // subtracts it, to local time adds it. The date moves when the time crosses midnight.
  static void LocalToUTC(DateRec* date, int32_t* time, const int32_t* offset);
  static void UTCToLocal(DateRec* date, int32_t* time, const int32_t* offset);

  // Keys and mouse, from the display's input state. The display has one mouse button (the left
  // one) and keeps no Num Lock state.
  static bool IsShiftKeyDown();
  static bool IsControlKeyDown();
  static bool IsAltKeyDown();
  static bool IsCapsLockOn();
  static bool IsNumLockOn();
  static bool IsMouseButtonDown();
  static bool IsLeftButtonDown();
  static bool IsRightButtonDown();
  static void GetMouseScreenPosition(int16_t* x, int16_t* y);
  static bool IsAnyKeyDown(bool withoutModifiers);
  static void Beep();
  // The number of a click in a run of clicks (1 single, 2 double, ...), from what the click
  // recorded when it was made: its button-up flag, its position and its tick; 0 for a click made
  // while no button was down. The same click asked twice answers the same number.
  int16_t CountClicks(bool up, int32_t whereX, int32_t whereY, uint32_t ticks);
  void GetLastClickPosition(int16_t* h, int16_t* v) const;

  // The screen: position (0, 0), width and height less one.
  static int16_t GetMenuBarHeight();
  static void GetScreenBounds(TbRect* bounds);
  // Defined with the views' windows: where the window's floating palettes may lie on the screen: the
  // screen inside the window's frame borders and the menu bar, 5 pixels in from every side. A null
  // window has no borders.
  static void GetUsableScreenArea(const VWindow* window, VRect& area);
  static int16_t GetScreenWidth();
  static int16_t GetScreenHeight();
  // The main window: the frame of the layer's main-frame record (option 158 when the object was
  // made); without one, the top-level window of the front visible window. The module instance of
  // the record, or null.
  HWND GetMainWindow() const;
  HMODULE GetInstanceHandle() const;
  // The main window's client area in screen coordinates; empty without a window. Rectangles are
  // the porting layer's, as the system's other screen questions answer them.
  void GetMainClientBounds(TbRect* bounds) const;
  // The part of the client area that the toolbars leave to documents, in client coordinates, 5
  // pixels in from the toolbars and below the menu band.
  void GetDocumentArea(const ToolbarMargins& toolbars, TbRect* area) const;

  // The porting layer's screen devices: the first active one whose rectangle holds the point (null
  // when none does), and the active one that shares the largest area with a global rectangle (the
  // main device when none shares any).
  static TbGDHandle FindScreenDevice(TbPoint point);
  static TbGDHandle FindBestScreenDevice(const TbRect& rect);

  char16_t GetDecimalSeparator() const { return fDecimalSeparator; }
  char16_t GetThousandsSeparator() const { return fThousandsSeparator; }
  char16_t GetDateSeparator() const { return fDateSeparator; }
  char16_t GetTimeSeparator() const { return fTimeSeparator; }
  // The designators as stored: a space before each that does not begin with one; empty when the
  // locale has none (a 24-hour clock).
  const char16_t* GetMorningText() const { return fMorningText; }
  const char16_t* GetAfternoonText() const { return fAfternoonText; }
  int16_t GetFirstDayOfWeek() const { return fFirstDayOfWeek; }  // 0 Sunday ... 6 Saturday
  bool Uses24HourClock() const { return f24Hour != 0; }
  int16_t GetDateOrder() const { return fDateOrder; }

  // The locale's names: day 0 Sunday ... 6 Saturday, month 1 ... 12; empty outside.
  static void GetDayName(int16_t day, bool abbreviated, VString& name);
  static void GetMonthName(int16_t month, bool abbreviated, VString& name);
  // The system's text of a Boolean, from the toolbox's string list 9003 (read on the first call).
  void GetBooleanText(VString& text, bool value);

  void SetCurrentLocale(int32_t lcid);
  void ToUpper(char16_t* units, int32_t count, int16_t mode);
  char16_t AnsiCharToUni(uint8_t byte);

  static bool IsCharOfClass(uint8_t c, int16_t charClass);
  // a + ((|b - a| x (TbRandom + 32768)) >> 16), the product in 64 bits.
  static int32_t RandomBetween(int32_t a, int32_t b);

  // A link at linkFile to the target. Windows saved a shell link; the Linux form is a symbolic link,
  // which replaces whatever the link file was. True when it was made.
  static bool CreateShortcut(const VString& linkFile, const VString& targetPath);
  // The program's own file, new for the caller; null when its path cannot be read.
  static VFile* GetApplicationFile();

  // The porting layer's font numbers: the name of a number (empty when unknown) and the number of
  // a name (0 when unknown).
  static void GetFontName(int16_t number, VString& name);
  static int16_t GetFontNumber(const VString& name);

  // The installed fonts, filled by EnumerateFonts at toolbox start-up: the names of all fonts (or
  // of the scalable ones), sorted; and the program-wide descriptions, sorted by face name. A face
  // not found is added as a zeroed description with that name when create is set.
  const VArrayString& GetFontList(bool all) const { return all ? fAllFonts : fScalableFonts; }
  void EnumerateFonts();
  static ENUMLOGFONTA* FindFontInfo(const VString& faceName, bool create);

  // The file-type map: entries of a type, its second code (the Macintosh file type stored with it),
  // its extension code (up to four characters, the first in the most significant byte) and a flag,
  // loaded from every 'FMAP' resource of the open resource files at construction. '????' stands
  // for any type and is answered as it is.
  void LoadFileTypeMap();
  TbTypeCode GetExtensionForType(TbTypeCode type) const;
  TbTypeCode GetTypeForExtension(TbTypeCode extension) const;
  TbTypeCode GetSecondCodeForType(TbTypeCode type) const;
  bool IsTypeFlagged(TbTypeCode type) const;
  bool IsKnownFileType(TbTypeCode type) const;
  void AddFileType(TbTypeCode type, TbTypeCode secondCode, TbTypeCode extension);
  void RemoveFileType(TbTypeCode type);
  TbTypeCode NewFileTypeForCode(TbTypeCode secondCode);
  TbTypeCode NewFileTypeForExtension(TbTypeCode extension);
  TbTypeCode GetTypeForCode(TbTypeCode code, bool flag, const VString* name) const;
  int32_t CountFileTypes() const { return fFileTypes.GetCount(); }
  static TbTypeCode GetExtensionOfName(const VString& name);
  // The file dialogs for callers that describe them as a request (FileDialogs.h): its filters,
  // proposed name, folder, prompt, owner and extra button become the settings of ShowOpenFileDialog,
  // ShowSaveFileDialog and ShowFolderDialog (SystemFileDialogs.h), whose answer comes back as the
  // native path; 0 with a path, else kFileDialogCancelled or the dialog's error.
  static TbOSErr SelectFileToOpen(const FileDialogRequest& request, FileDialogAnswer* answer);
  static TbOSErr SelectFileToSave(const FileDialogRequest& request, FileDialogAnswer* answer);
  static TbOSErr SelectFolder(const FileDialogRequest& request, FileDialogAnswer* answer);
  static void NormalizeExtension(TbTypeCode* code);

  // The serial ports "COM1" to "COM99" that can be opened: their numbers and names. Always true.
  static bool ListSerialPorts(VArrayLong& numbers, VArrayString& names);

  int32_t GetOSKind();
  const uint32_t* GetCustomColors() const { return fCustomColors; }
  // The colour dialog over the active window, starting at the colour (0x00BBGGRR) with the sixteen
  // custom colours, which stay for the session. True only when the user confirmed another colour,
  // which is then the argument's; a cancel or the same colour leaves it and answers false.
  bool ChooseColor(uint32_t& colour);
  bool HasQuickTime() const { return fQuickTime != 0; }

  // Shows the text (its first 255 characters) in the engine's alert and returns when the user
  // has closed it.
  static void ShowAlert(const VString& text);

  void EndTextServicesInput() {}
  void BeginTextServicesInput(int32_t) {}

 private:
  void ReadLocaleSettings();
  int32_t FindFileType(TbTypeCode type) const;  // the index of the type's first entry, -1 when none
  int32_t FindExtension(TbTypeCode extension) const;
  void AppendFileType(TbTypeCode type, TbTypeCode secondCode, TbTypeCode extension, bool flag);
  TbTypeCode NewFileTypeCode() const;

  int32_t fMainFrame = 0;  // the layer's id of the main-frame record, 0 for none
  uint32_t fCustomColors[16];
  int16_t fLastClickH = -32000;
  int16_t fLastClickV = -32000;
  uint32_t fLastClickTick = 0;
  int16_t fClickCount = 0;
  char16_t fDecimalSeparator = u'.';
  char16_t fThousandsSeparator = u',';
  char16_t fDateSeparator = u'/';
  char16_t fTimeSeparator = u':';
  char16_t fMorningText[16] = {};
  char16_t fAfternoonText[16] = {};
  unsigned char fFalseText[256] = {};
  unsigned char fTrueText[256] = {};
  bool fBooleanTextsLoaded = false;
  int16_t fFirstDayOfWeek = 0;
  uint8_t f24Hour = 0;
  int16_t fDateOrder = kDateMonthDayYear;
  uint8_t fQuickTime = 0;
  VTSMTEDoc fTextServicesDoc;
  VArrayString fAllFonts{0};
  VArrayString fScalableFonts{0};
  VLongArray fFileTypes{8, 0};
  VLongArray fSecondCodes{8, 0};
  VLongArray fExtensions{8, 0};
  VByteArray fTypeFlags{8};
};

extern VSystem*& gVSystem;

// The order of the font registry that its sort and its look-up share: face names without regard to
// case.
int CompareFontRecords(const std::unique_ptr<ENUMLOGFONTA>* a, const std::unique_ptr<ENUMLOGFONTA>* b);
// Deletes the registry's records, the last first; the program's system object ends with it.
void ReleaseFontRegistry();
