/*
 * Converts the numeric references that tokens may hold in place of a name into text and back. Text
 * becomes a reference through ParseExternalReference or FindConstant; ConstantText and
 * PluginCommandText go the other way and fall back to quoted numbers, the form whose inside
 * ParseExternalReference reads. Both directions share the byte layout that MakeExternalReference
 * writes and IsExternalReference recognises. Nothing is kept between calls: names are looked up
 * anew in the constant lists, the plug-in routines or the named constant table.
 */
#include "design/methods/ExternalReferences.h"

#include <cstring>
#include <string>

#include "design/methods/LineStream.h"
#include "design/methods/MethodTexts.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedConstants.h"
#include "language/core/PluginServices.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/NameComparison.h"

namespace {

// The length counts what follows it: the marker byte and two 16-bit numbers, 1 + 2 + 2.
constexpr uint8_t kReferenceLength = 5;
constexpr uint8_t kReferenceMarker = 2;

// Characters past the 255th are dropped, since the length byte can count no more.
void Append(unsigned char* text, const std::string& s) {
  for (char c : s)
    if (text[0] < 255) text[++text[0]] = uint8_t(c);
}

void AppendPascal(unsigned char* text, const unsigned char* s) {
  for (int i = 1; i <= s[0]; ++i)
    if (text[0] < 255) text[++text[0]] = s[i];
}

// The numbers are copied bytewise because a reference inside a token need not be aligned; the byte
// order is the machine's own, as MakeExternalReference stored it.
void ReferenceNumbers(const unsigned char* reference, int16_t* first, int16_t* second) {
  std::memcpy(first, reference + 2, 2);
  std::memcpy(second, reference + 4, 2);
}

// The quote, an optional prefix, the numbers with the separator, the quote.
void QuotedReference(const unsigned char* reference, const char* prefix, unsigned char* text) {
  int16_t first, second;
  ReferenceNumbers(reference, &first, &second);
  unsigned char quote[256], separator[256];
  LanguageSymbol(38, quote);
  LanguageSymbol(1, separator);
  text[0] = 0;
  AppendPascal(text, quote);
  Append(text, prefix);
  Append(text, std::to_string(first));
  AppendPascal(text, separator);
  Append(text, std::to_string(second));
  AppendPascal(text, quote);
}

// Item n of a list laid out as a string list, in the handle.
bool ListItem(TbHandle list, int16_t n, unsigned char* item) {
  // Emptied first, so that a failed search leaves a valid empty string. A null list counts as size
  // 0 and fails just below, which lets ConstantText pass on a resource lookup unchecked.
  item[0] = 0;
  const int32_t size = list ? TbGetHandleSize(list) : 0;
  if (size < 2) return false;
  int16_t count;
  std::memcpy(&count, *list, 2);
  int32_t at = 2;
  for (int16_t i = 1; i <= count && at < size; ++i) {
    const uint8_t length = uint8_t((*list)[at]);
    // An item whose length runs past the end of the block ends the search before anything is read
    // beyond it.
    if (at + 1 + length > size) return false;
    if (i == n) {
      item[0] = length;
      std::memcpy(item + 1, *list + at + 1, length);
      return true;
    }
    at += 1 + length;
  }
  return false;
}

// An item without a colon is taken whole; either way the name is cut to what a token can hold.
void BeforeColon(const unsigned char* item, unsigned char* name) {
  int n = 0;
  while (n < item[0] && item[1 + n] != ':') ++n;
  if (n > kTokenNameLimit) n = kTokenNameLimit;
  name[0] = uint8_t(n);
  std::memcpy(name + 1, item + 1, size_t(n));
}

}  // namespace

// List 200 and item 3 give the bytes 5 and 2, then 200 and 3 as two bytes each.
void MakeExternalReference(int16_t first, int16_t second, unsigned char* reference) {
  reference[0] = kReferenceLength;
  reference[1] = kReferenceMarker;
  std::memcpy(reference + 2, &first, 2);
  std::memcpy(reference + 4, &second, 2);
}

bool IsExternalReference(const unsigned char* name) { return name[0] == kReferenceLength && name[1] == kReferenceMarker; }

