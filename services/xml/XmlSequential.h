// XmlSequential: XML written and read in sequence through a document file the language opened (its
// reference number): a writer that appends a declaration, elements, texts and CDATA in the encoding
// the writer options name, and a SAX reader that queues the file's events for the reading commands.
// The close command ends both (the writer's open elements closed first).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <xercesc/framework/XMLFormatter.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/parsers/SAXParser.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "services/xml/XmlWriterOptions.h"


class XMLQ9SaxWriter {
 public:
  XMLQ9SaxWriter(int16_t file, const XMLWriterOptions& options);
  ~XMLQ9SaxWriter();
  void WriteDeclaration();
  void Text(const std::string& languageText);
  void NewLine();
  void Indent();
  void ClosePendingStartTag(bool newLine);
  void StartElement(const std::string& name, const std::vector<std::pair<std::string, std::string>>& attributes);
  // False when no element is open.
  bool EndElement();

 private:
  class MyXMLFormatTarget;
  int16_t fFile;
  XMLWriterOptions fOptions;
  int32_t fDepth = 0;
  bool fStartTagOpen = false;
  bool fAtLineStart = false;
  std::vector<std::string> fOpenElements;
  std::unique_ptr<MyXMLFormatTarget> fTarget;
  std::unique_ptr<xercesc::XMLFormatter> fFormatter;
};

struct SAXQ9Node {
  int16_t kind = 0;
  std::string text[3];  // UTF-8
  bool delivered = false;
  std::vector<std::string> names, values;
};

class XMLQ9SaxReader {
 public:
  explicit XMLQ9SaxReader(int16_t file);
  ~XMLQ9SaxReader();
  // Reads the next part of the file; false when nothing remains (or the parser failed: *failed).
  bool ReadNextPart(bool* failed);
  std::deque<SAXQ9Node>& Queue() { return fQueue; }

 private:
  class SAXQ9DocumentHandler;
  class SAXQ9Handlers;
  int16_t fFile;
  std::deque<SAXQ9Node> fQueue;
  std::unique_ptr<SAXQ9DocumentHandler> fEvents;
  std::unique_ptr<SAXQ9Handlers> fProblems;
  std::unique_ptr<xercesc::SAXParser> fParser;
  xercesc::SecurityManager fSecurity;
  xercesc::XMLPScanToken fToken;
  bool fStarted = false;
  bool fEnded = false;
};

// The close command's part: true when the reference number had a reader (the file is then closed).
bool CloseXmlReference(int32_t reference);
void RegisterXmlSequentialCommands();
