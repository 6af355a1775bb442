// XmlDomChanges: the commands that create DOM documents, change their elements and write them out.
#pragma once

void RegisterXmlDomChangeCommands();
