// ME_EditorSettings: the appearance of the method editor's views as the structure keeps it, in the
// design resource 'MeP#' 1000: fourteen styles (colour and face), then whether line numbers show, whether
// selected text may be dragged, whether blocks fold, the indentation width and whether type-ahead is on.
// Read once per run; a shorter resource leaves the later settings at their defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "design/methods/MethodEditorState.h"
#include "platform/porting/TbTypes.h"

constexpr int32_t kEditorSettingsBytes = 61;

// The settings read from the structure the first time they are asked for.
void LoadEditorSettings();
// The settings stored in the structure, and every open editor drawn again with them.
void SaveEditorSettings();
// The colour (16-bit components) and face of the tokens of a style class (the style number less one),
// for the lists that draw names as the editor does. The server has no settings: plain and black.
TbRGBColor GetKindStyle(int16_t styleClass, uint8_t* face);
// The editor's font, as the structure's preferences keep it ('fnam' and 'fsiz' 128: its name and size),
// read at the first use; the program's own font and size where they are missing.
constexpr TbTypeCode kFontNameType = TbFourCC("fnam"), kFontSizeType = TbFourCC("fsiz");
constexpr int16_t kFontId = 128;
constexpr char kDefaultFontName[] = "Tahoma";
constexpr double kDefaultFontSize = 11;
constexpr int32_t kSmallestFontSize = 4, kLargestFontSize = 96;
void GetEditorFont(std::string* name, double* size);
// The editor's font stored (a size outside the fonts' range refused) and every open editor drawn
// again with it; false when it could not be written.
bool SaveEditorFont(const std::string& name, int32_t size);
// The resource's bytes read into an appearance, and an appearance as the resource's bytes.
void ReadAppearance(const std::vector<uint8_t>& bytes, ME_Appearance* appearance);
std::vector<uint8_t> AppearanceBytes(const ME_Appearance& appearance);
