// XmlDomCommands: the language's commands over DOM documents: parsing a file or a variable, the
// document's facts and parse error, closing, walking from an element to its neighbours, and reading
// names, values and attributes. Each takes the 16-character reference of XmlDocuments and sets OK.
#pragma once

void RegisterXmlDomCommands();
