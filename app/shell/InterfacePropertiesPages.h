// InterfacePropertiesPages: the settings of the database properties dialog that are neither the
// record's check boxes nor the small stored rows: the interface page (the interface of the
// structure, 'Look' 128, and the looks used when it is automatic, 'Look' 3 and 2; the form
// generation mode 'afgn' -1; the design-access, structure-access and user-mode groups, the record's
// words 66 and 48 and 'umod' -1; the text comparison 'cmps' -2; the switches kept in the settings
// file, 'LPME' 7, 'offs' 0 and 'XTDE' 1, and in the structure, 'PRPG' -1 and 'SHCW' -1) and, on the
// connection page, the connection time-out slider (settings file 'tim!' 0) and the scheduler's
// three modes ('schd' 1 to 3).
#pragma once

#include <cstdint>
#include <string>

class DatabaseInfoRecord;
struct DialogContext;

// What the interface settings were when the dialog opened, so that only changes are written.
struct InterfacePagesOpened {
  int16_t interfaceChoice = 1;
  int16_t macLookChoice = 1;
  int16_t windowsLookChoice = 1;
  int32_t comparison = 0;                             // the one stored for the next opening
  int32_t comparisonInForce = 0, comparisonChosen = 0;  // the one in force, the one the user last chose
  bool scheduleCustomised = false;
  int32_t timeOutPlace = 0;  // the slider's place as shown at the opening
};

void LoadInterfacePages(DialogContext* c, const DatabaseInfoRecord& record, InterfacePagesOpened* opened);
// The group pop-ups taken into the record (only a designer may change them).
void TakeInterfaceGroups(DialogContext* c, DatabaseInfoRecord* record);
// Whether the dialog may end: a changed text comparison is confirmed first.
bool ConfirmInterfacePages(DialogContext* c, const InterfacePagesOpened& opened);
// 0, or the first resource error. A changed interface or look is installed at once.
int16_t SaveInterfacePages(DialogContext* c, const InterfacePagesOpened& opened);
void InterfacePageEvent(DialogContext* c, const std::string& name, InterfacePagesOpened* opened);

// The time-out scale: 0 to 50, finer for short time-outs (a minute a step up to 15 minutes, a day's
// worth of minutes by 49), 50 for none. The place of minutes (or of none), and the minutes of a place
// (never set: none).
constexpr int32_t kTimeOutSliderNever = 50;
int32_t TimeoutToSlider(int32_t minutes, bool never);
int32_t SliderToTimeout(int32_t place, bool* never);
