/*
 * One table relates the picture formats' codes, and two linear searches read it, one from file
 * type to image kind and one from image kind to QuickTime export type.
 */
#include "toolbox/graphics/ImageFormats.h"

#include "toolbox/graphics/GraphicsCodes.h"

namespace {

struct FormatEntry {
  int32_t imageKind;
  TbTypeCode fileType;    // 0: no file type selects the kind
  TbTypeCode qtFileType;  // 0: QuickTime does not export the kind
};

constexpr FormatEntry kFormats[] = {
    {kImageKindPict, kFileTypePict, kFileTypePict},
    {kImageKindEmf, kFileTypeEmf, 0},
    {kImageKindWmf, kFileTypeWmf, 0},
    {kImageKindDxf, kFileTypeDxf, 0},
    {kImageKindEpsf, kFileTypeEpsf, 0},
    {kImageKindBmp, kFileTypeBmp, kQTFileTypeBmp},
    {kImageKindGif, kFileTypeGif, kQTFileTypeGif},
    {kImageKindPcx, kFileTypePcx, 0},
    {kImageKindJpeg, kFileTypeJpeg, kFileTypeJpeg},
    {kImageKindTiff, kFileTypeTiff, kFileTypeTiff},
    {kImageKindQuickTime, kFileTypeQuickTime, 0},
    {kImageKindPixels, 0, 0},
    {kImageKindPng, 0, kQTFileTypePng},
    {kImageKindPhotoshop, 0, kQTFileTypePhotoshop},
};

}  // namespace

int32_t ImageKindFromFileType(TbTypeCode fileType) {
  // Kinds without a file type hold 0 in the table, so without this test a 0 would match the first
  // of them, kImageKindPixels.
  if (fileType == 0) return 0;
  for (const FormatEntry& entry : kFormats)
    if (entry.fileType == fileType) return entry.imageKind;
  return 0;
}

TbTypeCode QTFileTypeFromImageKind(int32_t imageKind) {
  for (const FormatEntry& entry : kFormats)
    if (entry.imageKind == imageKind) return entry.qtFileType;
  // The same 0 also comes from rows that have no QuickTime export, such as kImageKindEmf.
  return 0;
}
