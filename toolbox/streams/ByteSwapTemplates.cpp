// ByteSwapTemplates: the reading of the template text and the table of templates by number. A node
// is made with room for 60 children while its lines are read and then moved into a block of its
// real size. References to fields (counted arrays, switches) keep the field's position among the
// top-level lines of the template being defined, and are resolved in that template when converting,
// also from inside a group or a case. Lines beyond the 60 of a node are read and dropped.
#include "toolbox/streams/ByteSwapTemplates.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "toolbox/streams/StreamsState.h"
#include "toolbox/values/BlockHeap.h"
#include "toolbox/values/MemoryHandles.h"
#include "platform/porting/TbMemory.h"
#include "platform/porting/TbResources.h"

namespace {

constexpr int32_t kKeywordCount = kSwapKeywordCount;
constexpr int32_t kKeywordSize = kSwapKeywordSize;

SwapTemplateTable& Table() { return CurrentStreamsState().templates; }

// Looks through the handle afresh at each call, because resizing the table may move its block; do
// not keep the result across Register. The table must exist, which callers ensure by checking the
// count first.
ByteSwapTemplate** Entries() { return reinterpret_cast<ByteSwapTemplate**>(*Table().table); }

size_t NodeBytes(int32_t children) { return sizeof(ByteSwapTemplate) + size_t(children) * sizeof(ByteSwapTemplate*); }

// Frees a node with its name and children. The element is left alone: it belongs to another
// template, which is freed on its own.
void FreeNode(ByteSwapTemplate* node) {
  if (!node) return;
  for (int32_t i = 0; i < node->childCount; ++i) FreeNode(node->Child(i));
  gBlockHeap->Free(node->name);
  gBlockHeap->Free(node);
}

void LoadKeywords() {
  SwapTemplateTable& t = Table();
  if (t.keywordsLoaded) return;
  for (int32_t k = 0; k < kKeywordCount; ++k) {
    unsigned char text[256];
    // String k + 2 fills slot k, and Keyword answers k + 1 for that slot, so the kind is the
    // string's index less 1: string 2 is kind 1. The order of the list therefore has to match the
    // kind constants.
    TbGetIndString(text, kSwapKeywordList, int16_t(k + 2));
    const uint8_t length = text[0] < kKeywordSize - 1 ? text[0] : kKeywordSize - 1;
    t.keywords[k][0] = length;
    std::memcpy(t.keywords[k] + 1, text + 1, length);
  }
  t.keywordsLoaded = true;
}

class Parser {
 public:
  Parser(const char* text, int32_t size) : fText(text), fSize(size) {}

  // One entry and what it holds; null only when memory is short (error -108).
  ByteSwapTemplate* ParseEntry(int16_t* error, bool topLevel);

 private:
  bool ReadLine();
  bool NextToken(std::string* token, bool* bracketed);
  int32_t Keyword(const std::string& token) const;
  int32_t Number();
  void ReadCount(ByteSwapTemplate* node);
  int32_t FieldPosition(const std::string& name) const;
  ByteSwapTemplate* ElementNamed(const std::string& name) const;
  ByteSwapTemplate* NewNode();
  ByteSwapTemplate* Finish(ByteSwapTemplate* node);
  int16_t ReadChildren(ByteSwapTemplate* node, int32_t endKind);
  bool SetName(ByteSwapTemplate* node, const std::string& name);

  const char* fText;
  int32_t fSize;
  int32_t fPos = 0;
  std::string fLine;
  size_t fCursor = 0;
  ByteSwapTemplate* fDefining = nullptr;  // the top-level template being read
};

bool Parser::ReadLine() {
  for (;;) {
    int32_t end = fPos;
    while (end < fSize && fText[end] != '\r' && fText[end] != '\n') ++end;
    if (end >= fSize) return false;  // a last line without a line end is not read
    const char terminator = fText[end];
    fLine.assign(fText + fPos, size_t(end - fPos));
    fPos = end + 1;
    // A differing second character belongs to the same line end, so "\r\n" counts once. In "\n\n"
    // the second one ends an empty line, which is skipped.
    if (fPos < fSize && (fText[fPos] == '\r' || fText[fPos] == '\n') && fText[fPos] != terminator) ++fPos;
    if (fLine.empty()) continue;
    if (fLine.size() > size_t(kSwapMaxLine)) fLine.resize(size_t(kSwapMaxLine));
    fCursor = 0;
    return true;
  }
}

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '[' || c == ']'; }

