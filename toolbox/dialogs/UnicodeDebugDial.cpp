// UnicodeDebugDial: the dialog works only through its variables, by name, so its objects may sit on
// any page of the form; the dialect rows are the dialect table's, one entry each, in table order. The
// system's own conversion of the character test is the host's code-page converter, the one the table
// builder probes.
#include "toolbox/dialogs/UnicodeDebugDial.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <vector>

#include "platform/host/HostCodePages.h"
#include "platform/porting/TbErrors.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/dialogs/UnicodeDebugDialPluginArea.h"
#include "toolbox/dialogs/UnicodeProjectFiles.h"
#include "toolbox/streams/FileDialogs.h"
#include "toolbox/system/VSystem.h"
#include "toolbox/dialogs/DialogsState.h"
#include "toolbox/system/DialectTable.h"
#include "toolbox/system/IntlLocaleNames.h"
#include "toolbox/system/VIntlConverterData.h"
#include "toolbox/system/VIntlManagerRoot.h"
#include "toolbox/system/VIntlMgr.h"
#include "toolbox/system/VProfilingCounter.h"
#include "toolbox/values/IntlCharRoutines.h"
#include "toolbox/values/IntlTableData.h"

// The order of the rows matters: the grid and the pop-ups refer to a code page by its position
// here, counted from 1, so 437 is position 2 and 0 stands for none. The number of rows has to
// agree with kCodePageCount: a larger count would leave entries with a null label, which the list
// filling would read.
const CodePageLabel kCodePageTable[kCodePageCount] = {
    {37, "037 IBM EBCDIC - U.S./Canada"},
    {437, "437 OEM - United States"},
    {500, "500 IBM EBCDIC - International"},
    {708, "708 Arabic - ASMO 708"},
    {709, "709 Arabic - ASMO 449+, BCON V4"},
    {710, "710 Arabic - Transparent Arabic"},
    {720, "720 Arabic - Transparent ASMO"},
    {737, "737 OEM - Greek (formerly 437G)"},
    {775, "775 OEM - Baltic"},
    {850, "850 OEM - Multilingual Latin I"},
    {852, "852 OEM - Latin II"},
    {855, "855 OEM - Cyrillic (primarily Russian)"},
    {857, "857 OEM - Turkish"},
    {858, "858 OEM - Multilingual Latin I + Euro symbol"},
    {860, "860 OEM - Portuguese"},
    {861, "861 OEM - Icelandic"},
    {862, "862 OEM - Hebrew"},
    {863, "863 OEM - Canadian-French"},
    {864, "864 OEM - Arabic"},
    {865, "865 OEM - Nordic"},
    {866, "866 OEM - Russian"},
    {869, "869 OEM - Modern Greek"},
    {870, "870 IBM EBCDIC - Multilingual/ROECE (Latin-2)"},
    {874, "874 ANSI/OEM - Thai (same as 28605, ISO 8859-15)"},
    {875, "875 IBM EBCDIC - Modern Greek"},
    {932, "932 ANSI/OEM - Japanese, Shift-JIS"},
    {936, "936 ANSI/OEM - Simplified Chinese (PRC, Singapore)"},
    {949, "949 ANSI/OEM - Korean (Unified Hangeul Code)"},
    {950, "950 ANSI/OEM - Traditional Chinese (Taiwan; Hong Kong SAR, PRC)"},
    {1026, "1026 IBM EBCDIC - Turkish (Latin-5)"},
    {1047, "1047 IBM EBCDIC - Latin 1/Open System"},
    {1140, "1140 IBM EBCDIC - U.S./Canada (037 + Euro symbol)"},
    {1141, "1141 IBM EBCDIC - Germany (20273 + Euro symbol)"},
    {1142, "1142 IBM EBCDIC - Denmark/Norway (20277 + Euro symbol)"},
    {1143, "1143 IBM EBCDIC - Finland/Sweden (20278 + Euro symbol)"},
    {1144, "1144 IBM EBCDIC - Italy (20280 + Euro symbol)"},
    {1145, "1145 IBM EBCDIC - Latin America/Spain (20284 + Euro symbol)"},
    {1146, "1146 IBM EBCDIC - United Kingdom (20285 + Euro symbol)"},
    {1147, "1147 IBM EBCDIC - France (20297 + Euro symbol)"},
    {1148, "1148 IBM EBCDIC - International (500 + Euro symbol)"},
    {1149, "1149 IBM EBCDIC - Icelandic (20871 + Euro symbol)"},
    {1200, "1200 Unicode UCS-2 Little-Endian (BMP of ISO 10646)"},
    {1201, "1201 Unicode UCS-2 Big-Endian"},
    {1250, "1250 ANSI - Central European"},
    {1251, "1251 ANSI - Cyrillic"},
    {1252, "1252 ANSI - Latin I"},
    {1253, "1253 ANSI - Greek"},
    {1254, "1254 ANSI - Turkish"},
    {1255, "1255 ANSI - Hebrew"},
    {1256, "1256 ANSI - Arabic"},
    {1257, "1257 ANSI - Baltic"},
    {1258, "1258 ANSI/OEM - Vietnamese"},
    {1361, "1361 Korean (Johab)"},
    {10000, "10000 MAC - Roman"},
    {10001, "10001 MAC - Japanese"},
    {10002, "10002 MAC - Traditional Chinese (Big5)"},
    {10003, "10003 MAC - Korean"},
    {10004, "10004 MAC - Arabic"},
    {10005, "10005 MAC - Hebrew"},
    {10006, "10006 MAC - Greek I"},
    {10007, "10007 MAC - Cyrillic"},
    {10008, "10008 MAC - Simplified Chinese (GB 2312)"},
    {10010, "10010 MAC - Romania"},
    {10017, "10017 MAC - Ukraine"},
    {10021, "10021 MAC - Thai"},
    {10029, "10029 MAC - Latin II"},
    {10079, "10079 MAC - Icelandic"},
    {10081, "10081 MAC - Turkish"},
    {10082, "10082 MAC - Croatia"},
    {12000, "12000 Unicode UCS-4 Little-Endian"},
    {12001, "12001 Unicode UCS-4 Big-Endian"},
    {20000, "20000 CNS - Taiwan"},
    {20001, "20001 TCA - Taiwan"},
    {20002, "20002 Eten - Taiwan"},
    {20003, "20003 IBM5550 - Taiwan"},
    {20004, "20004 TeleText - Taiwan"},
    {20005, "20005 Wang - Taiwan"},
    {20105, "20105 IA5 IRV International Alphabet No. 5 (7-bit)"},
    {20106, "20106 IA5 German (7-bit)"},
    {20107, "20107 IA5 Swedish (7-bit)"},
    {20108, "20108 IA5 Norwegian (7-bit)"},
    {20127, "20127 US-ASCII (7-bit)"},
    {20261, "20261 T.61"},
    {20269, "20269 ISO 6937 Non-Spacing Accent"},
    {20273, "20273 IBM EBCDIC - Germany"},
    {20277, "20277 IBM EBCDIC - Denmark/Norway"},
    {20278, "20278 IBM EBCDIC - Finland/Sweden"},
    {20280, "20280 IBM EBCDIC - Italy"},
    {20284, "20284 IBM EBCDIC - Latin America/Spain"},
    {20285, "20285 IBM EBCDIC - United Kingdom"},
    {20290, "20290 IBM EBCDIC - Japanese Katakana Extended"},
    {20297, "20297 IBM EBCDIC - France"},
    {20420, "20420 IBM EBCDIC - Arabic"},
    {20423, "20423 IBM EBCDIC - Greek"},
    {20424, "20424 IBM EBCDIC - Hebrew"},
    {20833, "20833 IBM EBCDIC - Korean Extended"},
    {20838, "20838 IBM EBCDIC - Thai"},
    {20866, "20866 Russian - KOI8-R"},
    {20871, "20871 IBM EBCDIC - Icelandic"},
    {20880, "20880 IBM EBCDIC - Cyrillic (Russian)"},
    {20905, "20905 IBM EBCDIC - Turkish"},
    {20924, "20924 IBM EBCDIC - Latin-1/Open System (1047 + Euro symbol)"},
    {20932, "20932 JIS X 0208-1990 & 0212-1990"},
    {20936, "20936 Simplified Chinese (GB2312)"},
    {21025, "21025 IBM EBCDIC - Cyrillic (Serbian, Bulgarian)"},
    {21027, "21027 Extended Alpha Lowercase"},
    {21866, "21866 Ukrainian (KOI8-U)"},
    {28591, "28591 ISO 8859-1 Latin I"},
    {28592, "28592 ISO 8859-2 Central Europe"},
    {28593, "28593 ISO 8859-3 Latin 3"},
    {28594, "28594 ISO 8859-4 Baltic"},
    {28595, "28595 ISO 8859-5 Cyrillic"},
    {28596, "28596 ISO 8859-6 Arabic"},
    {28597, "28597 ISO 8859-7 Greek"},
    {28598, "28598 ISO 8859-8 Hebrew"},
    {28599, "28599 ISO 8859-9 Latin 5"},
    {28605, "28605 ISO 8859-15 Latin 9"},
    {29001, "29001 Europa 3"},
    {38598, "38598 ISO 8859-8 Hebrew"},
    {50220, "50220 ISO 2022 Japanese with no halfwidth Katakana"},
    {50221, "50221 ISO 2022 Japanese with halfwidth Katakana"},
    {50222, "50222 ISO 2022 Japanese JIS X 0201-1989"},
    {50225, "50225 ISO 2022 Korean"},
    {50227, "50227 ISO 2022 Simplified Chinese"},
    {50229, "50229 ISO 2022 Traditional Chinese"},
    {50930, "50930 Japanese (Katakana) Extended"},
    {50931, "50931 US/Canada and Japanese"},
    {50933, "50933 Korean Extended and Korean"},
    {50935, "50935 Simplified Chinese Extended and Simplified Chinese"},
    {50936, "50936 Simplified Chinese"},
    {50937, "50937 US/Canada and Traditional Chinese"},
    {50939, "50939 Japanese (Latin) Extended and Japanese"},
    {51932, "51932 EUC - Japanese"},
    {51936, "51936 EUC - Simplified Chinese"},
    {51949, "51949 EUC - Korean"},
    {51950, "51950 EUC - Traditional Chinese"},
    {52936, "52936 HZ-GB2312 Simplified Chinese"},
    {54936, "54936 Windows XP: GB18030 Simplified Chinese (4 Byte)"},
    {57002, "57002 ISCII Devanagari"},
    {57003, "57003 ISCII Bengali"},
    {57004, "57004 ISCII Tamil"},
    {57005, "57005 ISCII Telugu"},
    {57006, "57006 ISCII Assamese"},
    {57007, "57007 ISCII Oriya"},
    {57008, "57008 ISCII Kannada"},
    {57009, "57009 ISCII Malayalam"},
    {57010, "57010 ISCII Gujarati"},
    {57011, "57011 ISCII Punjabi"},
    {65000, "65000 Unicode UTF-7"},
    {65001, "65001 Unicode UTF-8 "},
};

