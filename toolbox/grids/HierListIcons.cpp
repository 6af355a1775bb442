// The icons of the lists' items, named by 32-bit references: 1 to 65535 a colour icon of the
// program, 0x1nnnn the picture nnnn of the program's resources, 0x2nnnn the picture nnnn of the
// database's structure; any other value names nothing. A reference that names nothing, or a
// resource that is missing, measures 0 by 0 and draws nothing. The same references name the icons
// of the looks' tabs, which are drawn in the current port with the standard colours.
#include <memory>

#include "platform/porting/TbColorIcons.h"
#include "platform/porting/TbGWorld.h"
#include "platform/porting/TbQuickDraw.h"
#include "toolbox/graphics/GraphicsCodes.h"
#include "toolbox/graphics/StPortSetter.h"
#include "toolbox/graphics/VIcon.h"
#include "toolbox/graphics/VPainter.h"
#include "toolbox/graphics/VPicture.h"
#include "toolbox/grids/HierListView.h"
#include "toolbox/streams/ProgramResourceFile.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

constexpr int32_t kHighestIcon = 0xFFFF;
constexpr int32_t kProgramPicture = 0x10000, kStructurePicture = 0x20000, kPictureNumberMask = 0xFFFF;

std::unique_ptr<VPicture> PictureOf(int32_t icon) {
  const int16_t number = int16_t(icon & kPictureNumberMask);
  if ((icon & ~kPictureNumberMask) == kProgramPicture) {
    VResourceFile* file = ProgramResourceFile();
    return file ? std::make_unique<VPicture>(*file, number, nullptr) : nullptr;
  }
  if ((icon & ~kPictureNumberMask) != kStructurePicture) return nullptr;
  TbHandle data = GetPseudoResource(kResourceTypePict, number, false);
  if (!data || !*data) return nullptr;
  HandleStateSaver lock(data);
  return std::make_unique<VPicture>(*data, TbGetHandleSize(data), kImageKindPict);
}

}  // namespace

void GetHierListIconSize(int32_t icon, int16_t* height, int16_t* width) {
  *height = *width = 0;
  if (icon >= 1 && icon <= kHighestIcon) {
    const VIcon shape = VIcon::VIconFromResource(nullptr, int16_t(icon));
    *height = int16_t(shape.GetHeight());
    *width = int16_t(shape.GetWidth());
  } else if (std::unique_ptr<VPicture> picture = PictureOf(icon); picture && picture->GetPicture()) {
    *height = int16_t(picture->GetHeight());
    *width = int16_t(picture->GetWidth());
  }
}

void DrawHierListIcon(VPainter& painter, int32_t icon, int32_t left, int32_t top, bool selected) {
  if (icon >= 1 && icon <= kHighestIcon) {
    VIcon shape = VIcon::VIconFromResource(nullptr, int16_t(icon));
    shape.SetPosition(left, top);
    painter.DrawIcon(shape, selected ? 1 : 0);
  } else if (std::unique_ptr<VPicture> picture = PictureOf(icon); picture && picture->GetPicture()) {
    picture->SetPosition(left, top);
    painter.DrawPicture(*picture, 1.0);
  }
}

void DrawIconRefInPort(int32_t icon, const TbRect& rect, bool enabled, bool withMode) {
  if (!TbGetPort()) return;
  StPortSetter port(TbGetPort());
  RGBSaver colours;
  TbForeColor(kTbBlackColor);
  TbBackColor(kTbWhiteColor);
  if (icon >= 1 && icon <= kHighestIcon && withMode) {
    const VIcon shape = VIcon::VIconFromResource(nullptr, int16_t(icon));
    const TbRect at{rect.top, rect.left, int16_t(rect.top + shape.GetHeight()), int16_t(rect.left + shape.GetWidth())};
    // A disabled icon is or-ed over what lies beneath it.
    if (shape.GetData()) TbPlotCIconWithMode(&at, shape.GetData(), enabled ? kTbSrcCopy : kTbSrcOr);
    return;
  }
  VPainter painter(port.GetPortDC(), false);
  // A dimmed icon is its shape in the disabled colour.
  DrawHierListIcon(painter, icon, rect.left, rect.top, !enabled);
}
