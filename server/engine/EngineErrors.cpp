// EngineErrors: 9999 (no room for a record) is kept pending as -9999, the engine's code for it.
#include "server/engine/EngineErrors.h"

#include "server/engine/DamageRegister.h"
#include "server/engine/EngineCodes.h"
#include "server/engine/EngineMessageServices.h"
#include "server/engine/EngineProcess.h"

namespace {

// Index errors carry no index number, so the process's currentIndex must already name the index at
// fault when the error is reported. Codes not listed leave the damage register alone.
void Register(int16_t code, int16_t table, int32_t record) {
  switch (code) {
    case kEngineIndexPageOutOfRange:
    case kEngineDamagedIndex:
      RegisterDamagedIndex(CurrentEngineProcess().currentIndex);
      break;
    case kEngineRecordNumberOutOfRange:
    case kEngineDamagedRecord:
    case kEngineDataError:
    case kEngineAddressOutOfRange:
      RegisterDamagedRecord(table, record);
      break;
    default:
      break;
  }
}

template <typename Show>
void Report(int16_t code, Show show) {
  EngineProcess& p = CurrentEngineProcess();
  // Stored before the display test, so a process that shows no errors still finds its pending
  // code; show receives the code unchanged.
  p.pendingError = code == kEngineRecordSaveNoRoom ? int16_t(kEngineNoRoom) : code;
  // An error raised while a message is being shown replaces the pending code but opens no second
  // message.
  if (!p.errorDisplay || p.reportRunning) return;
  p.reportRunning = true;
  show();
  p.reportRunning = false;
}

}  // namespace

void ReportEngineError(int16_t place, int16_t code) {
  Report(code, [&] { Installed<EngineMessageServices>().showEngineError(place, code); });
}

void ReportDataError(int16_t place, int16_t code, int16_t table, int32_t record, bool skipRegister) {
  if (!skipRegister) Register(code, table, record);
  Report(code, [&] { Installed<EngineMessageServices>().showEngineError(place, code); });
}

// quiet suppresses only the message: the damage is registered and the error is pending all the
// same.
void ReportEngineDatabaseError(int16_t message, int16_t code, int16_t table, int32_t record, bool quiet) {
  Register(code, table, record);
  EngineProcess& p = CurrentEngineProcess();
  p.pendingError = code == kEngineRecordSaveNoRoom ? int16_t(kEngineNoRoom) : code;
  if (quiet || !p.errorDisplay || p.reportRunning) return;
  p.reportRunning = true;
  Installed<EngineMessageServices>().showDatabaseMessage(message, code, table, record);
  p.reportRunning = false;
}