namespace {

constexpr char kFormName[] = "Unicode DebugDial";
constexpr char kDisplayArea[] = "plugdisplay";
constexpr char kDialectGrid[] = "vmainlist";
constexpr int32_t kStatisticsTicks = 60;
constexpr int16_t kDebugDialWindowType = 5;

// Compares object names without regard to case. The lengths are compared first, so the loop stays
// inside both texts, and the casts keep a char above 127 from reaching tolower as a negative
// number.
bool Named(const std::string& name, const char* wanted) {
  if (name.size() != std::char_traits<char>::length(wanted)) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (std::tolower(uint8_t(name[i])) != std::tolower(uint8_t(wanted[i]))) return false;
  return true;
}

// Answers -1 for anything that is no hexadecimal digit; ParseNumber skips such characters.
int32_t HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A code of one side as the page shows it: the first byte, or lead byte * 256 + trail for two bytes.
uint32_t SideCode(const uint8_t bytes[3], int16_t width) { return width == 2 ? bytes[0] * 256u + bytes[1] : bytes[0]; }

// The dialog's texts are Mac Roman: a typed character is read, and a unit shown, through that table.
char16_t MacRomanUnit(uint8_t byte) {
  // The converter is given the addresses of both pointers and can move them, so it works on local
  // ones. The unit stays 0 when nothing is written.
  const uint8_t* source = &byte;
  char16_t unit = 0;
  char16_t* destination = &unit;
  CompactToUniChar(reinterpret_cast<const uint8_t*>(kMacRomanToUnicode), &source, source + 1, &destination);
  return unit;
}
// Goes the opposite way by trying the bytes through the forward table, so both directions agree;
// the lowest matching byte wins. The search starts at 1, so unit 0 gives an empty text, as does a
// unit that Mac Roman lacks.
std::string MacRomanText(uint16_t unit) {
  for (int32_t byte = 1; byte < 256; ++byte)
    if (MacRomanUnit(uint8_t(byte)) == unit) return std::string(1, char(byte));
  return std::string();
}

// "udd_char" keeps its text in the character set of the current dialect, the one its form object is
// given: the dialect's manager converts both ways (the Mac Roman tables without a manager).
std::string DialectText(int32_t lcid, char16_t unit) {
  // The manager asked for here is given back with Release below, after the conversion that uses
  // it. Without a manager root none is asked for and the Mac Roman table serves.
  VIntlMgr* manager = gIntlManagerRoot ? GetIntlManager(lcid) : nullptr;
  if (!manager) return MacRomanText(unit);
  VStr<7> character;
  character.FromUniChars(&unit, 0, 1);
  // Zero-filled, because the text is returned as a C string: it ends at the first zero byte, and a
  // unit that converts to nothing shows as an empty text.
  char bytes[8] = {};
  character.ToCString(bytes, sizeof bytes, kCharSetMac, manager);
  manager->Release();
  return bytes;
}
// The text must not be empty, since the path without a manager reads its first byte;
// HandleCharacterTest turns an empty field away before calling this.
char16_t DialectUnit(int32_t lcid, const std::string& text) {
  VIntlMgr* manager = gIntlManagerRoot ? GetIntlManager(lcid) : nullptr;
  if (!manager) return MacRomanUnit(uint8_t(text.front()));
  VStr<255> characters;
  // At most 255 bytes are converted, although just the first character is wanted: in a multi-byte
  // character set the first byte alone may not be a whole character.
  characters.FromChars(text.data(), 0, int32_t(std::min<size_t>(text.size(), 255)), kCharSetMac, manager);
  manager->Release();
  // Characters of the string are counted from 1. A conversion that yields none answers unit 0.
  return characters.GetLength() > 0 ? characters.GetUniChar(1) : 0;
}

}  // namespace

UnicodeDebugDial::UnicodeDebugDial() : VDialQ9(nullptr, kFormName, true) {
  SetWindowType(kDebugDialWindowType, true, true, true);
  // Every dialect of the table gets an entry here, and FillDialectRows and RefreshDialectPopup
  // depend on it: they use what GetEntry returns without a null test. A project may add more
  // entries later, for languages outside the table.
  for (const DialectEntry& dialect : kDialectTable)
    fEntries.emplace(dialect.lcid, std::make_unique<_DCMapEntry>(dialect.lcid, dialect.name));
  fTableFolder = LanguageSupportFolder();
  // Makes the dialog known to OpenUnicodeDebugDial, which hands out this one instead of opening a
  // second.
  CurrentDialogsState().unicodeDebugDial = this;
}

UnicodeDebugDial::~UnicodeDebugDial() {
  // The counters come off the managers first, while the list of those given is still there to tell
  // them from counters that others installed.
  TakeBackCounters();
  // The registration is cleared only if it still names this dialog, so that of another dialog is
  // left standing.
  if (CurrentDialogsState().unicodeDebugDial == this) CurrentDialogsState().unicodeDebugDial = nullptr;
}

// Four digits up to 0xFFFF and eight above: 233 becomes 0x00E9 and 0x1F600 becomes 0x0001F600. The
// dialog stores codes and units in its text arrays in this form and reads them back with
// ParseNumber, so the two must continue to fit each other.
std::string UnicodeDebugDial::FormatHex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, value > 0xFFFF ? "0x%08X" : "0x%04X", value);
  return text;
}

// Reads whatever was typed without ever refusing it: an empty text gives 0 and characters that do
// not belong are passed over. "0x20AC" gives 8364, and "12a3", lacking the prefix, gives 123. The
// sums are done unsigned, so a number that is too long wraps around.
int32_t UnicodeDebugDial::ParseNumber(const std::string& text) {
  int32_t value = 0;
  if (text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // With more than eight hexadecimal digits the last eight remain, because each step shifts the
    // earlier ones up and out of 32 bits.
    for (size_t i = 2; i < text.size(); ++i)
      if (const int32_t digit = HexDigit(text[i]); digit >= 0) value = int32_t(uint32_t(value) * 16 + uint32_t(digit));
    return value;
  }
  bool negative = false;
  for (char c : text) {
    // Each minus sign, wherever it stands, turns the sign over, so "-5" gives -5 and "-5-" gives
    // 5.
    if (c == '-') negative = !negative;
    else if (c >= '0' && c <= '9') value = int32_t(uint32_t(value) * 10 + uint32_t(c - '0'));
  }
  return negative ? -value : value;
}

