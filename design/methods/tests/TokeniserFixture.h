// TokeniserFixture: the commands' fixture (the server program, a structure of people with a subtable
// of children, cities and a log, and a data file) with the tokenisers at hand: a line of UTF-8 text
// parsed by the editor's tokeniser or by the byte-text one, its tokens, and its text written back
// (non-breaking spaces shown as "_").
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "design/methods/ByteTokeniser.h"
#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/LineStream.h"
#include "language/commands/tests/CommandFixture.h"
#include "platform/porting/TbTextConversion.h"
#include "toolbox/values/MemoryHandles.h"

class TokeniserFixture : public CommandFixture {
 protected:
  struct Parsed {
    int16_t error = 0;
    std::vector<uint8_t> tokens;
    std::vector<TokenRecord> records;
    std::string text;  // written back
  };

  static VSharedUniString Uni(const std::string& utf8) {
    const std::u16string u = TbUtf8ToUtf16(utf8);
    return VSharedUniString(u.data(), int32_t(u.size()));
  }

  static std::string Shown(const std::u16string& text) {
    std::string out = TbUtf16ToUtf8(text);
    for (size_t at = out.find("\xC2\xA0"); at != std::string::npos; at = out.find("\xC2\xA0")) out.replace(at, 2, "_");
    return out;
  }

  // The text as it is typed: each "_" a non-breaking space again.
  static std::string Unshown(std::string text) {
    for (size_t at = text.find('_'); at != std::string::npos; at = text.find('_')) text.replace(at, 1, "\xC2\xA0");
    return text;
  }

  static std::vector<uint8_t> Tokens(TbHandle line) {
    const int32_t used = LineUsed(line);
    std::vector<uint8_t> out(static_cast<size_t>(used));
    if (used > 0) std::memcpy(out.data(), *line + kLineHeadSize, size_t(used));
    return out;
  }

  static std::vector<TokenRecord> Records(TbHandle line) {
    std::vector<TokenRecord> out;
    int32_t position = 0;
    for (TokenRecord r = ReadRecord(line, &position); r.Kind() != 8; r = ReadRecord(line, &position)) out.push_back(r);
    return out;
  }

  static std::string TextOf(TbHandle line, TbHandle table) {
    CTokens2Text writer(line, table);
    VSharedUniString styled;
    writer.GetText(styled);
    return Shown(PlainText(styled));
  }

  Parsed Parse(const std::string& utf8, TbHandle table = nullptr, const ACommandEnabler* filter = nullptr) {
    CParser parser;
    Parsed p;
    p.error = parser.Parse(table, Uni(utf8), true, filter);
    p.tokens = Tokens(parser.Stream());
    p.records = Records(parser.Stream());
    p.text = TextOf(parser.Stream(), table);
    return p;
  }

  // The byte-text tokeniser over the text in the Macintosh set.
  static TbHandle ByteLine(const std::string& utf8, int16_t table = 0, bool noProcessTable = true) {
    const std::string mac = TbUtf8ToMacRomanApproximately(utf8);
    TbHandle line = NewLineStream();
    TokeniseBytes(table, line, reinterpret_cast<const uint8_t*>(mac.data()), int32_t(mac.size()), noProcessTable);
    return line;
  }

  static std::vector<uint8_t> ByteTokens(const std::string& utf8, int16_t table = 0) {
    TbHandle line = ByteLine(utf8, table);
    std::vector<uint8_t> out = Tokens(line);
    TbDisposeHandle(line);
    return out;
  }

  // The line handle of a method line: the head (marker 0) and the tokens.
  static std::vector<uint8_t> CodeLine(const std::vector<uint8_t>& tokens) {
    std::vector<uint8_t> line(kLineHeadSize + tokens.size(), 0);
    const int16_t bytes = int16_t(tokens.size());
    std::memcpy(line.data() + 2, &bytes, 2);
    if (!tokens.empty()) std::memcpy(line.data() + kLineHeadSize, tokens.data(), tokens.size());
    return line;
  }

  // A project method whose lines the editor's tokeniser makes from their text.
  void TokenisedMethod(int16_t number, const std::string& name, const std::vector<std::string>& lines) {
    std::vector<std::vector<uint8_t>> code;
    for (const std::string& l : lines) code.push_back(CodeLine(Parse(l).tokens));
    AddCode(number, MethodResource(code, int16_t(-int(lines.size()))));
    std::vector<uint8_t> entry(kMethodEntrySize, 0);
    entry[0] = uint8_t(name.size());
    std::memcpy(entry.data() + 1, name.data(), name.size());
    std::memcpy(entry.data() + 32, &number, 2);
    fMethodList[number] = entry;
    std::vector<uint8_t> list;
    for (const auto& [n, e] : fMethodList) list.insert(list.end(), e.begin(), e.end());
    Replace(kMethodListType, 0, list);
  }

  TbHandle People() const { return fDescriptors[0]; }
};
