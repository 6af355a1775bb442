// WsdlWriter: the description (WSDL 1.1 with a SOAP binding) of every method offered as a web service
// and published in WSDL: rpc/encoded by default, document/literal under "/Q9WSDL/DOC", with the
// SOAP server's address as the asking client sees it.
#pragma once

#include <cstdint>

#include "services/web/WebServer.h"

int16_t GenerateWsdl(WebRequestState& state);
