/*
 * Gathers type-ahead candidates by running one prepared pattern against the macros, the
 * structure's names and the language's names. CollectCandidates fixes the order of the groups by
 * the order of its calls. Apart from the macros, each kind is collected in a Group of its own,
 * which sorts its entries and hands them to the shared array, so sorting never mixes kinds. Names
 * are compared as Macintosh Pascal strings, while the candidates keep UTF-16 text. The arrays own
 * their candidates through raw pointers, so a move must empty the old slot before the old array is
 * cleared.
 */
#include "design/methods/CTipInfo.h"

#include <cstring>
#include <string>
#include <vector>

#include "design/methods/CParser.h"
#include "design/methods/CTokens2Text.h"
#include "design/methods/ME_Macro.h"
#include "design/methods/MethodTexts.h"
#include "design/methods/NameTranslation.h"
#include "language/callback/ModuleMgr.h"
#include "language/core/MethodLookup.h"
#include "language/core/NamedConstants.h"
#include "language/core/PluginServices.h"
#include "language/core/StructureCache.h"
#include "language/core/TableDescriptors.h"
#include "language/core/VQ9Variables.h"
#include "platform/porting/TbResources.h"
#include "toolbox/system/NameComparison.h"

namespace {

constexpr int32_t kLongPattern = 256;
constexpr int32_t kConstantPatternLimit = 31;
constexpr uint8_t kMethodHiddenAttribute = 16;

using Pascal = std::vector<unsigned char>;  // 256 bytes, a length byte first

// Characters past the 255th are dropped, since the length byte can count no further. The vector
// has 256 bytes even for an empty text, so data() can be passed wherever a Pascal string is read.
Pascal ToMac(const std::u16string& text) {
  Pascal p(256, 0);
  for (char16_t c : text) {
    if (p[0] == 255) break;
    p[size_t(++p[0])] = UnicodeToMac(c);
  }
  return p;
}

Pascal ToMac(const VSharedUniString& text) { return ToMac(std::u16string(text.GetText(), size_t(text.GetLength()))); }

VSharedUniString FromMac(const unsigned char* p) {
  std::u16string u;
  for (int i = 1; i <= p[0]; ++i) u.push_back(MacToUnicode(p[i]));
  return VSharedUniString(u.data(), int32_t(u.size()));
}

VSharedUniString FromMac(const std::string& s) {
  unsigned char p[256];
  p[0] = uint8_t(s.size() > 255 ? 255 : s.size());
  std::memcpy(p + 1, s.data(), p[0]);
  return FromMac(p);
}

// An empty name is refused before the comparison, so even a pattern that accepts everything offers
// no blank candidate.
bool Matches(const unsigned char* name, const Pascal& pattern) {
  return name[0] != 0 && CompareNames(name, pattern.data()) == 0;
}

// Cuts the text to the length of start and compares the two pieces, so equal pieces mean a prefix.
// The length test comes first because it keeps the cut inside the text.
bool Begins(const VSharedUniString& text, const std::u16string& start) {
  if (start.size() > size_t(text.GetLength())) return false;
  const Pascal a = ToMac(std::u16string(text.GetText(), start.size()));
  const Pascal b = ToMac(start);
  return CompareNames(a.data(), b.data()) == 0;
}

// One group: sorted, then added after a break when the array already ends with a candidate.
class Group {
 public:
  explicit Group(int16_t styleClass) : fClass(styleClass) {}
  void Add(const unsigned char* name) { fTips.AddTip(new CTipInfo(fClass, FromMac(name))); }
  void Add(const VSharedUniString& text) { fTips.AddTip(new CTipInfo(fClass, text)); }
  void MoveInto(CTipInfoArray& into) {
    if (fTips.GetCount() == 0) return;
    // Sorting must come before the release loop: CompareElements reads through the pointer in each
    // slot, and a released slot holds null.
    fTips.Sort(true);
    const int32_t n = into.GetCount();
    // An empty group has already returned, so it leaves no break behind, and the first group to
    // arrive in an empty array gets none before it.
    if (n > 0 && !into.TipAt(n - 1)->groupBreak) into.AddTip(new CTipInfo());
    // ReleaseAt leaves null in the slot, so the DeleteAll that follows frees nothing the target
    // array now owns.
    for (int32_t i = 0; i < fTips.GetCount(); ++i) into.AddTip(fTips.ReleaseAt(i));
    fTips.DeleteAll();
  }

