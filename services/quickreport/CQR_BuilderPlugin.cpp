#include "services/quickreport/CQR_BuilderPlugin.h"

#include <cstring>

#include "toolbox/values/MemoryHandles.h"
#include "services/quickreport/QuickReportState.h"
#include "toolbox/streams/VHandleStream.h"

CQR_BuilderPlugin::CQR_BuilderPlugin(int16_t table, bool madeByCommand) : fMadeByCommand(madeByCommand) {
  QuickReportState& s = CurrentQuickReportState();
  fReference = s.nextReference++;
  s.areas[fReference] = this;
  fReport = std::make_unique<CQR_Document>(this, table);
}

CQR_BuilderPlugin::~CQR_BuilderPlugin() {
  fReport.reset();
  CurrentQuickReportState().areas.erase(fReference);
}

bool CQR_BuilderPlugin::SaveReportToHandle(TbHandle* handle) {
  TbHandle h = nullptr;
  VHandleStream stream(&h);
  if (stream.OpenWriting() != 0) return false;
  const int32_t r = fReport->WriteToStream(stream);
  stream.CloseWriting(true);
  if (r != 0) {
    if (h) DisposeMemHandle(h);
    return false;
  }
  *handle = h;
  return true;
}

int32_t CQR_BuilderPlugin::LoadReportFromBytes(const void* bytes, int32_t size) {
  TbHandle h = NewMemHandle(size);
  if (!h) return kQRStreamUnusable;
  if (size > 0) std::memcpy(*h, bytes, size_t(size));
  int32_t r = 0;
  {
    VHandleStream stream(&h);
    r = stream.OpenReading() == 0 ? fReport->ReadFromStream(stream) : kQRStreamUnusable;
  }
  DisposeMemHandle(h);
  return r;
}

CQR_BuilderPlugin* FindQuickReportArea(int32_t reference) {
  auto& areas = CurrentQuickReportState().areas;
  auto it = areas.find(reference);
  return it == areas.end() ? nullptr : it->second;
}

int32_t QuickReportAreaCount() { return int32_t(CurrentQuickReportState().areas.size()); }
