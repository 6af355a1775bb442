// InterfacePropertiesPages: each setting is read when the dialog opens and written back only when
// the user changed it, so a setting nobody touched keeps its place (the structure, the settings
// file or the default). The looks are one-byte resources of the structure although two of their
// numbers are positive, so they are read and written with the explicit structure flag.
#include "app/shell/InterfacePropertiesPages.h"

#include <algorithm>
#include <cstring>

#include "app/connection/DatabaseLooks.h"
#include "app/network/NetworkOptions.h"
#include "app/shell/DatabaseInfoRecord.h"
#include "app/shell/ToolBarManager.h"
#include "app/shell/UserCommandsProvider.h"
#include "app/shell/UserPopups.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbResources.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/dialogs/ConfirmDialog.h"
#include "toolbox/dialogs/DialogArrays.h"
#include "toolbox/dialogs/DialogContexts.h"
#include "toolbox/dialogs/DialogObjects.h"
#include "toolbox/dialogs/DialogVariables.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/system/SchedulerPreferences.h"

namespace {

constexpr TbTypeCode kLookType = TbFourCC("Look");
constexpr int16_t kInterfaceLookId = 128, kWindowsLookId = 2, kMacLookId = 3;
constexpr uint8_t kAutomaticLook = 255;
// Consulted just as the fallback for the Mac look: when the structure has no such resource, a
// nonzero byte here means automatic and zero means look 1.
constexpr size_t kMacLookAutomaticByte = 74;
// Offsets into the database info record. The two groups kept there travel with the record, while
// the user mode group has a resource of its own.
constexpr size_t kDesignGroupWord = 66, kStructureGroupWord = 48;

// The interface choices: 1 automatic, then the interface bytes 0 to 5; the look pop-ups offer the
// first, then the looks 1 to 6 (items 3 to 8); the Windows one stops before the last.
constexpr int16_t kInterfaceTexts = 402;
constexpr int16_t kInterfaceChoices = 7, kMacLookChoices = 7, kWindowsLookChoices = 6;
constexpr int16_t kGenerationTexts = 1036, kGenerationChoices = 3;
constexpr int16_t kSchedulerTexts = 403, kSchedulerPresets = 3;

constexpr TbTypeCode kGenerationType = TbFourCC("afgn");
constexpr int16_t kGenerationId = -1;
constexpr int32_t kDefaultGeneration = 2;
constexpr TbTypeCode kUserModeGroupType = TbFourCC("umod");
constexpr TbTypeCode kComparisonType = TbFourCC("cmps");
// Two numbers of one resource type: the comparison in force is only read here, and the user's
// choice is saved under the other number, so saving leaves the one in force as it is.
constexpr int16_t kComparisonInForce = -1, kComparisonChosen = -2;
constexpr TbTypeCode kTimeOutType = TbFourCC("tim!");
constexpr int16_t kTimeOutId = 0;
constexpr int32_t kDefaultTimeOutMinutes = 2;
// Runs parallel to kSchedulerPopups: the pop-up at an index edits the mode at the same index, so
// both arrays must keep the same length and order.
constexpr int16_t kSchedulerModes[] = {1, 2, 3};
constexpr const char* kSchedulerPopups[] = {"vscheduler_m", "vscheduler_s", "vscheduler_w"};

// A check box kept as one value in a store, shown on for `onValue` (or, with `onWhenZero`, for 0).
struct Switch {
  const char* variable;
  TbTypeCode type;
  int16_t id;
  // Selects the long or the byte calls. A negative value needs the long: -4 put through the byte
  // path would come back as 252 and never equal its onValue.
  bool isLong;
  // Used when nothing is stored, and in stored terms, not as the state of the box: for
  // bPrintProgress a fallback of 0 shows the box on.
  int32_t fallback;
  int32_t onValue, offValue;
};

constexpr int32_t kFastOffscreen = -4;
const Switch kSwitches[] = {
    {"bhide", TbFourCC("LPME"), 7, false, 1, 1, 0},
    {"fastoffscreen", TbFourCC("offs"), 0, true, 0, kFastOffscreen, 0},
    {"cbExitDesign", TbFourCC("XTDE"), 1, false, 0, 1, 0},
    // The structure keeps the "no progress" flag: on is 0.
    {"bPrintProgress", TbFourCC("PRPG"), -1, false, 0, 0, 1},
    {"bShowCust", TbFourCC("SHCW"), -1, false, 1, 1, 0},
};

int32_t ReadSwitch(const Switch& s) {
  return s.isLong ? ReadResourceLong(s.type, s.id, s.fallback) : ReadResourceByte(s.type, s.id, uint8_t(s.fallback));
}

int16_t WriteSwitch(const Switch& s, int32_t value) {
  return s.isLong ? WriteResourceLong(s.type, s.id, value) : WriteResourceByte(s.type, s.id, uint8_t(value));
}

// Any read error gives the fallback, so the caller decides what a missing look means.
uint8_t LookByte(int16_t id, uint8_t fallback) {
  uint8_t b = fallback;
  return ReadResourceData(kLookType, id, &b, 1, true) == 0 ? b : fallback;
}

void LoadChoices(DialogContext* c, const char* name, int16_t list, int16_t first, int16_t count, int32_t chosen) {
  NewDialogTextArray(c, name);
  for (int16_t n = 0; n < count; ++n) {
    unsigned char text[256] = {0};
    TbGetIndString(text, list, int16_t(first + n));
    SetDialogArrayElementText(c, name, -1, text);
  }
  // The clamp keeps a stored number outside the list from selecting nothing: with 3 choices, 0
  // selects the first and 9 the third.
  SetDialogArraySelection(c, name, std::clamp<int32_t>(chosen, 1, count));
}

// The look pop-ups offer "automatic", then the looks from item 3 of the interface texts.
void LoadLookChoices(DialogContext* c, const char* name, int16_t count, int32_t chosen) {
  NewDialogTextArray(c, name);
  for (int16_t n = 0; n < count; ++n) {
    unsigned char text[256] = {0};
    // Skips text 2, which belongs to the interface list alone: n = 0 takes text 1, n = 1 takes
    // text 3, and n = 6 takes text 8.
    TbGetIndString(text, kInterfaceTexts, int16_t(n == 0 ? 1 : n + 2));
    SetDialogArrayElementText(c, name, -1, text);
  }
  SetDialogArraySelection(c, name, std::clamp<int32_t>(chosen, 1, count));
}

int32_t Chosen(DialogContext* c, const char* name) { return GetDialogArraySelection(c, name); }

// The two look pop-ups count only under the automatic interface (choice 1). Run once at load and
// again at each change of xinterf, so that they follow it.
void EnableLooks(DialogContext* c) {
  const bool automatic = Chosen(c, "xinterf") == 1;
  EnableDialogObject(c, "xinterfmac", automatic);
  EnableDialogObject(c, "xinterfwin", automatic);
}

void ShowObject(DialogContext* c, const char* name, bool shown) {
  // The visibility call takes a Pascal string: this buffer has room for the length byte and 63
  // characters, so object names must stay shorter than 64.
  unsigned char pascal[64];
  CopyCStringToPascal(name, pascal);
  SetDialogObjectVisible(c, pascal, shown);
}

// While the schedule is customised the pop-ups cannot describe it, so they are disabled; clearing
// the box makes them usable, and their choices are then what is saved.
void EnableSchedulerPopups(DialogContext* c) {
  const bool customised = GetDialogVariableLong(c, "vcusto_sched") != 0;
  for (const char* name : kSchedulerPopups) EnableDialogObject(c, name, !customised);
}

// 0 minutes stands for no time-out in the settings file.
int32_t PlaceOfStoredTimeOut(int32_t minutes) { return TimeoutToSlider(minutes, minutes <= 0); }

// Inverse of PlaceOfStoredTimeOut, though not an exact one: several minute counts share a place,
// so a value should be converted only after the user moved the slider.
int32_t StoredTimeOutOfPlace(int32_t place) {
  bool never = false;
  const int32_t minutes = SliderToTimeout(place, &never);
  return never ? 0 : minutes;
}

void ShowTimeOut(DialogContext* c, int32_t minutes) { SetDialogVariableString(c, "timeout", std::to_string(minutes)); }

}  // namespace

