// Both outputs gather the document in memory and write it whole at the end of the run, beside its
// final name and renamed over it: a run stopped half-way or a full disk never leaves half a file
// under the destination's name. The HTML document is written in UTF-8 (its character-set tag says
// so); the text file in the Windows ANSI set, as the system's other text exports.
#include "services/quickreport/QRTextOutputs.h"

#include <cstdio>

#include "language/commands/CommandSupport.h"
#include "language/core/NamedVariables.h"
#include "services/quickreport/QRFiles.h"
#include "services/quickreport/QuickReportTexts.h"
#include "toolbox/streams/CIFF_File.h"
#include "toolbox/values/VText.h"
#include "toolbox/values/VValue.h"
#include "toolbox/values/ValueCodes.h"

namespace {

constexpr char kLineFeed = 10;
constexpr uint8_t kCarriageReturn = 13;
constexpr const char* kCharSetName = "UTF-8";

std::string AnsiBytes(const VString& text) {
  // Two bytes for each character leave room for double-byte character sets, and two more for the
  // end: 5 characters get 12 bytes. The copy through c_str drops the unused tail.
  std::string buffer(size_t(text.GetLength()) * 2 + 2, '\0');
  text.ToCString(buffer.data(), int32_t(buffer.size()), kCharSetAnsi);
  return std::string(buffer.c_str());
}

// The value's text for a line cell: the column's format, none for a text on a break line.
void CellText(const VValue& value, const CQR_Column& column, int16_t level, VString& out) {
  // Only strings above level 1 go out as they are; a number or date there still takes the column's
  // format.
  if (level > 1 && value.GetValueKind() == kValueString) {
    value.GetString(out);
    return;
  }
  VText empty;
  // Level 1 and above use the column's format; level 0 and below are converted with an empty one.
  QRValueText(&value, level >= 1 ? static_cast<const VString&>(column.format) : empty, out);
}

std::string EscapeHTML(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Working byte by byte does not harm UTF-8: the characters replaced are ASCII, and no byte of a
  // longer sequence has such a value.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      // A carriage return becomes a line feed, which LineBreaks can turn into a break tag.
      // Escaping has to come first, or the angle brackets of that tag would be escaped too.
      case '\r': out += '\n'; break;
      default: out += c;
    }
  }
  return out;
}

std::string LineBreaks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == kLineFeed)
      out += "<br>";
    else
      out += c;
  }
  return out;
}

// The lowest byte is red, then green, then blue, and the top byte is ignored: 0x336699 gives
// "#996633".
std::string Colour(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", unsigned(value & 0xFF), unsigned((value >> 8) & 0xFF),
                unsigned((value >> 16) & 0xFF));
  return text;
}

// A tag: "<!--" name ["; digits"] "-->"; closing: "<!--/" name "-->". The name must end there.
struct Tag {
  size_t start = std::string::npos;
  size_t end = 0;       // past "-->"
  int32_t number = 0;   // 0 without ";N"
};

// Finds the next opening tag from the given position. A hit on the head alone is not enough: it
// must be followed by the end of the comment or by a semicolon, digits and that end, so a longer
// name beginning with the same letters is passed over.
Tag FindOpening(const std::string& text, const std::string& name, size_t from) {
  const std::string head = "<!--" + name;
  for (size_t at = text.find(head, from); at != std::string::npos; at = text.find(head, at + 1)) {
    size_t p = at + head.size();
    Tag tag;
    tag.start = at;
    if (text.compare(p, 1, ";") == 0) {
      size_t q = p + 1;
      // Reading stops once the number reaches 100000, so it cannot overflow. Any digits left over
      // then fail the test for the end of the comment, and the tag is passed over.
      int32_t number = 0;
      while (q < text.size() && text[q] >= '0' && text[q] <= '9' && number < 100000) number = number * 10 + (text[q++] - '0');
      // A semicolon without a digit makes no tag; the search goes on behind it.
      if (q == p + 1) continue;
      tag.number = number;
      p = q;
    }
    if (text.compare(p, 3, "-->") != 0) continue;
    tag.end = p + 3;
    return tag;
  }
  return Tag{};
}

