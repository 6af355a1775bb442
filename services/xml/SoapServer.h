// SoapServer: a POST to "/Q9SOAP..." read as a SOAP envelope, the called method found among the
// published ones, its received parameters bound to its arguments, the method run in the web process
// under the web authentication, and the SOAP response (rpc style, or document style under
// "/Q9SOAP/DOC") or a fault written as the reply.
#pragma once

#include <cstdint>

#include "services/web/WebServer.h"

int16_t HandleSoapRequest(WebRequestState& state);
