// SoapCommands: the commands of a method that the SOAP server runs: 781 sets the fault to answer
// (kind 1 the client's, any other the server's), 783 tells whether the process serves a SOAP call,
// 784 answers the called element's name (selector 1), an empty text (2) or the "SOAPAction" header
// (3). The call being served is kept per web request while its method runs.
#pragma once

#include <string>

#include "services/web/WebServer.h"

class SOAP_Handlers;

void RegisterSoapCommands();
// While it lives, the request's SOAP call is the one the commands of its process see.
class CurrentSoapCall {
 public:
  CurrentSoapCall(WebRequestState& request, SOAP_Handlers& call);
  ~CurrentSoapCall();
  CurrentSoapCall(const CurrentSoapCall&) = delete;
  CurrentSoapCall& operator=(const CurrentSoapCall&) = delete;

 private:
  WebRequestState& fRequest;
};