// Closing tags carry no number, so numbered and plain blocks of one name end alike.
Tag FindClosing(const std::string& text, const std::string& name, size_t from) {
  const std::string whole = "<!--/" + name + "-->";
  const size_t at = text.find(whole, from);
  Tag tag;
  if (at == std::string::npos) return tag;
  tag.start = at;
  tag.end = at + whole.size();
  return tag;
}

// The first block of the name: [open.start, close.end), its inside between.
struct Block {
  Tag open, close;
  bool Found() const { return open.start != std::string::npos && close.start != std::string::npos; }
};

Block FindBlock(const std::string& text, const std::string& name, size_t from = 0) {
  Block b;
  b.open = FindOpening(text, name, from);
  if (b.open.start == std::string::npos) return b;
  // Sought from the end of the opening tag, and the first one found closes the block: blocks of
  // the same name cannot be nested.
  b.close = FindClosing(text, name, b.open.end);
  return b;
}

// A block that is missing and one that is empty both give an empty string.
std::string Inside(const std::string& text, const std::string& name) {
  const Block b = FindBlock(text, name);
  return b.Found() ? text.substr(b.open.end, b.close.start - b.open.end) : std::string();
}

// The two tags go together with what they enclose; a template without the block is left unchanged.
void ReplaceBlock(std::string& text, const std::string& name, const std::string& replacement) {
  const Block b = FindBlock(text, name);
  if (b.Found()) text.replace(b.open.start, b.close.end - b.open.start, replacement);
}

// Replaces the first match only. With a slash before the name it finds a closing tag, which is how
// FillCell treats the two ends of the font and face tags separately.
void ReplaceTag(std::string& text, const std::string& name, const std::string& replacement) {
  const Tag t = FindOpening(text, name, 0);
  if (t.start != std::string::npos) text.replace(t.start, t.end - t.start, replacement);
}

std::string Utf8Escaped(const VString& text) { return EscapeHTML(QRUtf8(text)); }

}  // namespace

// Text file.

CQR_FileOutput::CQR_FileOutput(CQR_Document& report, const std::string& path)
    : CQR_Output(report), fPath(QRResolvePath(path)) {
  // The process's delimiters are taken when the output is made; ReadSettings can replace them with
  // stored ones.
  GetDelimiterVariables(&fFieldDelimiter, &fRecordDelimiter);
}

bool CQR_FileOutput::Begin() {
  fLineCount = 0;
  fBytes.clear();
  // No file dialog: a run without a destination path ends as one the user cancelled.
  fOpen = !fPath.empty();
  if (!fOpen) SetOK(false);
  return fOpen;
}

void CQR_FileOutput::End() {
  // Without a successful Begin, or on a second call, nothing is written.
  if (!fOpen) return;
  fOpen = false;
  if (WriteFileDurably(fPath, fBytes) != 0) SetOK(false);
  fBytes.clear();
}

void CQR_FileOutput::WriteText(const VString& text) {
  // The delimiter goes before a cell, not after it, so a line has none at its end. BeginTitleRow
  // and BeginRow clear the flag for the first cell of each line.
  if (fCellWritten) fBytes += char(fFieldDelimiter);
  fBytes += AnsiBytes(text);
  fCellWritten = 1;
}

void CQR_FileOutput::EndLine() {
  fBytes += char(fRecordDelimiter);
  // A carriage return is completed to the Windows line end; any other record delimiter stands
  // alone.
  if (fRecordDelimiter == kCarriageReturn) fBytes += kLineFeed;
}

void CQR_FileOutput::TitleCell(const VValue* value, CQR_Column&, int16_t, bool, bool) {
  VText text;
  if (value) value->GetString(text);
  WriteText(text);
}

void CQR_FileOutput::EndTitleRow() { EndLine(); }

