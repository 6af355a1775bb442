/*
 * Connects the graphics code to the layers below, which know it only through hooks and callback
 * procedures. InstallGraphicsHooks registers the functions above it: they play PICT data, convert
 * between picture handles and picture values, and turn scrap pictures into PNG and back. Most of
 * the care goes into who owns a handle afterwards.
 */
#include "toolbox/graphics/GraphicsHooks.h"

#include <cstring>

#include "toolbox/graphics/GraphicsGlobals.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbScrap.h"
#include "toolbox/graphics/PictureFiles.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/graphics/VEmfData.h"
#include "toolbox/graphics/VPictData.h"
#include "toolbox/system/PictDrawingServices.h"
#include "toolbox/system/ToolboxStartServices.h"
#include "toolbox/values/PictureValueServices.h"
#include "toolbox/values/VEngine.h"

namespace {

void PlayPict(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination) {
  PictPlayer player(dc, destination);
  player.Play(bytes, size);
}

TbHandle PictureHandleOf(const VValue& picture) {
  // A value that is not image data gives null.
  auto* image = dynamic_cast<const VImageData*>(&picture);
  return image ? VEngine::PictFromImageData(const_cast<VImageData&>(*image), true, false) : nullptr;
}

// A picture the engine cannot turn into a metafile stays a PICT rather than being lost.
VValue* PictureOfHandle(TbHandle picture, int32_t size, bool adopt, bool asMetafile) {
  if (!picture) return nullptr;
  if (asMetafile) {
    if (HENHMETAFILE metafile = VEngine::PictToEmf(picture)) {
      // An adopted handle is no longer needed once the metafile exists; one that is not adopted
      // stays the caller's.
      if (adopt) TbDisposeHandle(picture);
      return new VEmfData(metafile, true);
    }
  }
  VPictData* value;
  if (adopt) {
    // An adopted handle is itself cut to the given size and kept; otherwise the value is built
    // from the bytes.
    TbSetHandleSize(picture, size);
    value = new VPictData(picture, true);
  } else {
    value = new VPictData(*picture, size);
  }
  // The size word counted the tail.
  TbHandle held = value->GetHandle();
  // The first word is rewritten to match the handle's size. It keeps only the low 16 bits, so
  // 70000 bytes are stored as 4464.
  if (held && TbGetHandleSize(held) >= 2) {
    const auto word = int16_t(TbGetHandleSize(held));
    std::memcpy(*held, &word, sizeof word);
  }
  return value;
}

}  // namespace

namespace {

// The scrap's pictures as PNG files on the screen's clipboard, written and read by the picture files'
// own writers and readers.
bool ScrapPictureToPng(const uint8_t* pict, int32_t size, std::vector<uint8_t>* png) {
  TbHandle picture = TbNewHandle(size);
  if (!picture) return false;
  std::memcpy(*picture, pict, size_t(size));
  TbHandle file = PictureToFileBytes(picture, TbFourCC("PNGf"));
  // The temporary picture is released before the result is tested, so a failed conversion does not
  // leak it.
  TbDisposeHandle(picture);
  if (!file) return false;
  const auto* bytes = reinterpret_cast<const uint8_t*>(*file);
  png->assign(bytes, bytes + TbGetHandleSize(file));
  TbDisposeHandle(file);
  // An empty file counts as a failure.
  return !png->empty();
}

TbHandle ScrapPictureFromPng(const uint8_t* png, int32_t size) { return PictureFromFileBytes(png, size); }

}  // namespace

void InstallGraphicsHooks() {
  InstallHook<PictDrawingServices>(PictDrawingServices{.drawPict = PlayPict});
  InstallHook<PictureValueServices>(PictureValueServices{
      .pictureToHandle = PictureHandleOf,
      .pictureFromHandle = PictureOfHandle,
  });
  // Starts from the standard answers, so that entries not set here keep theirs.
  GraphicsStartServices start = ServiceHook<GraphicsStartServices>::kStandard;
  start.startUpGraphics = StartUpGraphics;
  start.shutDownGraphics = ShutDownGraphics;
  start.startQuickTime = StartQuickTime;
  start.stopQuickTime = StopQuickTime;
  InstallHook<GraphicsStartServices>(start);
  // The porting layer gets the same player as the hook above, so pictures drawn through either are
  // played alike.
  TbSetPictureDrawProc(PlayPict);
  TbSetQuickTimeDrawProc(DrawQuickTimePictOpcode);
  TbSetScrapPictureConverters({.toPng = ScrapPictureToPng, .fromPng = ScrapPictureFromPng});
}
