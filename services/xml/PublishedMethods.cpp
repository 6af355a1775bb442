// PublishedMethods: cells live in 43 buckets by method number; walks over the method list use the
// registry's cursor and never yield, since every process of the program shares the registry. The
// registry is rebuilt when the method list's stamp moves (a changed structure reads the list again,
// and with it the offers) and when a stored description changed, which a resource watcher hears.
#include "services/xml/PublishedMethods.h"

#include <algorithm>
#include <cstring>

#include "language/core/MethodLookup.h"
#include "services/xml/MethodArguments.h"
#include "services/xml/SoapValues.h"
#include "services/xml/XmlState.h"
#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/ResourceWatchers.h"
#include "toolbox/system/NameComparison.h"
#include "toolbox/values/NumberTexts.h"

namespace {

// Holds the argument descriptions of the offered methods, converts them to and from their stored
// bytes, and answers lookups by number, name or WSDL position. PublishedMethods is the way in: it
// returns the registry kept in the XML state, or first replaces it with a new one filled by
// BuildFromResources. That build parses each stored description or has the method's code scanned,
// then files the cell. The WSDL walk keeps its position in the registry itself, so FirstWsdlMethod
// must come before NextWsdlMethod and two walks cannot be interleaved.
bool SameName(const std::string& a, const std::string& b) {
  unsigned char pa[256], pb[256];
  SoapPascal(a, 255, pa);
  SoapPascal(b, 255, pb);
  return CompareNames(pa, pb) == 0;
}

int32_t TextToLong(const std::string& text) {
  unsigned char p[256];
  SoapPascal(text, 255, p);
  return PStringToLong(p);
}

// The list holds names with their length in byte 0; at most 31 bytes are taken.
std::string ListName(const ProjectMethodEntry& e) { return std::string(reinterpret_cast<const char*>(e.name + 1), std::min<size_t>(e.name[0], 31)); }

}  // namespace

const std::string& ProcInfoArgument::GetArgumentName() {
  // The made-up name is kept once asked for, so changing the number afterwards does not change it.
  // With number -1 nothing is made up and the name stays empty.
  if (!fHasName && number >= 0) {
    fName = "Q9_arg" + std::to_string(number);
    fHasName = true;
  }
  return fName;
}

const std::string& ProcInfoArgument::GetArgumentVariable() {
  if (!fHasVariable && number >= 0) {
    fVariable = "$" + std::to_string(number);
    fHasVariable = true;
  }
  return fVariable;
}

void ProcInfoArgument::SetArgumentName(const std::string& name) {
  fName = name.substr(0, kMostArgumentText);
  fHasName = true;
}

void ProcInfoArgument::SetArgumentVariable(const std::string& variable) {
  fVariable = variable.substr(0, kMostArgumentText);
  fHasVariable = true;
  // "$12" sets the number to 12, and a number past the limit is held at the limit. A name such as
  // "$total" has no digit after the sign and leaves the number as it was.
  if (fVariable.size() >= 2 && fVariable[0] == '$' && fVariable[1] >= '0' && fVariable[1] <= '9') {
    const int32_t n = TextToLong(fVariable.substr(1));
    number = int16_t(std::clamp<int32_t>(n, 0, kMostArgumentNumber));
  }
}

ProcInfoArgument* ProcInfoCell::FindArgumentByNumber(int16_t number) {
  for (auto& a : fArguments)
    if (a->number == number) return a.get();
  return nullptr;
}

ProcInfoArgument* ProcInfoCell::FindInputByName(const std::string& name) {
  // Outputs are passed over, so an output that has the name asked for is not returned.
  for (auto& a : fArguments)
    if (a->direction == 0 && SameName(a->GetArgumentName(), name)) return a.get();
  return nullptr;
}

ProcInfoArgument* ProcInfoCell::AddArgument() {
  fArguments.push_back(std::make_unique<ProcInfoArgument>());
  return fArguments.back().get();
}

ProcInfoArgument* ProcInfoCell::FindOrAddArgumentByName(const std::string& name) {
  if (!name.empty())
    for (auto& a : fArguments)
      if (SameName(a->GetArgumentName(), name)) return a.get();
  return AddArgument();
}

int16_t ProcInfoCell::HighestInputNumber() {
  int16_t highest = 0;
  // Results and named variables do not count. Inputs $1 and $3 give 3 although $2 is not
  // described; no positional input gives 0.
  for (auto& a : fArguments)
    if (a->IsPositionalInput()) highest = std::max(highest, a->number);
  return highest;
}

std::vector<uint8_t> ProcInfoCell::SerializeArguments() {
  std::vector<uint8_t> bytes;
  auto add = [&](const std::string& text) {
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
  };
  // An unnamed input $1 is written as IN, Q9_arg1, $1 and its type in decimal digits, each ended
  // by a zero byte.
  for (auto& a : fArguments) {
    add(a->direction == 0 ? "IN" : "OUT");
    add(a->GetArgumentName());
    add(a->GetArgumentVariable());
    add(std::to_string(a->type));
  }
  // This extra zero reads back as an empty word, which is where ParseArguments stops.
  bytes.push_back(0);
  return bytes;
}

