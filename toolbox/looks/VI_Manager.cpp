// VI_Manager: every look has its slot: Mac OS, Windows 3.11 and 2000, two Platinum looks, the
// system look (the XP look while its visual style is in effect, else the 2000 look) and the printer
// look. A number outside the table reads as the system look.
#include "toolbox/looks/VI_Manager.h"

#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbVisualStyle.h"
#include "toolbox/graphics/GraphicsGlobals.h"
#include "toolbox/graphics/ToolboxColors.h"
#include "toolbox/graphics/VLookHandler.h"
#include "toolbox/looks/LookPreferenceServices.h"
#include "toolbox/looks/VIObj.h"
#include "toolbox/looks/VI_Handler_2000.h"
#include "toolbox/looks/VI_Handler_311.h"
#include "toolbox/looks/VI_Handler_MacOS.h"
#include "toolbox/looks/VI_Handler_Platinum.h"
#include "toolbox/looks/VI_Handler_Printer.h"
#include "toolbox/looks/VI_Handler_XP.h"
#include "toolbox/system/VSystem.h"

namespace {

constexpr int16_t kThisPlatformsLook = 2;  // the "Look" resource numbers
constexpr int16_t kMacPlatformsLook = 3;
constexpr uint8_t kUnsetLook = 255;

// Only 255 is translated here. Other bytes pass as they are, even ones outside the table, because
// Resolved checks the number when a handler is asked for.
int16_t LookOfByte(uint8_t value) { return value == kUnsetLook ? int16_t(kLookSystem) : int16_t(value); }

// The look kind of each form object type, for the colours of SetColorsForObjectType.
int16_t LookKindOfObjectType(uint8_t type) {
  // The kind matters because a handler may choose its default colours by it, as the printer look
  // does. Types without a case count as plain objects.
  switch (type) {
    case 2: case 28: return kLookPushButton;
    case 3: return kLookRadioButton;
    case 4: return kLookCheckBox;
    case 21: case 24: case 26: return kLookPopup;
    case 29: return kLookSplitter;
    default: return kLookPlain;
  }
}

void SetPortColors(VIObj& object) {
  object.BeginDrawing(nullptr, 0);
  if (VI_Handler* handler = object.GetLookHandler(nullptr)) handler->ApplyObjectColors(object);
  object.EndDrawing(false);
}

}  // namespace

VI_Manager::VI_Manager() {
  // Slot 0 stays null, since that number stands for a setting and not for a look; loops over the
  // table therefore skip null slots.
  handlers[kLookMacOS] = new VI_Handler_MacOS;
  handlers[kLook311] = new VI_Handler_311;
  handlers[kLook2000] = new VI_Handler_2000;
  handlers[kLookPlatinum] = new VI_Handler_Platinum;
  handlers[kLookSecondPlatinum] = new VI_Handler_Platinum;
  handlers[kLookPrinter] = new VI_Handler_Printer;
  // The choice is made once, here: a visual style switched on or off later does not replace the
  // handler in this slot.
  handlers[kLookSystem] = TbIsXPVisualStyleInEffect() ? static_cast<VI_Handler*>(new VI_Handler_XP)
                                                       : new VI_Handler_2000;
  systemHandler = handlers[kLookSystem];
  // The table must be filled by now, because loading the preferences ends in GetHandler, which
  // reads it to set currentHandler.
  LoadLookPreferences();
  for (VI_Handler* handler : handlers)
    if (handler) handler->Reinitialize();
}

VI_Manager::~VI_Manager() {
  // The table owns the handlers; systemHandler and currentHandler only point to the same objects
  // and must not be deleted themselves.
  for (VI_Handler*& handler : handlers) {
    if (!handler) continue;
    handler->Shutdown();
    delete handler;
    handler = nullptr;
  }
}

// The database's choice is put in first and then checked like any other number, so a stored byte
// of 200 ends as kLookSystem, just as a direct request for look 9 does.
int16_t VI_Manager::Resolved(int16_t look) const {
  if (look == kLookDatabase || look == -1) look = databaseLook;
  if (look < 1 || look >= kLookSlots || !handlers[look]) return kLookSystem;
  return look;
}

VI_Handler* VI_Manager::GetHandler(int16_t look) { return handlers[Resolved(look)]; }

// The number answered is not the checked one: asking for 9 makes the system look's handler current
// but answers 9.
int16_t VI_Manager::SetCurrentLook(int16_t look) {
  int16_t used = look == kLookDatabase || look == -1 ? databaseLook : look;
  currentHandler = GetHandler(used);
  return used;
}

int16_t VI_Manager::GetLookPreference(int16_t which) {
  if (which == -1 || which == 3) return databaseLook;
  if (which == 4) return secondLook;
  return 5;
}