// The position counts from 1, as the grid's columns and the lists do; 0 means that the table has
// no such code page.
int32_t UnicodeDebugDial::CodePagePosition(int32_t codePage) {
  for (int32_t i = 0; i < kCodePageCount; ++i)
    if (kCodePageTable[i].number == codePage) return i + 1;
  return 0;
}

// The map keeps ownership; null means a language that is neither in the dialect table nor brought
// in by a project.
_DCMapEntry* UnicodeDebugDial::GetEntry(int32_t lcid) {
  const auto found = fEntries.find(lcid);
  return found == fEntries.end() ? nullptr : found->second.get();
}

_DCMapEntry* UnicodeDebugDial::GetCurrentEntry() {
  // The pop-up's variable holds the chosen position, and the code array beside it holds the
  // language at that position. RefreshDialectPopup lists only dialects with a Mac to Unicode
  // table, so a dialect without one cannot be current and callers must expect null.
  const int32_t chosen = GetVariableLong("vpopdialect");
  if (chosen < 1 || chosen > GetArraySize("vpopdialect_code")) return nullptr;
  return GetEntry(GetArrayElementNumber("vpopdialect_code", int16_t(chosen)));
}

// The fields of the character page are texts, so that a code is typed as "0x..." or in decimal.
void UnicodeDebugDial::InitVariables() {
  for (const char* name : {"udd_char", "udd_uni", "udd_mac", "udd_win", "udd_sys_uni", "udd_sys_mac"})
    SetVariableText(name, std::string());
  SetVariableLongText("vOutputDiag", fOutputText);
  // Agrees with FillDialectRows, which starts with every row checked.
  SetVariableLong("bSelectAll", 1);
  SetVariableLong("bAutoRefresh", 0);
  // These suffixes must match those of kCounterDirections: RefreshStatistics builds the same
  // variable names from them, such as nbVal_m2u and duration_m2u.
  for (const char* suffix : {"m2u", "u2m", "a2u", "u2a"}) {
    const std::string s = suffix;
    SetVariableLong(("nbVal_" + s).c_str(), 0);
    for (const char* figure : {"duration_", "average_", "charsec_"}) SetVariableText((figure + s).c_str(), std::string());
  }
}

// The variables get their starting values before the lists are filled. The counters come last, so
// a counter given here covers what its manager converts from now on; a counter that a manager
// already had goes on with its own figures.
bool UnicodeDebugDial::AfterOpen() {
  InitVariables();
  FillCodePageColumns();
  FillDialectRows();
  FillCodePageLists();
  RefreshDialectPopup();
  FillFontList();
  ShowSystemLanguage();
  GiveCounters();
  return true;
}

bool UnicodeDebugDial::BindAreas() {
  BindAreaCallback(kDisplayArea);
  return true;
}

// The area's name is compared exactly here, unlike the object names, and any other area is
// answered with null.
VPlugIn* UnicodeDebugDial::CreateAreaView(const std::string& areaName, AreaCallData* data) {
  if (areaName != kDisplayArea) return nullptr;
  return new UnicodeDebugDialPluginArea(this, data ? data->name : nullptr, data);
}

// Found among the dialog's panels each time: the form deletes its areas' panels when it closes them.
UnicodeDebugDialPluginArea* UnicodeDebugDial::GetDisplayArea() const {
  for (VPlugIn* panel : GetPlugIns())
    if (auto* area = dynamic_cast<UnicodeDebugDialPluginArea*>(panel)) return area;
  return nullptr;
}

void UnicodeDebugDial::ShowCharacter(char16_t unit) {
  // Without the display area the character is simply not drawn, so the conversion fields work all
  // the same.
  if (UnicodeDebugDialPluginArea* area = GetDisplayArea()) area->SetCharacter(unit);
}

// The installed faces, none chosen: the area draws in the painter's own face until one is.
void UnicodeDebugDial::FillFontList() {
  ClearTextArray("UniFontList");
  if (gVSystem) {
    const VArrayString& fonts = gVSystem->GetFontList(true);
    // List elements are numbered with 16 bits, so the loop stops before a number that would not
    // fit.
    for (int32_t i = 1; i <= fonts.GetCount() && i < INT16_MAX; ++i) {
      VStr<255> face;
      fonts.GetString(face, nullptr, i);
      char text[256] = {};
      face.ToCString(text, sizeof text, kCharSetMac);
      SetArrayElementText("UniFontList", int16_t(i), text);
    }
  }
  // Position 0 means that no face is chosen, which HandleCharacterTest ignores.
  SetVariableLong("UniFontList", 0);
}

void UnicodeDebugDial::ShowSystemLanguage() {
  SetVariableLong("vSysScript", GetSystemScript());
  SetVariableLong("vSysLang", GetSystemLanguage());
  VStr<255> name;
  GetSystemLanguageName(name);
  char text[256] = {};
  name.ToCString(text, sizeof text, kCharSetMac);
  SetVariableText("vSysLangText", text);
}

// The row arrays run in parallel: element n of each belongs to the nth dialect of the table. Other
// methods take the language from udd_dca_code and use that row number in the other arrays, so each
// array needs its element on every row.
void UnicodeDebugDial::FillDialectRows() {
  for (const char* name : {"udd_dca_check", "udd_dca_autocheck", "udd_euro"}) ClearBooleanArray(name);
  for (const char* name : {"udd_dca_code", "udd_dca_dupmac", "udd_dca_dupwin", "udd_mac_cp", "udd_win_cp"})
    ClearLongArray(name);
  ClearTextArray("udd_dca_name");
  int16_t row = 1;
  for (const DialectEntry& dialect : kDialectTable) {
    // Not null here, because the constructor made an entry for each dialect of the table.
    const _DCMapEntry* entry = GetEntry(dialect.lcid);
    SetArrayElementBoolean("udd_dca_check", row, true);
    SetArrayElementBoolean("udd_dca_autocheck", row, entry->GetAutomaticCheck());
    SetArrayElementNumber("udd_dca_code", row, dialect.lcid);
    SetArrayElementText("udd_dca_name", row, dialect.name);
    SetArrayElementNumber("udd_dca_dupmac", row, 0);
    SetArrayElementNumber("udd_dca_dupwin", row, 0);
    // A negative table set means that the dialect has none, so both code-page columns get position
    // 0, which BuildChecked turns into code page 0.
    const bool hasSet = entry->GetTableSet() >= 0;
    SetArrayElementNumber("udd_mac_cp", row, hasSet ? CodePagePosition(entry->GetMacCodePage()) : 0);
    SetArrayElementNumber("udd_win_cp", row, hasSet ? CodePagePosition(entry->GetWindowsCodePage()) : 0);
    SetArrayElementBoolean("udd_euro", row, false);
    ++row;
  }
}

// The grid's two code-page columns show a dialect's code page by its position in the table, as its
// label, and offer the labels in a pop-up.
void UnicodeDebugDial::FillCodePageColumns() {
  std::vector<std::string> labels;
  for (const CodePageLabel& page : kCodePageTable) labels.emplace_back(page.label);
  for (const char* column : {"maccp", "wincp"}) {
    unsigned char grid[32], name[32];
    CopyCStringToPascal(kDialectGrid, grid);
    CopyCStringToPascal(column, name);
    SetDialogColumnPopup(GetContext(), grid, name, labels);
  }
}

// Two lists of labels, each with a parallel array of numbers, all in table order.
// HandleCharacterTest looks a chosen script's number up by its position in vscriptpop_code.
void UnicodeDebugDial::FillCodePageLists() {
  for (const char* name : {"codepage_name", "vscriptpop"}) ClearTextArray(name);
  for (const char* name : {"codepage_id", "vscriptpop_code"}) ClearLongArray(name);
  // Elements count from 1 and the table from 0, hence the minus one: element 2 takes row 1, code
  // page 437.
  for (int16_t i = 1; i <= kCodePageCount; ++i) {
    const CodePageLabel& page = kCodePageTable[i - 1];
    SetArrayElementText("codepage_name", i, page.label);
    SetArrayElementText("vscriptpop", i, page.label);
    SetArrayElementNumber("codepage_id", i, page.number);
    SetArrayElementNumber("vscriptpop_code", i, page.number);
  }
}

// Rebuilds the pop-up with the dialects that have tables by now; it is called again after a build
// or an opened resource file, since either can give a dialect its first table. The choice goes
// back to the first element each time, whatever was chosen before.
void UnicodeDebugDial::RefreshDialectPopup() {
  ClearTextArray("vpopdialect");
  ClearLongArray("vpopdialect_code");
  int16_t element = 1;
  for (const DialectEntry& dialect : kDialectTable) {
    _DCMapEntry* entry = GetEntry(dialect.lcid);
    // Skipped dialects leave no gap, as the element number advances separately: if the third
    // dialect is the first with a table, it becomes element 1.
    if (!entry->HasMacToUnicodeTable()) continue;
    SetArrayElementText("vpopdialect", element, dialect.name);
    SetArrayElementNumber("vpopdialect_code", element, dialect.lcid);
    ++element;
  }
  // The choice must be set before the language is applied, because ApplyDialectLanguage finds the
  // dialect through this variable.
  SetVariableLong("vpopdialect", element > 1 ? 1 : 0);
  ApplyDialectLanguage();
}

