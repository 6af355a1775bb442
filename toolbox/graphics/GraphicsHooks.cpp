#include "toolbox/graphics/GraphicsHooks.h"

#include "toolbox/graphics/GraphicsGlobals.h"
#include "platform/porting/TbPictures.h"
#include "toolbox/graphics/PictPlayer.h"
#include "toolbox/graphics/QuickTimeBridge.h"
#include "toolbox/system/PictDrawingServices.h"
#include "toolbox/system/ToolboxStartServices.h"

namespace {

void PlayPict(HDC dc, const uint8_t* bytes, int32_t size, const RECT& destination) {
  PictPlayer player(dc, destination);
  player.Play(bytes, size);
}

}  // namespace

void InstallGraphicsHooks() {
  InstallPictDrawingServices(PictDrawingServices{PlayPict});
  GraphicsStartServices start = kGraphicsStartDefaults;
  start.startUpGraphics = StartUpGraphics;
  start.shutDownGraphics = ShutDownGraphics;
  start.startQuickTime = StartQuickTime;
  start.stopQuickTime = StopQuickTime;
  InstallGraphicsStartServices(start);
  TbSetPictureDrawProc(PlayPict);
  TbSetQuickTimeDrawProc(DrawQuickTimePictOpcode);
}
