// XmlWriterOptions: what the next sequential writer of a process is made with (the open-writer
// command sets them for the writer it makes, then they go back to these defaults).
#pragma once

#include <string>

struct XMLWriterOptions {
  std::string encoding = "UTF-8";
  bool indentation = true;
  bool standalone = false;
};

inline void ResetXMLWriterOptions(XMLWriterOptions& options) { options = XMLWriterOptions{}; }