// Handles a click in order of scope: first the page buttons, which work on any page, then the
// objects of the statistics page, then the dialect pop-up of the two dump pages. A click on any
// other page goes to the three handlers at the end.
void UnicodeDebugDial::ObjectClicked(const std::string& name, int16_t page) {
  if (Named(name, "bPageReverse") || Named(name, "bPageIndex") || Named(name, "bPageStats") ||
      Named(name, "bPageMain")) {
    const int16_t to = Named(name, "bPageReverse") ? kReversePage
                       : Named(name, "bPageIndex") ? kIndexPage
                       : Named(name, "bPageStats") ? kStatisticsPage
                                                   : 1;
    // The refresh timer runs only while the statistics page is shown, so it is stopped on leaving
    // and started again on return if the box is still ticked.
    if (page == kStatisticsPage && to != kStatisticsPage) StopTimer();
    GotoPage(to);
    // The dumps are filled on arrival, so they show the tables as builds and edits on the other
    // pages have left them.
    if (to == kReversePage) FillReverseDumps(GetCurrentEntry());
    if (to == kIndexPage) FillIndexDumps(GetCurrentEntry());
    if (to == kStatisticsPage) {
      // The list of managers comes first: RefreshStatistics reads the chosen element of that list
      // and does nothing without one.
      FillStatisticsDialects();
      RefreshStatistics(false);
      if (GetVariableLong("bAutoRefresh") != 0) SetTimer(kStatisticsTicks, 0);
    }
    return;
  }
  if (page == kStatisticsPage) {
    if (Named(name, "bAutoRefresh")) {
      if (GetVariableLong("bAutoRefresh") != 0) SetTimer(kStatisticsTicks, 0);
      else StopTimer();
    } else if (Named(name, "bRefresh") || Named(name, "statdialectlist") || Named(name, "bReset")) {
      RefreshStatistics(Named(name, "bReset"));
    }
    return;
  }
  if (page == kReversePage || page == kIndexPage) {
    // The dialect pop-up is the one object of these pages that needs work; it refills the page
    // being shown.
    if (!Named(name, "vpopdialect")) return;
    if (page == kReversePage) FillReverseDumps(GetCurrentEntry());
    else FillIndexDumps(GetCurrentEntry());
    return;
  }
  // All three are called, not just the first that knows the name: choosing a dialect concerns both
  // the character test, for the language of its field, and the duplicates, for their lists. Each
  // handler ignores names it does not know.
  HandleProjectButtons(name);
  HandleCharacterTest(name);
  HandleDuplicatesPage(name);
}

void UnicodeDebugDial::TimerFired(int16_t page) {
  // A timer that still fires after the user has gone to another page changes nothing.
  if (page == kStatisticsPage) RefreshStatistics(false);
}

namespace {

// Ties one conversion direction to the manager's counter slot, to the ending of the dialog's
// variable names and to the name given to a new counter.
struct CounterDirection {
  int slot;
  const char* suffix;
  const char* name;
};
constexpr CounterDirection kCounterDirections[] = {
    {VIntlMgr::kCounterMacToUni, "m2u", "Mac to Unicode"},
    {VIntlMgr::kCounterUniToMac, "u2m", "Unicode to Mac"},
    {VIntlMgr::kCounterAnsiToUni, "a2u", "ANSI to Unicode"},
    {VIntlMgr::kCounterUniToAnsi, "u2a", "Unicode to ANSI"},
};

// The default manager and every dialect's manager that exists, each once, retained.
std::vector<VIntlMgr*> ExistingManagers() {
  std::vector<VIntlMgr*> managers;
  if (!gIntlManagerRoot) return managers;
  const auto add = [&managers](VIntlMgr* manager) {
    if (!manager) return;
    // A manager met a second time is already in the list with its own reference, so the extra one
    // is given back at once.
    if (std::find(managers.begin(), managers.end(), manager) != managers.end()) manager->Release();
    else managers.push_back(manager);
  };
  // The default manager may also be the manager of one of the dialects; the check for duplicates
  // in add keeps it from being counted twice.
  add(gIntlManagerRoot->FindManager(0));
  for (const DialectEntry& dialect : kDialectTable)
    if (dialect.lcid >= 0) add(gIntlManagerRoot->FindManager(dialect.lcid));
  return managers;
}

}  // namespace

// Fills only empty slots, so a counter installed by someone else stays and can still be read on
// the statistics page. Calling it again is harmless and reaches managers created since the last
// call.
void UnicodeDebugDial::GiveCounters() {
  for (VIntlMgr* manager : ExistingManagers()) {
    for (const CounterDirection& direction : kCounterDirections) {
      if (manager->GetCounter(direction.slot)) continue;
      auto* counter = new VProfilingCounter(direction.name, false, false, false);
      // The same four names are used for every manager, so the language code is appended to tell
      // their counters apart.
      counter->AppendNumberToName(manager->GetLCID());
      manager->SetCounter(direction.slot, counter);
      // Remembered so that TakeBackCounters can tell the dialog's own counters from others.
      fGivenCounters.push_back(counter);
    }
    manager->Release();
  }
}

// Undoes GiveCounters, slot by slot. A slot is emptied only if it holds a counter that this dialog
// gave; one replaced in the meantime is left alone. The remembered pointers are compared but not
// followed, so one whose counter is already gone does no harm.
void UnicodeDebugDial::TakeBackCounters() {
  for (VIntlMgr* manager : ExistingManagers()) {
    for (const CounterDirection& direction : kCounterDirections) {
      const VProfilingCounter* counter = manager->GetCounter(direction.slot);
      if (counter && std::find(fGivenCounters.begin(), fGivenCounters.end(), counter) != fGivenCounters.end())
        manager->SetCounter(direction.slot, nullptr);
    }
    manager->Release();
  }
  fGivenCounters.clear();
}

// The default manager first (its dialect's name twice, code 0), then every dialect that has a manager;
// the dialect chosen before stays chosen while it is listed.
void UnicodeDebugDial::FillStatisticsDialects() {
  // Managers created since the dialog opened get their counters before they are listed.
  GiveCounters();
  const int32_t chosen = GetVariableLong("statdialectlist");
  // The choice is remembered by language code, because the positions may shift when managers have
  // come into being. -2 stands for no choice; it cannot be mistaken for a listed dialect, as
  // negative codes are left out of the list.
  const int32_t remembered = chosen >= 1 && chosen <= GetArraySize("statdialectlist_code")
                                 ? GetArrayElementNumber("statdialectlist_code", int16_t(chosen))
                                 : -2;
  ClearTextArray("statdialectlist");
  ClearLongArray("statdialectlist_code");
  int16_t element = 1;
  if (gIntlManagerRoot) {
    if (VIntlMgr* standard = gIntlManagerRoot->FindManager(0)) {
      std::string name;
      for (const DialectEntry& dialect : kDialectTable)
        if (dialect.lcid == standard->GetLCID()) name = dialect.name;
      standard->Release();
      SetArrayElementText("statdialectlist", element, name + "(" + name + ")");
      SetArrayElementNumber("statdialectlist_code", element++, 0);
    }
    for (const DialectEntry& dialect : kDialectTable) {
      if (dialect.lcid < 0) continue;
      VIntlMgr* manager = gIntlManagerRoot->FindManager(dialect.lcid);
      if (!manager) continue;
      // Only the existence of the manager matters here, so the reference is given back right away.
      manager->Release();
      SetArrayElementText("statdialectlist", element, dialect.name);
      SetArrayElementNumber("statdialectlist_code", element++, dialect.lcid);
    }
  }
  int32_t choose = 0;
  // No earlier choice, or the default manager with its code 0, selects the first element if there
  // is one. Any other code is looked up again; a negative answer becomes 0, which leaves nothing
  // chosen.
  if (remembered == -2 || remembered == 0) choose = element > 1 ? 1 : 0;
  else choose = std::max<int32_t>(0, FindLong("statdialectlist_code", remembered, 1));
  SetVariableLong("statdialectlist", choose);
}

