#include "services/xml/XmlHooks.h"

#include "services/web/WebSoap.h"
#include "services/xml/SoapCommands.h"
#include "services/xml/SoapServer.h"
#include "services/xml/XmlDomChanges.h"
#include "services/xml/XmlDomCommands.h"
#include "services/xml/XsltCommands.h"
#include "services/xml/WsdlWriter.h"

void InstallXmlHooks() {
  InstallHook<WebSoapServices>({.handleSoapRequest = HandleSoapRequest, .sendWsdl = GenerateWsdl});
  RegisterSoapCommands();
  RegisterXmlDomCommands();
  RegisterXmlDomChangeCommands();
  RegisterXsltCommands();
}
