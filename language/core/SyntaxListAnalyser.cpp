// A syntax is parsed into its groups first and linked afterwards, since a node's next node may be
// the node after a whole list of alternatives or after its group. Inside a group that is itself an
// alternative, every node falls back to that alternative.
#include "language/core/SyntaxListAnalyser.h"

#include <cstring>
#include <memory>

#include "language/core/CommandSyntax.h"
#include "toolbox/streams/VResourceFile.h"
#include "toolbox/values/VStream.h"

namespace {

constexpr uint8_t kNoSeparatorCheckMark = 0xA1;
constexpr int16_t kGramNone = 255;
constexpr int16_t kNoResultCode = 2;
constexpr int16_t kLongResultCode = 4;
constexpr int16_t kFixedStringResultCode = 13;
constexpr int16_t kGramEndCode = 34;

struct Sequence;
struct Element {
  bool group = false;
  bool repeat = false;
  int16_t node = 0;  // a letter's node number
  std::shared_ptr<Sequence> inner;
};
struct Alternatives {
  std::vector<Element> items;
};
struct Sequence {
  std::vector<Alternatives> parts;
};

class SyntaxParser {
 public:
  SyntaxParser(const std::string& text, std::vector<VListSyntaxAnalyser::Node>& nodes) : fText(text), fNodes(nodes) {}

  Sequence ParseSequence(char close, bool inRepeat) {
    Sequence seq;
    for (;;) {
      SkipBlanks();
      if (AtEnd() || (close && Peek() == close)) break;
      seq.parts.push_back(ParseAlternatives(close, inRepeat));
      SkipBlanks();
      if (!AtEnd() && Peek() == ';') {
        ++fAt;
        continue;
      }
      break;
    }
    return seq;
  }

 private:
  Alternatives ParseAlternatives(char close, bool inRepeat) {
    Alternatives alts;
    for (;;) {
      alts.items.push_back(ParseElement(inRepeat));
      SkipBlanks();
      if (!AtEnd() && Peek() == '|') {
        ++fAt;
        SkipBlanks();
        if (AtEnd() || (close && Peek() == close)) break;
        continue;
      }
      break;
    }
    return alts;
  }

  Element ParseElement(bool inRepeat) {
    SkipBlanks();
    Element e;
    char c = AtEnd() ? 0 : Peek();
    if (c == '(' || c == '{') {
      ++fAt;
      e.group = true;
      e.repeat = c == '{';
      fFirstOfRepeat = e.repeat;
      e.inner = std::make_shared<Sequence>(ParseSequence(e.repeat ? '}' : ')', e.repeat || inRepeat));
      if (!AtEnd() && Peek() == (e.repeat ? '}' : ')')) ++fAt;
      return e;
    }
    VListSyntaxAnalyser::Node node;
    node.letter = c;
    if (!AtEnd()) ++fAt;
    if (!AtEnd() && Peek() == '\'') {
      node.optional = 1;
      ++fAt;
    }
    if (!AtEnd() && uint8_t(Peek()) == kNoSeparatorCheckMark) {
      node.separatorCheck = 0;
      ++fAt;
    }
    node.firstOfRepeat = fFirstOfRepeat;
    node.linkMode = fFirstOfRepeat ? 1 : 0;
    fFirstOfRepeat = false;
    node.inRepeat = inRepeat;
    fNodes.push_back(node);
    e.node = int16_t(fNodes.size());
    return e;
  }

  bool AtEnd() const { return fAt >= fText.size(); }
  char Peek() const { return fText[fAt]; }
  void SkipBlanks() {
    while (!AtEnd() && uint8_t(Peek()) <= 32) ++fAt;
  }