// The figures of the chosen manager's counters, each direction that has one; reset first when asked.
void UnicodeDebugDial::RefreshStatistics(bool reset) {
  // Works on the list's chosen element, whose code 0 asks for the default manager. Without a valid
  // choice or a manager the figures on the page stay as they are.
  const int32_t chosen = GetVariableLong("statdialectlist");
  if (!gIntlManagerRoot || chosen < 1 || chosen > GetArraySize("statdialectlist_code")) return;
  VIntlMgr* manager = gIntlManagerRoot->FindManager(GetArrayElementNumber("statdialectlist_code", int16_t(chosen)));
  if (!manager) return;
  const auto number = [](double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return std::string(text);
  };
  for (const CounterDirection& direction : kCounterDirections) {
    VProfilingCounter* counter = manager->GetCounter(direction.slot);
    if (!counter) continue;
    // Must come before the figures are read, so that the page shows the counters as they are after
    // the reset.
    if (reset) counter->Reset();
    const std::string suffix = direction.suffix;
    SetVariableLong(("nbVal_" + suffix).c_str(), counter->GetCount());
    SetVariableText(("duration_" + suffix).c_str(), number(counter->GetTotal()));
    // The count is tested because a counter that has just been reset would otherwise divide by
    // zero. A total of 0.5 over 10 conversions shows as 0.05.
    SetVariableText(("average_" + suffix).c_str(), number(counter->GetCount() > 0 ? counter->GetTotal() / counter->GetCount() : 0));
    SetVariableText(("charsec_" + suffix).c_str(), number(counter->GetCharsPerSecond()));
  }
  manager->Release();
}

// The names of one side's arrays on a dump page: the unit, its character, the code, and the count.
struct UnicodeDumpNames {
  const char* units;
  const char* characters;
  const char* codes;
  const char* count;
};

namespace {

// Element 0 is the Mac side and element 1 the Windows side; the fill methods choose by that order.
// The same holds for kIndexDumps.
constexpr UnicodeDumpNames kReverseDumps[2] = {{"t_dump_umac", "t_dump_umac_char", "t_dump_umac_char_code", "nbentry_mac"},
                                        {"t_dump_uwin", "t_dump_uwin_char", "t_dump_uwin_char_code", "nbentry_win"}};
constexpr UnicodeDumpNames kIndexDumps[2] = {{"t_dump_macu", "t_dump_macu_char", "t_dump_macu_char_code", "nbentry_macu"},
                                      {"t_dump_winu", "t_dump_winu_char", "t_dump_winu_char_code", "nbentry_winu"}};

}  // namespace

// Empties both sides before a fill, so a dialect that lacks one table shows an empty list there
// and not the rows of the dialect shown before. The parameter type accepts only an array of two
// sides.
void UnicodeDebugDial::ClearDumps(const UnicodeDumpNames (&sides)[2]) {
  for (const UnicodeDumpNames& side : sides) {
    for (const char* list : {side.units, side.characters, side.codes}) ClearTextArray(list);
    SetVariableLong(side.count, 0);
  }
}

// Writes one row across three parallel arrays, so the same row number has to be used for all of
// them, starting from 1 without gaps.
void UnicodeDebugDial::AppendDumpRow(const UnicodeDumpNames& side, int16_t row, uint16_t unit, uint16_t code,
                                     int32_t lcid) {
  SetArrayElementText(side.units, row, FormatHex(unit));
  SetArrayElementText(side.characters, row, DialectText(lcid, unit));
  SetArrayElementText(side.codes, row, FormatHex(code));
}

// Each unit of a reverse table with the code it becomes; units without a code are left out, but
// for the first.
void UnicodeDebugDial::FillReverseDumps(_DCMapEntry* entry) {
  ClearDumps(kReverseDumps);
  if (!entry) return;
  // The character column is given the dialect's language because AppendDumpRow stores its texts in
  // that dialect's character set; under another language the same bytes could show as other
  // characters.
  for (const UnicodeDumpNames& side : kReverseDumps) GiveLanguage(side.characters, entry->GetLCID());
  for (const bool mac : {true, false}) {
    const UnicodeDumpNames& side = kReverseDumps[mac ? 0 : 1];
    const _UX* reverse = mac ? entry->GetMacReverse() : entry->GetWindowsReverse();
    // A dialect may have one side without the other; the missing side keeps its cleared lists and
    // its count of 0.
    if (!reverse) continue;
    int16_t row = 0;
    for (const auto& [unit, code] : reverse->Pairs()) {
      // Code 0 marks a unit that has no code. Unit 0 is the exception, as 0 is its proper code, so
      // its row stays.
      if (code == 0 && unit != 0) continue;
      // Rows are numbered with 16 bits; stopping at 32,767 keeps the next increment from leaving
      // that range.
      if (row == INT16_MAX) break;
      AppendDumpRow(side, ++row, unit, code, entry->GetLCID());
    }
    SetVariableLong(side.count, row);
  }
}

// Each code of an index with the first unit of its list, codes in ascending order.
void UnicodeDebugDial::FillIndexDumps(_DCMapEntry* entry) {
  ClearDumps(kIndexDumps);
  if (!entry) return;
  for (const UnicodeDumpNames& side : kIndexDumps) GiveLanguage(side.characters, entry->GetLCID());
  for (const bool mac : {true, false}) {
    const UnicodeDumpNames& side = kIndexDumps[mac ? 0 : 1];
    const _XU* index = mac ? entry->GetMacIndex() : entry->GetWindowsIndex();
    if (!index) continue;
    int16_t row = 0;
    for (const auto& [code, units] : index->Index()) {
      // A code may be left with an empty list, and taking the first unit of an empty list is not
      // allowed.
      if (units.empty()) continue;
      if (row == INT16_MAX) break;
      // Only the first unit of a list is shown, so the order within the list counts;
      // UpdateChosenCode exists to change that order.
      AppendDumpRow(side, ++row, units.front(), code, entry->GetLCID());
    }
    SetVariableLong(side.count, row);
  }
}

// The text is collected in the member and the variable is set to the whole of it each time, so
// earlier messages stay. Callers end their lines with a carriage return.
void UnicodeDebugDial::AppendOutput(const std::string& text) {
  fOutputText += text;
  SetVariableLongText("vOutputDiag", fOutputText);
}

void UnicodeDebugDial::HandleProjectButtons(const std::string& name) {
  if (Named(name, "bSelectAll")) {
    // The box's own value is copied to every row, so clearing the box clears all the checks as
    // well.
    const bool all = GetVariableLong("bSelectAll") != 0;
    const int32_t rows = GetArraySize("udd_dca_check");
    for (int16_t row = 1; row <= rows; ++row) SetArrayElementBoolean("udd_dca_check", row, all);
  } else if (Named(name, "bBuild")) {
    BuildChecked();
  } else if (Named(name, "bSaveRessource")) {
    SaveTableFiles();
  } else if (Named(name, "bSaveProject")) {
    SaveProject();
  } else if (Named(name, "bOpenProject")) {
    OpenProject();
  } else if (Named(name, "bOpen")) {
    OpenResourceFile();
  }
}

namespace {

constexpr char kProjectName[] = "unicode.xml";
constexpr char kResourceFileText[] = "ressource file";  // the tool's own spelling

// A file of any type to open, or the empty path when none was chosen or it is not there.
std::string ChooseFileToOpen(TbWindowPtr owner) {
  FileDialogRequest request;
  FileDialogFilter all;
  all.description = kResourceFileText;
  all.allFiles = true;
  request.filters = {all};
  request.parent = owner;
  FileDialogAnswer answer;
  if (VSystem::SelectFileToOpen(request, &answer) != 0) return {};
  // With an error code given, a path that cannot be examined answers false and throws nothing.
  std::error_code error;
  return std::filesystem::is_regular_file(answer.path, error) ? answer.path : std::string();
}

// A copy of the resource's data, empty when it is missing or empty.
std::vector<uint8_t> ResourceCopy(TbTypeCode type, int16_t id) {
  // Searches the current resource file alone, so the caller must have made the wanted file current
  // first. Otherwise tables of the same type and number from another open file could be taken.
  TbHandle h = TbGet1Resource(type, id);
  if (!h || !*h) return {};
  const int32_t size = TbGetHandleSize(h);
  if (size <= 0) return {};
  const uint8_t* data = reinterpret_cast<const uint8_t*>(*h);
  // The bytes are copied out, so they remain valid after the resource file is closed and its
  // handles are gone.
  return std::vector<uint8_t>(data, data + size);
}

}  // namespace

