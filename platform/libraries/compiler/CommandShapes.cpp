// The walk below follows the interpreter's parse of a command's parameters node by node: a value
// node evaluates the next argument once and tries its kind (a value that does not fit stays for the
// next value node), a reference node reads the argument again, an operator node never fits an
// argument of compiled code, a code node takes the rest of the line. Where a value may or may not
// fit, both ways are walked.
#include "platform/libraries/compiler/CommandShapes.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <tuple>

namespace q9c {

namespace {

constexpr uint8_t kEnd = 0, kAnyValue = 9, kLastValue = 10, kFirstReference = 11, kLastReference = 19;
constexpr uint8_t kFirstOperator = 20, kLastOperator = 30, kCode = 31;
constexpr int32_t kNodeSize = 12;
constexpr int32_t kMostWalks = 512;  // the walk recurses at each way: its depth stays small
constexpr size_t kMostKindsTried = 4;

bool IsValueKind(uint8_t k) { return k >= 1 && k <= kLastValue; }
bool IsReferenceKind(uint8_t k) { return k >= kFirstReference && k <= kLastReference; }
// The reference kinds a variable fits: variable; variable or field; with a method parameter.
bool TakesVariable(uint8_t k) { return k == 11 || k == 13 || k == 18 || k == 19; }
bool TakesParameter(uint8_t k) { return k == 16 || k == 18 || k == 19; }

struct Record {
  bool reference = false;
  std::vector<uint8_t> tried;  // the value kinds tried, the last the one that fitted
  int32_t evaluations = 0;
  bool operator<(const Record& o) const { return std::tie(reference, tried) < std::tie(o.reference, o.tried); }
};

struct State {
  int16_t node = 1;
  size_t at = 0;  // the next argument
  bool pending = false;
  bool closed = false;
  bool first = true;
  int32_t steps = 0;
  std::vector<Record> records;
};

}  // namespace

bool CommandShapes::Nodes(int16_t command, std::vector<Node>& nodes) const {
  nodes.clear();
  const int64_t size = int64_t(fSyntax.size());
  if (command < 1 || size < 4) return false;
  int32_t count;
  std::memcpy(&count, fSyntax.data(), 4);
  if (command > count || 4 + 4 * int64_t(command) + 4 > size) return false;
  int32_t offset;
  std::memcpy(&offset, fSyntax.data() + 4 * int64_t(command), 4);
  if (offset < 0 || int64_t(offset) + 4 > size) return false;
  int16_t nodeCount;
  std::memcpy(&nodeCount, fSyntax.data() + offset, 2);
  if (nodeCount < 0 || int64_t(offset) + 4 + int64_t(nodeCount) * kNodeSize > size) return false;
  const uint8_t* at = fSyntax.data() + offset + 4;
  for (int16_t i = 0; i < nodeCount; ++i, at += kNodeSize) {
    Node n;
    n.kind = at[0];
    std::memcpy(&n.alternative, at + 2, 2);
    n.optional = at[4];
    n.linkMode = at[5];
    std::memcpy(&n.next, at + 8, 2);
    std::memcpy(&n.otherNext, at + 10, 2);
    nodes.push_back(n);
  }
  return true;
}

namespace {

enum class Step : uint8_t { kGoOn, kDead, kDone };

// The next node after one that matched or not, as the interpreter's walk takes it.
template <class Node>
Step Advance(const std::vector<Node>& nodes, State& s, bool matched) {
  const Node& node = nodes[size_t(s.node - 1)];
  const uint8_t mode = node.linkMode;
  int16_t successor;
  if (matched) {
    successor = (mode == 2 || mode == 3) ? node.otherNext : (mode == 1 && node.next == -1) ? s.node : node.next;
  } else if (node.alternative != -1) {
    successor = node.alternative;
  } else if (node.optional) {
    successor = mode == 3 ? int16_t(s.node + 1) : mode == 2 ? node.otherNext : node.next;
    if (successor == -1) return s.closed ? Step::kDone : Step::kDead;
  } else if (mode == 3) {
    successor = int16_t(s.node + 1);
  } else if (mode == 1) {
    successor = node.otherNext;
  } else if (mode == 2) {
    successor = node.next;
  } else {
    return Step::kDead;
  }
  s.node = successor;
  return Step::kGoOn;
}

template <class Node>
class Walker {
 public:
  Walker(const std::vector<Node>& nodes, const std::vector<ArgForm>& forms) : fNodes(nodes), fForms(forms) {}

