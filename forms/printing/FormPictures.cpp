#include "forms/printing/FormPictures.h"

#include <algorithm>
#include <memory>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "forms/runtime/VFormWindow.h"
#include "platform/host/HostBlit.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPorts.h"
#include "platform/porting/TbQuickDraw.h"
#include "platform/porting/TbWindows.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/system/ProcessWindows.h"
#include "toolbox/views/FrameMessages.h"

namespace {

constexpr int16_t kPlainProc = 2;
constexpr int16_t kLargest = 2000;
constexpr int32_t kDepth = 32;

}  // namespace

std::vector<uint8_t> MakeFormPicture(int16_t table, int16_t formNumber) {
  if (formNumber == 0) return {};
  TbHandle data = GetPseudoResource(kTypeForm, formNumber, false);
  if (!data || !*data) return {};
  std::unique_ptr<FormRecord> form;
  if (ReadFormResource(reinterpret_cast<const uint8_t*>(*data), TbGetHandleSize(data), table, &form) != 0 || !form)
    return {};
  VFormContext context;
  context.SetForm(std::move(form), table);
  int16_t width = 0, height = 0;
  context.GetFormSize(&width, &height);
  width = std::clamp<int16_t>(width, 1, kLargest);
  height = std::clamp<int16_t>(height, 1, kLargest);
  // Drawn by the runtime in a window nobody sees, then taken into an offscreen bitmap and pictured.
  const TbRect bounds{0, 0, height, width};
  TbWindowPtr window =
      NewProcessWindow(bounds, false, reinterpret_cast<const unsigned char*>("\x00"), false, kPlainProc, kTbInFrontOfAll, false, 0);
  if (!window) return {};
  std::vector<uint8_t> picture;
  {
    auto shown = std::make_unique<VFormWindow>(window, &context);
    if (shown->GetView()) shown->GetView()->Invalidate(kRedrawNow);
    VOffscreenPainter painter(width, height, kDepth);
    if (painter.GetDC() && BitBlt(painter.GetDC(), 0, 0, width, height, TbGetPortHDCOf(&window->port), 0, 0, SRCCOPY)) {
      std::unique_ptr<VPictData> pict(painter.GetPicture());
      TbHandle h = pict ? pict->GetHandle() : nullptr;
      if (h && *h) picture.assign(*h, *h + TbGetHandleSize(h));
    }
  }
  TbDisposeWindow(window);
  return picture;
}
