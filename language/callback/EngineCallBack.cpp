// EngineCallBack: the entry serves the text-to-time conversion, the scheduler's turns, the alert,
// the block-compression selector, the design resources and the picture conversion.
#include "language/callback/EngineCallBack.h"

#include "language/callback/AlertSelector.h"
#include "language/callback/CompressionSelector.h"
#include "language/callback/PictureSelector.h"
#include "language/callback/ResourceSelectors.h"
#include "language/callback/SelectionRequests.h"
#include "language/callback/TextToTimeSelector.h"
#include "toolbox/system/Scheduler.h"
#include "toolbox/values/CallBackCodes.h"
#include "toolbox/values/SelectionSelectorCodes.h"

void DispatchEngineCallBack(int16_t selector, EngineBlock* block) {
  int32_t number = selector < 0 ? -int32_t(selector) : selector;
  block->formMarker = 1;
  block->error = 0;
  switch (number) {
    case kSelTextToTime:
      TextToTimeSelector(*block);
      break;
    case kSelYieldIfSliceOver:
      YieldIfSliceOver();
      break;
    case kSelYield:
      YieldToScheduler();
      break;
    case kSelShowAlert:
      ShowAlertSelector(*block);
      break;
    case kSelCompressBlock:
      CompressBlockSelector(*block);
      break;
    case kSelConvertPicture:
      ConvertPictureSelector(*block);
      break;
    case kSelSelectionToArray:
      SelSelectionToArray(*block);
      break;
    case kSelFieldRelationOf:
      SelGetRelationOfField(*block);
      break;
    case kSelNamedSetRequest:
      SelNamedSetRequest(*block);
      break;
    default:
      if (!DispatchResourceSelector(int16_t(number), block)) block->error = kEngineNotAvailable;
      break;
  }
}
