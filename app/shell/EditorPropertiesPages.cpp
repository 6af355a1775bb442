// EditorPropertiesPages: each page reads its owner's values when the dialog opens and hands them
// back through the owner's own saving, so that open editors follow at once.
#include "app/shell/EditorPropertiesPages.h"

#include <algorithm>
#include <cstring>

#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/PreferencesDialog.h"
#include "app/shell/TextPropertiesPages.h"
#include "design/formeditor/FormEditorSettings.h"
#include "design/methods/ME_EditorSettings.h"
#include "design/methods/MethodEditorState.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/dialogs/ArrayElements.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/PreferenceStartUp.h"

namespace {

constexpr int16_t kPaletteSize = 256;
// The 6 × 6 × 6 cube from white, then ramps of red, green, blue and grey without the cube's levels.
constexpr uint8_t kCubeLevels[6] = {0xFF, 0xCC, 0x99, 0x66, 0x33, 0x00};
// The multiples of 0x11 that the cube's levels leave out.
constexpr uint8_t kRampLevels[10] = {0xEE, 0xDD, 0xBB, 0xAA, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
// One less than 6 × 6 × 6: the cube's last colour, black, is left to index 255. The four ramps of
// ten fill the places between, 215 + 40 = 255.
constexpr int16_t kCubeSize = 215;

const char* const kIndentations[] = {"10", "15", "20", "25", "30"};
// In bit order: box n shows and flips bit n of a kind's style, so a new order here would change
// which face each box sets.
const char* const kFaceBoxes[] = {"cbME_Face405", "cbME_Face406", "cbME_Face407", "cbME_Face408", "cbME_Face409"};
constexpr char kPlainBox[] = "cbME_Face404";
constexpr uint16_t kFaceBits = 0x1F;

constexpr int16_t kLongestMoveStep = 1000;
constexpr int16_t kLargestDisplayFilter = 127;

constexpr TbTypeCode kFontSettingsType = TbFourCC("xfon");
constexpr int16_t kFontSettingsId = 0;
constexpr TbTypeCode kQuartzType = TbFourCC("QATZ");
constexpr int16_t kQuartzId = -1;
// Places in the words of the 'xfon' record. SaveFontsPage changes only these and writes the others
// back as it read them.
enum : size_t { kDefaultFontWord = 0, kRegularSizeWord = 1, kLargeSizeWord = 2, kSetUpWord = 5 };
constexpr int16_t kSystemFontChoice = 1, kApplicationFontChoice = 2;

// Takes 64 bits so that a typed number is limited before it is narrowed; 70000 cast straight to 16
// bits would become 4464.
int16_t Clamp(int64_t v, int16_t low, int16_t high) { return int16_t(std::clamp<int64_t>(v, low, high)); }

// Shows the working copy of the chosen kind. Kinds count from 1 and the arrays from 0; colours
// likewise are kept from 0 and shown from 1. A style of 5 has bits 0 and 2 set, so it ticks
// cbME_Face405 and cbME_Face407 and clears the plain box.
void ShowKind(DialogContext* c, const MethodEditorPage& page) {
  if (page.kind < 1 || page.kind > kCodeKindCount) return;
  const uint16_t style = page.styles[size_t(page.kind - 1)];
  SetDialogVariableLong(c, kPlainBox, style == 0 ? 1 : 0);
  for (int n = 0; n < 5; ++n) SetDialogVariableLong(c, kFaceBoxes[n], (style >> n) & 1);
  SetDialogVariableString(c, "vME_Color", std::to_string(page.colors[size_t(page.kind - 1)] + 1));
}

// The colour place typed for the kind shown taken into the working copy, when it is one.
void TakeColor(DialogContext* c, MethodEditorPage* page) {
  // Text that is not a whole number from 1 to 256 leaves the kind's colour as it was.
  int64_t place = 0;
  if (page->kind >= 1 && page->kind <= kCodeKindCount && DialogWholeNumber(c, "vME_Color", &place) && place >= 1 &&
      place <= kPaletteSize)
    page->colors[size_t(page->kind - 1)] = int16_t(place - 1);
}

// After a false answer the place may hold a number out of range, so callers use it only after a
// true one.
bool ColorPlace(DialogContext* c, const char* name, int64_t* place) {
  return DialogWholeNumber(c, name, place) && *place >= 1 && *place <= kPaletteSize;
}

// The palette drawn as 16 × 16 squares, place 1 at the top left, as a 24-bit bottom-up bitmap read
// into a picture.
TbHandle PalettePicture() {
  // The picture is 128 pixels a side. Its rows take 384 bytes, a multiple of 4 as the bitmap
  // format demands, so they need no padding. The 54 header bytes are the 14 of the file header and
  // the 40 of the information header.
  constexpr int32_t kSquare = 8, kSide = 16 * kSquare, kRowBytes = kSide * 3, kHeaderBytes = 54;
  std::vector<uint8_t> file(size_t(kHeaderBytes + kRowBytes * kSide), 0);
  // Writes the low byte first, as the format wants, whatever the byte order of the machine.
  auto put32 = [&file](size_t at, uint32_t v) { for (int n = 0; n < 4; ++n) file[at + size_t(n)] = uint8_t(v >> (8 * n)); };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, uint32_t(file.size()));
  put32(10, kHeaderBytes);
  put32(14, 40);
  put32(18, kSide);
  put32(22, kSide);
  file[26] = 1;
  file[28] = 24;
  put32(34, uint32_t(kRowBytes * kSide));
  for (int32_t y = 0; y < kSide; ++y)
    for (int32_t x = 0; x < kSide; ++x) {
      uint8_t r, g, b;
      PaletteColor(int16_t((y / kSquare) * 16 + x / kSquare), &r, &g, &b);
      // Rows are stored from the bottom up: the top row, y = 0, starts at 54 + 127 × 384 = 48822,
      // and the bottom one directly after the header.
      uint8_t* pixel = file.data() + kHeaderBytes + size_t(kSide - 1 - y) * kRowBytes + size_t(x) * 3;
      // The bytes of a pixel are stored as blue, green, red.
      pixel[0] = b;
      pixel[1] = g;
      pixel[2] = r;
    }
  return PictureFromFileBytes(file.data(), int32_t(file.size()));
}

}  // namespace