// Writes only the first of the values and takes ownership of the array, which is deleted here. A
// missing value still writes an empty cell, so the columns after it keep their place. With the
// flag set, the cell is filled only on the first line: the count is raised in EndRow and is still
// 0 there.
void CQR_FileOutput::Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) {
  VText text;
  if (values && values->GetCount() > 0 && values->At(0) && !(flag && fLineCount > 0))
    CellText(*values->At(0), column, level, text);
  WriteText(text);
  delete values;
}

void CQR_FileOutput::EndRow() {
  EndLine();
  ++fLineCount;
}

int32_t CQR_FileOutput::KindCode() const { return kQRFileOutput; }

void CQR_FileOutput::GetDestinationText(VString& text) const { QRFromUtf8(text, fPath); }

// One byte each, the record delimiter first; WriteSettings has to keep the same order. A result
// other than 0 is an error and ends the reading.
int32_t CQR_FileOutput::ReadSettings(CIFF_File& file, IFFContext& context) {
  if (int32_t r = file.ReadBytes(context, &fRecordDelimiter, 1)) return r;
  return file.ReadBytes(context, &fFieldDelimiter, 1);
}

int32_t CQR_FileOutput::WriteSettings(CIFF_File& file, IFFContext& context) const {
  if (int32_t r = file.WriteByte(context, fRecordDelimiter)) return r;
  return file.WriteByte(context, fFieldDelimiter);
}

// HTML.

std::string DefaultHTMLTemplate() {
  // The title row and the body row each hold one column block without a number, which serves as
  // the pattern for all columns.
  return "<html>\n<head><meta charset=\"<!--#Q9QRCharSet-->\"><title>Report</title></head>\n<body>\n"
         "<p><!--#Q9QRlHeader--><!--/#Q9QRlHeader--> <!--#Q9QRcHeader--><!--/#Q9QRcHeader--> "
         "<!--#Q9QRrHeader--><!--/#Q9QRrHeader--></p>\n<table border=\"1\">\n"
         "<!--#Q9QRHeader--><tr><!--#Q9QRCol--><th bgcolor=\"<!--#Q9QRBgcolor-->\"><!--#Q9QRFont--><!--#Q9QRFace-->"
         "<!--#Q9QRData--><!--/#Q9QRFace--><!--/#Q9QRFont--></th><!--/#Q9QRCol--></tr><!--/#Q9QRHeader-->\n"
         "<!--#Q9QRRow--><tr><!--#Q9QRCol--><td bgcolor=\"<!--#Q9QRBgcolor-->\"><!--#Q9QRFont--><!--#Q9QRFace-->"
         "<!--#Q9QRData--><!--/#Q9QRFace--><!--/#Q9QRFont--></td><!--/#Q9QRCol--></tr>\n<!--/#Q9QRRow-->"
         "</table>\n<p><!--#Q9QRlFooter--><!--/#Q9QRlFooter--> <!--#Q9QRcFooter--><!--/#Q9QRcFooter--> "
         "<!--#Q9QRrFooter--><!--/#Q9QRrFooter--></p>\n</body>\n</html>\n";
}

CQR_HTML_Output::CQR_HTML_Output(CQR_Document& report, const std::string& path)
    : CQR_Output(report), fTemplate(DefaultHTMLTemplate()), fPath(QRResolvePath(path)) {}

bool CQR_HTML_Output::Begin() {
  // Catches a template that was set or read as empty.
  if (fTemplate.empty()) fTemplate = DefaultHTMLTemplate();
  fCurrentLine.clear();
  fTitleRows.clear();
  fBodyRows.clear();
  // Column blocks occur in both the title row and the body row, so each is looked up inside its
  // own outer block and not in the whole template.
  fRowTemplate = Inside(fTemplate, "#Q9QRRow");
  fCellTemplate = Inside(fRowTemplate, "#Q9QRCol");
  fTitleTemplate = Inside(fTemplate, "#Q9QRHeader");
  fTitleCellTemplate = Inside(fTitleTemplate, "#Q9QRCol");
  fLineCount = 0;
  return !fTemplate.empty();
}

