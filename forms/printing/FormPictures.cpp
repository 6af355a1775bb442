/*
 * Turns a stored form into PICT bytes: the resource is parsed into a record, a context lays it
 * out, and its drawing on a white offscreen bitmap is copied out.
 */
#include "forms/printing/FormPictures.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "forms/runtime/FormResources.h"
#include "forms/runtime/VFormContext.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/graphics/VOffscreenPainter.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/streams/FileCodes.h"
#include "toolbox/streams/PseudoResources.h"

namespace {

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
  // Keeps the bitmap between 1 and 2000 pixels a side, so at most 2000 * 2000 * 4 = 16,000,000
  // bytes; a form 2600 wide gets a 2000 wide bitmap, with no scaling here.
  width = std::clamp<int16_t>(width, 1, kLargest);
  height = std::clamp<int16_t>(height, 1, kLargest);
  // Drawn by the runtime straight into an offscreen bitmap on white: a window nobody sees is never
  // painted, and its copy came out blank.
  VOffscreenPainter painter(width, height, kDepth);
  if (!painter.GetBits()) return {};
  // The 4 is kDepth in bytes, so the two must change together.
  std::memset(painter.GetBits(), 0xFF, size_t(width) * size_t(height) * 4);
  context.DrawContent(painter);
  std::vector<uint8_t> picture;
  std::unique_ptr<VPictData> pict(painter.GetPicture());
  TbHandle h = pict ? pict->GetHandle() : nullptr;
  // Copied while pict still exists, since it is deleted on return.
  if (h && *h) picture.assign(*h, *h + TbGetHandleSize(h));
  return picture;
}
