// SoapCommands: the call is found through the web request the running process serves, so two web
// processes serving SOAP calls at once each see their own.
#include "services/xml/SoapCommands.h"

#include <cstring>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandDispatch.h"
#include "services/web/WebContext.h"
#include "services/xml/SoapHandlers.h"
#include "services/xml/XmlState.h"
#include "toolbox/values/MemoryHandles.h"

namespace {

enum : int16_t {
  kCmdSetSoapFault = 781,
  kCmdIsInSoapRequest = 783,
  kCmdGetSoapInfo = 784,
};

enum : int32_t {
  kSoapInfoElementName = 1,
  kSoapInfoEmpty = 2,
  kSoapInfoAction = 3,
};

std::map<const WebRequestState*, SOAP_Handlers*>& Calls() { return CurrentXmlState().calls; }

SOAP_Handlers* CallOfThisProcess() {
  const WebRequestState* request = CurrentWebRequest();
  if (!request) return nullptr;
  const auto found = Calls().find(request);
  return found == Calls().end() ? nullptr : found->second;
}

void CmdSetSoapFault(CommandCall& call) {
  SOAP_Handlers* soap = CallOfThisProcess();
  if (!soap) return;
  const int32_t kind = GetParamLong(call, 1);
  TbHandle text = GetParamTextHandle(call, 2);
  const std::string message = text ? std::string(*text, size_t(TbGetHandleSize(text))) : std::string();
  if (text) DisposeMemHandle(text);
  soap->SetFault(kind == 1 ? kSoapFaultKindClient : kSoapFaultKindServer, &message);
}

void CmdIsInSoapRequest(CommandCall& call) { SetResultBoolean(call, CallOfThisProcess() != nullptr); }

void CmdGetSoapInfo(CommandCall& call) {
  SOAP_Handlers* soap = CallOfThisProcess();
  if (!soap) return;
  std::string text;
  switch (GetParamLong(call, 1)) {
    case kSoapInfoElementName: text = soap->ElementName(); break;
    case kSoapInfoEmpty: break;
    case kSoapInfoAction: CurrentWebRequest()->context.GetRequestField("SOAPAction", &text); break;
    default: return;
  }
  // An empty text has no handle: the result is then the empty text.
  TbHandle h = text.empty() ? nullptr : NewMemHandle(int32_t(text.size()));
  if (!text.empty() && !h) return;
  if (h) std::memcpy(*h, text.data(), text.size());
  SetResultTextHandle(call, h);
  if (h) DisposeMemHandle(h);
}

}  // namespace

CurrentSoapCall::CurrentSoapCall(WebRequestState& request, SOAP_Handlers& call) : fRequest(request) {
  Calls()[&request] = &call;
}

CurrentSoapCall::~CurrentSoapCall() { Calls().erase(&fRequest); }

void RegisterSoapCommands() {
  RegisterCommandRoutine(kCmdSetSoapFault, CmdSetSoapFault);
  RegisterCommandRoutine(kCmdIsInSoapRequest, CmdIsInSoapRequest);
  RegisterCommandRoutine(kCmdGetSoapInfo, CmdGetSoapInfo);
}
