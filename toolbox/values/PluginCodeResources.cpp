/*
 * Fetches a code resource by number, lowerCase choosing between two resource types.
 */
#include "toolbox/values/PluginCodeResources.h"

#include "platform/porting/TbResources.h"

TbHandle GetPluginCodeResource(bool lowerCase, int16_t number) {
  return TbGetResource(lowerCase ? kPluginCodeTypeLower : kPluginCodeType, number);
}