// Brackets separate tokens just as blanks do; bracketed only tells whether a '[' stood before this
// token. "[4]" gives "4" with bracketed true. At the end of the line the token is empty and the
// answer false.
bool Parser::NextToken(std::string* token, bool* bracketed) {
  bool bracket = false;
  while (fCursor < fLine.size() && IsSeparator(fLine[fCursor])) {
    if (fLine[fCursor] == '[') bracket = true;
    ++fCursor;
  }
  const size_t start = fCursor;
  while (fCursor < fLine.size() && !IsSeparator(fLine[fCursor])) ++fCursor;
  token->assign(fLine, start, fCursor - start);
  if (bracketed) *bracketed = bracket;
  return fCursor > start;
}

// The match is exact, case included. Any word that is no keyword, an empty token too, counts as a
// header and so opens a group in ParseEntry.
int32_t Parser::Keyword(const std::string& token) const {
  const SwapTemplateTable& t = Table();
  for (int32_t k = 0; k < kKeywordCount; ++k) {
    const unsigned char* keyword = t.keywords[k];
    if (keyword[0] != 0 && keyword[0] == token.size() && std::memcmp(keyword + 1, token.data(), token.size()) == 0) {
      return k + 1;
    }
  }
  return kSwapHeader;
}

int32_t ParseDecimal(const std::string& token) {
  size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
  int64_t value = 0;
  for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
    value = value * 10 + (token[i] - '0');
    // Clamping after each digit keeps the next multiplication within 64 bits, however long the
    // number. Reading stops at the first other character: "12ab" gives 12, and a token without
    // digits gives 0.
    if (value > INT32_MAX) value = INT32_MAX;
  }
  return int32_t(negative ? -value : value);
}

int32_t Parser::Number() {
  std::string token;
  return NextToken(&token, nullptr) ? ParseDecimal(token) : 0;
}

// One token decides: in brackets it is the repeat count, otherwise it is the field's name and the
// count stays 1. The name is what counted arrays and switches refer to later.
void Parser::ReadCount(ByteSwapTemplate* node) {
  std::string token;
  bool bracketed = false;
  node->parameter = 1;
  if (!NextToken(&token, &bracketed)) return;
  if (bracketed) {
    node->parameter = ParseDecimal(token);
  } else {
    SetName(node, token);
  }
}

bool SameName(const unsigned char* name, const std::string& text) {
  return name && name[0] == text.size() && std::memcmp(name + 1, text.data(), text.size()) == 0;
}

// Searches backwards, so the latest of several fields with one name wins. Only finished direct
// children of the template being defined are seen, not fields inside its groups or cases. With -1
// the conversion takes the field's value as 0: a counted array gets no elements and a switch looks
// for case 0.
int32_t Parser::FieldPosition(const std::string& name) const {
  if (!fDefining) return -1;
  for (int32_t i = fDefining->childCount - 1; i >= 0; --i) {
    if (SameName(fDefining->Child(i)->name, name)) return i;
  }
  return -1;
}

// Finds only templates already registered, so an element type must stand earlier in the text than
// its use. A template is registered after its last line, so it cannot contain itself and the walk
// over elements always ends. An unknown name gives null, and such an array converts nothing.
ByteSwapTemplate* Parser::ElementNamed(const std::string& name) const {
  unsigned char pname[256];
  pname[0] = uint8_t(name.size() > 255 ? 255 : name.size());
  std::memcpy(pname + 1, name.data(), pname[0]);
  return FindByteSwapTemplate(pname);
}

ByteSwapTemplate* Parser::NewNode() {
  void* block = gBlockHeap ? gBlockHeap->AllocateWithRetry(int32_t(NodeBytes(kSwapMaxChildren))) : nullptr;
  if (!block) return nullptr;
  auto* node = new (block) ByteSwapTemplate{};
  return node;
}