// Works on a copy of the template. The text must be escaped already: it goes in first, and the
// later searches run over it too, so a raw comment in it could be taken for a tag.
std::string CQR_HTML_Output::FillCell(const std::string& cellTemplate, const std::string& text,
                                      const CQR_FontInfo& font) const {
  std::string cell = cellTemplate;
  // An empty text becomes a non-breaking space, so the table cell is not left without content.
  ReplaceTag(cell, "#Q9QRData", text.empty() ? "&nbsp;" : text);
  const int32_t back = (fLineCount % 2 == 1 && font.alternateColor >= 0) ? font.alternateColor : font.backColor;
  ReplaceTag(cell, "#Q9QRBgcolor", Colour(back));
  ReplaceTag(cell, "#Q9QRFont",
             LineBreaks("<font name=\"" + EscapeHTML(QRUtf8(font.fontName)) + "\" color=\"" + Colour(font.textColor) + "\">"));
  ReplaceTag(cell, "/#Q9QRFont", "</font>");
  std::string open, close;
  if (font.style & 1) open += "<B>";
  if (font.style & 2) open += "<I>";
  if (font.style & 4) open += "<U>";
  // Closed in the reverse order of opening: style 5, bold and underlined, opens B then U and
  // closes U then B.
  if (font.style & 4) close += "</U>";
  if (font.style & 2) close += "</I>";
  if (font.style & 1) close += "</B>";
  ReplaceTag(cell, "#Q9QRFace", open);
  ReplaceTag(cell, "/#Q9QRFace", close);
  return cell;
}

void CQR_HTML_Output::TitleCell(const VValue* value, CQR_Column& column, int16_t level, bool, bool) {
  VText text;
  if (value) value->GetString(text);
  CQR_FontInfo font;
  // Level -1 asks for the font of the column's title; any other level uses that row's font.
  if (level == -1)
    font = column.titleFont;
  else
    font = column.FontOfRow(level);
  fCurrentLine += FillCell(fTitleCellTemplate, Utf8Escaped(text), font);
}

void CQR_HTML_Output::EndTitleRow() {
  std::string rows = fTitleTemplate;
  const Block b = FindBlock(rows, "#Q9QRCol");
  // The pattern block gives way to all the cells that TitleCell gathered. Line feeds in them, from
  // carriage returns in the titles, become break tags here.
  if (b.Found()) rows.replace(b.open.start, b.close.end - b.open.start, LineBreaks(fCurrentLine));
  // Assigned, not appended: if several title rows come, the last one stands.
  fTitleRows = rows;
}

void CQR_HTML_Output::BeginRow(int16_t) {
  // The line starts as the row template; Cell fills its column blocks in place and EndRow removes
  // what is left.
  fCurrentLine = fRowTemplate;
  ++fLineCount;
  fLineHasCells = 0;
}

// Puts one column's cell into the current line and takes ownership of the values. With the flag
// set, the text appears only on the first line; the test is for 1, not 0, because BeginRow has
// already raised the count.
void CQR_HTML_Output::Cell(CGenValueArray* values, CQR_Column& column, int16_t level, int16_t flag) {
  std::string text;
  if (values && (!flag || fLineCount <= 1)) {
    for (int32_t i = 0; i < values->GetCount(); ++i) {
      const VValue* value = values->At(i);
      if (!value || value->IsNull()) continue;
      VText t;
      CellText(*value, column, level, t);
      // Several values share one cell, each on its own line; null ones are skipped without leaving
      // a blank line.
      if (!text.empty()) text += "<br>";
      text += Utf8Escaped(t);
      fLineHasCells = 1;
    }
  }
  delete values;
  const CQR_FontInfo& font = column.FontOfRow(level);
  // The column's number counted from 1, as the numbered tags use it; it stays 0 if the report does
  // not hold the column.
  int32_t n = 0;
  for (int32_t i = 0; i < Report().ColumnCount(); ++i)
    if (Report().Column(i) == &column) n = i + 1;
  size_t at = 0;
  Block free;
  // A block numbered for this column wins and is replaced, tags included, so a block numbered 2
  // takes the second column wherever it stands in the row. Otherwise the search runs to the end of
  // the line and remembers the last block without a number.
  for (;;) {
    Block b = FindBlock(fCurrentLine, "#Q9QRCol", at);
    if (!b.Found()) break;
    if (b.open.number == n && n > 0) {
      const std::string inside = fCurrentLine.substr(b.open.end, b.close.start - b.open.end);
      fCurrentLine.replace(b.open.start, b.close.end - b.open.start, FillCell(inside, text, font));
      return;
    }
    if (b.open.number == 0) free = b;
    at = b.close.end;
  }
  if (!free.Found()) return;
  const std::string inside = fCurrentLine.substr(free.open.end, free.close.start - free.open.end);
  // Inserted before the plain block, which stays as the pattern for the next column, so cells
  // appear in the order of the calls.
  fCurrentLine.insert(free.open.start, FillCell(inside, text, font));
}

