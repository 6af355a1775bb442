// VI_Manager: the look manager, one per program from start-up to the end: one handler of each look,
// in a table by look number, and the default handler that the database's look settings choose.
// Interface objects without a handler of their own are drawn by that default. Look numbers that do
// not name a handler (a damaged setting, a look this program does not have) read as the system look.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

class VI_Handler;

// Look numbers.
enum : int16_t {
  kLookDatabase = 0,  // also -1: the database's choice
  kLookMacOS = 1,
  kLook311 = 2,
  kLook2000 = 3,
  kLookPlatinum = 4,
  kLookSecondPlatinum = 5,
  kLookSystem = 6,
  kLookPrinter = 7,
  kLookSlots = 8,
};

class VI_Manager {
 public:
  VI_Manager();
  virtual ~VI_Manager();
  VI_Manager(const VI_Manager&) = delete;
  VI_Manager& operator=(const VI_Manager&) = delete;

  VI_Handler* GetHandler(int16_t look);  // 0 and -1: the database's look
  int16_t SetCurrentLook(int16_t look);  // answers the look number used
  int16_t GetLookPreference(int16_t which);
  void LoadLookPreferences();
  bool IsThemeActive();

  VI_Handler* systemHandler = nullptr;
  VI_Handler* currentHandler = nullptr;
  VI_Handler* handlers[kLookSlots] = {};
  int16_t databaseLook = kLookSystem;
  int16_t secondLook = kLookSystem;

 private:
  int16_t Resolved(int16_t look) const;
};

// The program's manager, null before CreateLookManager and after DisposeLookManager.
extern VI_Manager*& gLookManager;  // a member of the looks' record

void CreateLookManager();
void DisposeLookManager();

// Stands for the database's look where a handler is asked for.
inline VI_Handler* const kDatabaseLookHandler = reinterpret_cast<VI_Handler*>(intptr_t(-1));

// The kind of the handler (null: the current one; kDatabaseLookHandler: the database's look).
int16_t GetLookHandlerKind(VI_Handler* handler);
// Entries of the colour table of the handler's kind made the port's fore or back colour.
void SetLookTableForeColor(int32_t entry, VI_Handler* handler);
void SetLookTableBackColor(int32_t entry, VI_Handler* handler);
// Colour codes of the handler's kind made the port's fore or back colour.
void SetLookCodeForeColor(int32_t code, VI_Handler* handler);
void SetLookCodeBackColor(int32_t code, VI_Handler* handler);
void GetLookColorRGB(int32_t code, TbRGBColor& out, int16_t look);
bool LooksEqual(int16_t a, int16_t b);  // 6 reads as 3
// The port's colours for an object of the form object type, as an interface object of its look
// kind with these colour codes would have them.
void SetColorsForObjectType(int32_t foreCode, int32_t backCode, uint8_t objectType, VI_Handler* handler,
                            bool designMode);
void SetColorsWithHandler(int32_t foreCode, int32_t backCode, VI_Handler* handler);
