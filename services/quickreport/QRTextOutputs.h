// QRTextOutputs: the outputs that write a computed report as a file of text: CQR_FileOutput (cells
// between the process's field delimiter, lines ended by its record delimiter) and CQR_HTML_Output
// (a template whose tags, in HTML comments, take the title row, the printed lines, the page header
// and footer texts and the character set).
#pragma once

#include <cstdint>
#include <string>

#include "services/quickreport/CQR_Document.h"
#include "services/quickreport/CQR_Output.h"

class CQR_FileOutput : public CQR_Output {
 public:
  CQR_FileOutput(CQR_Document& report, const std::string& path);

  bool Begin() override;
  void End() override;
  void BeginTitleRow() override { fCellWritten = 0; }
  void TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool first, bool last) override;
  void EndTitleRow() override;
  void BeginRow(int16_t) override { fCellWritten = 0; }
  void Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) override;
  void EndRow() override;
  int32_t KindCode() const override;
  void GetDestinationText(VString& text) const override;
  int32_t ReadSettings(CIFF_File& file, IFFContext& context) override;
  int32_t WriteSettings(CIFF_File& file, IFFContext& context) const override;

  const std::string& Path() const { return fPath; }

 private:
  void WriteText(const VString& text);
  void EndLine();

  std::string fPath;
  std::string fBytes;  // the file's bytes, in the Windows ANSI set, written whole at the end
  bool fOpen = false;
  int32_t fLineCount = 0;
  uint8_t fFieldDelimiter = 9;
  uint8_t fRecordDelimiter = 13;
  uint8_t fCellWritten = 0;
};

class CQR_HTML_Output : public CQR_Output {
 public:
  CQR_HTML_Output(CQR_Document& report, const std::string& path);

  bool Begin() override;
  void End() override;
  void BeginTitleRow() override { fCurrentLine.clear(); }
  void TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool first, bool last) override;
  void EndTitleRow() override;
  void BeginRow(int16_t level) override;
  void Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) override;
  void EndRow() override;
  void SetTemplate(const VString& text) override;
  void GetTemplate(VString& text) const override;
  int32_t KindCode() const override;
  void GetDestinationText(VString& text) const override;
  int32_t ReadSettings(CIFF_File& file, IFFContext& context) override;
  int32_t WriteSettings(CIFF_File& file, IFFContext& context) const override;

  const std::string& Path() const { return fPath; }

 private:
  // The cell template filled with the text, the font's colours and styles.
  std::string FillCell(const std::string& cellTemplate, const std::string& text, const CQR_FontInfo& font) const;

  std::string fTemplate;  // UTF-8
  std::string fRowTemplate;
  std::string fCellTemplate;
  std::string fTitleTemplate;
  std::string fTitleCellTemplate;
  std::string fCurrentLine;
  std::string fTitleRows;
  std::string fBodyRows;
  std::string fPath;
  int32_t fLineCount = 0;
  uint8_t fLineHasCells = 0;
};

// The default template of the HTML output.
std::string DefaultHTMLTemplate();
