#include "toolbox/dialogs/AIcon.h"

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

AIcon::AIcon(int16_t number, int16_t) {
  TbHandle resource = TbGetResource(kTbTypeColorIcon, number);
  if (!resource) return;
  TbHandle copy = resource;
  if (TbHandToHand(&copy) == 0) fData = copy;
}

AIcon::~AIcon() {
  if (fData) TbDisposeHandle(fData);
}

TbHandle AIcon::DetachData() {
  TbHandle data = fData;
  fData = nullptr;
  return data;
}