// The checked dialects that have an entry, in row order, as records of a project file.
void UnicodeDebugDial::SaveProject() {
  FileDialogRequest request;
  FileDialogFilter xml;
  xml.description = "XML file";
  xml.extension = "XML";
  xml.type = TbFourCC("TEXT");
  request.filters = {xml};
  request.proposedName = kProjectName;
  request.parent = GetNativeWindow();
  FileDialogAnswer answer;
  // A cancelled dialog ends here without a message, as nothing went wrong.
  if (VSystem::SelectFileToSave(request, &answer) != 0 || answer.path.empty()) return;
  std::vector<UnicodeProjectRecord> records;
  const int32_t rows = GetArraySize("udd_dca_code");
  for (int16_t row = 1; row <= rows; ++row) {
    if (!GetArrayElementBoolean("udd_dca_check", row)) continue;
    if (const _DCMapEntry* entry = GetEntry(GetArrayElementNumber("udd_dca_code", row)))
      records.push_back(entry->MakeProject());
  }
  // The message covers any failure the service reports, and also the standard service below, which
  // answers false to every request.
  if (!Installed<UnicodeProjectFileServices>().save(answer.path, records))
    AppendOutput("The project \"" + std::filesystem::path(answer.path).filename().string() + "\" could not be written.\r");
}

// The project's dialects become the checked rows, with their code pages, trash and flags, and are built.
void UnicodeDebugDial::OpenProject() {
  const std::string path = ChooseFileToOpen(GetNativeWindow());
  if (path.empty()) return;
  std::vector<UnicodeProjectRecord> records;
  if (Installed<UnicodeProjectFileServices>().load(path, &records)) {
    const int32_t rows = GetArraySize("udd_dca_check");
    // All checks are cleared first, so the build that follows covers the project's dialects and no
    // rows checked earlier.
    for (int16_t row = 1; row <= rows; ++row) SetArrayElementBoolean("udd_dca_check", row, false);
    for (const UnicodeProjectRecord& record : records) {
      // Looking the code up this way adds an empty slot for a language not yet known, and the next
      // line fills it. The new entry has an empty name, since the dialect table offers none.
      std::unique_ptr<_DCMapEntry>& entry = fEntries[record.dialectCode];
      if (!entry) entry = std::make_unique<_DCMapEntry>(record.dialectCode, std::string());
      entry->ApplyProject(record);
      // A language without a row of the grid keeps its entry unseen.
      const int32_t row = FindLong("udd_dca_code", record.dialectCode, 1);
      if (row < 1) continue;
      // The record's settings have to reach the grid as well as the entry, because BuildChecked
      // takes the checks, the code pages and the flags from the row and writes the flags back into
      // the entry.
      SetArrayElementBoolean("udd_dca_check", int16_t(row), true);
      // The counts of duplicates belong to the former tables; they stay at 0 until the build has
      // counted again.
      SetArrayElementNumber("udd_dca_dupmac", int16_t(row), 0);
      SetArrayElementNumber("udd_dca_dupwin", int16_t(row), 0);
      SetArrayElementBoolean("udd_dca_autocheck", int16_t(row), entry->GetAutomaticCheck());
      SetArrayElementNumber("udd_mac_cp", int16_t(row), CodePagePosition(entry->GetMacCodePage()));
      SetArrayElementNumber("udd_win_cp", int16_t(row), CodePagePosition(entry->GetWindowsCodePage()));
      SetArrayElementBoolean("udd_euro", int16_t(row), entry->GetEuroPatch());
    }
  } else {
    AppendOutput("The project \"" + std::filesystem::path(path).filename().string() + "\" could not be read.\r");
  }
  BuildChecked();
}

// Each table set of the file gives its four tables to the rows of its languages.
void UnicodeDebugDial::OpenResourceFile() {
  const std::string path = ChooseFileToOpen(GetNativeWindow());
  if (path.empty()) return;
  TbFileSpec spec{};
  if (TbPathToFileSpec(path.c_str(), &spec) != kTbNoErr) return;
  // The current resource file is shared state, so it is noted before another is opened and put
  // back at the end.
  const int16_t saved = TbCurResFile();
  const int16_t file = TbOpenResFileSpec(&spec, kTbFsRdPerm);
  if (file == -1) {
    AppendOutput("\"" + std::filesystem::path(path).filename().string() + "\" is not a resource file.\r");
    return;
  }
  // The calls that follow look in the current file alone, so the opened file has to be the current
  // one before resources are counted or fetched.
  TbUseResFile(file);
  const int32_t rows = GetArraySize("udd_dca_code");
  // The resources of type MACU stand for the sets: one set is handled for each of them, and a set
  // without one is not seen.
  const int16_t sets = TbCount1Resources(TbFourCC("MACU"));
  for (int16_t i = 1; i <= sets; ++i) {
    TbHandle first = TbGet1IndResource(TbFourCC("MACU"), i);
    if (!first) continue;
    int16_t set = 0;
    TbTypeCode type = 0;
    unsigned char name[256];
    // The resource's number is the set's number, and the other three tables are fetched under the
    // same number: MACU 3 goes with UMAC 3, WINU 3 and UWIN 3. One that is missing arrives as an
    // empty table.
    TbGetResInfo(first, &set, &type, name);
    const std::vector<uint8_t> tables[4] = {ResourceCopy(TbFourCC("MACU"), set), ResourceCopy(TbFourCC("UMAC"), set),
                                            ResourceCopy(TbFourCC("WINU"), set), ResourceCopy(TbFourCC("UWIN"), set)};
    // Several dialects may share a set, so the search does not stop at the first row that fits.
    for (int16_t row = 1; row <= rows; ++row) {
      _DCMapEntry* entry = GetEntry(GetArrayElementNumber("udd_dca_code", row));
      if (!entry || entry->GetTableSet() != set) continue;
      if (!entry->LoadTables(tables[0], tables[1], tables[2], tables[3]))
        AppendOutput(entry->GetName() + ": the tables of set " + std::to_string(set) + " are damaged.\r");
      // The entry may have no index for a side after loading, in which case its count shows as 0.
      SetArrayElementNumber("udd_dca_dupwin", row, entry->GetWindowsIndex() ? entry->GetWindowsIndex()->CountDuplicates() : 0);
      SetArrayElementNumber("udd_dca_dupmac", row, entry->GetMacIndex() ? entry->GetMacIndex()->CountDuplicates() : 0);
    }
  }
  // The file can be closed now, because the tables were copied out of its resources before they
  // were handed to the entries.
  TbCloseResFile(file);
  // There is nothing to restore when no file was current before, or when the file was already open
  // and is the one just closed.
  if (saved != -1 && saved != file) TbUseResFile(saved);
  RefreshDialectPopup();
}

// Builds from what the grid shows, not from what the entries hold: each checked row's code pages
// and flags are read from its cells. The pop-up is refreshed once at the end, when all the tables
// are there.
void UnicodeDebugDial::BuildChecked() {
  const int32_t rows = GetArraySize("udd_dca_code");
  for (int16_t row = 1; row <= rows; ++row) {
    if (!GetArrayElementBoolean("udd_dca_check", row)) continue;
    _DCMapEntry* entry = GetEntry(GetArrayElementNumber("udd_dca_code", row));
    if (!entry) continue;
    const int32_t macPosition = GetArrayElementNumber("udd_mac_cp", row);
    const int32_t winPosition = GetArrayElementNumber("udd_win_cp", row);
    // The cell holds a position counted from 1: position 2 takes row 1, code page 437. Position 0,
    // or one outside the table, gives code page 0.
    const int32_t macCodePage = macPosition >= 1 && macPosition <= kCodePageCount ? kCodePageTable[macPosition - 1].number : 0;
    const int32_t winCodePage = winPosition >= 1 && winPosition <= kCodePageCount ? kCodePageTable[winPosition - 1].number : 0;
    // The two flags are put into the entry before the build, since the build call itself takes
    // just the code pages.
    entry->SetAutomaticCheck(GetArrayElementBoolean("udd_dca_autocheck", row));
    entry->SetEuroPatch(GetArrayElementBoolean("udd_euro", row));
    // The dialect's name goes out before its build, so that it heads the diagnostics that follow.
    AppendOutput(entry->GetName() + "\r");
    std::string diagnostics;
    entry->BuildFromCodePages(macCodePage, winCodePage, &diagnostics);
    SetArrayElementNumber("udd_dca_dupwin", row, entry->GetWindowsIndex()->CountDuplicates());
    SetArrayElementNumber("udd_dca_dupmac", row, entry->GetMacIndex()->CountDuplicates());
    AppendOutput(diagnostics + "\r");
  }
  RefreshDialectPopup();
}