// Maps minutes to a scale whose every ten places cover a wider range: 1 to 4 minutes, 5 to 14, 15
// to 29, 30 to 59, then 60 and more in steps of 1440 / 10 = 144 minutes. Integer division rounds
// down: 4 minutes gives 30 / 4 = place 7, and 16 minutes gives place 20, as 15 does. The last
// branch multiplies in 64 bits, so that a huge count cannot overflow, and stops one place short of
// "never".
int32_t TimeoutToSlider(int32_t minutes, bool never) {
  if (never) return kTimeOutSliderNever;
  // Zero or negative minutes that were not flagged as never count as 1, which is place 0.
  const int32_t v = std::max(minutes, int32_t(1));
  int32_t place = 0;
  if (v < 5) place = (10 * v - 10) / 4;
  else if (v < 15) place = v + 5;
  else if (v < 30) place = (10 * v - 150) / 15 + 20;
  else if (v < 60) place = (10 * v - 300) / 30 + 30;
  else place = int32_t(std::min<int64_t>((10 * int64_t(v) - 600) / 1440 + 40, kTimeOutSliderNever - 1));
  return place;
}

// Uses the same ranges of ten places as TimeoutToSlider, so a change to one must be made in both.
// Place 12 gives 7 minutes, place 21 gives 15 / 10 + 15 = 16, and place 41 gives 1440 / 10 + 60 =
// 204.
int32_t SliderToTimeout(int32_t place, bool* never) {
  *never = place >= kTimeOutSliderNever;
  // A negative place is taken as 0, which gives 1 minute.
  const int32_t p = std::max(place, int32_t(0));
  if (p < 10) return 4 * p / 10 + 1;
  if (p < 20) return p - 5;
  if (p < 30) return (15 * p - 300) / 10 + 15;
  if (p < 40) return (30 * p - 900) / 10 + 30;
  if (p < 50) return (1440 * p - 57600) / 10 + 60;
  // No minutes belong to places from 50 up; the caller has to look at *never before using the 0.
  return 0;
}