  void Walk(State s) {
    const size_t n = fForms.size();
    const int16_t count = int16_t(fNodes.size());
    if (++fWalks > kMostWalks) return Refuse("a command whose syntax has too many ways");
    for (;;) {
      if (fRefused) return;
      if (s.node < 1 || s.node > count) return Done(s);
      if (++s.steps > 64 * int32_t(count) + 64) return;  // a syntax error: that walk ends
      const Node& node = fNodes[size_t(s.node - 1)];
      const uint8_t kind = node.kind;
      const bool wasFirst = s.first;
      s.first = false;
      bool matched = false;
      // A value refused by a node was read on trial: any node after it may take or read it again.
      if (s.closed && kind != kEnd && !s.pending) {
        matched = false;
      } else if (kind == kEnd) {
        matched = !wasFirst;
      } else if (IsValueKind(kind)) {
        Record& r = s.records[s.at];
        if (!s.pending) {
          if (++r.evaluations > 1 && fForms[s.at] == ArgForm::kOther)
            return Refuse("a parameter the interpreter evaluates twice");
          s.pending = true;
          if (s.at + 1 == n) s.closed = true;
        }
        r.tried.push_back(kind);
        if (kind != kAnyValue) {
          // The way where the value fits, then on here with it not fitting.
          State fits = s;
          ++fits.at;
          fits.pending = false;
          if (Go(fits, true)) Walk(std::move(fits));
          if (fRefused) return;
          matched = false;
        } else {
          ++s.at;
          s.pending = false;
          matched = true;
        }
      } else if (IsReferenceKind(kind)) {
        if (s.pending) {
          s.pending = false;
          s.closed = false;
        }
        const ArgForm form = fForms[s.at];
        if (form == ArgForm::kParameter && TakesParameter(kind)) return Refuse("a method parameter given by reference");
        if (form == ArgForm::kOther) return Refuse("an expression where a reference may be taken");
        if (form == ArgForm::kVariable && TakesVariable(kind)) {
          s.records[s.at].reference = true;
          ++s.at;
          s.closed = s.at == n;
          matched = true;
        }
      } else if (kind >= kFirstOperator && kind <= kLastOperator) {
        // An operator sign never begins an argument of compiled code; the value is read again.
        if (s.pending) {
          s.pending = false;
          s.closed = false;
        }
      } else if (kind == kCode) {
        return Refuse("a command that takes code");
      }
      if (!Go(s, matched)) return;
    }
  }

  bool Refused() const { return fRefused; }
  const std::string& Reason() const { return fReason; }
  const std::vector<std::vector<Record>>& Complete() const { return fComplete; }

 private:
  // false when the walk is over (ended in a syntax error, or complete and kept).
  bool Go(State& s, bool matched) {
    switch (Advance(fNodes, s, matched)) {
      case Step::kGoOn: return true;
      case Step::kDead: return false;
      case Step::kDone: Done(s); return false;
    }
    return false;
  }
  void Done(State& s) {
    if (s.at == fForms.size() && !s.pending) {
      fComplete.push_back(s.records);
    } else if (s.pending && s.at + 1 == fForms.size()) {
      // The last value read fits no node: the interpreter's syntax error, and that walk ends.
    } else {
      Refuse("a command that takes fewer parameters than given");
    }
  }
  void Refuse(const char* because) {
    if (!fRefused) fReason = because;
    fRefused = true;
  }

  const std::vector<Node>& fNodes;
  const std::vector<ArgForm>& fForms;
  std::vector<std::vector<Record>> fComplete;
  int32_t fWalks = 0;
  bool fRefused = false;
  std::string fReason;
};

}  // namespace

bool CommandShapes::Shape(int16_t command, const std::vector<ArgForm>& forms, bool parenthesised,
                          std::vector<ParamShape>& out, std::string* why) const {
  out.clear();
  std::vector<Node> nodes;
  if (!Nodes(command < 0 ? int16_t(-command) : command, nodes)) {
    *why = "a command without syntax";
    return false;
  }
  const size_t n = forms.size();
  if (!parenthesised) {
    if (!nodes.empty() && nodes[0].kind != kEnd) {
      *why = "a command without its parameters";
      return false;
    }
    return true;
  }
  if (n == 0 || nodes.empty()) {
    *why = "a command with empty parentheses";
    return false;
  }
  Walker<Node> walker(nodes, forms);
  State start;
  start.records.resize(n);
  walker.Walk(std::move(start));
  if (walker.Refused()) {
    *why = walker.Reason();
    return false;
  }
  const std::vector<std::vector<Record>>& complete = walker.Complete();
  std::set<std::vector<Record>> distinct(complete.begin(), complete.end());
  if (distinct.empty()) {
    *why = "a command whose syntax takes no such parameters";
    return false;
  }
  size_t product = 1;
  for (size_t p = 0; p < n; ++p) {
    const bool reference = distinct.begin()->at(p).reference;
    std::set<std::vector<uint8_t>> tried;
    std::vector<uint8_t> longest;
    for (const std::vector<Record>& walk : distinct) {
      const Record& r = walk[p];
      if (r.reference != reference || (r.reference && !r.tried.empty())) {
        *why = "a parameter that is a value or a reference as its value goes";
        return false;
      }
      tried.insert(r.tried);
      if (r.tried.size() > longest.size()) longest = r.tried;
    }
    for (const std::vector<uint8_t>& t : tried) {
      if (!std::equal(t.begin(), t.end(), longest.begin())) {
        *why = "a parameter whose kinds depend on the others";
        return false;
      }
    }
    if (longest.size() > kMostKindsTried) {
      *why = "a parameter of too many kinds";
      return false;
    }
    product *= tried.size();
    ParamShape shape;
    shape.kind = reference ? ParamClass::kReference : ParamClass::kValue;
    for (size_t k = 0; k < longest.size(); ++k) shape.valueKinds |= uint32_t(longest[k]) << (8 * k);
    out.push_back(shape);
  }
  if (product != distinct.size()) {
    out.clear();
    *why = "a parameter whose kinds depend on the others";
    return false;
  }
  return true;
}

}  // namespace q9c
