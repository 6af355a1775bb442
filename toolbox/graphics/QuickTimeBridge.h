// QuickTimeBridge: the toolbox's side of QuickTime: its start and stop with the toolbox, the
// version every operation checks (4 for export, conversion, component lists and handle import; 3
// for importing bytes), the moves of pictures and data between porting-layer handles and QuickTime
// handles (a PICT's header turns big-endian on the way in and back on the way out), and the
// drawing of the QuickTime images a PICT holds. Without QuickTime, imports give no picture (600),
// the rest answers null, an empty list or false, and PICTs are drawn without their images.
#pragma once

#include <cstdint>

#include "platform/host/HostGdiTypes.h"
#include "platform/porting/TbPictures.h"
#include "platform/porting/TbTypes.h"
#include "toolbox/values/VArrayListOf.h"
#include "toolbox/values/VObject.h"
#include "toolbox/values/VStrInMem.h"

class VFile;
class VQTimeData;

constexpr int32_t kQuickTime3 = 0x03000000;
constexpr int32_t kQuickTime4 = 0x04000000;

// The record of QuickTime's standard compression that its dialog fills.
struct QTSpatialSettings {
  TbTypeCode codecType;
  int32_t codec;
  int16_t depth;
  int32_t spatialQuality;
};

class VQT_IEComponentInfo : public VObject {
 public:
  TbTypeCode fType = 0;
  TbTypeCode fSubtype = 0;
  VStr<255> fName;
  VStr<255> fInfo;
  TbTypeCode fFileType = 0;
  TbTypeCode fCreator = 0;
  TbTypeCode fExtension = 0;
};

void StartQuickTime();
void StopQuickTime();
int32_t GetQuickTimeVersion();

// Pictures in porting-layer handles (header in host order); error 0, 100 or 600.
TbHandle PictureFromFileThroughQuickTime(VFile& file, int32_t* error);
TbHandle PictureFromAnyHandle(TbHandle data);
// The picture's image in the QuickTime file type's format, in a new handle; null on failure.
TbHandle ConvertPictureFormat(TbHandle picture, TbTypeCode fileType);
// QuickTime's error; with the dialog flag the user would choose the file, given back in chosen.
int16_t ExportPictureToFile(VFile& file, TbHandle picture, TbTypeCode fileType, bool settings, bool dialog,
                            VFile** chosen);
bool RequestCompressionSettings(QTSpatialSettings* settings);
int16_t CompressPictureValue(const VQTimeData& source, VQTimeData& destination, const QTSpatialSettings& settings);
TbHandle NewEmptyQuickTimePicture();
VFile* ChooseImageFileWithPreview();
// 'grip' for the importers, 'grex' for the exporters; a new list that owns its items.
VArrayListPtrOf<VQT_IEComponentInfo*>* ListImportExportComponents(TbTypeCode componentType);

// Handle moves; given a target, it is resized and filled (on failure a new handle is made, except
// by HandleFromQuickTimeData, which disposes of the QuickTime handle and answers the target).
TbHandle QuickTimeHandleFromPictBytes(const void* bytes, int32_t size);
TbHandle QuickTimeHandleFromPict(TbHandle picture);
TbHandle PictHandleFromQuickTime(TbHandle quickTimePicture, TbHandle target);
TbHandle HandleFromQuickTimeData(TbHandle quickTimeData, TbHandle target);
TbHandle QuickTimeHandleFromData(TbHandle data, TbHandle target, bool dispose);

// The porting layer's routine for the QuickTime image opcodes of a PICT (TbSetQuickTimeDrawProc).
void DrawQuickTimePictOpcode(HDC dc, TbPictDataReader* reader, const TbRect& frame, const uint8_t header[24],
                             const RECT& destination, uint16_t opcode);
// A QuickTime picture (big-endian header) holding a compressed image, drawn as a bitmap into the
// destination: pixel for pixel at its own size, else stretched.
void DrawQuickTimePictureAsDib(HDC dc, TbHandle picture, const RECT& destination);
