/*
 * Opens pop-up menus at screen points; PopUpMenuAtObject first converts a local point and then
 * goes through PopUpMenuAt.
 */
#include "toolbox/graphics/ToolboxMenus.h"

#include "platform/porting/TbPorts.h"
#include "toolbox/graphics/FormObjectServices.h"
#include "toolbox/graphics/ShellHelperServices.h"
#include "toolbox/graphics/StPortSetter.h"

int32_t PopUpMenuAt(TbMenuHandle menu, TbPoint screenPoint, int16_t item) {
  // Set before the menu is tested, so it happens for a null or empty menu too.
  DoDatabaseParameter(kPopUpParameterTable, kPopUpParameter, kPopUpParameterValue);
  if (!menu || TbCountMenuItems(menu) == 0) return 0;
  return TbPopUpMenuSelect(menu, screenPoint.v, screenPoint.h, item);
}

int32_t PopUpMenuAtObject(const void* formObject, TbPoint localPoint, int16_t menuNumber, int16_t item) {
  TbWindowPtr window = FormObjectWindow(formObject);
  TbPoint global = localPoint;
  {
    // The conversion uses the current port. The inner scope puts the previous port back before the
    // menu opens.
    StPortSetter setter(window ? &window->port : TbGetPort());
    TbLocalToGlobal(&global);
  }
  return PopUpMenuAt(TbGetMenuHandle(menuNumber), global, item);
}

void SetMenuItemTextAt(TbMenuHandle menu, int16_t item, const unsigned char* text) {
  TbSetMenuItemText(menu, item, text);
}