// One file per table set, from the first checked row of the set that has its four tables.
void UnicodeDebugDial::SaveTableFiles() {
  FileDialogRequest request;
  request.initialFolder = fTableFolder;
  request.parent = GetNativeWindow();
  FileDialogAnswer answer;
  if (VSystem::SelectFolder(request, &answer) != 0 || answer.path.empty()) return;
  const std::string folder = answer.path;
  // Holds the table sets already written; the other dialects of a set are then skipped, as they
  // would write the same set again.
  std::set<int32_t> written;
  const int32_t rows = GetArraySize("udd_dca_code");
  for (int16_t row = 1; row <= rows; ++row) {
    if (!GetArrayElementBoolean("udd_dca_check", row)) continue;
    _DCMapEntry* entry = GetEntry(GetArrayElementNumber("udd_dca_code", row));
    if (!entry || written.count(entry->GetTableSet())) continue;
    // The reverse tables are brought up to date before the test for the four flat tables and
    // before the write, so that both see the current state.
    entry->RebuildReverseTables();
    if (!entry->HasFlatTables()) continue;
    if (entry->WriteTableFile(folder)) {
      // Only a successful write marks the set as done. After a failure the next checked row of the
      // same set tries again.
      written.insert(entry->GetTableSet());
      AppendOutput(entry->GetFileBaseName() + ".uni\r");
    } else {
      // The file is replaced whole or not at all; the user learns which one was not.
      std::string shown = folder;
      while (shown.size() > 1 && shown.back() == '/') shown.pop_back();
      // The trailing slashes are trimmed just for the message; the files are written with the
      // folder as it was chosen.
      AppendOutput(entry->GetFileBaseName() + ".uni could not be written in \"" + shown + "\".\r");
    }
  }
}

// Spreads one unit over all the fields except the one the user typed in, which keeps its own
// spelling, such as a decimal number. A current dialect is required, as the entry is used without
// a test; HandleCharacterTest returns early when there is none.
void UnicodeDebugDial::ShowConverted(const std::string& name, uint16_t unit) {
  _DCMapEntry* entry = GetCurrentEntry();
  uint8_t bytes[3];
  if (!Named(name, "udd_uni")) SetVariableText("udd_uni", FormatHex(unit));
  if (!Named(name, "udd_win")) {
    entry->UnicodeToWindows(unit, bytes);
    // The width decides how the bytes are read: with width 2, a lead byte 0x82 and a trail byte
    // 0xA0 show as 0x82A0, while with width 1 the first byte alone is shown.
    SetVariableText("udd_win", FormatHex(SideCode(bytes, entry->GetWidth())));
  }
  if (!Named(name, "udd_mac")) {
    entry->UnicodeToMac(unit, bytes);
    SetVariableText("udd_mac", FormatHex(SideCode(bytes, entry->GetWidth())));
  }
  if (!Named(name, "udd_char")) SetVariableText("udd_char", DialectText(entry->GetLCID(), unit));
  ShowCharacter(unit);
}

// Turns the object's name into a length byte and characters. The buffer takes 31 characters, so a
// longer name would be cut and would no longer match its object.
void UnicodeDebugDial::GiveLanguage(const char* object, int32_t lcid) {
  unsigned char name[32] = {};
  name[0] = uint8_t(std::min<size_t>(std::strlen(object), 31));
  std::memcpy(name + 1, object, name[0]);
  SetDialogObjectLanguage(GetContext(), name, lcid);
}

void UnicodeDebugDial::ApplyDialectLanguage() {
  if (_DCMapEntry* entry = GetCurrentEntry()) GiveLanguage("udd_char", entry->GetLCID());
}

// A field left by the user is taken as the source and the others are worked out from it. The
// system's fields come before the test for a current dialect, since they rely on the host's
// converter and work when no dialect has tables yet.
void UnicodeDebugDial::HandleCharacterTest(const std::string& name) {
  // Only the character field's language changes here; the codes shown stay until a field is edited
  // again.
  if (Named(name, "vpopdialect")) {
    ApplyDialectLanguage();
    return;
  }
  if (Named(name, "UniFontList")) {
    const int32_t chosen = GetVariableLong("UniFontList");
    if (chosen < 1 || chosen > GetArraySize("UniFontList")) return;
    if (UnicodeDebugDialPluginArea* area = GetDisplayArea())
      area->SetFontName(GetArrayElementText("UniFontList", int16_t(chosen)));
    return;
  }
  const int32_t chosen = GetVariableLong("vscriptpop");
  // Without a chosen script the code page is 0. If the converter cannot be opened, the conversions
  // below show 0.
  const int32_t codePage =
      chosen >= 1 && chosen <= kCodePageCount ? GetArrayElementNumber("vscriptpop_code", int16_t(chosen)) : 0;
  if (Named(name, "udd_sys_uni") || Named(name, "udd_sys_mac")) {
    HostCodePage converter;
    const bool open = converter.Open(codePage);
    if (Named(name, "udd_sys_uni")) {
      const char16_t unit = char16_t(ParseNumber(GetVariableText("udd_sys_uni")));
      uint8_t bytes[4] = {};
      int32_t count = 0;
      const bool converted = open && converter.FromUnit(unit, bytes, &count);
      // The first byte is the low one here, unlike in the dialect's fields: the bytes 0x82 and
      // 0xA0 show as 0xA082. A conversion that fails or gives more than two bytes shows 0.
      const uint32_t code = !converted ? 0 : count == 1 ? bytes[0] : count == 2 ? bytes[0] + 256u * bytes[1] : 0;
      SetVariableText("udd_sys_mac", FormatHex(code));
      ShowCharacter(unit);
    } else {
      // Above 254 the code is two bytes, low byte first, as the page has always read it.
      const uint32_t value = uint16_t(ParseNumber(GetVariableText("udd_sys_mac")));
      // Takes the number apart in the order in which the other direction puts it together: 0xA082
      // becomes 0x82 followed by 0xA0.
      const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
      char16_t unit = 0;
      // The unit is set to 0 again after a failed conversion, so a value left there by the
      // converter is not shown.
      if (!open || !converter.ToUnit(bytes, value <= 254 ? 1 : 2, &unit)) unit = 0;
      SetVariableText("udd_sys_uni", FormatHex(unit));
      ShowCharacter(unit);
    }
    return;
  }
  _DCMapEntry* entry = GetCurrentEntry();
  if (!entry) return;
  const int16_t width = entry->GetWidth();
  uint16_t unit = 0;
  if (Named(name, "udd_mac") || Named(name, "udd_win")) {
    const uint32_t value = uint32_t(ParseNumber(GetVariableText(name.c_str())));
    // With width 2 the high byte goes first, the reverse of SideCode: 0x82A0 gives 0x82, 0xA0, 0.
    // With width 1, 0x41 gives 0x41, 0, 0. The casts drop whatever exceeds a byte.
    const uint8_t source[3] = {uint8_t(width == 2 ? value >> 8 : value), uint8_t(width == 2 ? value : 0), 0};
    if (Named(name, "udd_mac")) entry->MacToUnicode(source, &unit);
    else entry->WindowsToUnicode(source, &unit);
  } else if (Named(name, "udd_uni")) {
    // Just the low 16 bits count, so a larger number typed here is cut to one unit.
    unit = uint16_t(ParseNumber(GetVariableText("udd_uni")));
  } else if (Named(name, "udd_char")) {
    const std::string typed = GetVariableText("udd_char");
    if (typed.empty()) return;
    // If several characters were typed, the first alone is converted.
    unit = DialectUnit(entry->GetLCID(), typed);
  } else {
    return;
  }
  ShowConverted(name, unit);
}

namespace {

// The names of one side's objects on the duplicates page.
struct DuplicateNames {
  const char* codes;    // the duplicated codes
  const char* units;    // the units of the chosen code
  // Runs in parallel with trashCodes: the same element of both arrays makes up one pair in the
  // trash.
  const char* trashUnits;
  const char* trashCodes;
  // Enabled only while the chosen code has more than one unit, so that a code keeps at least one.
  const char* trashButton;
};
constexpr DuplicateNames kMacNames{"tDupMac", "tDupUniMac", "tTrashMacUni", "tTrashMacChar", "bDelMac"};
constexpr DuplicateNames kWinNames{"tDupWin", "tDupUniWin", "tTrashWinUni", "tTrashWinChar", "bDelWin"};

}  // namespace

// Each side's objects lead to the same methods, told apart by a flag that is true for Mac; the
// update button exists for the Mac side alone.
void UnicodeDebugDial::HandleDuplicatesPage(const std::string& name) {
  if (Named(name, "vpopdialect")) FillDuplicateLists(GetCurrentEntry());
  else if (Named(name, "tDupMac") || Named(name, "lb_mu")) HandleListEvent(true);
  else if (Named(name, "tDupWin") || Named(name, "lb_wu")) HandleListEvent(false);
  else if (Named(name, "bDelMac")) TrashChosenUnit(true);
  else if (Named(name, "bDelWin")) TrashChosenUnit(false);
  else if (Named(name, "bDelTrashMac")) RestoreChosenPair(true);
  else if (Named(name, "bDelTrashWin")) RestoreChosenPair(false);
  else if (Named(name, "bUpdateMac")) UpdateChosenCode();
}