void ProcInfoCell::ParseArguments(const uint8_t* bytes, int32_t length) {
  int32_t at = 0;
  // The next zero-terminated text, at most 255 bytes of it kept; a text the end cuts is ended there.
  auto next = [&]() {
    std::string text;
    while (at < length && bytes[at] != 0) {
      // Bytes past the limit are dropped but still stepped over, so the next text starts in the
      // right place.
      if (text.size() < size_t(kMostArgumentText)) text += char(bytes[at]);
      ++at;
    }
    if (at < length) ++at;
    return text;
  };
  while (at < length) {
    const std::string word = next();
    if (word.empty()) return;
    // Skipping one text at a time lets the reader find the next "IN" or "OUT" after something it
    // does not know.
    if (word != "IN" && word != "OUT") continue;
    const std::string name = next();
    if (name.empty()) return;
    // An entry whose name is already in the cell updates that argument, so the last one read
    // decides its direction, variable and type.
    ProcInfoArgument* argument = FindOrAddArgumentByName(name);
    argument->SetArgumentName(name);
    argument->direction = word == "IN" ? 0 : 1;
    const std::string variable = next();
    // An entry cut short here leaves its argument in the cell with the name and direction already
    // set and the type unchanged.
    if (variable.empty()) return;
    argument->SetArgumentVariable(variable);
    const std::string type = next();
    if (type.empty()) return;
    argument->type = uint8_t(TextToLong(type));
  }
}

namespace {

int32_t LongAt(const uint8_t* bytes, int64_t at) {
  int32_t v;
  // Copied byte by byte because the offset need not be aligned for a 32-bit read.
  std::memcpy(&v, bytes + at, sizeof v);
  return v;
}

}  // namespace

std::string CommentText(const uint8_t* bytes, int32_t size) {
  if (!bytes || size < 8) return {};
  const auto text = [&](int64_t lengthAt) {
    if (lengthAt + 4 > size) return std::string();
    const int32_t length = LongAt(bytes, lengthAt);
    // The length must fit in what follows it, so a damaged record gives an empty text rather than
    // a read past the end.
    if (length <= 0 || length > size - lengthAt - 4) return std::string();
    return std::string(reinterpret_cast<const char*>(bytes + lengthAt + 4), size_t(length));
  };
  const int32_t head = LongAt(bytes, 0);
  if (head == int32_t(kCommentTag)) {
    if (size < 12) return {};
    const int32_t styles = LongAt(bytes, 8);
    // The style bytes lie between the header and the text. With a size of 40 and 16 style bytes,
    // the length is read at 28 and the text starts at 32, so it may have at most 8 bytes.
    return styles < 0 || styles > size - 12 ? std::string() : text(12 + int64_t(styles));
  }
  return head == kPlainCommentForm ? text(4) : std::string();
}

std::string GetDesignTextAsCString(int16_t id) {
  TbHandle h = GetPseudoResource(kMethodCommentType, id, true);
  if (!h || !*h) return {};
  // Locked while the text is copied out; the returned string no longer depends on the handle.
  TbHLock(h);
  std::string text = CommentText(reinterpret_cast<const uint8_t*>(*h), TbGetHandleSize(h));
  TbHUnlock(h);
  return text;
}

std::string GetMethodComment(int16_t method) { return GetDesignTextAsCString(method); }

ProcInfoManager::ProcInfoManager() { fTypeSet.fill(kLangUndefined); }

void ProcInfoManager::BuildFromResources(ProcInfoManager* previous) {
  const int16_t count = ProjectMethodCount();
  for (int16_t position = 1; position <= count; ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    if (!(entry.attributes & kMethodOfferedAsWebService)) continue;
    auto cell = std::make_unique<ProcInfoCell>(entry.number, ListName(entry));
    if (TbHandle h = GetPseudoResource(kArgumentDescriptionType, entry.number, true)) {
      // ParseArguments reads through a raw pointer into the block, so the handle stays locked
      // until it returns.
      TbHLock(h);
      cell->ParseArguments(reinterpret_cast<const uint8_t*>(*h), TbGetHandleSize(h));
      TbHUnlock(h);
    } else if (previous && !previous->FindCell(entry.number)) {
      // Offered since the last build without a description: its code declares its arguments.
      ScanMethodCode(*cell, true);
    }
    InsertCell(std::move(cell));
  }
}

ProcInfoCell* ProcInfoManager::FindCell(int16_t number) {
  // Widening before taking the absolute value keeps -32768 in range. Numbers 50 and 93 both fall
  // in bucket 7, so the number itself is still compared.
  for (auto& c : fBuckets[size_t(std::abs(int32_t(number)) % 43)])
    if (c->MethodNumber() == number) return c.get();
  return nullptr;
}

