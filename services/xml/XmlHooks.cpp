/*
 * Connects the XML and SOAP services to the web server and to the command dispatcher. The web
 * server gets a whole table of its own, while the dispatcher's table is read, given one slot and
 * installed again. The XSLT library is started before its commands are registered.
 */
#include "services/xml/XmlHooks.h"

#include "language/commands/DispatcherServices.h"
#include "services/web/WebSoap.h"
#include "services/xml/Base64Commands.h"
#include "services/xml/SoapClient.h"
#include "services/xml/SoapCommands.h"
#include "services/xml/SoapServer.h"
#include "services/xml/XmlDomChanges.h"
#include "services/xml/XmlDomCommands.h"
#include "services/xml/XmlSequential.h"
#include "services/xml/XsltCommands.h"
#include "services/xml/WsdlWriter.h"

void InstallXmlHooks() {
  InstallHook<WebSoapServices>({.handleSoapRequest = HandleSoapRequest, .sendWsdl = GenerateWsdl});
  RegisterSoapCommands();
  RegisterSoapClientCommands();
  RegisterBase64Commands();
  RegisterXmlDomCommands();
  RegisterXmlDomChangeCommands();
  RegisterXmlSequentialCommands();
  // The forms runtime fills other slots of the dispatcher's table: they are kept.
  DispatcherServices dispatcher = Installed<DispatcherServices>();
  // Lets the dispatcher end a writer or reader by its file reference.
  dispatcher.closeXmlReference = CloseXmlReference;
  InstallHook<DispatcherServices>(dispatcher);
  XSLTLibraryInit();
  RegisterXsltCommands();
}
