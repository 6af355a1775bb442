// XmlState: what the SOAP server keeps between calls: the registry of published methods and, per
// web request whose published method is running, the SOAP call it serves.
#pragma once

#include <map>
#include <memory>

#include "services/web/WebServer.h"

class ProcInfoManager;
class SOAP_Handlers;

struct XmlState {
  std::shared_ptr<ProcInfoManager> published;
  bool descriptionsChanged = false;  // a stored argument description changed since the registry was built
  bool watching = false;
  std::map<const WebRequestState*, SOAP_Handlers*> calls;
};

XmlState& CurrentXmlState();
void ResetXmlState();
