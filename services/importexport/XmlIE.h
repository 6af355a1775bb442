// XML_IE: a table's records as an XML document: a root element named after the table holding one
// element per record, each holding one element per column or item. An export writes the
// declaration in its encoding, the document type it is asked for (generated inside the document
// or into a file beside it, or a reference) and a style-sheet instruction; an import reads the
// document part by part, its columns made from the first record's elements. Outside entities and
// document types are never loaded (a validating import reads only the alternate DTD chosen), and
// entity expansion is bounded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <xercesc/util/XercesDefs.hpp>

#include "services/importexport/IE.h"

XERCES_CPP_NAMESPACE_BEGIN
class XMLFormatter;
class XMLPScanToken;
class LocalFileInputSource;
class EntityResolver;
class SecurityManager;
XERCES_CPP_NAMESPACE_END

class SaxDTDRedirectHandlers;
class SAX_IE_Parser;
class SAX_IE_Handlers;
class XMLQ9FormatTarget;
class doc_Handlers;

class XML_IE : public IE {
 public:
  explicit XML_IE(IE_Settings& settings);
  ~XML_IE() override;

  // What the reader does with a document: count its records, make the columns from its first
  // record, or import.
  enum DocumentMode : int16_t { kModeCount = 0, kModeBuildColumns = 1, kModeView = 2, kModeImport = 3 };
  // The parse's problem so far.
  enum ParseError : int16_t { kParseOk = 0, kParseError = 1, kParseFatal = 2, kParseWarning = 3 };

  bool RunImport() override;
  // 0 when the data file is an XML document.
  int16_t Recognise() override;
  int16_t CheckDocument();
  int16_t AnalyseFile() override;
  int16_t Rewind() override;
  int16_t ReadRecord() override;
  int16_t SkipRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override;
  void WriteLineEnd() override;
  void WriteTab() override;
  // Macintosh text through the formatter that escapes nothing (markup).
  void WriteText(const std::string& text) override;
  // Nothing: every byte of the document goes through a formatter.
  void WriteRaw(const std::string& bytes) override;
  // The text through the formatter that writes markup characters as entity references.
  void WriteEscapedText(const std::string& text);
  // With a style sheet to apply, the written document replaced by its transformation.
  bool FinishFile() override;
  std::string ReaderFault() const override { return fFault; }

  // A valid element name: "_" before a first character that is no letter or "_", and before "xml";
  // spaces become "_".
  static std::string MakeXMLName(const std::string& name);

  // What the reader's handlers reach.
  DocumentMode Mode() const;
  void SetMode(DocumentMode mode);
  int16_t ErrorState() const { return fErrorState; }
  void RecordProblem(ParseError kind, const std::string& detail, bool report);
  void RecordElementStarted() { ++fDocumentRecords; }
  void RecordEnded() { fRecordComplete = 1; }
  // A field element of the first record ended (its name and text UTF-8): a column made for it.
  void AddColumnFor(const std::string& name, const std::string& text);
  // A field element of a record being read ended: its text into the current column, if any.
  void StoreFieldText(const std::string& text);

 private:
  // Restarts the scan from the document's start; false after a problem or when it ends at once.
  bool FirstStep();
  // One more step of the scan; false when the document ended or the scan could not go on.
  bool ScanStep();
  void ResetScan();
  // Steps until a record is complete (storing its values when asked) or the document ends.
  int16_t ScanRecord(bool store);
  bool UseFormatters();
  std::string TableName() const;
  std::string ItemName(size_t i) const;
  void Markup(const std::string& mac);
  void MarkupLine(const std::string& mac);
  void WriteDeclarations(const std::string& table, bool toDtdFile);

  std::unique_ptr<XMLQ9FormatTarget> fTarget;
  std::unique_ptr<xercesc::XMLFormatter> fRawFormatter;
  std::unique_ptr<xercesc::XMLFormatter> fEscapingFormatter;
  std::unique_ptr<SaxDTDRedirectHandlers> fDTDResolver;
  std::unique_ptr<xercesc::EntityResolver> fNoEntities;
  std::unique_ptr<xercesc::SecurityManager> fSecurity;
  std::unique_ptr<xercesc::LocalFileInputSource> fSource;
  std::unique_ptr<SAX_IE_Parser> fParser;
  std::unique_ptr<SAX_IE_Handlers> fHandlers;
  std::unique_ptr<doc_Handlers> fDocHandlers;
  std::unique_ptr<xercesc::XMLPScanToken> fToken;
  bool fScanning = false;
  bool fLibrary = false;
  bool fReporting = true;  // off while the format is checked
  int16_t fErrorState = kParseOk;
  int16_t fRecordComplete = 0;
  int32_t fColumn = -1;  // the next column to receive a value, -1 for none
  int32_t fDocumentRecords = 0;
  std::string fFault;
};