// With ";" as the separator, "k200;3" gives the reference 200, 3 and true, and "200;3" the same
// reference and false. The reference is written in both cases, so a false result still leaves the
// numbers read.
bool ParseExternalReference(const unsigned char* text, unsigned char* reference) {
  unsigned char separator[256];
  LanguageSymbol(1, separator);
  const char sep = separator[0] ? char(separator[1]) : ';';
  int i = 1;
  bool constant = false;
  if (i <= text[0] && (text[i] == 'k' || text[i] == 'K')) {
    constant = true;
    ++i;
  }
  int32_t first = 0, second = 0;
  bool separated = false;
  for (; i <= text[0]; ++i) {
    const char c = char(text[i]);
    if (c == sep && !separated) {
      separated = true;
    } else if (c >= '0' && c <= '9') {
      int32_t& n = separated ? second : first;
      // Digits are ignored once the number has reached 100000, so it stays at 999999 or below and
      // cannot overflow.
      if (n < 100000) n = n * 10 + (c - '0');
    }
  }
  MakeExternalReference(int16_t(first), int16_t(second), reference);
  return constant && separated;
}

// The name is both input and output. The lists are searched in resource order and the first match
// wins.
bool FindConstant(unsigned char* name) {
  unsigned char item[256], entry[256];
  const int16_t lists = TbCountResources(kConstantListType);
  for (int16_t index = 1; index <= lists; ++index) {
    TbHandle list = TbGetIndResource(kConstantListType, index);
    if (!list) continue;
    int16_t id = 0;
    TbTypeCode type = 0;
    TbGetResInfo(list, &id, &type, nullptr);
    for (int16_t n = 1; ListItem(list, n, item); ++n) {
      BeforeColon(item, entry);
      if (entry[0] == 0 || CompareNames(entry, name) != 0) continue;
      if (id < kConstantReferenceLimit) MakeExternalReference(id, n, name);
      else std::memcpy(name, entry, size_t(entry[0]) + 1);
      return true;
    }
  }
  // Constants outside the lists are looked for in the named constant table; the name then stays as
  // it was given.
  LangValue value;
  VQ9Variables* table = NamedConstantTable();
  return table && name[0] <= kTokenNameLimit && table->GetVariable(name, value);
}

void ConstantText(const unsigned char* given, unsigned char* text) {
  if (!IsExternalReference(given)) {
    const int n = given[0] > kTokenNameLimit ? kTokenNameLimit : given[0];
    text[0] = uint8_t(n);
    std::memcpy(text + 1, given + 1, size_t(n));
    return;
  }
  int16_t list, item;
  ReferenceNumbers(given, &list, &item);
  unsigned char entry[256];
  if (ListItem(TbGetResource(kConstantListType, list), item, entry)) {
    BeforeColon(entry, text);
    return;
  }
  QuotedReference(given, "k", text);
}

void PluginCommandText(const unsigned char* given, unsigned char* text) {
  if (!IsExternalReference(given)) {
    const int n = given[0] > kTokenNameLimit ? kTokenNameLimit : given[0];
    text[0] = uint8_t(n);
    std::memcpy(text + 1, given + 1, size_t(n));
    return;
  }
  // FindPluginRoutine takes a whole token, so one is built around the reference: the kind, a zero
  // byte, then the six bytes of the reference from byte 2.
  uint8_t token[8] = {kTokenPluginRoutine, 0};
  std::memcpy(token + 2, given, 6);
  if (int16_t routine = FindPluginRoutine(token, false)) {
    const PluginRoutineEntry* entry = Installed<PluginServices>().routineAt(routine);
    if (entry) {
      std::memcpy(text, entry->name, size_t(entry->name[0] > kTokenNameLimit ? kTokenNameLimit : entry->name[0]) + 1);
      // The copy above brought the routine's full length along; it is replaced by the cut one.
      text[0] = uint8_t(entry->name[0] > kTokenNameLimit ? kTokenNameLimit : entry->name[0]);
      return;
    }
  }
  QuotedReference(given, "", text);
}
