// EditorPropertiesPages: the pages of the database properties dialog whose settings the design
// editors own: the method editor's styles, colours, indentation and switches (its 'MeP#' 1000), the
// form editor's preferences (its 'FOpt' resources), and the fonts: the structure's fonts and sizes
// ('xfon' 0) and the method editor's font. Colours are shown as places 1 to 256 of the system palette.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct DialogContext;

constexpr int16_t kCodeKindCount = 14;
constexpr int16_t kCodeKindTexts = 186;  // the names of the kinds of code element, items 1 to 14

// The text of the element chosen in a text array variable; empty when none is chosen.
std::string DialogChosenText(DialogContext* c, const char* name);

// The palette's colour at an index 0 to 255, 8 bits a component; and the first index of a colour
// (0 when the palette holds none like it).
void PaletteColor(int16_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
int16_t PaletteIndexOf(uint8_t red, uint8_t green, uint8_t blue);

// The method editor page's working copy while the dialog is open: each kind's style word (bit 0 bold,
// 1 italic, 2 underline, 3 outline, 4 shadow) and palette index, and the kind shown.
struct MethodEditorPage {
  std::array<uint16_t, kCodeKindCount> styles{};
  std::array<int16_t, kCodeKindCount> colors{};
  int16_t kind = 1;
};
void LoadMethodEditorPage(DialogContext* c, MethodEditorPage* page);
// The object used handed to the page; the others are left alone.
void MethodEditorPageEvent(DialogContext* c, MethodEditorPage* page, const std::string& object);
// 0, or the item of the properties texts that refuses a value.
int16_t CheckMethodEditorPage(DialogContext* c);
void SaveMethodEditorPage(DialogContext* c, MethodEditorPage* page);

void LoadFormEditorPage(DialogContext* c);
int16_t CheckFormEditorPage(DialogContext* c);
void SaveFormEditorPage(DialogContext* c);

// The font pop-ups: place 1 the system font (number 0), 2 the application font (1), then the
// installed fonts by name.
std::vector<std::string> FontChoices();
int16_t FontToChoice(int16_t font, const std::vector<std::string>& fonts);
int16_t ChoiceToFont(const std::vector<std::string>& fonts, int16_t place, int16_t oldFont);

// The structure's font settings, 15 words: default font, regular size, large size, secondary font,
// secondary size, 1, then zeros.
struct FontSettingsRecord {
  std::array<int16_t, 15> words{};
};
FontSettingsRecord ReadFontSettings();
void LoadFontsPage(DialogContext* c, std::vector<std::string>* fonts);
int16_t CheckFontsPage(DialogContext* c);
// 0 or the resource error.
int16_t SaveFontsPage(DialogContext* c, const std::vector<std::string>& fonts);