 private:
  int16_t fClass;
  CTipInfoArray fTips;
};

// Macros go straight into the array in list order, unsorted, each with its index in the macro
// list.
void CollectMacros(const std::u16string& typed, CTipInfoArray& tips) {
  const ME_MacroArray* macros = TheMacros();
  if (!macros) return;
  for (int32_t i = 0; i < macros->GetCount(); ++i) {
    const ME_Macro* m = macros->MacroAt(i);
    if (m->notInTypeAhead || !Begins(m->key, typed)) continue;
    tips.AddTip(new CTipInfo(m->key, i));
  }
}

struct TableNames {
  const NameTranslation* translation;
  bool Translated() const { return translation && !translation->tables.empty(); }
};

void CollectFields(int16_t table, TbHandle descriptor, const Pascal& pattern, const TableNames& names, Group& group) {
  if (names.Translated()) {
    // A missing default table arrives here as number 0 and yields nothing; once a translation is
    // set, the structure's names are not tried in its place.
    const TranslatedTable* t = table > 0 ? names.translation->Table(table) : nullptr;
    if (!t) return;
    for (const TranslatedField& f : t->fields) {
      const VSharedUniString text = FromMac(f.name);
      if (Matches(ToMac(text).data(), pattern)) group.Add(text);
    }
    return;
  }
  if (!descriptor) return;
  unsigned char field[256];
  for (int16_t f = 1; f <= DescriptorFieldCount(descriptor); ++f) {
    DescriptorFieldName(descriptor, f, field);
    if (Matches(field, pattern)) group.Add(field);
  }
}

// The bracketed name of every matching table; the last one's number.
int16_t CollectTables(const Pascal& pattern, const TableNames& names, bool offer, Group& group) {
  // Stays 0 when no table matches, which the caller takes as nothing to search for fields. When
  // several match, only the last one's fields are searched.
  int16_t last = 0;
  auto offerTable = [&](int16_t number, const unsigned char* name) {
    if (!Matches(name, pattern)) return;
    last = number;
    // The number is recorded before this exit, so a pattern that goes on to a field can find its
    // table without offering it.
    if (!offer) return;
    unsigned char bracketed[256];
    // Two of the 255 bytes are kept for the brackets.
    const int n = name[0] > 253 ? 253 : name[0];
    bracketed[0] = uint8_t(n + 2);
    bracketed[1] = '[';
    std::memcpy(bracketed + 2, name + 1, size_t(n));
    bracketed[n + 2] = ']';
    group.Add(bracketed);
  };
  if (names.Translated()) {
    for (const TranslatedTable& t : names.translation->tables) offerTable(t.table, ToMac(FromMac(t.name)).data());
    return last;
  }
  unsigned char name[256];
  for (int16_t t = 1; t <= DescriptorTableCount(); ++t) {
    StructureTableName(t, name);
    offerTable(t, name);
  }
  return last;
}

void CollectTablesAndFields(const std::u16string& pattern, TbHandle defaultTable, const TableNames& names,
                            CTipInfoArray& tips) {
  Group group(kStyleField);
  if (pattern.empty() || pattern[0] != u'[') {
    CollectFields(defaultTable ? DescriptorTableNumber(defaultTable) : 0, defaultTable, ToMac(pattern), names, group);
    group.MoveInto(tips);
    return;
  }
  // "[Inv@]" gives the table pattern "Inv@" and no field pattern, so tables are offered.
  // "[Inv]Da@" has its bracket at 4, which gives the 3 units "Inv" and then "Da@", so fields are
  // offered. Without a "]" the whole rest is the table pattern.
  const size_t close = pattern.find(u']', 1);
  const std::u16string tablePattern = pattern.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
  const std::u16string fieldPattern = close == std::u16string::npos ? std::u16string() : pattern.substr(close + 1);
  // Bracketed tables take the style class that CTokens2Text gives a table name with no valid field
  // after it.
  Group tables(kStyleBadField);
  const int16_t table = CollectTables(ToMac(tablePattern), names, fieldPattern.empty(), tables);
  tables.MoveInto(tips);
  if (fieldPattern.empty() || table == 0) return;
  CollectFields(table, TableDescriptor(table), ToMac(fieldPattern), names, group);
  group.MoveInto(tips);
}

void CollectCommands(const Pascal& pattern, CTipInfoArray& tips) {
  Group group(kStyleCommand);
  unsigned char name[256];
  for (int16_t n = 1; n <= CommandCount(); ++n) {
    CommandName(n, name);
    if (Matches(name, pattern)) group.Add(name);
  }
  group.MoveInto(tips);
}

void CollectMethods(const Pascal& pattern, CTipInfoArray& tips) {
  Group group(kStyleMethod);
  for (int16_t position = 1; position <= ProjectMethodCount(); ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    if (entry.attributes & kMethodHiddenAttribute) continue;
    if (ComponentHidesMethod(entry.number)) continue;
    if (Matches(entry.name, pattern)) group.Add(entry.name);
  }
  group.MoveInto(tips);
}

void CollectPluginCommands(const Pascal& pattern, CTipInfoArray& tips) {
  Group group(kStylePlugin);
  const PluginServices& plugins = Installed<PluginServices>();
  for (int16_t r = 1; r <= plugins.routineCount(); ++r) {
    const PluginRoutineEntry* entry = plugins.routineAt(r);
    if (entry && Matches(entry->name, pattern)) group.Add(entry->name);
  }
  group.MoveInto(tips);
}

void CollectKeywords(const Pascal& pattern, CTipInfoArray& tips) {
  Group group(kStyleKeyword);
  unsigned char name[256];
  for (uint8_t kind : kKeywordKinds) {
    KeywordText(kind, name);
    if (Matches(name, pattern)) group.Add(name);
  }
  group.MoveInto(tips);
}

// The names of the constant lists ('Q9K#' items, the text before the colon) and of the constant table.
std::vector<Pascal> ConstantNames() {
  std::vector<Pascal> names;
  unsigned char item[256];
  const int16_t lists = TbCountResources(kConstantListType);
  for (int16_t index = 1; index <= lists; ++index) {
    TbHandle list = TbGetIndResource(kConstantListType, index);
    if (!list) continue;
    int16_t id = 0;
    TbTypeCode type = 0;
    TbGetResInfo(list, &id, &type, nullptr);
    // The length of the list is not asked for: the first empty string ends it.
    for (int16_t n = 1;; ++n) {
      TbGetIndString(item, id, n);
      if (item[0] == 0) break;
      Pascal name(256, 0);
      // "Abc:12" yields "Abc"; an item without a colon is taken whole, and one that begins with a
      // colon adds no name.
      for (int i = 1; i <= item[0] && item[i] != ':'; ++i) name[size_t(++name[0])] = item[i];
      if (name[0]) names.push_back(name);
    }
  }
  if (VQ9Variables* table = NamedConstantTable()) {
    for (int32_t p = 1; p <= table->Count(); ++p) {
      TbHandle entry = table->EntryAt(p);
      if (!entry) continue;
      const VariableEntry* e = reinterpret_cast<const VariableEntry*>(*entry);
      Pascal name(256, 0);
      // The copy brings the length byte along with the characters; the cap then holds the name to
      // 31 whatever that byte says.
      std::memcpy(name.data(), e->name, sizeof e->name);
      if (name[0] > kConstantPatternLimit) name[0] = kConstantPatternLimit;
      names.push_back(name);
    }
  }
  return names;
}

void CollectConstants(std::u16string pattern, CTipInfoArray& tips) {
  // 31 is also the longest name that ConstantNames takes from the constant table.
  if (pattern.size() > size_t(kConstantPatternLimit)) pattern.resize(size_t(kConstantPatternLimit));
  const Pascal p = ToMac(pattern);
  Group group(kStyleConstant);
  // The same constant may be met more than once across the lists and the table. The first spelling
  // found is kept, and sameness is judged by CompareNames, as in the pattern match.
  std::vector<Pascal> seen;
  for (const Pascal& name : ConstantNames()) {
    if (!Matches(name.data(), p)) continue;
    bool again = false;
    for (const Pascal& s : seen) again = again || CompareNames(s.data(), name.data()) == 0;
    if (again) continue;
    seen.push_back(name);
    group.Add(name.data());
  }
  group.MoveInto(tips);
}

}  // namespace

