#include "design/methods/WordResolver.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "design/methods/ExternalReferences.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/NameTranslation.h"
#include "language/core/ACommandEnabler.h"
#include "language/core/MethodCode.h"
#include "language/core/MethodLookup.h"
#include "language/core/PluginServices.h"
#include "language/core/RealTextConversion.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "toolbox/system/NameComparison.h"

namespace {

constexpr int32_t kKeywordLimit = 80;
constexpr int16_t kMaxDepth = 40;
constexpr int16_t kReferenceIdentifierLow = 10000;
constexpr int16_t kReferenceIdentifierHigh = 14999;

using Text = std::string;  // Macintosh characters without the length byte

void ToPascal(const Text& t, unsigned char* p) {
  size_t n = t.size() > 255 ? 255 : t.size();
  p[0] = uint8_t(n);
  std::memcpy(p + 1, t.data(), n);
}

bool SameName(const Text& a, const unsigned char* b) {
  unsigned char pa[256];
  ToPascal(a, pa);
  return CompareNames(pa, b) == 0;
}

bool SameName(const Text& a, const Text& b) {
  unsigned char pb[256];
  ToPascal(b, pb);
  return SameName(a, pb);
}

Resolution Unknown(const unsigned char* word, int16_t error = kParseNoError) {
  Resolution r;
  r.record = TextToken(kTokenUntokenised, word);
  r.error = error;
  return r;
}

bool UsesTranslation(const ResolveOptions& o) { return o.translation && !o.translation->tables.empty(); }

// The number of a field of the descriptor by name: the first equal name in the editor, the last one
// in byte texts; through the display names of a listed table when they are in use.
int16_t FindField(TbHandle descriptor, int16_t table, const Text& name, const ResolveOptions& o) {
  if (!descriptor) return 0;
  if (UsesTranslation(o) && table > 0) {
    const TranslatedTable* t = o.translation->Table(table);
    if (!t) return 0;
    int16_t found = 0;
    for (const TranslatedField& f : t->fields)
      if (SameName(name, f.name) && (found == 0 || o.byteText)) found = f.field;
    return found;
  }
  int16_t found = 0;
  unsigned char field[256];
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    DescriptorFieldName(descriptor, f, field);
    if (field[0] != 0 && SameName(name, field)) {
      found = f;
      if (!o.byteText) break;
    }
  }
  return found;
}

int16_t FindTable(const Text& name, const ResolveOptions& o) {
  int16_t found = 0;
  if (UsesTranslation(o)) {
    for (const TranslatedTable& t : o.translation->tables)
      if (SameName(name, t.name) && (found == 0 || o.byteText)) found = t.table;
    return found;
  }
  unsigned char table[256];
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    StructureTableName(t, table);
    if (table[0] != 0 && SameName(name, table)) {
      found = t;
      if (!o.byteText) break;
    }
  }
  return found;
}

// The table number a field of the default table is stored with.
int16_t DefaultTableInToken(const ResolveOptions& o) { return o.storeTableNumber ? o.defaultTableNumber : 0; }

struct FieldStart {
  bool ok = false;
  int16_t table = 0;  // as stored
  int16_t field = 0;
  TbHandle descriptor = nullptr;
};

// "[table]field", "[table]" or a field of the default table.
FieldStart ResolveFieldStart(const Text& part, const ResolveOptions& o, bool* bracketError) {
  FieldStart s;
  if (part.find('[') != Text::npos) {
    size_t close = part.find(']', 1);
    if (part[0] != '[' || close == Text::npos) {
      *bracketError = true;
      return s;
    }
    int16_t table = FindTable(part.substr(1, close - 1), o);
    if (table == 0) return s;
    s.table = table;
    s.descriptor = TableDescriptor(table);
    Text rest = part.substr(close + 1);
    if (rest.empty()) {
      s.ok = true;
      return s;
    }
    s.field = FindField(s.descriptor, table, rest, o);
    s.ok = s.field != 0;
    return s;
  }
  s.field = FindField(o.defaultTable, o.defaultTableNumber, part, o);
  s.descriptor = o.defaultTable;
  s.table = DefaultTableInToken(o);
  s.ok = s.field != 0;
  return s;
}

std::vector<Text> SplitPath(const Text& word) {
  std::vector<Text> parts;
  size_t at = 0;
  while (true) {
    size_t next = word.find('\'', at);
    parts.push_back(word.substr(at, next == Text::npos ? Text::npos : next - at));
    if (next == Text::npos) break;
    at = next + 1;
  }
  return parts;
}

Resolution ResolvePath(const Text& word, const unsigned char* original, const ResolveOptions& o) {
  std::vector<Text> parts = SplitPath(word);
  bool bracketError = false;
  FieldStart s = ResolveFieldStart(parts[0], o, &bracketError);
  if (!s.ok || s.field == 0) return Unknown(original, bracketError ? kParseBadBracket : kParseNoError);
  TbHandle current = s.descriptor;
  int16_t last = s.field;
  std::vector<int16_t> path;
  for (size_t i = 1; i < parts.size(); ++i) {
    if (FieldType(current, last) != kSubtableFieldType) return Unknown(original);
    current = DescriptorSubtable(current, last);
    ResolveOptions plain = o;
    plain.translation = nullptr;
    last = FindField(current, 0, parts[i], plain);
    if (last == 0 || path.size() >= size_t(kMaxDepth)) return Unknown(original);
    path.push_back(last);
  }
  if (FieldType(current, last) == kSubtableFieldType) return Unknown(original);
  Resolution r;
  r.record = FieldToken(s.table, s.field, int16_t(path.size()), path.data());
  return r;
}

