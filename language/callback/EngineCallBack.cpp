// EngineCallBack: so far the entry serves the text-to-time conversion, the scheduler's turns, the
// alert, the block-compression selector, the design resources and the picture conversion; the other
// families join the switch as their services are built.
#include "EngineCallBack.h"

#include "AlertSelector.h"
#include "CallBackCodes.h"
#include "CompressionSelector.h"
#include "EngineCallBacks.h"
#include "PictureSelector.h"
#include "ResourceSelectors.h"
#include "Scheduler.h"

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
    default:
      if (!DispatchResourceSelector(int16_t(number), block)) block->error = kEngineNotAvailable;
      break;
  }
}
