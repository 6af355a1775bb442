/*
 * Gives the output base class its default behaviour and creates outputs from their kind codes. The
 * defaults that receive cell values or a settings handle release them, since ownership passes with
 * the call; an override has to take care of them likewise. WriteOutputChunk and ReadOutputChunk
 * mirror each other: the kind comes first because it decides which class reads the settings after
 * it.
 */
#include "services/quickreport/CQR_Output.h"

#include "platform/porting/TbMemory.h"
#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_Graph_Output.h"
#include "services/quickreport/CQR_Q9ViewOutput.h"
#include "services/quickreport/CQR_Printer_Output.h"
#include "services/quickreport/QRTextOutputs.h"
#include "services/quickreport/QuickReportCodes.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/values/VString.h"

void CQR_Output::Cell(CGenValueArray* values, CQR_Column&, int16_t, int16_t) { delete values; }

void CQR_Output::MeasureCell(CGenValueArray* values, CQR_Column&, int16_t, int16_t, int32_t*, int32_t*) {
  delete values;
}

void CQR_Output::GetTemplate(VString& text) const { text.Clear(); }

void CQR_Output::GetDestinationText(VString& text) const { text.Clear(); }

void CQR_Output::SetPrintSettings(TbHandle settings) {
  if (settings) TbDisposeHandle(settings);
}

CQR_Output* NewOutputOfKind(int32_t kind, CQR_Document& report) {
  switch (kind) {
    case kQRPrinterOutput: return new CQR_Printer_Output(report, false);
    case kQRFileOutput: return new CQR_FileOutput(report, std::string());
    case kQRHTMLOutput: return new CQR_HTML_Output(report, std::string());
    case kQRGraphOutput: return new CQR_Graph_Output(report);
    case kQRSpreadsheetOutput: return new CQR_Q9ViewOutput(report, nullptr);
    default: return nullptr;
  }
}

int32_t WriteOutputChunk(const CQR_Output& output, CIFF_File& file, IFFContext& context) {
  // The length is unknown until the settings are written, so the header goes out with
  // kIFFSizeUnknown and PutChunkEnd closes the chunk. After an error the remaining steps are
  // skipped and the first error is returned.
  int32_t r = file.PutChunkHeader(context, int32_t(kQROutputChunk), kIFFSizeUnknown);
  if (!r) r = file.WriteLong(context, output.KindCode());
  if (!r) r = output.WriteSettings(file, context);
  return r ? r : file.PutChunkEnd(context);
}

CQR_Output* ReadOutputChunk(CIFF_File& file, IFFContext& context, CQR_Document& report) {
  int32_t kind = 0;
  if (file.ReadLongs(context, &kind, 4) != 0) return nullptr;
  CQR_Output* output = NewOutputOfKind(kind, report);
  if (output && output->ReadSettings(file, context) != 0) {
    delete output;
    return nullptr;
  }
  return output;
}