Resolution ResolveBracketed(const Text& word, const unsigned char* original, const ResolveOptions& o) {
  bool bracketError = false;
  FieldStart s = ResolveFieldStart(word, o, &bracketError);
  if (bracketError) return Unknown(original, o.byteText ? kParseNoError : kParseBadBracket);
  if (!s.ok) return Unknown(original);
  Resolution r;
  r.record = FieldToken(s.table, s.field, 0, nullptr);
  return r;
}

bool IsHexWord(const Text& w) {
  if (w.size() < 3 || w[0] != '0' || (w[1] != 'x' && w[1] != 'X')) return false;
  for (size_t i = 2; i < w.size(); ++i)
    if (!std::isxdigit(static_cast<unsigned char>(w[i]))) return false;
  return true;
}

int32_t HexValue(const Text& w) {
  uint32_t v = 0;
  for (size_t i = 2; i < w.size(); ++i) v = v * 16 + uint32_t(std::isdigit(static_cast<unsigned char>(w[i])) ? w[i] - '0' : (std::toupper(w[i]) - 'A' + 10));
  return int32_t(v);
}

bool IsDecimalWord(const Text& w) {
  if (w.empty() || !(std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '.')) return false;
  for (char c : w)
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != ',' && c != '.') return false;
  return true;
}

// Read with the system's decimal separator, the one the text writer writes reals with.
double RealOf(const unsigned char* word) {
  double v = 0;
  TextToReal(word, &v, false);
  return v;
}

// Plug-in commands by name: the routine's 5-byte reference when its plug-in's identifier lies in the
// reference range, else the name.
bool FindPluginCommand(const unsigned char* word, TokenRecord* record) {
  const PluginServices& plugins = Installed<PluginServices>();
  for (int16_t r = 1; r <= plugins.routineCount(); ++r) {
    const PluginRoutineEntry* entry = plugins.routineAt(r);
    if (!entry || CompareNames(entry->name, word) != 0) continue;
    if (entry->plugin >= kReferenceIdentifierLow && entry->plugin <= kReferenceIdentifierHigh) {
      unsigned char reference[6];
      MakeExternalReference(entry->plugin, entry->routine, reference);
      *record = NamedToken(kTokenPluginRoutine, reference);
    } else {
      *record = NamedToken(kTokenPluginRoutine, entry->name);
    }
    return true;
  }
  return false;
}

// The position of a project method in the method list, 0 when none: through the name index (every
// method for the editor; in byte texts not those a component hides), or the first equal name in list order.
int16_t FindMethod(const unsigned char* word, const ResolveOptions& o) {
  if (o.methodsByIndex || o.byteText) return FindMethodByName(ProjectMethodList(), ProjectMethodCount(), word, !o.byteText);
  for (int16_t position = 1; position <= ProjectMethodCount(); ++position)
    if (CompareNames(ProjectMethodAt(position).name, word) == 0) return position;
  return 0;
}

// A word without brackets or path: the look-ups in their order.
Resolution ResolvePlain(const Text& w, const unsigned char* word, const ResolveOptions& o) {
  Resolution r;
  if (int16_t f = FindField(o.defaultTable, o.defaultTableNumber, w, o)) {
    r.record = FieldToken(DefaultTableInToken(o), f, 0, nullptr);
    return r;
  }
  if (int16_t c = FindCommand(word)) {
    if (o.filter && !o.filter->IsCommandEnabled(c)) return Unknown(word);
    r.record = CommandToken(c);
    return r;
  }
  if (int16_t position = FindMethod(word, o)) {
    ProjectMethodEntry entry = ProjectMethodAt(position);
    if (w.size() > size_t(kTokenNameLimit)) return Unknown(word, o.byteText ? kParseNoError : kParseNameTooLong);
    if (o.filter && !o.filter->IsMethodAllowed(word)) return Unknown(word, kParseNameTooLong);
    r.record = NamedToken(kTokenMethod, entry.name[0] ? entry.name : word);
    return r;
  }
  if (FindPluginCommand(word, &r.record)) {
    if (o.filter) return Unknown(word);
    return r;
  }
  if (o.byteText || w.size() < size_t(kKeywordLimit)) {
    if (uint8_t kind = FindKeyword(word)) {
      r.record = SimpleToken(kind);
      return r;
    }
  }
  unsigned char constant[256];
  std::memcpy(constant, word, size_t(word[0]) + 1);
  if (FindConstant(constant)) {
    r.record = NamedToken(kTokenNamedConstant, constant);
    return r;
  }
  if (IsHexWord(w)) {
    r.record = LongConstant(kConstantLong, HexValue(w));
    return r;
  }
  if (o.byteText ? (!w.empty() && (std::isdigit(static_cast<unsigned char>(w[0])) || w[0] == '.')) : IsDecimalWord(w)) {
    r.record = RealConstant(RealOf(word));
    return r;
  }
  if (w.size() > size_t(kTokenNameLimit)) return Unknown(word, o.byteText ? kParseNoError : kParseNameTooLong);
  r.record = NamedToken(kTokenProcessVariable, word);
  return r;
}

}  // namespace

Resolution ResolveWord(const unsigned char* word, const ResolveOptions& o) {
  Resolution r;
  r.record = SimpleToken(kTokenEndOfLine);
  if (word[0] == 0) return r;
  const Text w(reinterpret_cast<const char*>(word + 1), word[0]);
  if (w.find('\'', 1) != Text::npos) return ResolvePath(w, word, o);
  if (w.find('[') != Text::npos) return ResolveBracketed(w, word, o);
  return ResolvePlain(w, word, o);
}