CTipInfo::CTipInfo(const VSharedUniString& t, int32_t index) : text(t), macroIndex(index), styleClass(kStyleKeyword) {}

CTipInfo::CTipInfo(int16_t cls, const VSharedUniString& t) : text(t), styleClass(cls) {}

// The text stays empty and macroIndex stays -1, so groupBreak is what marks the entry.
CTipInfo::CTipInfo() : groupBreak(1) {}

// Needed in this class: while the base destructor runs, a virtual call no longer reaches this
// DeleteAll, so the candidates would not be freed.
CTipInfoArray::~CTipInfoArray() { DeleteAll(); }

// Refuses untyped additions, so a slot holds either a candidate owned by the array or null.
int32_t CTipInfoArray::Add(const void*) { return -1; }

int32_t CTipInfoArray::AddTip(CTipInfo* tip) {
  if (!tip) return -1;
  // The element is the pointer itself, hence its address. The qualified call gets past the
  // override above, which would refuse it.
  const int32_t index = VArray::Add(&tip);
  if (index < 0) delete tip;
  return index;
}

// The arguments point to slots, not to candidates, and both slots must be filled. Bytes compare as
// unsigned, so "Zeta" (0x5A) comes before "alpha" (0x61); when one text begins the other, the
// shorter comes first.
int32_t CTipInfoArray::CompareElements(const void* a, const void* b) const {
  const CTipInfo* x = *static_cast<CTipInfo* const*>(a);
  const CTipInfo* y = *static_cast<CTipInfo* const*>(b);
  const Pascal px = ToMac(x->text), py = ToMac(y->text);
  const int c = std::memcmp(px.data() + 1, py.data() + 1, size_t(px[0] < py[0] ? px[0] : py[0]));
  if (c != 0) return c > 0 ? 1 : -1;
  return px[0] == py[0] ? 0 : (px[0] > py[0] ? 1 : -1);
}