// The name and child pointers move with the copy, so only the old block is freed, not what it
// points to. The caller must go on with the returned pointer.
ByteSwapTemplate* Parser::Finish(ByteSwapTemplate* node) {
  void* block = gBlockHeap->AllocateWithRetry(int32_t(NodeBytes(node->childCount)));
  if (!block) return node;  // the roomy block serves as well
  std::memcpy(block, node, NodeBytes(node->childCount));
  gBlockHeap->Free(node);
  return static_cast<ByteSwapTemplate*>(block);
}

bool Parser::SetName(ByteSwapTemplate* node, const std::string& name) {
  const uint8_t length = uint8_t(name.size() > 255 ? 255 : name.size());
  auto* copy = static_cast<unsigned char*>(gBlockHeap->AllocateWithRetry(length + 1));
  if (!copy) return false;
  copy[0] = length;
  std::memcpy(copy + 1, name.data(), length);
  node->name = copy;
  return true;
}

// Reads entries until the end keyword of this node. An end keyword of another kind closes nothing
// here: it is kept as a child and takes up a position. When the text ends first, kSwapEndOfFile
// passes up through every enclosing level, each keeping what it had read.
int16_t Parser::ReadChildren(ByteSwapTemplate* node, int32_t endKind) {
  for (;;) {
    int16_t error = 0;
    ByteSwapTemplate* child = ParseEntry(&error, false);
    if (!child) return error;
    if (child->kind == kSwapEndOfText) {
      FreeNode(child);
      return kSwapEndOfFile;
    }
    if (child->kind == endKind && error == 0) {
      FreeNode(child);
      return 0;
    }
    // A child that the end of the text cut short is kept as far as it was read.
    if (node->childCount < kSwapMaxChildren) {
      node->Children()[node->childCount++] = child;
    } else {
      FreeNode(child);
    }
    if (error != 0) return error;
  }
}

// Recurses through ReadChildren for groups, switches and cases. A node can come back together with
// an error: kSwapEndOfFile means that it is cut short but usable, while running out of memory
// frees the whole partial tree and returns null.
ByteSwapTemplate* Parser::ParseEntry(int16_t* error, bool topLevel) {
  ByteSwapTemplate* node = NewNode();
  if (!node) {
    *error = kSwapNoMemory;
    return nullptr;
  }
  *error = 0;
  if (!ReadLine()) {
    node->kind = kSwapEndOfText;
    *error = kSwapEndOfFile;
    return node;
  }
  std::string first;
  NextToken(&first, nullptr);
  node->kind = Keyword(first);
  std::string token;
  switch (node->kind) {
    case kSwapHeader:
      // A header line is a name and a number: "Abc 12" becomes a group named Abc with parameter
      // 12, its template number at top level. Inside a template such a line opens a nested group
      // that needs its own end line.
      node->kind = kSwapGroup;
      SetName(node, first);
      node->parameter = Number();
      // Set before the children are read, since their counted arrays and switches look up earlier
      // fields through it.
      if (topLevel) fDefining = node;
      *error = ReadChildren(node, kSwapEndTemplate);
      break;
    case kSwapBytes:
    case kSwapWords:
    case kSwapLongs:
    case kSwapTenBytes:
      ReadCount(node);
      break;
    case kSwapFiller:
      node->parameter = Number();
      break;
    case kSwapFixedArray:
      node->parameter = Number();
      if (NextToken(&token, nullptr)) node->element = ElementNamed(token);
      break;
    case kSwapCountedArray:
      node->parameter = NextToken(&token, nullptr) ? FieldPosition(token) : -1;
      if (NextToken(&token, nullptr)) node->element = ElementNamed(token);
      break;
    case kSwapSwitch:
      node->parameter = NextToken(&token, nullptr) ? FieldPosition(token) : -1;
      *error = ReadChildren(node, kSwapEndSwitch);
      break;
    case kSwapCase:
      node->parameter = Number();
      *error = ReadChildren(node, kSwapEndCase);
      break;
    default:
      break;
  }
  // Must be cleared before Finish, which may free the block it points to.
  if (topLevel) fDefining = nullptr;
  if (*error == kSwapNoMemory) {
    FreeNode(node);
    return nullptr;
  }
  return Finish(node);
}

