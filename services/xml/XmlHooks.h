// XmlHooks: installs the SOAP server and the description writer into the web server, and registers
// the commands of the methods it runs.
#pragma once

void InstallXmlHooks();
