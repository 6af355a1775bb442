// DatabaseCommands: the dispatcher's commands on the process's transaction, on documents and on
// the server: in the server they call the data engine (and the backup and journal routines), in a
// client they are requests to the server, which without a connection fail with the lost-connection
// error and leave OK false. The secure-socket commands run the library's operations.
#include "app/network/ClientServerProtocol.h"
#include "language/commands/DispatcherCommands.h"
#include "language/commands/CommandErrors.h"
#include "language/commands/CommandSupport.h"
#include "language/commands/BackupCommandServices.h"
#include "language/commands/DispatcherServices.h"
#include "language/core/ClientRecordServices.h"
#include "language/core/LanguageTask.h"
#include "language/core/NamedVariables.h"
#include "language/core/RuntimeErrors.h"
#include "language/core/StoredResources.h"
#include "platform/porting/TbFiles.h"
#include "platform/porting/TbMemory.h"
#include "server/engine/EngineProcess.h"
#include "server/engine/Transactions.h"
#include "toolbox/dialogs/ErrorReports.h"
#include "toolbox/streams/SecureSocketLibrary.h"

namespace {

constexpr int16_t kTransactionFailedMessage = 80;
constexpr int16_t kSecureSocketsMissingMessage = 113;
constexpr int16_t kServerOnlyError = 1414;
constexpr TbTypeCode kUserModeGroupType = TbFourCC("umod");
constexpr int16_t kUserModeGroupId = -1;

// A request without data whose reply is not read; its error.
int16_t SendRequest(int16_t number) {
  TbHandle reply = nullptr;
  int16_t error = Installed<ClientRecordServices>().request(number, nullptr, 0, &reply);
  if (reply) TbDisposeHandle(reply);
  return error;
}

void SetOK(bool on) {
  CurrentLanguageTask()->okFlag = on ? 1 : 0;
  SetOKVariable();
}

void ValidateTransaction(bool server) {
  CurrentLanguageTask()->okFlag = 0;
  int16_t error = 0;
  if (server) {
    error = EngineValidateTransaction(true);
    CurrentLanguageTask()->okFlag = CurrentEngineProcess().okFlag ? 1 : 0;
  } else {
    error = Installed<ClientRecordServices>().transaction(kClientValidateTransaction);
    CurrentLanguageTask()->okFlag = error == 0 ? 1 : 0;
  }
  SetOKVariable();
  if (error != 0) ReportError(kTransactionFailedMessage, error);
}

void CancelTransaction(CommandCall& call, bool server) {
  if (call.callerCall && call.callerCall->formContext)
    Installed<DispatcherServices>().endIncludedListEditing(call.callerCall->formContext);
  if (server) {
    EngineCancelTransaction();
  } else if (int16_t error = Installed<ClientRecordServices>().transaction(kClientCancelTransaction)) {
    RaiseCommandError(error);
  }
}

void StartTransaction(bool server) {
  if (server) {
    EngineStartTransaction(false);
  } else if (int16_t error = Installed<ClientRecordServices>().transaction(kClientStartTransaction)) {
    RaiseCommandError(error);
  }
}

void CloseReference(CommandCall& call) {
  const int32_t reference = LongParameter(call, 0);
  if (!Installed<DispatcherServices>().closeXmlReference(reference)) TbCloseFile(int16_t(reference));
}

void SecureSocketCommand(CommandCall& call) {
  CurrentLanguageTask()->okFlag = 0;
  const int16_t operation = int16_t(call.command - kCmdFirstSecureSocket + 1);
  // Without the library no operation runs and no service object is touched.
  if (!IsSecureSocketLoaded() || !Installed<DispatcherServices>().secureSocketOperation(operation, call))
    ReportError(kSecureSocketsMissingMessage, 1);
}

void StartBackup(CommandCall&, bool server) {
  if (server) {
    // OK is false until the backup is known to have succeeded.
    SetOK(false);
    int16_t state = 0;
    if (!Installed<BackupCommandServices>().backupNow(&state)) return RaiseCommandError(kErrorNotAvailable);
    SetOK(state == 0);
    return;
  }
  SetOK(SendRequest(kRequestStartBackup) == 0);
}

// 888 and 889: the facts of the backups (the server's own, or asked of it by a client) put into the
// two variables (its second and third parameters) by the selector; a selector without an answer
// changes nothing.
void BackupDates(CommandCall& call) {
  const int32_t selector = LongParameter(call, 0);
  BackupInformation answer;
  const int16_t result = Installed<BackupCommandServices>().information(call.command == kCmdBackupTimes, selector, &answer);
  if (result == 1) return;
  if (result != 0) return RaiseCommandError(result);
  if (answer.isMoment) {
    DateTimeRec date{};
    date.year = answer.year;
    date.month = answer.month;
    date.day = answer.day;
    SetVariableParamDate(call, 2, date);
    DateTimeRec time{};
    time.hour = int16_t(answer.seconds / 3600);
    time.minute = int16_t(answer.seconds / 60 % 60);
    time.second = int16_t(answer.seconds % 60);
    SetVariableParamTime(call, 3, time);
  } else {
    SetVariableParamLong(call, 2, answer.number);
    SetVariableParamText(call, 3, answer.text);
  }
}

void JournalCommand(CommandCall& call, bool server) {
  if (server) {
    if (!Installed<DispatcherServices>().journalOperation(call)) RaiseCommandError(kErrorNotAvailable);
    return;
  }
  CurrentLanguageTask()->okFlag = 0;
  PendingRuntimeError() = kServerOnlyError;
  SetOKVariable();
}

}  // namespace

bool RunDatabaseCommand(CommandCall& call, bool server) {
  switch (call.command) {
    case kCmdStartTransaction: StartTransaction(server); return true;
    case kCmdValidateTransaction: ValidateTransaction(server); return true;
    case kCmdCancelTransaction: CancelTransaction(call, server); return true;
    case kCmdCloseReference: CloseReference(call); return true;
    case kCmdServerRequest38:
      if (int16_t error = SendRequest(kRequest38)) RaiseCommandError(error);
      return true;
    case kCmdUserModeGroup:
      StoreNumberResult(call, ReadResourceLong(kUserModeGroupType, kUserModeGroupId, 0));
      return true;
    case kCmdStartBackup: StartBackup(call, server); return true;
    case kCmdBackupDates:
    case kCmdBackupTimes: BackupDates(call); return true;
    default: break;
  }
  if (call.command >= kCmdFirstSecureSocket && call.command <= kCmdLastSecureSocket) {
    SecureSocketCommand(call);
    return true;
  }
  if (call.command >= kCmdFirstJournal && call.command <= kCmdLastJournal) {
    JournalCommand(call, server);
    return true;
  }
  return false;
}