  const std::string& fText;
  std::vector<VListSyntaxAnalyser::Node>& fNodes;
  size_t fAt = 0;
  bool fFirstOfRepeat = false;
};

int16_t FirstNode(const Sequence& seq, int16_t follow);

int16_t FirstNode(const Element& e, int16_t follow) {
  if (!e.group) return e.node;
  return FirstNode(*e.inner, follow);
}

int16_t FirstNode(const Alternatives& alts, int16_t follow) {
  return alts.items.empty() ? follow : FirstNode(alts.items.front(), follow);
}

int16_t FirstNode(const Sequence& seq, int16_t follow) {
  return seq.parts.empty() ? follow : FirstNode(seq.parts.front(), follow);
}

int16_t LastNode(const Sequence& seq) {
  int16_t last = 0;
  for (const Alternatives& a : seq.parts) {
    for (const Element& e : a.items) {
      int16_t n = e.group ? LastNode(*e.inner) : e.node;
      if (n > last) last = n;
    }
  }
  return last;
}

int16_t FirstLetter(const Sequence& seq) {
  for (const Alternatives& a : seq.parts) {
    for (const Element& e : a.items) {
      int16_t n = e.group ? FirstLetter(*e.inner) : e.node;
      if (n != 0) return n;
    }
  }
  return 0;
}

void Link(const Sequence& seq, int16_t follow, int16_t pending, std::vector<VListSyntaxAnalyser::Node>& nodes);

void LinkElement(const Element& e, int16_t follow, int16_t alternative, std::vector<VListSyntaxAnalyser::Node>& nodes) {
  if (!e.group) {
    nodes[size_t(e.node - 1)].next = follow;
    nodes[size_t(e.node - 1)].alternative = alternative;
    return;
  }
  Link(*e.inner, follow, alternative, nodes);
  if (!e.repeat) return;
  int16_t first = FirstLetter(*e.inner), last = LastNode(*e.inner);
  if (first == 0) return;
  nodes[size_t(last - 1)].otherNext = first;
  if (first == last) {
    nodes[size_t(last - 1)].linkMode = 3;
  } else {
    nodes[size_t(last - 1)].linkMode = 2;
    nodes[size_t(first - 1)].otherNext = follow;
  }
  // Every alternative that can end a round goes round again, not only the last one.
  if (e.inner->parts.empty()) return;
  for (const Element& alt : e.inner->parts.back().items) {
    int16_t end = alt.group ? LastNode(*alt.inner) : alt.node;
    if (end == 0 || end == first || end == last) continue;
    nodes[size_t(end - 1)].otherNext = first;
    nodes[size_t(end - 1)].linkMode = 2;
  }
}

void Link(const Sequence& seq, int16_t follow, int16_t pending, std::vector<VListSyntaxAnalyser::Node>& nodes) {
  for (size_t i = 0; i < seq.parts.size(); ++i) {
    int16_t after = i + 1 < seq.parts.size() ? FirstNode(seq.parts[i + 1], follow) : follow;
    const Alternatives& alts = seq.parts[i];
    for (size_t j = 0; j < alts.items.size(); ++j) {
      int16_t alternative = j + 1 < alts.items.size() ? FirstNode(alts.items[j + 1], after) : pending;
      LinkElement(alts.items[j], after, alternative, nodes);
    }
  }
}

// The line cut before "//".
std::string WithoutComment(const std::string& line) {
  size_t at = line.find("//");
  return at == std::string::npos ? line : line.substr(0, at);
}

template <typename T>
void Append(std::vector<uint8_t>& out, const T& value) {
  const auto* p = reinterpret_cast<const uint8_t*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

template <typename T>
void Store(std::vector<uint8_t>& out, size_t at, const T& value) {
  std::memcpy(out.data() + at, &value, sizeof value);
}

struct GramNode {
  int16_t code;
  int16_t alternative;
  int16_t next;
  int16_t otherNext;
  uint8_t flags;
  bool optional;
  uint8_t linkMode;
};

bool CanFinish(const std::vector<GramNode>& nodes, int16_t n, int depth) {
  if (n < 1 || n > int16_t(nodes.size()) || n == kGramNone) return true;
  if (depth > int(nodes.size()) + 2) return false;
  const GramNode& g = nodes[size_t(n - 1)];
  if (g.code == kGramEndCode) return true;
  if (g.optional && CanFinish(nodes, g.next, depth + 1)) return true;
  if (g.alternative != kGramNone && CanFinish(nodes, g.alternative, depth + 1)) return true;
  if (g.linkMode == 1 && CanFinish(nodes, g.otherNext, depth + 1)) return true;
  return g.linkMode == 3 && CanFinish(nodes, g.next, depth + 1);
}

int16_t GramLink(int16_t node) { return node < 1 ? kGramNone : node; }

}  // namespace

VListSyntaxAnalyser::VListSyntaxAnalyser(VStream* input) : fInput(input) { Rewind(); }

void VListSyntaxAnalyser::Rewind() {
  if (fInput) fInput->SetPos(0);
}

bool VListSyntaxAnalyser::ReadLine(std::string& line) {
  line.clear();
  if (!fInput) return false;
  for (;;) {
    uint8_t c = fInput->GetByte();
    if (fInput->GetError() != 0) return false;
    if (c == '\r' || c == '\n') {
      if (c == '\r') {
        int32_t at = fInput->GetPos();
        uint8_t after = fInput->GetByte();
        if (fInput->GetError() != 0) {
          fInput->SetPos(at);
        } else if (after != '\n') {
          fInput->SetPos(at);
        }
      }
      return true;
    }
    line += char(c);
  }
}

std::vector<VListSyntaxAnalyser::Node> VListSyntaxAnalyser::ParseSyntax(const std::string& syntax) {
  std::vector<Node> nodes;
  SyntaxParser parser(syntax, nodes);
  Sequence seq = parser.ParseSequence(0, false);
  Link(seq, kNoNode, kNoNode, nodes);
  return nodes;
}

uint8_t VMakeSYNT::KindOfLetter(char letter, bool inRepeat) {
  switch (uint8_t(letter)) {
    case 'X': return kSyntaxEnd;
    case 'L':
    case 'l': return kSyntaxNumber;
    case 'R': return kSyntaxReal;
    case 'a': return kSyntaxTextOrString;
    case 'A': return kSyntaxText;
    case 'D': return kSyntaxDate;
    case 'B': return kSyntaxBoolean;
    case 'T': return kSyntaxTime;
    case 'U': return kSyntaxPointer;
    case 'e': return kSyntaxAnyValue;
    case 'E': return kSyntaxDefinedValue;
    case 'V': return kSyntaxVariable;
    case 'C': return kSyntaxFieldOnly;
    case 'Y': return kSyntaxVariableOrField;
    case 'F': return kSyntaxFieldOrTable;
    case 'f': return kSyntaxTable;
    case '$': return kSyntaxParameter;
    case 'W': return kSyntaxAnyField;
    case 'y': return kSyntaxVariableFieldOrParameter;
    case 'v': return kSyntaxVariableOrParameter;
    case '*': return 20;
    case '>': return 21;
    case '<': return 22;
    case 0xB3: return 23;
    case 0xB2: return 24;
    case '#': return 25;
    case '&': return 26;
    case '!': return 27;
    case '=': return 28;
    case 0xB1: return 29;
    case 0xC7: return 30;
    case 'Z': return kSyntaxCode;
    default: return inRepeat ? kSyntaxNumber : kSyntaxEnd;
  }
}

std::vector<uint8_t> VMakeSYNT::Build() {
  Rewind();
  std::vector<std::vector<uint8_t>> entries;
  std::string line;
  while (ReadLine(line)) {
    std::string text = WithoutComment(line);
    std::vector<uint8_t> entry;
    size_t colon = text.find(':');
    std::vector<Node> nodes;
    if (colon != std::string::npos) {
      std::string syntax = text.substr(colon + 1);
      size_t second = syntax.find(':');
      if (second != std::string::npos) syntax.resize(second);
      nodes = ParseSyntax(syntax);
    }
    Append(entry, int16_t(nodes.size()));
    Append(entry, int16_t(0));
    for (const Node& n : nodes) {
      SyntaxNode s{};
      s.kind = KindOfLetter(n.letter, n.inRepeat);
      s.alternative = n.alternative;
      s.optional = n.optional;
      s.linkMode = n.linkMode;
      s.separatorCheck = n.separatorCheck;
      s.next = n.next;
      s.otherNext = n.otherNext;
      Append(entry, s);
    }
    entries.push_back(std::move(entry));
  }
  std::vector<uint8_t> out;
  Append(out, int32_t(entries.size()));
  int32_t offset = 4 + 4 * int32_t(entries.size());
  for (const auto& e : entries) {
    Append(out, offset);
    offset += int32_t(e.size());
  }
  for (const auto& e : entries) out.insert(out.end(), e.begin(), e.end());
  return out;
}

int16_t VMakeSYNT::Build(VResourceFile& file, const VString& name) {
  std::vector<uint8_t> data = Build();
  return file.AddResourceData(kSyntaxType, 0, &name, data.data(), int32_t(data.size()));
}

int16_t VMakeGRAM::CodeOfLetter(char letter) {
  switch (uint8_t(letter)) {
    case '!': return 46;
    case '#': return 44;
    case '$':
    case 'V':
    case 'v': return 37;
    case '&': return 45;
    case '*': return 39;
    case '<': return 41;
    case '=': return 47;
    case '>': return 40;
    case 'A': return 11;
    case 'B': return 10;
    case 'C': return 21;
    case 'D': return 15;
    case 'E':
    case 'e': return 36;
    case 'F':
    case 'f': return 23;
    case 'L': return 6;
    case 'R': return 3;
    case 'S':
    case 'a': return 14;
    case 'T': return 8;
    case 'U': return 17;
    case 'W': return 32;
    case 'X': return 34;
    case 'Y':
    case 'y': return 38;
    case 'Z': return 50;
    case 'l': return 4;
    case 'u': return 33;
    case 0xB1: return 48;
    case 0xB2: return 43;
    case 0xB3: return 42;
    case 0xC7: return 49;
    default: return 0;
  }
}

std::vector<uint8_t> VMakeGRAM::Build() {
  Rewind();
  std::vector<uint8_t> out;
  Append(out, int16_t(0));
  Append(out, int16_t(0));
  int16_t commands = 0;
  std::string line;
  while (ReadLine(line)) {
    std::string text = WithoutComment(line);
    int16_t result = kNoResultCode, length = 0;
    size_t start = 0;
    while (start < text.size() && uint8_t(text[start]) <= 32) ++start;
    if (start + 1 < text.size() && text[start + 1] == '<') {
      result = text[start] == 'L' ? kLongResultCode : CodeOfLetter(text[start]);
    } else if (start < text.size() && text[start] == 'a') {
      size_t d = start + 1;
      int n = 0, digits = 0;
      while (d < text.size() && digits < 2 && text[d] >= '0' && text[d] <= '9') n = n * 10 + (text[d++] - '0'), ++digits;
      if (digits > 0 && d < text.size() && text[d] == '<') {
        result = kFixedStringResultCode;
        length = int16_t(n);
      }
    }
    size_t colon = text.rfind(':');
    std::vector<Node> nodes;
    if (colon != std::string::npos) nodes = ParseSyntax(text.substr(colon + 1));
    std::vector<GramNode> gram;
    for (const Node& n : nodes) {
      GramNode g{};
      g.code = CodeOfLetter(n.letter);
      g.alternative = GramLink(n.alternative);
      g.next = GramLink(n.next);
      g.otherNext = n.otherNext;
      g.optional = n.optional != 0;
      g.linkMode = n.linkMode;
      g.flags = uint8_t((n.optional ? 0x80 : 0) | (n.separatorCheck ? 0x40 : 0) | (n.linkMode & 3) |
                        (n.firstOfRepeat ? 0x10 : 0));
      gram.push_back(g);
    }
    for (size_t i = 0; i + 1 < gram.size(); ++i) {
      int16_t next = gram[i].next;
      bool finish = CanFinish(gram, next, 0);
      if (!finish && next >= 1 && next <= int16_t(gram.size())) {
        const GramNode& after = gram[size_t(next - 1)];
        finish = (after.alternative != kGramNone && CanFinish(gram, after.alternative, 0)) ||
                 (after.linkMode == 1 && CanFinish(gram, after.otherNext, 0));
      }
      if (!finish) gram[i].flags = uint8_t(gram[i].flags | 0x20);
    }
    Append(out, int16_t(gram.size()));
    Append(out, result);
    Append(out, length);
    for (const GramNode& g : gram) {
      Append(out, g.code);
      out.push_back(uint8_t(g.alternative));
      out.push_back(uint8_t(g.next));
      Append(out, g.otherNext);
      out.push_back(g.flags);
      out.push_back(0);
    }
    ++commands;
  }
  Store(out, 2, commands);
  return out;
}

int16_t VMakeGRAM::Build(VResourceFile& file, const VString& name) {
  std::vector<uint8_t> data = Build();
  return file.AddResourceData(kGrammarType, 1, &name, data.data(), int32_t(data.size()));
}
