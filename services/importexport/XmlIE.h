// XML_IE: a table's records as an XML document: a root element named after the table holding one
// element per record, each holding one element per column or item. An export writes the
// declaration in its encoding, the document type it is asked for (generated inside the document
// or into a file beside it, or a reference) and a style-sheet instruction; an import reads the
// document part by part, its columns made from the first record's elements. External entities and
// document types are never loaded, and entity expansion is bounded.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/importexport/IE.h"

class XML_IE : public IE {
 public:
  explicit XML_IE(IE_Settings& settings);
  ~XML_IE() override;

  // 0 when the data file is an XML document.
  int16_t Recognise() override;
  int16_t AnalyseFile() override;
  int16_t Rewind() override;
  int16_t ReadRecord() override;
  int16_t SkipRecord() override;
  bool WriteHeader() override;
  bool WriteRecord(int32_t element) override;
  bool WriteTrailer() override;
  // With a style sheet to apply, the written document replaced by its transformation.
  bool FinishFile() override;
  std::string ReaderFault() const override { return fFault; }

  // A valid element name: "_" before a first character that is no letter or "_", and before "xml";
  // spaces become "_".
  static std::string MakeXMLName(const std::string& name);
  // The text (Mac Roman) in the document's encoding, markup characters escaped when asked and any
  // character the encoding lacks as a character reference; false for an encoding not supported.
  bool Encode(const std::string& mac, bool escape, std::string* out) const;

  struct Reader;

 private:
  // Reads on until a record is complete (storing its values when asked) or the document ends.
  int16_t NextRecord(bool store);
  int16_t Restart();
  std::string TableName() const;
  std::string ItemName(size_t i) const;
  void Put(const std::string& mac, bool escape);
  void PutLine(const std::string& mac);

  std::unique_ptr<Reader> fReader;
  std::string fFault;
};