void CQR_HTML_Output::EndRow() {
  // A line in which no column had a value is left out, though BeginRow has already counted it for
  // the alternating colours.
  if (!fLineHasCells) return;
  // Removes the pattern block and any numbered block whose column did not come. Each pass shortens
  // the line, so the loop ends.
  for (Block b = FindBlock(fCurrentLine, "#Q9QRCol"); b.Found(); b = FindBlock(fCurrentLine, "#Q9QRCol"))
    fCurrentLine.erase(b.open.start, b.close.end - b.open.start);
  fBodyRows += fCurrentLine;
}

void CQR_HTML_Output::End() {
  // Filled in a copy, so the template remains for another run and for WriteSettings.
  std::string document = fTemplate;
  ReplaceTag(document, "#Q9QRCharSet", kCharSetName);
  static const char* const kBands[2][3] = {{"#Q9QRlHeader", "#Q9QRcHeader", "#Q9QRrHeader"},
                                           {"#Q9QRlFooter", "#Q9QRcFooter", "#Q9QRrFooter"}};
  for (int32_t which = 0; which < 2; ++which)
    for (int32_t part = 0; part < 3; ++part) {
      VText text;
      Report().GetBandText(which, part, text);
      // A header or footer text whose block is missing from the template does not appear in the
      // document.
      ReplaceBlock(document, kBands[which][part], LineBreaks(Utf8Escaped(text)));
    }
  ReplaceBlock(document, "#Q9QRHeader", LineBreaks(fTitleRows));
  // Body rows go in without LineBreaks, so the line feeds of the row template remain plain line
  // ends and do not become break tags.
  ReplaceBlock(document, "#Q9QRRow", fBodyRows);
  fTitleRows.clear();
  fBodyRows.clear();
  // An empty path is noticed only here, after the whole run, and marks the run as failed just as a
  // failed write does.
  if (fPath.empty() || WriteFileDurably(fPath, document) != 0) SetOK(false);
}

void CQR_HTML_Output::SetTemplate(const VString& text) { fTemplate = QRUtf8(text); }

void CQR_HTML_Output::GetTemplate(VString& text) const { QRFromUtf8(text, fTemplate); }

int32_t CQR_HTML_Output::KindCode() const { return kQRHTMLOutput; }

void CQR_HTML_Output::GetDestinationText(VString& text) const { QRFromUtf8(text, fPath); }

// The template is replaced only after a successful read; on an error the old one stays.
int32_t CQR_HTML_Output::ReadSettings(CIFF_File& file, IFFContext& context) {
  VText text;
  if (int32_t r = file.ReadString(context, text)) return r;
  fTemplate = QRUtf8(text);
  return 0;
}

// The template is kept as UTF-8 and converted to the file's string type here; ReadSettings
// converts it back.
int32_t CQR_HTML_Output::WriteSettings(CIFF_File& file, IFFContext& context) const {
  VText text;
  QRFromUtf8(text, fTemplate);
  return file.WriteString(context, text);
}