// Fills the pages from the stores and records in *opened what was shown. SaveInterfacePages
// compares against those values, so they must be the choices after clamping, not the raw bytes.
void LoadInterfacePages(DialogContext* c, const DatabaseInfoRecord& record, InterfacePagesOpened* opened) {
  const bool designer = CurrentUserHasDesignAccess();
  // Read as signed so that one formula covers all cases: 255 becomes -1 and gives choice 1, byte 0
  // gives choice 2, byte 5 gives choice 7. Other values are clamped into the list.
  const int8_t interfaceByte = int8_t(LookByte(kInterfaceLookId, kAutomaticLook));
  opened->interfaceChoice = int16_t(std::clamp(interfaceByte + 2, 1, int(kInterfaceChoices)));
  LoadChoices(c, "xinterf", kInterfaceTexts, 1, kInterfaceChoices, opened->interfaceChoice);
  const uint8_t macByte = LookByte(kMacLookId, record.Byte(kMacLookAutomaticByte) != 0 ? kAutomaticLook : 1);
  // Look numbers start at 1 and follow "automatic" in the list: byte 1 gives choice 2, byte 6
  // gives choice 7, and larger ones stop at the last choice.
  opened->macLookChoice = int16_t(macByte == kAutomaticLook ? 1 : std::min(macByte + 1, int(kMacLookChoices)));
  LoadLookChoices(c, "xinterfmac", kMacLookChoices, opened->macLookChoice);
  const uint8_t windowsByte = LookByte(kWindowsLookId, 1);
  opened->windowsLookChoice =
      int16_t(windowsByte == kAutomaticLook ? 1 : std::min(windowsByte + 1, int(kWindowsLookChoices)));
  LoadLookChoices(c, "xinterfwin", kWindowsLookChoices, opened->windowsLookChoice);
  EnableLooks(c);

  LoadChoices(c, "afgenmode", kGenerationTexts, 1, kGenerationChoices,
              ReadResourceLong(kGenerationType, kGenerationId, kDefaultGeneration));
  // Compares with onValue instead of testing for nonzero, which lets an inverted switch work: a
  // stored 0 for bPrintProgress shows its box on.
  for (const Switch& s : kSwitches) SetDialogVariableLong(c, s.variable, ReadSwitch(s) == s.onValue);
  // The two tool bars as the strip shows them now.
  SetDialogVariableLong(c, "cbShowTool", ReadResourceLong(kShowToolbarInDesign, kToolbarSettingNumber, 1) != 0);
  SetDialogVariableLong(c, "cbShowTool2", ReadResourceLong(kShowToolbarInApplication, kToolbarSettingNumber, 0) != 0);

  LoadGroupPopup(c, "xq9open", record.Word(kDesignGroupWord));
  LoadGroupPopup(c, "xstructpriv", record.Word(kStructureGroupWord));
  LoadGroupPopup(c, "xusermodepriv", int16_t(ReadResourceLong(kUserModeGroupType, -1, 0)));
  opened->comparison = ReadResourceLong(kComparisonType, kComparisonChosen, 0) & 0xFF;
  SetDialogVariableLong(c, "bstrcomp", opened->comparison != 0);
  opened->comparisonInForce = ReadResourceLong(kComparisonType, kComparisonInForce, 0) & 0xFF;
  // Starts from the comparison in force, not from the stored choice that the box shows.
  // ConfirmInterfacePages therefore asks nothing until InterfacePageEvent has reported a click on
  // the box.
  opened->comparisonChosen = opened->comparisonInForce;
  // Who may not design may change neither who designs nor how texts compare.
  for (const char* name : {"xq9open", "xstructpriv", "xusermodepriv", "bstrcomp"}) EnableDialogObject(c, name, designer);

  const int32_t timeOut = ReadResourceLong(kTimeOutType, kTimeOutId, kDefaultTimeOutMinutes);
  opened->timeOutPlace = PlaceOfStoredTimeOut(timeOut);
  SetDialogVariableLong(c, "xtimeout", opened->timeOutPlace);
  // The minutes stored, which the scale's steps may not show exactly.
  ShowTimeOut(c, std::max(timeOut, int32_t(0)));
  // The minutes are a display only; they change through the slider.
  EnableDialogObject(c, "timeout", false);

  int16_t presets[kSchedulerPresets] = {};
  bool customised = false;
  for (size_t n = 0; n < std::size(kSchedulerModes); ++n) {
    int16_t ticks = 0, shortest = 0, longest = 0;
    // Gives the three variables the default preset's values before the stored record is read over
    // them.
    SchedulerPresetValues(kSchedulerPresetDefault, &ticks, &shortest, &longest);
    ReadSchedulerRecord(kSchedulerModes[n], &ticks, &shortest, &longest);
    presets[n] = SchedulerPresetOf(ticks, shortest, longest);
    // One mode that matches no preset is enough to treat the whole schedule as customised.
    customised = customised || presets[n] == kSchedulerPresetCustom;
  }
  opened->scheduleCustomised = customised;
  for (size_t n = 0; n < std::size(kSchedulerPopups); ++n)
    LoadChoices(c, kSchedulerPopups[n], kSchedulerTexts, 1, kSchedulerPresets, customised ? 1 : presets[n] + 1);
  SetDialogVariableLong(c, "vcusto_sched", customised);
  // Only a customised schedule can be given back to the presets.
  ShowObject(c, "vcusto_sched", customised);
  EnableDialogObject(c, "vcusto_sched", customised);
  EnableSchedulerPopups(c);
}

