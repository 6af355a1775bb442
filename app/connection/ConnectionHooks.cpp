/*
 * Wires the client connection into the other layers by filling the tables of routines they call.
 * InstallConnectionHooks registers the TCP/IP component and the request sender, then installs the
 * services for looks, process ends, the network, record forms, server calls and remote resources.
 * The small functions before it adapt the connection's state to the shapes those tables ask for.
 */
#include "app/connection/ConnectionHooks.h"

#include "app/connection/ClientDatabaseAccess.h"
#include "app/connection/ClientRecordHooks.h"
#include "app/connection/ClientRegistration.h"
#include "app/connection/ClientSearchHooks.h"
#include "app/connection/ConnectionDialog.h"
#include "app/connection/DatabaseLooks.h"
#include "app/network/NetworkComponents.h"
#include "app/connection/RecordFormCodec.h"
#include "app/connection/ServerRequestSender.h"
#include "app/network/TcpComponent.h"
#include "language/core/ProcessEndServices.h"
#include "toolbox/streams/PseudoResRemoteServices.h"
#include "toolbox/system/NetworkServices.h"
#include "toolbox/system/ServerCallServices.h"
#include "toolbox/system/ProcessTable.h"
#include "toolbox/system/Scheduler.h"

namespace {

// The built-in TCP/IP component is always loaded; its idle work wakes the processes whose
// connections got data.
const NetworkComponent kTcpNetworkComponent{TcpIdle, nullptr, nullptr, TcpKeepsAwake};

bool ServerOrderDiffers() { return ServerOrderMark() != -1; }

uint32_t LastExchangeTick() {
  const ServerConnection* c = CurrentServerConnection();
  // 0 stands for no usable connection: none at all, or one already lost.
  return c && !c->lost ? c->lastExchangeTick : 0;
}

void YieldWhileFetched() {
  // Fetching may also happen outside a process, where there is nothing to suspend, so the yield is
  // left out there.
  if (InsideProcess()) YieldToScheduler();
}

}  // namespace

void InstallConnectionHooks() {
  InstallHook<LookPreferenceServices>(DatabaseLookServices());
  RegisterNetworkComponent(&kTcpNetworkComponent);
  SetServerRequestSender(ClientSendServerRequest);
  InstallClientRecordHooks();
  InstallClientSearchHooks();
  // The installed table is read, one slot is changed and the whole is put back; starting from an
  // empty table would drop the slots already filled.
  ProcessEndServices ends = Installed<ProcessEndServices>();
  ends.releaseClientProcess = ReleaseClientProcess;
  InstallHook<ProcessEndServices>(ends);
  NetworkServices network = NetworkComponentServices();
  network.askServerConnection = AskServerConnection;
  InstallHook<NetworkServices>(network);
  InstallHook<RecordFormServices>(RecordFormCodec());
  InstallHook<ServerCallServices>({
      .startRegistration = StartClientRegistration,
      .stopRegistration = StopClientRegistration,
      .setPollDelay = SetClientPollDelay,
      .serverOrderDiffers = ServerOrderDiffers,
  });
  InstallHook<PseudoResRemoteServices>({
      .sendRequest = ClientSendServerRequest,
      .lastRequestError = LastRequestError,
      .receiveFromServer = ReceiveFromServer,
      .serverOrderDiffers = ServerOrderDiffers,
      .lastExchangeTick = LastExchangeTick,
      .yield = YieldWhileFetched,
  });
}
