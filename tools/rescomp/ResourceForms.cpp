// ResourceForms: one reader per form. Every length and count is checked against what its field
// can hold, so a source that does not fit its layout is refused rather than cut.
#include "tools/rescomp/ResourceForms.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>

namespace {

using Bytes = std::vector<uint8_t>;

// Writes the low width bytes of the value, highest byte first: 0x1234 in 2 bytes becomes 12 34. A
// negative number cast to uint64_t keeps its two's complement bytes, so -1 in 2 bytes is FF FF.
// Higher bits are dropped without a word, so callers check the range first.
void Put(Bytes& out, uint64_t value, int width) {
  for (int shift = (width - 1) * 8; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

// Takes one number or literal and accepts it only if it fits in width bytes. The value stays
// untouched on failure, and the fault is placed at the token already taken.
bool ReadValue(TokenStream& t, int width, bool isSigned, int64_t* value) {
  Token token = t.Take();
  int64_t v;
  if (token.kind == TokenKind::Number) {
    v = token.number;
  } else if (token.kind == TokenKind::Literal && (token.text.size() == 1 || token.text.size() == 2 ||
                                                  token.text.size() == 4)) {
    v = 0;
    // A literal is its characters packed with the first one highest: 'AB' is 0x4142, or 16706,
    // which fits 2 bytes but is refused for 1. The cast keeps a character above 127 from spreading
    // its sign over the earlier ones.
    for (char c : token.text) v = (v << 8) | uint8_t(c);
  } else {
    return t.Fail(token, "expected a number or a quoted literal of 1, 2 or 4 characters");
  }
  // For 2 bytes the range is -32768 to 32767 with a sign and 0 to 65535 without. The shifts are
  // done in 64 bits so that a width of 4 works without a sign; a width of 8 would overflow them.
  const int bits = width * 8;
  const int64_t low = isSigned ? -(int64_t(1) << (bits - 1)) : 0;
  const int64_t high = isSigned ? (int64_t(1) << (bits - 1)) - 1 : (int64_t(1) << bits) - 1;
  if (v < low || v > high) {
    return t.Fail(token, std::to_string(v) + " does not fit in " + std::to_string(bits) + " bits" +
                             (isSigned ? "" : " without a sign"));
  }
  *value = v;
  return true;
}

// Tells a repeating number field in Field whether another value follows, without taking the token.
bool StartsValue(const Token& token) { return token.kind == TokenKind::Number || token.kind == TokenKind::Literal; }

// Unlike ReadValue this takes no quoted literal, and both bounds are inclusive. It serves widths
// and counts that steer the layout, most of which are not themselves written out.
bool ReadCount(TokenStream& t, int64_t low, int64_t high, int64_t* value) {
  Token token;
  if (!t.Expect(TokenKind::Number, "a number", &token)) return false;
  if (token.number < low || token.number > high) {
    return t.Fail(token, "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
  }
  *value = token.number;
  return true;
}

// The limit counts bytes of the token's text, which the lexer has converted to Mac Roman by then,
// so an accented letter counts as one and not as its two UTF-8 bytes.
bool ReadString(TokenStream& t, size_t limit, std::string* text) {
  Token token;
  if (!t.Expect(TokenKind::String, "a string", &token)) return false;
  if (token.text.size() > limit) {
    return t.Fail(token, "a string of " + std::to_string(token.text.size()) + " characters; at most " +
                             std::to_string(limit) + " fit");
  }
  *text = token.text;
  return true;
}

// The length goes into a single byte, so the text must have been held to 255 characters before; a
// longer one would get a wrong length in front of all its bytes.
void PutPString(Bytes& out, const std::string& text) {
  out.push_back(uint8_t(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Hexadecimal digits, in any grouping; white space between groups.
bool ReadHex(TokenStream& t, Bytes& out) {
  // The digits of all groups are joined before they are paired, so a byte may straddle two groups:
  // "A BC D" gives AB CD.
  std::string digits;
  while (t.Peek().kind == TokenKind::Word || t.Peek().kind == TokenKind::Number) {
    Token token = t.Take();
    // The token's text is used and not its number, because "0012" must keep its leading zeros. A
    // "0x" prefix or a minus sign is refused here, as neither x nor - is a hexadecimal digit.
    for (char c : token.text) {
      if (!std::isxdigit(uint8_t(c))) return t.Fail(token, "\"" + token.text + "\" is not hexadecimal");
      digits += c;
    }
  }
  if (digits.size() % 2) return t.Fail(t.Peek(), "an odd number of hexadecimal digits");
  for (size_t i = 0; i < digits.size(); i += 2) out.push_back(uint8_t(std::stoi(digits.substr(i, 2), nullptr, 16)));
  return true;
}

// Writes a 2-byte count and then the strings, each with its length byte: { "ab" "c" } becomes 00
// 02 02 61 62 01 63. Empty braces give a count of 0.
bool Strings(TokenStream& t, Bytes& out) {
  if (!t.Expect(TokenKind::LeftBrace, "\"{\"")) return false;
  // The strings are gathered apart because the count stands before them and is known only at the
  // closing brace.
  Bytes items;
  int64_t count = 0;
  while (t.Peek().kind == TokenKind::String) {
    std::string text;
    if (!ReadString(t, 255, &text)) return false;
    PutPString(items, text);
    if (++count > 32767) return t.Fail(t.Peek(), "more than 32767 strings");
  }
  if (!t.Expect(TokenKind::RightBrace, "a string or \"}\"")) return false;
  Put(out, uint64_t(count), 2);
  out.insert(out.end(), items.begin(), items.end());
  return true;
}

// Joins all strings between the braces with nothing in between, so that a long text can be split
// over several source lines. Empty braces give an empty text.
bool Texts(TokenStream& t, std::string* text) {
  if (!t.Expect(TokenKind::LeftBrace, "\"{\"")) return false;
  while (t.Peek().kind == TokenKind::String) *text += t.Take().text;
  return t.Expect(TokenKind::RightBrace, "a string or \"}\"");
}

// The limit of 255 applies to the joined text, not to each piece. The opening brace is remembered
// so that the fault points to where the string starts and not past its end.
bool SingleString(TokenStream& t, Bytes& out) {
  const Token start = t.Peek();
  std::string text;
  if (!Texts(t, &text)) return false;
  if (text.size() > 255) return t.Fail(start, "the string has " + std::to_string(text.size()) + " characters; at most 255 fit");
  PutPString(out, text);
  return true;
}

bool Text(TokenStream& t, Bytes& out) {
  std::string text;
  if (!Texts(t, &text)) return false;
  out.insert(out.end(), text.begin(), text.end());
  return true;
}

// Accepts a string of one character, a literal or a number from 0 to 255: "K", 'K' and 75 all give
// 75.
bool ReadCharacter(TokenStream& t, uint8_t* value) {
  if (t.Peek().kind == TokenKind::String) {
    Token token = t.Take();
    if (token.text.size() != 1) return t.Fail(token, "expected one character");
    *value = uint8_t(token.text[0]);
    return true;
  }
  int64_t v = 0;
  if (!ReadValue(t, 1, false, &v)) return false;
  *value = uint8_t(v);
  return true;
}

// 'MENU': the menu's number is the resource's; items are enabled unless marked disabled.
bool Menu(TokenStream& t, int16_t id, Bytes& out) {
  if (!t.Expect(TokenKind::LeftBrace, "\"{\"")) return false;
  if (!t.TakeWord("title")) return t.Fail(t.Peek(), "a menu starts with its title");
  std::string title;
  if (!ReadString(t, 255, &title)) return false;
  // Bit 0 stands for the title and bits 1 to 31 for the first 31 items. Disabling the title leaves
  // the items' own bits as they are.
  uint32_t enabled = t.TakeWord("disabled") ? 0 : 1;
  Bytes items;
  int count = 0;
  static const std::map<std::string, uint8_t> kStyles = {{"bold", 1},    {"italic", 2},   {"underline", 4},
                                                          {"outline", 8}, {"shadow", 16},  {"condense", 32},
                                                          {"extend", 64}};
  while (t.Peek().kind == TokenKind::Word) {
    // Counted before the item is read, so that the first item is number 1 and lands on bit 1.
    ++count;
    std::string text;
    uint8_t icon = 0, key = 0, mark = 0, style = 0;
    bool itemEnabled = true;
    if (t.TakeWord("separator")) {
      text = "-";
      itemEnabled = false;
    } else if (t.TakeWord("item")) {
      if (!ReadString(t, 255, &text)) return false;
      // Options may come in any order. The first word that is no option ends the item and stays in
      // the stream, where the outer loop takes it as the start of the next one.
      for (;;) {
        if (t.TakeWord("key")) {
          if (!ReadCharacter(t, &key)) return false;
        } else if (t.TakeWord("mark")) {
          if (!ReadCharacter(t, &mark)) return false;
        } else if (t.TakeWord("icon")) {
          int64_t v = 0;
          if (!ReadCount(t, 0, 255, &v)) return false;
          icon = uint8_t(v);
        } else if (t.TakeWord("disabled")) {
          itemEnabled = false;
        } else if (t.Peek().kind == TokenKind::Word && kStyles.count(t.Peek().text)) {
          style |= kStyles.at(t.Take().text);
        } else {
          break;
        }
      }
    } else {
      return t.Fail(t.Peek(), "expected \"item\", \"separator\" or \"}\", found \"" + t.Peek().text + "\"");
    }
    // With an enabled title, enabled items 1 and 3 and a separator as item 2, the flags are 1 + 2
    // + 8 = 11. Items past the 31st have no bit, so a separator there is refused as well as a
    // disabled item.
    if (itemEnabled && count <= 31) enabled |= uint32_t(1) << count;
    if (count > 31 && !itemEnabled) return t.Fail(t.Peek(), "only the first 31 items of a menu can be disabled");
    PutPString(items, text);
    // Four bytes follow each item's text in this fixed order; options that were not given stay 0.
    items.insert(items.end(), {icon, key, mark, style});
  }
  if (!t.Expect(TokenKind::RightBrace, "\"item\", \"separator\" or \"}\"")) return false;
  Put(out, uint16_t(id), 2);
  Put(out, 0, 2);  // width and height, computed when the menu is shown
  Put(out, 0, 2);
  Put(out, 0, 2);  // the standard menu definition
  Put(out, 0, 2);
  Put(out, enabled, 4);
  PutPString(out, title);
  out.insert(out.end(), items.begin(), items.end());
  out.push_back(0);
  return true;
}

// Declared ahead because the two call each other: a chunk or a list in Field holds fields of its
// own.
bool Fields(TokenStream& t, Bytes& out);

// Reads one field, its word first and then its operands, and appends its bytes. On failure part of
// the field may already be in the output, so the caller must drop the whole result.
bool Field(TokenStream& t, Bytes& out) {
  struct Number {
    const char* word;
    int width;
    bool isSigned;
  };
  static const Number kNumbers[] = {{"int8", 1, true},   {"uint8", 1, false}, {"int16", 2, true},  {"uint16", 2, false},
                                    {"int32", 4, true},  {"uint32", 4, false}, {"type", 4, false}, {"rect", 2, true},
                                    {"point", 2, true},  {"rgb", 2, false}};
  const Token word = t.Peek();
  if (word.kind != TokenKind::Word) return t.Fail(word, "expected a field, found " + std::string(KindName(word.kind)));
  for (const auto& n : kNumbers) {
    if (!t.TakeWord(n.word)) continue;
    const std::string w = n.word;
    // A rect takes exactly 4 numbers, a point 2 and an rgb 3. The other words have 0 here, which
    // means one value or more: "int16 1 2 3" writes three numbers, and the run ends at the first
    // token that is neither a number nor a literal.
    const int fixed = w == "rect" ? 4 : w == "point" ? 2 : w == "rgb" ? 3 : 0;
    int read = 0;
    while (fixed ? read < fixed : (read == 0 || StartsValue(t.Peek()))) {
      int64_t v = 0;
      if (!ReadValue(t, n.width, n.isSigned, &v)) return false;
      Put(out, uint64_t(v), n.width);
      ++read;
    }
    return true;
  }
  if (t.TakeWord("bool")) {
    if (t.TakeWord("true")) {
      out.push_back(1);
    } else if (t.TakeWord("false")) {
      out.push_back(0);
    } else {
      return t.Fail(t.Peek(), "expected true or false");
    }
    return true;
  }
  if (t.TakeWord("pstring")) {
    std::string text;
    if (t.TakeWord("even")) {
      if (!ReadString(t, 255, &text)) return false;
      PutPString(out, text);
      if (text.size() % 2 == 0) out.push_back(0);  // length byte and text make an even count
      return true;
    }
    // The width includes the length byte, so "pstring 32" holds at most 31 characters; "abc" in it
    // is written as 1 + 3 bytes and 28 zeros.
    int64_t width = 256;
    if (t.Peek().kind == TokenKind::Number && !ReadCount(t, 1, 256, &width)) return false;
    if (!ReadString(t, size_t(width - 1), &text)) return false;
    PutPString(out, text);
    if (width != 256) out.resize(out.size() + size_t(width) - 1 - text.size(), 0);
    return true;
  }
  if (t.TakeWord("cstring")) {
    std::string text;
    if (!ReadString(t, 1 << 20, &text)) return false;
    // A zero can get into the text through the escapes \0 and \x00, and would end the string early
    // for its reader.
    if (text.find('\0') != std::string::npos) return t.Fail(word, "a C string holds no zero character");
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    return true;
  }
  // A field of fixed width with no length byte, filled up with zeros. A text as long as the width
  // leaves no zero at its end.
  if (t.TakeWord("chars")) {
    int64_t width = 0;
    std::string text;
    if (!ReadCount(t, 1, 1 << 20, &width) || !ReadString(t, size_t(width), &text)) return false;
    out.insert(out.end(), text.begin(), text.end());
    out.resize(out.size() + size_t(width) - text.size(), 0);
    return true;
  }
  if (t.TakeWord("zeros")) {
    int64_t count = 0;
    if (!ReadCount(t, 0, 1 << 24, &count)) return false;
    out.resize(out.size() + size_t(count), 0);
    return true;
  }
  // Counts from the start of the resource's data, even inside a chunk or list, because the output
  // holds everything written so far.
  if (t.TakeWord("align")) {
    int64_t to = 0;
    if (!ReadCount(t, 1, 4096, &to)) return false;
    while (out.size() % size_t(to)) out.push_back(0);
    return true;
  }
  if (t.TakeWord("bytes")) {
    return t.Expect(TokenKind::LeftBrace, "\"{\"") && ReadHex(t, out) && t.Expect(TokenKind::RightBrace, "\"}\"");
  }
  if (t.TakeWord("ustring")) {
    std::string text;
    if (!ReadString(t, 1 << 16, &text)) return false;
    for (char c : text)
      if (uint8_t(c) >= 0x80) return t.Fail(word, "a ustring holds ASCII characters only");
    // A 32-bit count, then the characters and a terminating 0 in 16 bits; an empty one is the count alone.
    Put(out, text.size(), 4);
    if (text.empty()) return true;
    // "AB" becomes 00 00 00 02, 00 41, 00 42, 00 00: the count leaves out the terminating 0.
    for (char c : text) Put(out, uint8_t(c), 2);
    Put(out, 0, 2);
    return true;
  }
  if (t.TakeWord("chunk")) {
    int64_t id = 0;
    if (!ReadValue(t, 4, false, &id) || !t.Expect(TokenKind::LeftBrace, "\"{\"")) return false;
    Put(out, uint64_t(id), 4);
    // The size is unknown until the contents are written, so four zeros hold its place. An offset
    // is kept and not an iterator, since the output may move in memory as it grows.
    const size_t sizeAt = out.size();
    Put(out, 0, 4);
    if (!Fields(t, out) || !t.Expect(TokenKind::RightBrace, "a field or \"}\"")) return false;
    // The 4 takes off the size field itself, so chunk 'ABCD' { int8 1 2 3 } has size 3 and is
    // followed by one zero that its size does not count. The padding of a nested chunk does count
    // towards the outer one.
    const size_t size = out.size() - sizeAt - 4;
    if (size > INT32_MAX) return t.Fail(word, "the chunk is too large");
    Bytes sized;
    Put(sized, size, 4);
    std::copy(sized.begin(), sized.end(), out.begin() + std::ptrdiff_t(sizeAt));
    if (size & 1) out.push_back(0);  // chunks start at even offsets
    return true;
  }
  // Each item stands in braces of its own and its fields need not match the others': list int16 {
  // { int16 5 } { int16 6 } } writes 00 02 00 05 00 06. The count is filled in afterwards, as a
  // chunk's size is.
  if (t.TakeWord("list")) {
    int width = t.TakeWord("uint8") ? 1 : t.TakeWord("int16") ? 2 : t.TakeWord("int32") ? 4 : 0;
    if (!width) return t.Fail(t.Peek(), "a list's count is uint8, int16 or int32");
    if (!t.Expect(TokenKind::LeftBrace, "\"{\"")) return false;
    const size_t countAt = out.size();
    Put(out, 0, width);
    int64_t count = 0;
    while (t.Peek().kind == TokenKind::LeftBrace) {
      t.Take();
      if (!Fields(t, out) || !t.Expect(TokenKind::RightBrace, "a field or \"}\"")) return false;
      ++count;
    }
    if (!t.Expect(TokenKind::RightBrace, "\"{\" or \"}\"")) return false;
    // The largest count for int16 and int32 is the signed one, so the count never reads back as
    // negative.
    const int64_t high = width == 1 ? 255 : width == 2 ? 32767 : INT32_MAX;
    if (count > high) return t.Fail(word, "too many items for the list's count");
    Bytes counted;
    Put(counted, uint64_t(count), width);
    std::copy(counted.begin(), counted.end(), out.begin() + std::ptrdiff_t(countAt));
    return true;
  }
  return t.Fail(word, "unknown field \"" + word.text + "\"");
}

// Stops at the first token that is not a word and leaves it for the caller, who expects the
// closing brace there; a stray number is therefore reported by the caller.
bool Fields(TokenStream& t, Bytes& out) {
  while (t.Peek().kind == TokenKind::Word) {
    if (!Field(t, out)) return false;
  }
  return t.Ok();
}

bool FileBytes(TokenStream& t, const std::string& folder, Bytes& out, std::vector<std::string>* readFiles) {
  Token token;
  if (!t.Expect(TokenKind::String, "the name of a file", &token)) return false;
  // A relative name is taken from the source's folder and not from the working directory. An empty
  // name is left alone, so it is not turned into the folder itself.
  const std::string path = token.text.empty() || token.text[0] == '/' ? token.text : folder + "/" + token.text;
  std::ifstream in(path, std::ios::binary);
  if (!in) return t.Fail(token, "cannot read \"" + path + "\"");
  out.assign(std::istreambuf_iterator<char>(in), {});
  // Recorded only once the file has opened, under the path actually used. The list may be null
  // when the caller does not want it.
  if (readFiles) readFiles->push_back(path);
  return true;
}

}  // namespace

// The type is compared whole, so 'STR ' needs its trailing space. The names returned must be ones
// EncodeForm knows.
const char* DefaultForm(TbTypeCode type) {
  if (type == TbFourCC("STR#")) return "strings";
  if (type == TbFourCC("STR ")) return "string";
  if (type == TbFourCC("TEXT")) return "text";
  if (type == TbFourCC("MENU")) return "menu";
  return nullptr;
}

// The readers append to the resource's data, which is expected to start empty, and a menu also
// takes the id, so that must be set before. After a failure the data may be incomplete.
bool EncodeForm(const std::string& form, TokenStream& t, const std::string& sourceFolder, CompiledResource* r,
                std::vector<std::string>* readFiles) {
  Bytes& out = r->data;
  if (form == "strings") return Strings(t, out);
  if (form == "string") return SingleString(t, out);
  if (form == "text") return Text(t, out);
  if (form == "menu") return Menu(t, r->id, out);
  if (form == "hex") {
    return t.Expect(TokenKind::LeftBrace, "\"{\"") && ReadHex(t, out) && t.Expect(TokenKind::RightBrace, "\"}\"");
  }
  if (form == "fields") {
    return t.Expect(TokenKind::LeftBrace, "\"{\"") && Fields(t, out) &&
           t.Expect(TokenKind::RightBrace, "a field or \"}\"");
  }
  if (form == "file") return FileBytes(t, sourceFolder, out, readFiles);
  return t.Fail(t.Peek(), "unknown form \"" + form + "\"");
}
