#include "app/connection/ConnectionHooks.h"

#include "app/connection/NetworkComponents.h"
#include "app/connection/RecordFormCodec.h"
#include "toolbox/system/NetworkServices.h"

void InstallConnectionHooks() {
  InstallNetworkServices(NetworkComponentServices());
  InstallRecordFormServices(RecordFormCodec());
}