// Covers the two groups held in the database info record; the user mode group is written by
// SaveInterfacePages. Without design access the record is left untouched.
void TakeInterfaceGroups(DialogContext* c, DatabaseInfoRecord* record) {
  if (!CurrentUserHasDesignAccess()) return;
  record->SetWord(kDesignGroupWord, GetChosenGroup(c, "xq9open"));
  record->SetWord(kStructureGroupWord, GetChosenGroup(c, "xstructpriv"));
}

// Asks before a comparison other than the one in force is accepted. Going back to the one in force
// needs no question; otherwise the dialog's answer is the result.
bool ConfirmInterfacePages(DialogContext* c, const InterfacePagesOpened& opened) {
  if (opened.comparisonChosen == opened.comparisonInForce) return true;
  unsigned char message[256] = {0};
  TbGetIndString(message, kPropertiesTexts, kComparisonConfirmText);
  return ShowConfirmDialog(DialogWindow(c), message);
}

// Writes the settings one after another without stopping at a failure, and returns the first
// error, or 0.
int16_t SaveInterfacePages(DialogContext* c, const InterfacePagesOpened& opened) {
  int16_t error = 0;
  // Keeps the first error only: results of 0, -5 and -7 leave -5.
  const auto keep = [&error](int16_t e) {
    if (error == 0) error = e;
  };
  bool looksChanged = false;
  const int32_t interfaceChoice = Chosen(c, "xinterf");
  if (interfaceChoice != opened.interfaceChoice) {
    // Reverses the load: choice 1 gives -1, stored as 255, and choice 7 gives 5.
    const uint8_t b = uint8_t(int8_t(interfaceChoice - 2));
    keep(WriteResourceData(kLookType, kInterfaceLookId, &b, 1, true));
    looksChanged = true;
  }
  const struct {
    const char* name;
    int16_t id;
    int16_t opened;
  } looks[] = {{"xinterfmac", kMacLookId, opened.macLookChoice}, {"xinterfwin", kWindowsLookId, opened.windowsLookChoice}};
  for (const auto& l : looks) {
    const int32_t choice = Chosen(c, l.name);
    if (choice == l.opened) continue;
    const uint8_t b = choice == 1 ? kAutomaticLook : uint8_t(choice - 1);
    keep(WriteResourceData(kLookType, l.id, &b, 1, true));
    looksChanged = true;
  }
  if (looksChanged) {
    // The looks are reloaded before the windows are invalidated, so that the redrawing finds the
    // new ones.
    ReloadDatabaseLooks();
    for (TbWindowPtr w = TbGetWindowList(); w; w = TbGetNextWindow(w)) TbInvalWindowRect(w, &w->port.portRect);
  }

  const int32_t generation = Chosen(c, "afgenmode");
  if (generation != ReadResourceLong(kGenerationType, kGenerationId, kDefaultGeneration))
    keep(WriteResourceLong(kGenerationType, kGenerationId, generation));
  for (const Switch& s : kSwitches) {
    const int32_t value = GetDialogVariableLong(c, s.variable) != 0 ? s.onValue : s.offValue;
    if (value != ReadSwitch(s)) keep(WriteSwitch(s, value));
  }
  const bool design = GetDialogVariableLong(c, "cbShowTool") != 0;
  const bool application = GetDialogVariableLong(c, "cbShowTool2") != 0;
  // Both former states are read before either setter is called, because the test for ChooseMode
  // still needs them afterwards.
  const bool designWas = ReadResourceLong(kShowToolbarInDesign, kToolbarSettingNumber, 1) != 0;
  const bool applicationWas = ReadResourceLong(kShowToolbarInApplication, kToolbarSettingNumber, 0) != 0;
  if (design != designWas) ToolBar().SetShowInDesign(design, true);
  if (application != applicationWas) ToolBar().SetShowInApplication(application, true);
  // The strip follows at once: shown, hidden or switched to the mode the front window asks for.
  if (design != designWas || application != applicationWas) ToolBar().ChooseMode();
  // Checked again here and not left to the disabled objects: without design access neither the
  // group nor the comparison is written.
  if (CurrentUserHasDesignAccess()) {
    const int16_t group = GetChosenGroup(c, "xusermodepriv");
    if (group != ReadResourceLong(kUserModeGroupType, -1, 0)) keep(WriteResourceLong(kUserModeGroupType, -1, group));
    const int32_t comparison = GetDialogVariableLong(c, "bstrcomp") != 0 ? 1 : 0;
    if (comparison != opened.comparison) keep(WriteResourceLong(kComparisonType, kComparisonChosen, comparison));
  }

  // A slider left where it was keeps the minutes stored, even those between two of its steps.
  const int32_t place = GetDialogVariableLong(c, "xtimeout");
  const int32_t stored = ReadResourceLong(kTimeOutType, kTimeOutId, kDefaultTimeOutMinutes);
  // Without this test, confirming an untouched dialog could change the setting: 2 stored minutes
  // open at place 10 / 4 = 2, which converts back to 1 minute.
  const int32_t minutes = place == opened.timeOutPlace ? stored : StoredTimeOutOfPlace(place);
  if (minutes != stored) keep(WriteResourceLong(kTimeOutType, kTimeOutId, minutes));
  // No time-out keeps the component's own.
  if (minutes > 0) SetNetworkOption(kNetOptionTimeOut, minutes * 60);

  // A schedule still customised is left alone, both its records and the running session. With the
  // box off, all three records are written, whether or not a pop-up was moved.
  if (GetDialogVariableLong(c, "vcusto_sched") == 0) {
    // Declared outside the loop because the values of the last pass are used after it: the mode
    // that sets the session must stay last in kSchedulerModes.
    int16_t ticks = 0, shortest = 0, longest = 0;
    for (size_t n = 0; n < std::size(kSchedulerModes); ++n) {
      // Presets are numbered from 0 and list items from 1, hence the -1 here and the +1 at load.
      SchedulerPresetValues(int16_t(Chosen(c, kSchedulerPopups[n]) - 1), &ticks, &shortest, &longest);
      keep(WriteSchedulerRecord(kSchedulerModes[n], ticks, shortest, longest));
    }
    // The session runs as the third mode says.
    SetSchedulerTimeSharing(ticks, shortest, longest);
  }
  return error;
}

// Keeps dependent objects in step while the dialog is open. Nothing is stored here; only the
// comparison choice is noted in *opened, for ConfirmInterfacePages. Other names are ignored.
void InterfacePageEvent(DialogContext* c, const std::string& name, InterfacePagesOpened* opened) {
  if (name == "xinterf") EnableLooks(c);
  else if (name == "vcusto_sched") EnableSchedulerPopups(c);
  else if (name == "xtimeout") ShowTimeOut(c, StoredTimeOutOfPlace(GetDialogVariableLong(c, "xtimeout")));
  else if (name == "bstrcomp") opened->comparisonChosen = GetDialogVariableLong(c, "bstrcomp") != 0 ? 1 : 0;
}
