#include "app/dataentry/DataEntryHooks.h"

#include "app/dataentry/PictureOperators.h"
#include "language/core/PictureOperatorServices.h"

void InstallDataEntryHooks() {
  InstallHook<PictureOperatorServices>(
      PictureOperatorServices{ApplyPictureNumberOperator, ApplyPicturePictureOperator});
}
