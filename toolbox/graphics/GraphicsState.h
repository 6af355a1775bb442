// GraphicsState: the graphics' mutable state in one record, reached through CurrentGraphicsState(): the
// look handlers and the screen's measures made at the start, the image-blending entries, the look and
// colour settings of the preferences, the progress hooks, the picture library's entries, the resource
// bitmaps' cache and the size grip's icon. The record is constant-initialised, so that the blending
// entries and the cache can be globals that are references bound before any code runs. ResetGraphicsState
// puts back what the calls leave (the print port, the progress counts); the rest is the start's.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/host/HostLibraries.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/graphics/ImageBlending.h"
#include "toolbox/graphics/ProgressHooks.h"

class VIcon;
class VLookHandler;
class VResBitmapCache;
struct QTComponentDescription;
struct QTImageBuffer;
struct TbPort;

constexpr int32_t kLookKinds = 7;
constexpr int32_t kProgressParameterWords = 8;

// The picture library's entries, bound when it loads.
struct QuickTimeLibrary {
  HMODULE module = nullptr;
  int32_t (*initialize)(int32_t flags) = nullptr;
  void (*terminate)() = nullptr;
  int16_t (*enterMovies)() = nullptr;
  void (*exitMovies)() = nullptr;
  int16_t (*gestalt)(uint32_t selector, int32_t* response) = nullptr;
  int32_t (*countComponents)(uint32_t type) = nullptr;
  bool (*getComponent)(uint32_t type, int32_t index, QTComponentDescription* info) = nullptr;
  int16_t (*importImage)(const uint8_t* bytes, int32_t size, uint32_t fileType, QTImageBuffer* image) = nullptr;
  int16_t (*exportImage)(const QTImageBuffer* image, uint32_t fileType, uint8_t** bytes, int32_t* size) = nullptr;
  void (*disposeBuffer)(void* block) = nullptr;
};

struct PluginProgressHook {
  ProgressHookProc routine = nullptr;
  int16_t resourceFile = -1;
};

// What the start, the preferences and the plug-ins set; a reset keeps it.
struct GraphicsStartedState {
  std::unique_ptr<VLookHandler> handlers[kLookKinds];
  int32_t paletteSize = 0;
  int32_t pixelsX = 96;
  int32_t pixelsY = 96;
  uint32_t painterSerial = 0;
  AlphaBlendProc AlphaBlendEntry = nullptr;  // the system's, looked up as the program starts
  TransparentBltProc TransparentBltEntry = nullptr;
  HMODULE painterModule = nullptr;           // the painters' own, bound by the start-up
  AlphaBlendProc PainterAlphaBlendEntry = nullptr;
  TransparentBltProc PainterTransparentBltEntry = nullptr;
  TbHandle lookSetting = nullptr;
  bool programRelief = false;
  int16_t programMode = 0;
  bool portColorsFlag = false;
  PluginProgressHook pluginHook;
  ProgressHookProc thermometerEntry = nullptr;
  int32_t quickTimeVersion = 0;
  QuickTimeLibrary quickTime;
  VResBitmapCache* resBitmapCache = nullptr;  // gResBitmapCache
  std::unique_ptr<VIcon> sizeGrip;            // loaded at the first grip drawn
};

// What the calls leave behind them; a reset puts it back.
struct GraphicsCallState {
  TbPort* formPrintPort = nullptr;
  int32_t hookPrivateValue = 0;
  int32_t runningProgress = 0;
  int32_t noProcessProgress[kProgressParameterWords] = {};  // the display block of a process-less caller
};

struct GraphicsState {
  GraphicsStartedState started;
  GraphicsCallState calls;

  constexpr GraphicsState() = default;
  ~GraphicsState();
};

GraphicsState& CurrentGraphicsState();

void ResetGraphicsState();
