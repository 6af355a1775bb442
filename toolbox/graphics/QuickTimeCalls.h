// QuickTimeCalls: the thin layer over QuickTime's client library ("QTMLClient.dll", loaded by name
// and bound all or nothing). QuickTime handles are porting-layer handles here; a picture in one is
// a PICT whose header is big-endian. The library reads and writes images as pixels; this layer
// makes pictures of them and draws pictures into pixels for them. What QuickTime would do through
// components or dialogs the library lacks (other formats, compression, the standard dialogs)
// answers as QuickTime does without them.
#pragma once

#include <cstdint>

#include "platform/porting/TbTypes.h"

// QuickTime's result codes that the bridge passes on or maps.
enum : int16_t {
  kQTNoErr = 0,
  kQTMemFullErr = -108,
  kQTUserCanceledErr = -128,
  kQTInvalidComponentID = -3000,
  kQTNoCodecErr = -8961,
  kQTCodecErr = -8960,
};

// Component types and the file types of the library's components.
constexpr TbTypeCode kQTImporterType = TbFourCC("grip");
constexpr TbTypeCode kQTExporterType = TbFourCC("grex");
constexpr TbTypeCode kQTFileTypeJpeg = TbFourCC("JPEG");
constexpr TbTypeCode kQTCodecJpeg = TbFourCC("jpeg");

// What a component says of itself.
struct QTComponentDescription {
  TbTypeCode type, subtype;
  char name[64];
  char info[64];
  TbTypeCode fileType, creator, extension;
};

// The version Gestalt ('qtim') answers, 0 when QuickTime is not there or not started: the switch
// "-s" before any double quote of the command line keeps it from starting on Windows XP.
int32_t QTBridgeStart();
void QTBridgeStop();

// Pictures from image data, by file type (0: recognised by content). error: 0, 100 for -108, else 600.
TbHandle QTPictureFromFile(const char* nativePath, int32_t* error);
TbHandle QTPictureFromDataHandle(TbHandle data);
TbHandle QTPictureFromBytes(const void* bytes, int32_t size, TbTypeCode fileType, int32_t* error);
// The picture's pixels in the format of the file type, in a new handle; null on failure.
TbHandle QTConvertPicture(TbHandle picture, TbTypeCode fileType);
// With a path: the picture written there; with an empty one the export dialog would ask for it.
int16_t QTExportPicture(char* path, int32_t pathSize, TbHandle picture, TbTypeCode fileType, bool settings);
int16_t QTCompressPictureFile(const char* source, const char* destination, int32_t quality, TbTypeCode codec);
bool QTRequestImageSettings(void* spatialSettings);
bool QTChooseImageFile(char* path, int32_t pathSize);
// A picture of the empty rectangle.
TbHandle QTNewEmptyPicture();

int32_t QTCountComponents(TbTypeCode type);
bool QTGetComponent(TbTypeCode type, int32_t index, QTComponentDescription* description);

// The pixels of image data of a codec (a QuickTime image's data), as 0x00RRGGBB rows from the top
// in a new block of width x height values freed with QTDisposePixels; null when undecodable.
uint32_t* QTDecompressImage(const void* bytes, int32_t size, TbTypeCode codec, int32_t* width, int32_t* height);
void QTDisposePixels(uint32_t* pixels);