// Builds the page anew from the entry's indexes. The list of units stays empty until a code is
// chosen, which is the work of HandleListEvent.
void UnicodeDebugDial::FillDuplicateLists(_DCMapEntry* entry) {
  for (const DuplicateNames& side : {kMacNames, kWinNames})
    for (const char* list : {side.codes, side.units, side.trashUnits, side.trashCodes}) ClearTextArray(list);
  // With the lists cleared no code is chosen, so there is no unit that could go to the trash.
  EnableObject(kMacNames.trashButton, false);
  EnableObject(kWinNames.trashButton, false);
  if (!entry) return;
  for (const bool mac : {false, true}) {
    const DuplicateNames& side = mac ? kMacNames : kWinNames;
    const _XU* index = mac ? entry->GetMacIndex() : entry->GetWindowsIndex();
    if (!index) continue;
    int16_t element = 1;
    for (uint16_t code : index->Duplicates()) SetArrayElementText(side.codes, element++, FormatHex(code));
    element = 1;
    // Both arrays are filled in the same step to keep the unit and the code of a pair at the same
    // position, which RestoreChosenPair depends on.
    for (const auto& [value, code] : index->Trash()) {
      SetArrayElementText(side.trashUnits, element, FormatHex(value));
      SetArrayElementText(side.trashCodes, element++, FormatHex(code));
    }
  }
}

// Shows the units of the chosen code, in the order the index keeps them. Without an index or a
// valid choice the page is left as it is.
void UnicodeDebugDial::HandleListEvent(bool mac) {
  const DuplicateNames& side = mac ? kMacNames : kWinNames;
  _DCMapEntry* entry = GetCurrentEntry();
  _XU* index = !entry ? nullptr : mac ? entry->GetMacIndex() : entry->GetWindowsIndex();
  const int32_t chosen = GetVariableLong(side.codes);
  if (!index || chosen < 1 || chosen > GetArraySize(side.codes)) return;
  // The code is recovered from the text shown in the list, so those elements must stay in the form
  // that ParseNumber reads.
  const uint16_t code = uint16_t(ParseNumber(GetArrayElementText(side.codes, int16_t(chosen))));
  ClearTextArray(side.units);
  const _XU_NonUnique& units = index->GetList(code);
  int16_t element = 1;
  for (uint16_t unit : units) SetArrayElementText(side.units, element++, FormatHex(unit));
  // With a single unit left the button is disabled, because trashing it would leave the code
  // without any.
  EnableObject(side.trashButton, units.size() > 1);
}

// Changes the index and the page together: the pair is added to the trash lists, moved within the
// index, and taken out of the list of units. The other lists are not refilled, so the chosen code
// stays chosen and the user can go on with its next unit.
void UnicodeDebugDial::TrashChosenUnit(bool mac) {
  const DuplicateNames& side = mac ? kMacNames : kWinNames;
  _DCMapEntry* entry = GetCurrentEntry();
  _XU* index = !entry ? nullptr : mac ? entry->GetMacIndex() : entry->GetWindowsIndex();
  const int32_t unitElement = GetVariableLong(side.units), codeElement = GetVariableLong(side.codes);
  if (!index || unitElement < 1 || unitElement > GetArraySize(side.units)) return;
  if (codeElement < 1 || codeElement > GetArraySize(side.codes)) return;
  // Both texts are read before the list changes, since deleting the element moves the later ones
  // up.
  const std::string unitText = GetArrayElementText(side.units, int16_t(unitElement));
  const std::string codeText = GetArrayElementText(side.codes, int16_t(codeElement));
  // Writing at one beyond the present size appends. Both trash arrays grow together and so stay
  // parallel.
  SetArrayElementText(side.trashUnits, int16_t(GetArraySize(side.trashUnits) + 1), unitText);
  SetArrayElementText(side.trashCodes, int16_t(GetArraySize(side.trashCodes) + 1), codeText);
  index->MoveToTrash(uint16_t(ParseNumber(unitText)), uint16_t(ParseNumber(codeText)));
  DeleteArrayElements(side.units, int16_t(unitElement), 1);
  // The count is taken after the deletion: of two units one is left, and the button goes off.
  EnableObject(side.trashButton, GetArraySize(side.units) > 1);
}

// The chosen duplicated Mac code takes the units its list shows, each put in front of the ones
// before it: the list ends reversed, so that with two units the other one becomes the code's first.
// The code comes from the codes' list and the units from the units' list (the other way round, a
// unit would be taken for a code and codes stored as its units).
void UnicodeDebugDial::UpdateChosenCode() {
  _DCMapEntry* entry = GetCurrentEntry();
  _XU* index = entry ? entry->GetMacIndex() : nullptr;
  const int32_t chosen = GetVariableLong(kMacNames.codes);
  // An empty list of units ends here, because the code's own list is cleared further down and
  // would stay empty.
  if (!index || chosen < 1 || chosen > GetArraySize(kMacNames.codes) || GetArraySize(kMacNames.units) == 0) return;
  // A reference into the index, so the changes below act on the table itself. The new units come
  // from the page's array, which is why the list may be cleared first.
  _XU_NonUnique& list = index->GetList(uint16_t(ParseNumber(GetArrayElementText(kMacNames.codes, int16_t(chosen)))));
  list.clear();
  // Units shown as A, B, C end as C, B, A, because each one is put at the front. Pressing the
  // button again restores the former order, as the page is refilled from the changed list.
  for (int16_t i = 1; i <= GetArraySize(kMacNames.units); ++i)
    list.insert(list.begin(), uint16_t(ParseNumber(GetArrayElementText(kMacNames.units, i))));
  // The list was changed directly, without a method of the index or the entry, so the entry has to
  // be told.
  entry->SetMacEdited();
  // Shows the units in their new order, which the next press of the button will start from.
  HandleListEvent(true);
}

void UnicodeDebugDial::RestoreChosenPair(bool mac) {
  const DuplicateNames& side = mac ? kMacNames : kWinNames;
  _DCMapEntry* entry = GetCurrentEntry();
  _XU* index = !entry ? nullptr : mac ? entry->GetMacIndex() : entry->GetWindowsIndex();
  // The choice is read from the list of codes; the unit is taken from the same position in the
  // list beside it.
  const int32_t chosen = GetVariableLong(side.trashCodes);
  if (!index || chosen < 1 || chosen > GetArraySize(side.trashCodes)) return;
  // Kept as a copy, because refilling the lists below clears the array it comes from and the code
  // is searched for afterwards.
  const std::string codeText = GetArrayElementText(side.trashCodes, int16_t(chosen));
  index->RestoreFromTrash(uint16_t(ParseNumber(GetArrayElementText(side.trashUnits, int16_t(chosen)))),
                          uint16_t(ParseNumber(codeText)));
  // Everything is rebuilt from the index: the restored pair leaves the trash lists, and its code
  // can appear among the duplicates again.
  FillDuplicateLists(entry);
  // The restored pair's code stays chosen when it is a duplicate again, so that its units show.
  const int32_t again = FindText(side.codes, codeText, 1);
  if (again >= 1) SetVariableLong(side.codes, again);
  // Shows the units of the code now chosen and sets the button, which the refill had disabled.
  HandleListEvent(mac);
}

namespace {

// Answers false, which SaveProject reports as a project that could not be written; the loading
// counterpart leaves the records untouched.
bool NoProjectSaved(const std::string&, const std::vector<UnicodeProjectRecord>&) { return false; }
bool NoProjectLoaded(const std::string&, std::vector<UnicodeProjectRecord>*) { return false; }

}  // namespace

template <>
const UnicodeProjectFileServices ServiceHook<UnicodeProjectFileServices>::kStandard = {
    .save = NoProjectSaved,
    .load = NoProjectLoaded,
};

void UnicodeDebugDial::Closed() { delete this; }

UnicodeDebugDial* OpenUnicodeDebugDial() {
  // A dialog that is already open is handed back, so there is one at a time beside the design
  // windows.
  if (auto* open = static_cast<UnicodeDebugDial*>(CurrentDialogsState().unicodeDebugDial)) return open;
  auto dialog = std::make_unique<UnicodeDebugDial>();
  // With Shift held the dialog runs to its end; otherwise it stays open beside the design windows
  // and deletes itself when its window closes.
  if (VSystem::IsShiftKeyDown()) {
    // Returns once the dialog has ended; the local owner then deletes it, so there is no dialog to
    // hand to the caller.
    dialog->Open(0, 1);
    return nullptr;
  }
  if (!dialog->OpenWindow(0, 1)) return nullptr;
  // From here the dialog owns itself and Closed deletes it. The caller gets a pointer to look at,
  // not to delete, and it is valid only until the window closes.
  return dialog.release();
}
