#include "toolbox/views/ACadran.h"

#include "platform/porting/TbTime.h"

ACadran::ACadran(int32_t total) : fLastUpdateTick(TbTickCount()), fTotal(total) {}

void ACadran::SetPosition(int32_t position, int32_t total) {
  fPosition = position;
  fTotal = total;
  const uint32_t now = TbTickCount();
  if (fUpdateInterval != 0 && TbTickDistance(now, fLastUpdateTick) < fUpdateInterval) return;
  fLastUpdateTick = now;
  Update();
}

ACadran_Ecran::ACadran_Ecran(const GaugeWindowPainter& painter, int16_t message, int32_t total,
                             uint32_t intervalTicks)
    : ACadran(total), fPainter(painter) {
  fUpdateInterval = intervalTicks;
  if (fPainter.open) fPainter.open(message, total);
}

ACadran_Ecran::~ACadran_Ecran() {
  if (fPainter.close) fPainter.close();
}

void ACadran_Ecran::Update() {
  if (fPainter.show) fPainter.show(fPosition);
}
