// XmlHooks: installs the SOAP server and the description writer into the web server.
#pragma once

void InstallXmlHooks();
