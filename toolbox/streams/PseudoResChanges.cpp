// PseudoResChanges: an unbalanced binary search tree of nodes in porting-layer handles, keyed by id
// and then by type. Nodes live until the register is set empty again, which the programs do once,
// at start-up.
#include "toolbox/streams/PseudoResChanges.h"

#include <unordered_set>

#include "platform/porting/TbMemory.h"
#include "toolbox/streams/PseudoResources.h"
#include "toolbox/streams/StreamsState.h"

namespace {

// A handle disposed of may come back as another one under the same address, still marked: that
// costs the other a comparison, never a stale answer. The set is bounded by the handles there are.
std::unordered_set<TbHandle>& HandedOut() {
  auto& handles = CurrentStreamsState().changes.handedOut;
  if (!handles) handles = std::make_unique<std::unordered_set<TbHandle>>();
  return *handles;
}

CacheLookUp& LookUp() { return CurrentStreamsState().changes.cacheLookUp; }

void Mark(TbHandle data) {
  if (HandedOut().insert(data).second) ++gPseudoResHandOuts;
}

}  // namespace

void NotePseudoResourceHandedOut(TbHandle data) {
  if (!data) return;
  CacheLookUp& l = LookUp();
  if (!l.running) {
    Mark(data);
    return;
  }
  if (data == l.held) {
    ++l.times;
    return;
  }
  if (l.held) Mark(l.held);
  l.held = data;
  l.times = 1;
}

TbHandle GetPseudoResourceForCache(TbTypeCode type, int16_t id, bool includeProtected) {
  const CacheLookUp outer = LookUp();
  LookUp() = CacheLookUp{true, nullptr, 0};
  TbHandle data = GetPseudoResource(type, id, includeProtected);
  const CacheLookUp done = LookUp();
  LookUp() = outer;
  if (done.held && (done.held != data || done.times > 1)) NotePseudoResourceHandedOut(done.held);
  return data;
}

bool WasPseudoResourceHandedOut(TbHandle data) { return HandedOut().count(data) != 0; }

void ForgetPseudoResourceHandOut(TbHandle data) { HandedOut().erase(data); }

void DisposeLoadedBlock(TbHandle* block, TbHandle kept) {
  if (*block && *block != kept) {
    ForgetPseudoResourceHandOut(*block);
    TbDisposeHandle(*block);
  }
  *block = nullptr;
  NotePseudoResourceChange();
}

namespace {

struct ChangeNode {
  TbHandle left;
  TbHandle right;
  TbTypeCode type;
  int16_t id;
  uint16_t count;
};

TbHandle& Root() { return CurrentStreamsState().changes.root; }

ChangeNode& NodeOf(TbHandle h) { return *reinterpret_cast<ChangeNode*>(*h); }

// Key order: the id first (signed), then the type (unsigned).
bool KeyIsSmaller(const ChangeNode& node, TbTypeCode type, int16_t id) {
  if (node.id != id) return node.id < id;
  return node.type < type;
}

// The link where the key's node is or belongs; null link variable when the key is absent.
TbHandle* FindLink(TbTypeCode type, int16_t id) {
  TbHandle* link = &Root();
  while (*link) {
    ChangeNode& node = NodeOf(*link);
    if (node.type == type && node.id == id) return link;
    link = KeyIsSmaller(node, type, id) ? &node.right : &node.left;
  }
  return link;
}

// Without recursion, as the tree may be as deep as it has nodes: left children are rotated up
// until the node at hand has none, then it goes.
void DisposeTree(TbHandle h) {
  while (h) {
    ChangeNode& node = NodeOf(h);
    if (TbHandle left = node.left) {
      node.left = NodeOf(left).right;
      NodeOf(left).right = h;
      h = left;
    } else {
      TbHandle next = node.right;
      TbDisposeHandle(h);
      h = next;
    }
  }
}

}  // namespace

void NoteResourceChange(TbTypeCode type, int16_t id) {
  TbHandle* link = FindLink(type, id);
  if (*link) {
    ++NodeOf(*link).count;
    return;
  }
  TbHandle node = TbNewHandle(sizeof(ChangeNode));
  if (!node) return;  // the change goes uncounted; the caller's own work is not affected
  NodeOf(node) = ChangeNode{nullptr, nullptr, type, id, 1};
  *link = node;
}

uint16_t ResourceChangeCount(TbTypeCode type, int16_t id) {
  TbHandle* link = FindLink(type, id);
  return *link ? NodeOf(*link).count : 0;
}

void ResetResourceChanges() {
  DisposeTree(Root());
  Root() = nullptr;
}
