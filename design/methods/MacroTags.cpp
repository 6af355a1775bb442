/*
 * Finds tags and attributes by plain text search, taking each name from the string list at every
 * call and keeping no state of its own. A caller finds an opening tag, looks for the closing tag
 * from that tag's end, and hands the attribute text to the attribute functions. An item whose name
 * is empty is never found.
 */
#include "design/methods/MacroTags.h"

#include "design/methods/MethodTexts.h"
#include "platform/porting/TbResources.h"

namespace {

bool IsWhite(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

std::u16string Trimmed(const std::u16string& s) {
  size_t a = 0, b = s.size();
  while (a < b && IsWhite(s[a])) ++a;
  while (b > a && IsWhite(s[b - 1])) --b;
  return s.substr(a, b - a);
}

}  // namespace

// The name comes as a length byte and its characters. The buffer starts zeroed, so a length that
// is not filled in reads as an empty name.
std::u16string MacroItemName(int16_t item) {
  if (item == kMacroMethodCall) return u"METHOD";
  unsigned char name[256] = {0};
  TbGetIndString(name, kMacroTextsList, item);
  std::u16string out;
  for (int i = 1; i <= name[0]; ++i) out.push_back(MacToUnicode(name[i]));
  return out;
}

VSharedUniString MacroTagText(int16_t item, int16_t form) {
  const std::u16string name = MacroItemName(item);
  std::u16string tag;
  switch (form) {
    case kTagOpening: tag = u"<" + name; break;
    case kTagClosing: tag = u"</" + name + u">"; break;
    case kTagEmpty: tag = u"<" + name + u"/>"; break;
    default: tag = u"<" + name + u">"; break;
  }
  return VSharedUniString(tag.data(), int32_t(tag.size()));
}

MacroElement FindElement(const std::u16string& text, int16_t item, bool empty, size_t from) {
  MacroElement e;
  const std::u16string name = MacroItemName(item);
  if (name.empty()) return e;
  const std::u16string opening = u"<" + name;
  const std::u16string ending = empty ? u"/>" : u">";
  for (size_t at = text.find(opening, from); at != std::u16string::npos; at = text.find(opening, at + 1)) {
    const size_t afterName = at + opening.size();
    const size_t close = text.find(ending, afterName);
    // With no ending after this tag there is none after a later one either, so the search stops.
    if (close == std::u16string::npos) return e;
    const std::u16string between = text.substr(afterName, close - afterName);
    // For the name "a", the text "<ab>" leaves "b" here and the search goes on one character
    // further.
    if (!between.empty() && !IsWhite(between[0])) continue;
    e.found = true;
    e.start = at;
    e.end = close + ending.size();
    // For the name "a", the tag <a k="1"> at 0 gives end 9 and the attributes k="1".
    e.attributes = Trimmed(between);
    return e;
  }
  return e;
}

size_t FindClosingTag(const std::u16string& text, int16_t item, size_t from) {
  const std::u16string name = MacroItemName(item);
  if (name.empty()) return std::u16string::npos;
  return text.find(u"</" + name + u">", from);
}

// The value is left untouched when the attribute is missing. A value without its closing quote
// runs to the end of the text.
bool FindAttribute(const std::u16string& attributes, int16_t item, std::u16string* value) {
  const std::u16string name = MacroItemName(item);
  if (name.empty()) return false;
  const size_t at = attributes.find(name + u"=\"");
  if (at == std::u16string::npos) return false;
  const size_t begin = at + name.size() + 2;
  const size_t end = attributes.find(u'"', begin);
  *value = attributes.substr(begin, end == std::u16string::npos ? std::u16string::npos : end - begin);
  return true;
}

bool BooleanAttribute(const std::u16string& attributes, int16_t item, bool byDefault) {
  std::u16string value;
  if (!FindAttribute(attributes, item, &value)) return byDefault;
  // The default serves only a missing attribute; any other spelling, an empty value included, is
  // false.
  return value == u"true" || value == u"TRUE" || value == u"1";
}

// Reading stops at the first character that is not a digit: "12px" gives 12, and a value without
// digits gives 0, not the default.
int32_t NumberAttribute(const std::u16string& attributes, int16_t item, int32_t byDefault) {
  std::u16string value;
  if (!FindAttribute(attributes, item, &value)) return byDefault;
  int64_t n = 0;
  bool negative = false;
  size_t i = 0;
  if (i < value.size() && (value[i] == u'-' || value[i] == u'+')) negative = value[i++] == u'-';
  for (; i < value.size() && value[i] >= u'0' && value[i] <= u'9'; ++i)
    if (n < 100000000) n = n * 10 + (value[i] - u'0');
  return int32_t(negative ? -n : n);
}