// The system look is the starting point, an open database may replace it, and a look chosen for
// the application overrides both.
void VI_Manager::LoadLookPreferences() {
  const LookPreferenceServices& prefs = Installed<LookPreferenceServices>();
  databaseLook = secondLook = kLookSystem;
  if (prefs.databaseOpen()) {
    uint8_t value = kUnsetLook;
    databaseLook = prefs.databaseLookByte(kThisPlatformsLook, &value) ? LookOfByte(value) : int16_t(kLookSystem);
    // The answer of the next call is not looked at, so value must already hold the fallback: the
    // system look when the flag is set, else the Mac OS look.
    value = prefs.macLookDefaultFlag() ? kUnsetLook : uint8_t(kLookMacOS);
    prefs.databaseLookByte(kMacPlatformsLook, &value);
    secondLook = LookOfByte(value);
  }
  int8_t preference = 0;
  if (!prefs.applicationLookByte(&preference) || preference < 0) {
    currentHandler = GetHandler(databaseLook);
    return;
  }
  // The application's preference counts from 0 and look numbers from 1: a stored 2 becomes look 3,
  // Windows 2000. A negative preference has already returned above and leaves the database's
  // choice in force.
  int16_t look = int16_t(preference + 1);
  currentHandler = GetHandler(look);
  databaseLook = secondLook = look;
}

bool VI_Manager::IsThemeActive() {
  if (SystemKind != kOSWindowsXP) return false;
  // The cast gives null when the system slot was filled with the 2000 look at start-up, and the
  // answer is then false.
  auto* xp = dynamic_cast<VI_Handler_XP*>(systemHandler);
  return xp && xp->IsThemed();
}

void CreateLookManager() {
  if (!gLookManager) gLookManager = new VI_Manager;
}

void DisposeLookManager() {
  delete gLookManager;
  gLookManager = nullptr;
}

int16_t GetLookHandlerKind(VI_Handler* handler) {
  // The marker is the pointer value -1 and no object, so it has to be caught before anything is
  // called through the handler.
  if (handler == kDatabaseLookHandler) return gLookManager ? gLookManager->databaseLook : int16_t(kLookSystem);
  if (!handler && gLookManager) handler = gLookManager->currentHandler;
  return handler ? handler->GetKind() : int16_t(kLookSystem);
}

void SetLookTableForeColor(int32_t entry, VI_Handler* handler) {
  TbRGBColor color;
  ColorRefToRGB(GetViewLookHandler(GetLookHandlerKind(handler))->GetColorRef(entry), &color);
  TbRGBForeColor(&color);
}

void SetLookTableBackColor(int32_t entry, VI_Handler* handler) {
  TbRGBColor color;
  ColorRefToRGB(GetViewLookHandler(GetLookHandlerKind(handler))->GetColorRef(entry), &color);
  TbRGBBackColor(&color);
}

void SetLookCodeForeColor(int32_t code, VI_Handler* handler) {
  TbRGBColor color;
  // The port's own colour goes in first, so that without a manager the same colour is simply set
  // again.
  TbGetForeColor(&color);
  GetLookColorRGB(code, color, GetLookHandlerKind(handler));
  TbRGBForeColor(&color);
}

void SetLookCodeBackColor(int32_t code, VI_Handler* handler) {
  TbRGBColor color;
  TbGetBackColor(&color);
  GetLookColorRGB(code, color, GetLookHandlerKind(handler));
  TbRGBBackColor(&color);
}

void GetLookColorRGB(int32_t code, TbRGBColor& out, int16_t look) {
  if (!gLookManager) return;
  if (VI_Handler* handler = gLookManager->GetHandler(look)) handler->GetColor(code, out);
}

bool LooksEqual(int16_t a, int16_t b) {
  // Only 6 is translated; 0 and -1 are compared as they stand, without looking up the database's
  // choice.
  auto read = [](int16_t look) { return look == kLookSystem ? int16_t(kLook2000) : look; };
  return read(a) == read(b);
}

void SetColorsForObjectType(int32_t foreCode, int32_t backCode, uint8_t objectType, VI_Handler* handler,
                            bool designMode) {
  // Two non-negative codes are direct colours, red in the high byte: 0xFF8000 gives red 255, green
  // 128, blue 0. If either code is negative, both go through the look.
  if (foreCode >= 0 && backCode >= 0) {
    SetForeColorRef(RGB(uint8_t(foreCode >> 16), uint8_t(foreCode >> 8), uint8_t(foreCode)));
    SetBackColorRef(RGB(uint8_t(backCode >> 16), uint8_t(backCode >> 8), uint8_t(backCode)));
    return;
  }
  VIObj object;
  object.data.foreColor = foreCode;
  object.data.backColor = backCode;
  object.data.objectType = objectType;
  object.data.lookKind = LookKindOfObjectType(objectType);
  object.lookHandler = handler;
  object.designMode = designMode ? 1 : 0;
  object.ApplyColors(0, nullptr);
}

void SetColorsWithHandler(int32_t foreCode, int32_t backCode, VI_Handler* handler) {
  VIObj object;
  object.data.foreColor = foreCode;
  object.data.backColor = backCode;
  // This kind is the first one the printer look counts as its own, so there -1 becomes black and
  // -2 white.
  object.data.lookKind = kLookPlaceholder;
  object.lookHandler = handler;
  SetPortColors(object);
}
