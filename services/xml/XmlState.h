// XmlState: what the SOAP server keeps between calls: the registry of published methods and, per
// web request whose published method is running, the SOAP call it serves; the manager of the DOM
// documents methods hold, and each process's XSLT runs.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "services/web/WebServer.h"
#include "services/xml/HttpClient.h"
#include "services/xml/XmlCastAnswers.h"
#include "services/xml/XmlParseProblem.h"
#include "services/xml/XmlWriterOptions.h"

class ProcInfoManager;
class SOAP_Handlers;
class XMLMgr;
class XMemMgrQ9;
class XmlSpareRegions;
class XSLTCommands;
class SoapClient;
class ASOAPWizardWindow;

struct XmlState {
  std::shared_ptr<ProcInfoManager> published;
  bool descriptionsChanged = false;  // a stored argument description changed since the registry was built
  bool watching = false;
  std::map<const WebRequestState*, SOAP_Handlers*> calls;
  std::shared_ptr<XMLMgr> manager;
  XmlParseProblem lastProblem;  // of the last parse that made no document
  uint32_t nextIdentity = 0;  // the last identity given to a document or a node
  std::map<int16_t, std::shared_ptr<XSLTCommands>> xslt;  // by process number
  std::map<int16_t, XMLWriterOptions> writerOptions;      // by process number
  HttpProxySettings proxy;  // read from the user's settings on first use
  bool proxyRead = false;
  std::map<int16_t, std::shared_ptr<SoapClient>> soapClients;  // by process number
  ASOAPWizardWindow* soapWizard = nullptr;          // the open web-services wizard
  std::vector<std::string> recentWsdlAddresses;     // most recent first, for the program run
  std::shared_ptr<XMemMgrQ9> base64Memory;          // what the library's Base64 routines allocate from
  std::shared_ptr<XmlSpareRegions> spareRegions;    // the tree memory of closed documents, for the next parse
  XmlCastTableHold castAnswers;                     // the parser library's casts, kept through resets
};

XmlState& CurrentXmlState();
void ResetXmlState();
