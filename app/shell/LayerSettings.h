// LayerSettings: the switches both programs read as they start. The debug settings file
// "Q9DEBUG.INI" (a bare name: the file of the Windows folder) sets the option word handed to the
// porting layer and the print settings pair; the [All] section of "Q9.INI", read as the frame opens,
// sets the drawing options (remembered, so that code that clears bits for a while can restore them),
// the printing flags and layer option 157.
#pragma once

#include <cstdint>

constexpr char kDebugSettingsFile[] = "Q9DEBUG.INI";

// The option word's bits the program decides; its other bits keep the layer's meaning.
constexpr uint32_t kLayerOptionsInitial = 0x10829;
constexpr uint32_t kLayerOptionMdi = 0x1;                 // the frame holds an MDI client window
constexpr uint32_t kLayerOptionNoDebugStrings = 0x20000;
constexpr uint32_t kLayerOptionButtonFaceDialogs = 0x100000;  // dialogs in button-face and button-text colours
constexpr uint32_t kLayerOptionCheckLeaks = 0x200000;

extern uint32_t& LayerOptions;
// The printing code's defaults when printing starts.
extern int16_t& PrintMethod;
extern int16_t& PrintClipping;

struct DebugSettings {
  bool handleExceptions = true;  // faults raised inside web extension libraries are caught
  bool checkHeaps = false;
};
extern DebugSettings& gDebugSettings;

// Reads "Q9DEBUG.INI" into the option word, the print pair and the debug settings; an absent file
// gives MDI mode, debug strings off, no leak or heap check, faults caught.
void ReadDebugSettings();

constexpr uint32_t kDrawOptionsDefault = 0x1000;
constexpr uint32_t kDrawOptionsDibMask = 0x1400;
constexpr int16_t kLayerOptionPostScriptDontErase = 157;

struct DrawOptions {
  uint32_t mask = 0;
  uint32_t value = 0;
};
// The drawing options last set; the value is what code that clears bits for a while restores.
DrawOptions RememberedDrawOptions();
void SetDrawOptionsRemembered(uint32_t mask, uint32_t value);

struct AllSectionFlags {
  bool clipPrintLayout = true;
  bool printEps = true;
};
extern AllSectionFlags& gAllSectionFlags;

// The [All] keys of "Q9.INI": "DIB", "DIB16", "DIB8" (the last non-zero one wins),
// "ClipPrintLayout", "PrintEPS" and "PostScriptDontErase".
void ReadAllSectionSettings();
