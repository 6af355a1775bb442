// CQR_DocumentIFFReader: reads the IFF form of a report document (version 2) into a report: the
// 'REPT' group with its bands, columns and their break lines. Every chunk is bounded by the bytes
// its group holds; a chunk that cannot be read stops the reading, and its path of tags is kept so
// that the refusal can name it.
#pragma once

#include <cstdint>
#include <string>

#include "toolbox/streams/CIFF_File.h"

class CQR_Column;
class CQR_Document;
class CQR_FontInfo;

class CQR_DocumentIFFReader : public CIFF_File {
 public:
  CQR_DocumentIFFReader(VStream& stream, CQR_Document& report) : CIFF_File(stream), fReport(report) {}

  int32_t OnForm(IFFContext& context) override;
  // The tags of the chunk that stopped the reading, outermost first ("REPT/Col /Info"); empty when none did.
  const std::string& DamagedChunk() const { return fDamaged; }
  bool PrintSettingsRead() const { return fPrintRead; }

 private:
  int32_t ReadGroup(IFFContext& group, int32_t type);
  int32_t ReportChunk(IFFContext& c, int32_t id);
  int32_t BandChunk(IFFContext& c, int32_t id, int32_t which);
  int32_t BandPicture(IFFContext& c, int32_t which);
  int32_t ColumnChunk(IFFContext& c, int32_t id, CQR_Column& column);
  int32_t BreakChunk(IFFContext& c, int32_t id);
  int32_t ReadFont(IFFContext& c, CQR_FontInfo& font);
  void NoteDamaged(int32_t id);
  int32_t TagOfFailedHeader(const IFFContext& g);

  CQR_Document& fReport;
  std::string fPath;
  std::string fDamaged;
  CQR_Column* fColumn = nullptr;
  bool fPrintRead = false;
};