// The text of the element chosen in a text array; empty when none is chosen.
std::string DialogChosenText(DialogContext* c, const char* name) {
  const int32_t chosen = GetDialogArraySelection(c, name);
  LangValue value;
  // Selections count from 1, so anything below means that no element is chosen.
  if (chosen < 1 || !GetDialogVariableValue(c, name, &value)) return {};
  unsigned char text[256] = {0};
  GetArrayElementText(value, chosen, text, 255);
  return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// Works out the colour from its index without a table. Indexes count from 0, one less than the
// places that the dialog shows.
void PaletteColor(int16_t index, uint8_t* red, uint8_t* green, uint8_t* blue) {
  // An index out of range takes the nearest end: white below, black above.
  index = Clamp(index, 0, kPaletteSize - 1);
  // Red changes slowest and blue fastest, like the digits of a number in base 6: index 37 has the
  // digits 1, 0, 1 and gives CC, FF, CC.
  if (index < kCubeSize) {
    *red = kCubeLevels[index / 36];
    *green = kCubeLevels[(index / 6) % 6];
    *blue = kCubeLevels[index % 6];
    return;
  }
  if (index == kPaletteSize - 1) {
    *red = *green = *blue = 0;
    return;
  }
  // Each ramp has ten levels, in the order red, green, blue, grey: index 228 is 13 past the cube,
  // so ramp 1, level 3, a green of AA.
  const int16_t ramp = int16_t((index - kCubeSize) / 10), level = int16_t((index - kCubeSize) % 10);
  const uint8_t v = kRampLevels[level];
  *red = (ramp == 0 || ramp == 3) ? v : 0;
  *green = (ramp == 1 || ramp == 3) ? v : 0;
  *blue = (ramp == 2 || ramp == 3) ? v : 0;
}

// Looks for an exact match, not the nearest colour; without one the answer is 0, which is white.
int16_t PaletteIndexOf(uint8_t red, uint8_t green, uint8_t blue) {
  for (int16_t i = 0; i < kPaletteSize; ++i) {
    uint8_t r, g, b;
    PaletteColor(i, &r, &g, &b);
    if (r == red && g == green && b == blue) return i;
  }
  return 0;
}

void LoadMethodEditorPage(DialogContext* c, MethodEditorPage* page) {
  // The settings have to be loaded before the appearance is read below.
  LoadEditorSettings();
  const ME_Appearance& a = TheMethodEditorState().appearance;
  std::vector<std::string> indentations(std::begin(kIndentations), std::end(kIndentations));
  const std::string current = std::to_string(a.indentation);
  auto at = std::find(indentations.begin(), indentations.end(), current);
  // A current indentation missing from the list is added at its end so that it can be shown as the
  // choice: 12 becomes the sixth element. The iterator is taken again because the insertion makes
  // the old one invalid.
  if (at == indentations.end()) at = indentations.insert(indentations.end(), current);
  FillDialogArrayWithTexts(c, "vME_Indentation", indentations);
  SetDialogArraySelection(c, "vME_Indentation", int32_t(at - indentations.begin()) + 1);
  for (size_t k = 0; k < size_t(kCodeKindCount); ++k) {
    uint8_t face = 0;
    const TbRGBColor colour = GetKindStyle(int16_t(k), &face);
    page->styles[k] = face & kFaceBits;
    // Colour parts have 16 bits; the palette is compared by their high bytes.
    page->colors[k] = PaletteIndexOf(uint8_t(colour.red >> 8), uint8_t(colour.green >> 8), uint8_t(colour.blue >> 8));
  }
  FillDialogArrayFromResource(c, "vME_OKinds", TbFourCC("STR#"), kCodeKindTexts);
  // Without a picture the page is still filled, just with no palette on it.
  if (TbHandle palette = PalettePicture()) SetDialogVariablePicture(c, "vPltt", palette);
  SetDialogArraySelection(c, "vME_OKinds", 1);
  page->kind = 1;
  ShowKind(c, *page);
  SetDialogVariableLong(c, "vCBME_ShowLineNumber", a.lineNumbers);
  SetDialogVariableLong(c, "vCBME_ExpandCollapse", a.blockDisplay);
  SetDialogVariableLong(c, "vCBME_AllowDrag", a.dragAllowed);
  // The box says the opposite of the setting, so it is turned round here and again in
  // SaveMethodEditorPage.
  SetDialogVariableLong(c, "vCBME_NoTypeAhead", !a.typeAhead);
}

// Changes the working copy in the page alone; the editors' appearance stays as it is until
// SaveMethodEditorPage.
void MethodEditorPageEvent(DialogContext* c, MethodEditorPage* page, const std::string& object) {
  // A colour typed is the kind's before any object shows the page again (the step that leaves the
  // field may answer the object clicked).
  TakeColor(c, page);
  if (object == "vME_OKinds") {
    const int32_t kind = GetDialogArraySelection(c, "vME_OKinds");
    if (kind < 1 || kind > kCodeKindCount) return;
    // The typed colour was already taken for the previous kind above. Moving on to the new kind
    // first would give it that colour.
    page->kind = int16_t(kind);
    ShowKind(c, *page);
    return;
  }
  if (page->kind < 1 || page->kind > kCodeKindCount) return;
  uint16_t& style = page->styles[size_t(page->kind - 1)];
  if (object == kPlainBox) {
    // Ticking the plain box clears all the faces. Unticking it changes no style, and ShowKind
    // ticks it again while the style is 0.
    if (GetDialogVariableLong(c, kPlainBox) != 0) style = 0;
    ShowKind(c, *page);
    return;
  }
  for (int n = 0; n < 5; ++n)
    if (object == kFaceBoxes[n]) {
      // The bit is flipped and not read from the box; ShowKind then brings the boxes in line with
      // the style. A style of 1 becomes 3 with cbME_Face406.
      style ^= uint16_t(1 << n);
      ShowKind(c, *page);
      return;
    }
}

// Checking the one field is enough: it belongs to the kind shown, and TakeColor has let only valid
// places into the working copy for the others. The answer is 0 or the number of the text to show.
int16_t CheckMethodEditorPage(DialogContext* c) {
  int64_t place = 0;
  return ColorPlace(c, "vME_Color", &place) ? 0 : kColorRangeText;
}

void SaveMethodEditorPage(DialogContext* c, MethodEditorPage* page) {
  // The field may have been typed in since the last event.
  TakeColor(c, page);
  ME_Appearance& a = TheMethodEditorState().appearance;
  for (size_t k = 0; k < size_t(kCodeKindCount); ++k) {
    a.styles[k].face = uint8_t(page->styles[k] & kFaceBits);
    PaletteColor(page->colors[k], &a.styles[k].red, &a.styles[k].green, &a.styles[k].blue);
  }
  // The digits of the choice, whatever else it holds.
  int16_t indentation = 0;
  // The cap at each step keeps the number from overflowing: "1000" goes 1, 10, 100, then 255. A
  // choice without digits gives 0.
  for (char ch : DialogChosenText(c, "vME_Indentation"))
    if (ch >= '0' && ch <= '9') indentation = int16_t(std::min(indentation * 10 + (ch - '0'), 255));
  a.indentation = indentation;
  a.lineNumbers = GetDialogVariableLong(c, "vCBME_ShowLineNumber") != 0;
  a.blockDisplay = GetDialogVariableLong(c, "vCBME_ExpandCollapse") != 0;
  a.dragAllowed = GetDialogVariableLong(c, "vCBME_AllowDrag") != 0;
  a.typeAhead = GetDialogVariableLong(c, "vCBME_NoTypeAhead") == 0;
  // Comes last, when the whole appearance has been filled in from the page.
  SaveEditorSettings();
}

void LoadFormEditorPage(DialogContext* c) {
  SetDialogVariableLong(c, "fe_autoMagnet", GetAutoMagnetism());
  const TbRGBColor marker = GetMarkerColor();
  const int16_t place = PaletteIndexOf(uint8_t(marker.red >> 8), uint8_t(marker.green >> 8), uint8_t(marker.blue >> 8));
  SetDialogVariableString(c, "vfe_color", std::to_string(place + 1));
  SetDialogVariableString(c, "fe_pas_deplacement", std::to_string(GetMoveStep()));
  // Two objects show one setting as opposites; saving reads only the second.
  SetDialogVariableLong(c, "fe_autoscroll1", !GetAutoScroll());
  SetDialogVariableLong(c, "fe_autoscroll2", GetAutoScroll());
  for (int16_t n = 1; n <= kDisplayOptionCount; ++n)
    SetDialogVariableLong(c, ("fe_affichage_" + std::to_string(n)).c_str(), GetDefaultDisplayOption(n));
  SetDialogVariableString(c, "defaut_shield", std::to_string(GetDefaultDisplayFilter()));
  // Goes with the early return of SaveFormEditorPage: settings that cannot be written are shown
  // but not offered for change. The display options are named one by one, so one added to the
  // count must be added here too.
  if (!LocalSettingsWritable())
    DisablePageObjects(c, {"fe_autoMagnet", "vfe_color", "fe_pas_deplacement", "fe_autoscroll1", "fe_autoscroll2",
                           "fe_affichage_1", "fe_affichage_2", "fe_affichage_3", "fe_affichage_4", "fe_affichage_5",
                           "fe_affichage_6", "fe_affichage_7", "defaut_shield"});
}

// The first field that fails decides which text is shown. The limits are 1 to 256 for the colour,
// 1 to 1000 for the step and 0 to 127 for the filter.
int16_t CheckFormEditorPage(DialogContext* c) {
  int64_t n = 0;
  if (!ColorPlace(c, "vfe_color", &n)) return kColorRangeText;
  if (!DialogWholeNumber(c, "fe_pas_deplacement", &n) || n < 1 || n > kLongestMoveStep) return kMoveStepRangeText;
  if (!DialogWholeNumber(c, "defaut_shield", &n) || n < 0 || n > kLargestDisplayFilter) return kDisplayFilterRangeText;
  return 0;
}

void SaveFormEditorPage(DialogContext* c) {
  if (!LocalSettingsWritable()) return;
  int64_t n = 0;
  if (ColorPlace(c, "vfe_color", &n)) {
    uint8_t r, g, b;
    PaletteColor(int16_t(n - 1), &r, &g, &b);
    // Multiplying by 257 spreads a byte over 16 bits, so 255 becomes 65535 and CC becomes CCCC.
    // The shift by 8 in LoadFormEditorPage then gives the same byte back, and the palette place is
    // found again.
    SetMarkerColor(TbRGBColor{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)});
  }
  SetAutoMagnetism(GetDialogVariableLong(c, "fe_autoMagnet") != 0);
  // A text that is no whole number leaves the step as it was.
  if (DialogWholeNumber(c, "fe_pas_deplacement", &n)) SetMoveStep(Clamp(n, 1, kLongestMoveStep));
  SetAutoScroll(GetDialogVariableLong(c, "fe_autoscroll2") != 0);
  for (int16_t k = 1; k <= kDisplayOptionCount; ++k)
    SetDefaultDisplayOption(k, GetDialogVariableLong(c, ("fe_affichage_" + std::to_string(k)).c_str()) != 0);
  if (DialogWholeNumber(c, "defaut_shield", &n)) SetDefaultDisplayFilter(Clamp(n, 0, kLargestDisplayFilter));
}