void ProcInfoManager::InsertCell(std::unique_ptr<ProcInfoCell> cell) {
  auto& bucket = fBuckets[size_t(std::abs(int32_t(cell->MethodNumber())) % 43)];
  // Put in front, so if a number were filed twice FindCell would return the newer cell.
  bucket.insert(bucket.begin(), std::move(cell));
}

void ProcInfoManager::RemoveCell(int16_t number) {
  auto& bucket = fBuckets[size_t(std::abs(int32_t(number)) % 43)];
  bucket.erase(std::remove_if(bucket.begin(), bucket.end(), [&](auto& c) { return c->MethodNumber() == number; }),
               bucket.end());
}

ProcInfoCell* ProcInfoManager::FindOfferedByName(const std::string& name) {
  if (name.empty() || name.size() >= 32) return nullptr;
  const int16_t count = ProjectMethodCount();
  for (int16_t position = 1; position <= count; ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    // The names compared are those of the current method list, not those kept in the cells; the
    // cell is then fetched by number and can be null.
    if ((entry.attributes & kMethodOfferedAsWebService) && SameName(ListName(entry), name))
      return FindCell(entry.number);
  }
  return nullptr;
}

int16_t ProcInfoManager::WsdlMethodFrom(int16_t position) {
  const int16_t count = ProjectMethodCount();
  constexpr uint8_t kBoth = kMethodOfferedAsWebService | kMethodPublishedInWsdl;
  for (; position <= count; ++position) {
    const ProjectMethodEntry entry = ProjectMethodAt(position);
    if ((entry.attributes & kBoth) != kBoth) continue;
    // The cursor is stored as the position is returned, which is where NextWsdlMethod resumes.
    if (IsValidXmlTagName(entry.name)) return fWsdlCursor = position;
    if (fLogging)
      fLog += "\tThe method \"" + ListName(entry) +
              "\" could not be published because its name is not conform to the XML specs for tags.\n";
  }
  // Zero marks the walk as finished, and NextWsdlMethod keeps returning 0 until a new walk starts.
  return fWsdlCursor = 0;
}

int16_t ProcInfoManager::FirstWsdlMethod() { return WsdlMethodFrom(1); }
int16_t ProcInfoManager::NextWsdlMethod() { return fWsdlCursor <= 0 ? 0 : WsdlMethodFrom(int16_t(fWsdlCursor + 1)); }

void ProcInfoManager::AddTypeToSet(uint8_t type) {
  for (uint8_t& slot : fTypeSet) {
    // This test comes first, so an undefined type matches the first free slot and is never added.
    // With only a long in the set, a text goes to the second slot; when the set is full a new type
    // is not added.
    if (slot == type) return;
    if (slot == kLangUndefined) {
      slot = type;
      return;
    }
  }
}

bool ProcInfoManager::CollectWsdlTypes() {
  fLog.clear();
  // Names are logged only during this walk, so other walks over the same methods do not add the
  // messages again.
  fLogging = true;
  for (int16_t at = FirstWsdlMethod(); at > 0; at = NextWsdlMethod())
    if (ProcInfoCell* cell = FindCell(ProjectMethodNumberAt(at)))
      for (int32_t i = 0; i < cell->Count(); ++i) AddTypeToSet(cell->Argument(i).type);
  fLogging = false;
  return !fLog.empty();
}

bool IsValidXmlTagName(const unsigned char* name) {
  if (!name || name[0] == 0) return false;
  // The length is in byte 0, so the first character is byte 1. "2Orders" and "Get Price" are
  // refused, "Get_2" passes.
  if (name[1] >= '0' && name[1] <= '9') return false;
  for (int i = 1; i <= name[0]; ++i)
    if (name[i] == ' ') return false;
  return true;
}

namespace {

// A description written, added or removed in any process: the registry reads them all again.
void DescriptionChanged(int16_t, int16_t, void*, TbTypeCode, int16_t) { CurrentXmlState().descriptionsChanged = true; }

}  // namespace

std::shared_ptr<ProcInfoManager> PublishedMethods() {
  LoadMethodNameList();
  XmlState& s = CurrentXmlState();
  // Registered once per state and tried again on later calls while it has not succeeded.
  if (!s.watching) s.watching = AddResourceWatcher(kArgumentDescriptionType, DescriptionChanged, nullptr, 0);
  const uint32_t stamp = MethodIndexStamp();
  // Without a watcher a changed description would go unheard, so the registry is then rebuilt on
  // every call.
  if (!s.published || s.published->BuiltFrom() != stamp || s.descriptionsChanged || !s.watching) {
    // Cleared before the build, so a change heard while it runs sets the flag again and the next
    // call rebuilds.
    s.descriptionsChanged = false;
    // Holds the old registry alive during the build, which asks it which methods were already
    // offered.
    const std::shared_ptr<ProcInfoManager> previous = s.published;
    s.published = std::make_shared<ProcInfoManager>();
    s.published->BuildFromResources(previous.get());
    // The stamp was read before the build; if the list moves on meanwhile, the next call sees a
    // difference and builds again.
    s.published->SetBuiltFrom(stamp);
  }
  return s.published;
}
