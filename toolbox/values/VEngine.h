// VEngine: the toolbox's way to the engine. Every operation fills an EngineBlock and calls the
// call-back entry kept here; the toolbox never calls into the engine otherwise. It offers the
// engine's two blob compression methods to the compression stream, the scheduler's turns to long
// work such as listing a folder tree, the open structure's resource file and the conversions of
// pictures and the printer. The operations that need a later toolbox folder are defined there: the
// structure's resource file in toolbox/streams, the pictures and the printer in toolbox/graphics.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/EngineBlock.h"
#include "toolbox/values/VObject.h"

class VDesignResFile;
class VImageData;
struct TbPort;

// The one door through which the toolbox and plug-ins reach the engine: a selector and a
// parameter block, with the results and an error code in the same block.
using EngineCallBackProc = void (*)(int16_t selector, EngineBlock* block);

class VEngine : public VObject {
 public:
  // The entry every operation calls; the engine installs its own at start-up. Until then, and
  // after SetCallBack(nullptr), every selector answers error -1 (not available) and does nothing
  // else, as the toolbox does without an engine.
  static void SetCallBack(EngineCallBackProc entry);
  static EngineCallBackProc GetCallBack();

  // method kEngineCoderFast or kEngineCoderCompact. Answers the length of the compressed form in
  // the destination, which holds twice the length; 0 when the data cannot be made smaller or the
  // work memory cannot be had.
  static int32_t Compress(int32_t method, const void* source, int32_t length, void* destination);
  // Answers the bytes produced, at most expectedLength; 0 when the work memory cannot be had or
  // the data does not expand.
  static int32_t Expand(int32_t method, const void* source, int32_t sourceLength, void* destination,
                        int32_t expectedLength);
  // Gives the scheduler a turn count times (a turn when the process's slice is over); a count
  // below 1 yields once unconditionally.
  static void Idle(int32_t count);

  // The resource file of the open structure (not open when none is); the engine keeps it.
  static VDesignResFile* GetDesignResFile();

  // A new metafile of the PICT, owned by the caller, or null (selector 254 with the type 'EMF ').
  static HENHMETAFILE PictToEmf(TbHandle picture);
  // A new Windows metafile of the PICT, owned by the caller, or null (selector 254 with 'WMF ').
  static HMETAFILE PictToWmf(TbHandle picture);
  // A new PICT handle owned by the caller: a PICT value's handle (a copy with keep, else the value
  // gives its own up), or a metafile drawn at its pixel size; null without a picture. Every answer
  // ends with six zero bytes counted in the picture's 16-bit size. Pictures are drawn through an
  // offscreen painter: the current port records no pictures here.
  static TbHandle PictFromImageData(VImageData& value, bool keepSource, bool throughPort);

  // Defined with the view toolbox's windows: the look kind the engine has for forms and new
  // painters (-1 when no language process runs or without an engine), the kind of window about to
  // be made (2 a floating palette, 8 another kind the engine does not list, 0 afterwards), and a
  // window's enabled state.
  static int16_t GetFormLookKind();
  static void SetWindowCreationMode(int32_t mode);
  static void SetWindowEnabled(TbPort* port, bool enabled);

  // Defined with the view toolbox's pointer values: the engine parses the text of a language
  // pointer into a new block of its 40-byte record and its type (null when the text is none; the
  // caller frees the block), and tells whether two variables given by scope and name are one.
  static TbHandle ParsePointerText(const unsigned char* text);
  static bool IsSameVariable(int16_t scope, const unsigned char* name, int16_t otherScope,
                             const unsigned char* otherName);

  // The printer for the current process (for a job or not): true when the process owns it now,
  // with alreadyOwner telling whether it owned it before. Without an engine there is no other
  // process to share it with, and the printer is the caller's. EndPrinterUse gives it back.
  static bool BeginPrinterUse(bool forJob, bool* alreadyOwner);
  static void EndPrinterUse();
  // Told to the engine just before the print dialog opens.
  static void NotifyPrintDialog();
};