std::vector<std::string> FontChoices() {
  // These two must stay first: kSystemFontChoice and kApplicationFontChoice are their places, and
  // the loops over real fonts start after them.
  std::vector<std::string> fonts = {"System font", "Application font"};
  for (int16_t i = 1; i <= TbCountFonts(); ++i) {
    unsigned char name[256] = {0};
    TbGetIndexedFontName(i, name);
    // Fonts without a name are skipped, so a place in this list does not tell the font's index.
    if (name[0] != 0) fonts.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  return fonts;
}

// Finds the place, counted from 1, that shows a font number. Numbers 0 and 1 have fixed places;
// another font is sought by its name and by its number in one pass.
int16_t FontToChoice(int16_t font, const std::vector<std::string>& fonts) {
  if (font == 0) return kSystemFontChoice;
  if (font == 1) return kApplicationFontChoice;
  unsigned char name[256] = {0};
  TbGetFontName(font, name);
  const std::string wanted(reinterpret_cast<const char*>(name + 1), name[0]);
  int16_t byName = 0, byNumber = 0;
  for (size_t place = 2; place < fonts.size(); ++place) {
    if (!wanted.empty() && fonts[place] == wanted) byName = int16_t(place + 1);
    unsigned char text[256];
    CopyCStringToPascal(fonts[place].substr(0, 255).c_str(), text);
    int16_t number = 0;
    TbGetFontNumber(text, &number);
    if (number == font) byNumber = int16_t(place + 1);
  }
  // A match by name goes before one by number; a font that is not in the list is shown as the
  // system font.
  if (byName) return byName;
  return byNumber ? byNumber : kSystemFontChoice;
}

// The way back from a place to a font number. A place outside the list, such as 0 for no
// selection, keeps the old font.
int16_t ChoiceToFont(const std::vector<std::string>& fonts, int16_t place, int16_t oldFont) {
  if (place == kSystemFontChoice) return 0;
  if (place == kApplicationFontChoice) return 1;
  if (place < 1 || size_t(place) > fonts.size()) return oldFont;
  unsigned char text[256];
  CopyCStringToPascal(fonts[size_t(place - 1)].substr(0, 255).c_str(), text);
  int16_t number = 0;
  TbGetFontNumber(text, &number);
  // 0 is taken as a name that no font answers to, so the old number stays and is not replaced by
  // the system font.
  return number != 0 ? number : oldFont;
}

FontSettingsRecord ReadFontSettings() {
  FontSettingsRecord r;
  if (ReadResourceData(kFontSettingsType, kFontSettingsId, r.words.data(), int32_t(sizeof r.words), true) == 0) return r;
  // Absent (or shorter than its words): the session's settings, and the record is made on saving.
  r.words = {};
  for (size_t n = 0; n < size_t(kFontSettingCount); ++n) r.words[n] = FontSettings[n];
  // A size of zero or less would fail CheckFontsPage, so usable sizes take its place.
  if (r.words[kRegularSizeWord] <= 0) r.words[kRegularSizeWord] = 12;
  if (r.words[kLargeSizeWord] <= 0) r.words[kLargeSizeWord] = 14;
  r.words[kSetUpWord] = 1;
  return r;
}

void LoadFontsPage(DialogContext* c, std::vector<std::string>* fonts) {
  *fonts = FontChoices();
  const FontSettingsRecord r = ReadFontSettings();
  FillDialogArrayWithTexts(c, "xdeffont", *fonts);
  SetDialogArraySelection(c, "xdeffont", FontToChoice(r.words[kDefaultFontWord], *fonts));
  SetDialogVariableString(c, "regulsize", std::to_string(r.words[kRegularSizeWord]));
  SetDialogVariableString(c, "largesize", std::to_string(r.words[kLargeSizeWord]));
  std::string name;
  double size = 0;
  GetEditorFont(&name, &size);
  FillDialogArrayWithTexts(c, "xmethodfont", *fonts);
  int16_t place = kSystemFontChoice;
  // Starts after the two built-in choices. An editor font with no name, or one not in the list,
  // keeps the system font's place.
  for (size_t n = 2; n < fonts->size(); ++n)
    if ((*fonts)[n] == name) place = int16_t(n + 1);
  SetDialogArraySelection(c, "xmethodfont", place);
  // The fraction is dropped, so 12.5 is shown as 12.
  SetDialogVariableString(c, "MethodSize", std::to_string(int32_t(size)));
  SetDialogVariableLong(c, "cbForceQuartz", ReadResourceByte(kQuartzType, kQuartzId, 1) != 0);
}

int16_t CheckFontsPage(DialogContext* c) {
  // The three sizes share one range and one text.
  for (const char* name : {"regulsize", "largesize", "MethodSize"}) {
    int64_t size = 0;
    if (!DialogWholeNumber(c, name, &size) || size < kSmallestFontSize || size > kLargestFontSize) return kFontSizeRangeText;
  }
  return 0;
}

int16_t SaveFontsPage(DialogContext* c, const std::vector<std::string>& fonts) {
  // Read afresh so that the words this page does not show are written back unchanged.
  FontSettingsRecord r = ReadFontSettings();
  int64_t size = 0;
  // The place is looked up in the list handed in, which must be the one LoadFontsPage filled the
  // array from, or the place would name another font.
  r.words[kDefaultFontWord] =
      ChoiceToFont(fonts, int16_t(GetDialogArraySelection(c, "xdeffont")), r.words[kDefaultFontWord]);
  if (DialogWholeNumber(c, "regulsize", &size)) r.words[kRegularSizeWord] = Clamp(size, kSmallestFontSize, kLargestFontSize);
  if (DialogWholeNumber(c, "largesize", &size)) r.words[kLargeSizeWord] = Clamp(size, kSmallestFontSize, kLargestFontSize);
  r.words[kSetUpWord] = 1;
  int16_t error = WriteResourceData(kFontSettingsType, kFontSettingsId, r.words.data(), int32_t(sizeof r.words), true);
  // The session takes the new settings as it takes them at the opening.
  if (error == 0) ReadFontPreferences();
  const int32_t place = GetDialogArraySelection(c, "xmethodfont");
  // The two built-in choices keep no name.
  const std::string name = place > kApplicationFontChoice && size_t(place) <= fonts.size() ? fonts[size_t(place - 1)] : "";
  // The editor font is saved even after an earlier error, but its failure is reported as -1 only
  // when there was none before.
  if (DialogWholeNumber(c, "MethodSize", &size) && !SaveEditorFont(name, int32_t(size)) && error == 0) error = -1;
  const uint8_t quartz = GetDialogVariableLong(c, "cbForceQuartz") != 0 ? 1 : 0;
  // Written only when the box differs from the stored byte, and not after an earlier error.
  if (quartz != ReadResourceByte(kQuartzType, kQuartzId, 1) && error == 0) error = WriteResourceByte(kQuartzType, kQuartzId, quartz);
  return error;
}