// The caller must delete or hand on what it gets; null comes back for an index outside the array
// or a slot already released.
CTipInfo* CTipInfoArray::ReleaseAt(int32_t index) {
  CTipInfo* tip = TipAt(index);
  if (tip) {
    CTipInfo* none = nullptr;
    std::memcpy(ElementAt(index), &none, sizeof none);
  }
  return tip;
}

CTipInfo* CTipInfoArray::TipAt(int32_t index) const {
  if (index < 0 || index >= fCount) return nullptr;
  CTipInfo* tip = nullptr;
  GetAt(index, &tip);
  return tip;
}

void CTipInfoArray::DeleteAt(int32_t index) {
  if (index < 0 || index >= fCount) return;
  // The candidate is freed while its slot still leads to it. A released slot gives null, and
  // deleting null does nothing.
  delete TipAt(index);
  VArray::DeleteAt(index);
}

void CTipInfoArray::DeleteAll() {
  for (int32_t i = 0; i < fCount; ++i) delete TipAt(i);
  VArray::DeleteAll();
}

std::unique_ptr<CTipInfoArray> CollectCandidates(const CParser& parser, const VSharedUniString& pattern,
                                                 TbHandle defaultTable) {
  auto tips = std::make_unique<CTipInfoArray>();
  const std::u16string typed(pattern.GetText(), size_t(pattern.GetLength()));
  // The last unit of the pattern was added to the typed word. Begins is a plain prefix test and
  // would look for that unit in the macro's key.
  CollectMacros(typed.empty() ? typed : typed.substr(0, typed.size() - 1), *tips);
  CollectTablesAndFields(typed, defaultTable, TableNames{parser.DisplayNames()}, *tips);
  // ToMac keeps 255 characters, so a longer pattern would lose its end and match by its beginning
  // alone. From 256 units on, only macros, tables and fields are tried.
  if (typed.size() < size_t(kLongPattern)) {
    const Pascal p = ToMac(typed);
    CollectCommands(p, *tips);
    CollectMethods(p, *tips);
    CollectPluginCommands(p, *tips);
    CollectKeywords(p, *tips);
    CollectConstants(typed, *tips);
  }
  return tips;
}