void ForgetTemplates() {
  SwapTemplateTable& t = Table();
  if (gBlockHeap) {
    // Nodes are freed from the parsed list, not the table, because the table lacks those without a
    // usable number and those replaced by a later template of the same number.
    for (ByteSwapTemplate* node : t.parsed) FreeNode(node);
  }
  t.parsed.clear();
  if (t.table) DisposeMemHandle(t.table);
  t.table = nullptr;
  t.count = 0;
  if (t.text) DisposeMemHandle(t.text);
  t.text = nullptr;
}

// Templates are asked for by 16-bit numbers: one numbered above them is read and never registered,
// so that a number in the text never sizes a table larger than those numbers need.
bool Register(ByteSwapTemplate* node) {
  SwapTemplateTable& t = Table();
  const int32_t number = node->parameter;
  if (number > INT16_MAX) return true;
  // The table grows to the highest number seen, with new slots cleared: going from 2 to 5 clears
  // slots 2 to 4, then fills slot 4. Numbers between that no template uses stay null. The caller
  // ensures that the number is at least 1.
  if (number > t.count) {
    const int32_t bytes = number * int32_t(sizeof(ByteSwapTemplate*));
    if (!t.table) {
      t.table = NewMemHandle(bytes);
      if (!t.table) return false;
      std::memset(*t.table, 0, size_t(bytes));
    } else {
      if (SetMemHandleSize(t.table, bytes) != 0) return false;
      std::memset(*t.table + t.count * sizeof(ByteSwapTemplate*), 0, size_t(number - t.count) * sizeof(ByteSwapTemplate*));
    }
    t.count = number;
  }
  Entries()[number - 1] = node;
  return true;
}

}  // namespace

// Takes over the text handle and keeps it until the next load, which first drops all earlier
// templates; a null text only clears them. After an error the templates registered so far stay in
// use.
int16_t LoadByteSwapTemplatesFromText(TbHandle text) {
  ForgetTemplates();
  LoadKeywords();
  SwapTemplateTable& t = Table();
  t.text = text;
  if (!text) return 0;
  // The parser holds a plain pointer into the text while nodes are being allocated, so the block
  // must not move.
  HandleStateSaver locked(text);
  Parser parser(*text, TbGetHandleSize(text));
  for (;;) {
    int16_t error = 0;
    ByteSwapTemplate* node = parser.ParseEntry(&error, true);
    if (!node) return error;
    if (node->kind == kSwapEndOfText) {
      FreeNode(node);
      return 0;
    }
    // Listed before Register, so that ForgetTemplates still frees the node when the table cannot
    // grow.
    t.parsed.push_back(node);
    // Only templates are numbered; a keyword line outside every template is read and dropped.
    if (node->kind == kSwapGroup && node->parameter >= 1 && !Register(node)) return kSwapNoMemory;
    // A template cut short by the end of the text has been registered by now, and the load counts
    // as successful.
    if (error == kSwapEndOfFile) return 0;
    if (error != 0) return error;
  }
}

// Goes by ascending number, so the lowest-numbered of several templates with one name is found.
// Names compare by length byte and then content, case included.
ByteSwapTemplate* FindByteSwapTemplate(const unsigned char* name) {
  const SwapTemplateTable& t = Table();
  for (int32_t i = 0; i < t.count; ++i) {
    ByteSwapTemplate* node = Entries()[i];
    if (node && node->name && name && node->name[0] == name[0] &&
        std::memcmp(node->name + 1, name + 1, name[0]) == 0) {
      return node;
    }
  }
  return nullptr;
}

ByteSwapTemplate* GetByteSwapTemplate(int16_t number) {
  if (number < 1 || number > Table().count) return nullptr;
  return Entries()[number - 1];
}

// This is the highest registered number, not how many templates exist: with only 3 and 7 defined
// it answers 7, and GetByteSwapTemplate gives null for the gaps.
int32_t CountByteSwapTemplates() { return Table().count; }
