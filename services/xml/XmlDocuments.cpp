// XmlDocuments: the manager's lists and the bounded parse. Xerces-C throws its own exceptions; they are
// caught here and become a recorded problem, so nothing escapes into the language.
#include "services/xml/XmlDocuments.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string_view>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/Wrapper4InputSource.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/TransService.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "services/web/WebText.h"
#include "services/xml/XmlCastAnswers.h"
#include "services/xml/HttpClient.h"
#include "services/xml/XmlState.h"

using namespace xercesc;

// Under the address sanitizer every block of a tree comes from the ordinary heap, where it watches
// each one (g++ says so through a macro, clang through __has_feature).
#if defined(__SANITIZE_ADDRESS__)
#define Q9_XML_ORDINARY_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Q9_XML_ORDINARY_HEAP 1
#endif
#endif

// The regions of closed documents' trees, kept for the next parse (a gigabyte at most, the oldest
// unmapped first) so that it finds its pages already mapped. Their pages are left to the kernel to
// take back when it needs memory; a later parse then has them mapped again.
class XmlSpareRegions {
 public:
  struct Region {
    char* start;
    size_t size;
  };
  XmlSpareRegions() = default;
  XmlSpareRegions(const XmlSpareRegions&) = delete;
  XmlSpareRegions& operator=(const XmlSpareRegions&) = delete;
  ~XmlSpareRegions() {
    for (const Region& r : fRegions) munmap(r.start, r.size);
  }
  void Keep(const Region& r) {
#ifdef MADV_FREE
    madvise(r.start, r.size, MADV_FREE);
#endif
    fRegions.push_back(r);
    fBytes += r.size;
    while (fBytes > kMostSpareBytes && !fRegions.empty()) {
      munmap(fRegions.front().start, fRegions.front().size);
      fBytes -= fRegions.front().size;
      fRegions.erase(fRegions.begin());
    }
  }
  // The smallest kept region of at least the size, taken out; false when none is.
  bool Take(size_t least, Region* out) {
    auto best = fRegions.end();
    for (auto it = fRegions.begin(); it != fRegions.end(); ++it)
      if (it->size >= least && (best == fRegions.end() || it->size < best->size)) best = it;
    if (best == fRegions.end()) return false;
    *out = *best;
    fBytes -= best->size;
    fRegions.erase(best);
    return true;
  }

 private:
  static constexpr size_t kMostSpareBytes = size_t(1) << 30;
  std::vector<Region> fRegions;
  size_t fBytes = 0;
};

namespace {
std::shared_ptr<XmlSpareRegions> SpareRegions() {
  auto& spare = CurrentXmlState().spareRegions;
  if (!spare) spare = std::make_shared<XmlSpareRegions>();
  return spare;
}
}  // namespace

// Every allocation of one document's parser and tree, counted against its budget: a document whose
// entities multiply (one entity used a million times, or entities of entities) runs out of budget
// instead of out of the machine's memory. Refusing stops once the parse is over, so that releasing
// the parser can always free what it holds.
class XmlMemoryBudget : public MemoryManager {
 public:
  // The tree's space is first set aside for what a document of that size usually builds.
  XmlMemoryBudget(int64_t budget, int64_t documentBytes)
      : fBudget(budget),
        fSpare(SpareRegions()),
        fFirstRegion(size_t(std::clamp<int64_t>(documentBytes * kTreeBytesPerByte, 0, std::min(budget, kMostFirstRegion)))) {
    fSecurity.setEntityExpansionLimit(kMostEntityExpansions);
  }
  ~XmlMemoryBudget() override {
    for (const Region& r : fRegions) fSpare->Keep(r);
  }
  XmlMemoryBudget(const XmlMemoryBudget&) = delete;
  XmlMemoryBudget& operator=(const XmlMemoryBudget&) = delete;
  MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }
  void* allocate(XMLSize_t size) override {
    if (fRefusing && fUsed + int64_t(size) > fBudget) throw OutOfMemoryException();
#if defined(Q9_XML_ORDINARY_HEAP)
    uint64_t* block = nullptr;
#else
    uint64_t* block = size >= kLargeBlock ? TakeLarge(size) : nullptr;
#endif
    if (!block) {
      block = static_cast<uint64_t*>(::operator new(size + kHeader));
      block[1] = 0;
    }
    block[0] = size;
    fUsed += int64_t(size);
    return reinterpret_cast<char*>(block) + kHeader;
  }
  void deallocate(void* p) override {
    if (!p) return;
    auto* block = reinterpret_cast<uint64_t*>(static_cast<char*>(p) - kHeader);
    fUsed -= int64_t(block[0]);
    if (block[1] == kRegionMark) fFree.emplace(block[0], block);
    else ::operator delete(block);
  }
  void StopRefusing() { fRefusing = false; }
  SecurityManager* Security() { return &fSecurity; }

 private:
  // The tree's heap takes its memory in blocks of up to half a megabyte: those are carved from a few
  // large regions, each block's pages mapped in one call as it is handed out, and the regions go on
  // to the next parse when the document closes. (Huge pages were tried: on a machine without free
  // 2 MB blocks each fault waits for the kernel to compact memory, and the parse took four times as
  // long.)
  static constexpr XMLSize_t kLargeBlock = XMLSize_t(128) << 10;
  static constexpr size_t kHeader = 16;  // the size, and the mark of a block carved from a region
  static constexpr uint64_t kRegionMark = 0x51394152454e41ull;
  static constexpr size_t kRegionUnit = size_t(2) << 20;
  static constexpr size_t kLeastRegion = size_t(8) << 20;
  static constexpr int64_t kTreeBytesPerByte = 20;
  static constexpr int64_t kMostFirstRegion = int64_t(2) << 30;

  using Region = XmlSpareRegions::Region;

  uint64_t* TakeLarge(size_t size) {
    const size_t need = (size + kHeader + 63) & ~size_t(63);
    if (const auto reused = fFree.lower_bound(size); reused != fFree.end() && reused->first <= size + size / 8) {
      uint64_t* block = reused->second;
      fFree.erase(reused);
      return block;
    }
    if (fRegions.empty() || fRegions.back().size - fFill < need) {
      if (fNoRegions) return nullptr;
      size_t wanted = std::max(fRegions.empty() ? std::max(fFirstRegion, kLeastRegion) : fRegions.back().size * 2, need);
      // A machine that cannot set that much aside gives less; one that gives nothing leaves the
      // blocks to the ordinary heap.
      while (!MapRegion(wanted))
        if ((wanted /= 2) < need) {
          fNoRegions = true;
          return nullptr;
        }
    }
    char* at = fRegions.back().start + fFill;
    fFill += need;
    Prefault(at, need);
    auto* block = reinterpret_cast<uint64_t*>(at);
    block[1] = kRegionMark;
    return block;
  }

  // A region of closed documents' tree, else a new one.
  bool MapRegion(size_t size) {
    size = (size + kRegionUnit - 1) & ~(kRegionUnit - 1);
    Region region{};
    if (!fSpare->Take(size, &region)) {
      void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
      if (mapped == MAP_FAILED) return false;
      region = {static_cast<char*>(mapped), size};
    }
    fRegions.push_back(region);
    fFill = 0;
    return true;
  }

  static void Prefault(void* block, size_t size) {
#ifdef MADV_POPULATE_WRITE
    const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
    const uintptr_t from = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + size) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
#else
    (void)block;
    (void)size;
#endif
  }

  int64_t fBudget;
  int64_t fUsed = 0;
  bool fRefusing = true;
  SecurityManager fSecurity;
  std::shared_ptr<XmlSpareRegions> fSpare;
  size_t fFirstRegion;
  std::vector<Region> fRegions;
  size_t fFill = 0;
  bool fNoRegions = false;
  std::multimap<size_t, uint64_t*> fFree;  // large blocks given back, for a later one of about their size
};

namespace {

constexpr char kReferenceNone[] = "0000000000000000";

XmlState& State() { return CurrentXmlState(); }

// The library's interfaces as the parse's own classes derive from them.
using DOMQ9ErrorHandler = DOMErrorHandler;
using DOMQ9EntityResolver = DOMLSResourceResolver;

// Records every problem (the last one stays); a warning lets the parse go on.
class DOMQ9ImplErrorHandler : public DOMQ9ErrorHandler {
 public:
  explicit DOMQ9ImplErrorHandler(XmlParseProblem* problem) : fProblem(problem) {}
  bool handleError(const DOMError& error) override {
    fProblem->message = XmlToUtf8(error.getMessage());
    if (const DOMLocator* at = error.getLocation()) {
      fProblem->line = int32_t(std::min<XMLFileLoc>(at->getLineNumber(), INT32_MAX));
      fProblem->column = int32_t(std::min<XMLFileLoc>(at->getColumnNumber(), INT32_MAX));
    }
    fProblem->recorded = true;
    if (error.getSeverity() == DOMError::DOM_SEVERITY_WARNING) return true;
    fFailed = true;
    return false;
  }
  // The parser may still answer a part of the document after an error: it is not taken.
  bool Failed() const { return fFailed; }

 private:
  XmlParseProblem* fProblem;
  bool fFailed = false;
};

// A memory source over the bytes (not copied: they outlive the parse), wrapped for the DOM builder.
DOMLSInput* MakeMemInputSource(const std::string& bytes, const char* systemId) {
  return new Wrapper4InputSource(
      new MemBufInputSource(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), systemId, false));
}

// What a location names: the HTTP client reads a network place (within its answer limit) into
// *bytes, then served from memory; any other location is a local file. Null with *failure set
// when the network place could not be read.
DOMLSInput* MakeFileOrURLInputSource(const std::string& location, std::string* bytes, std::string* failure) {
  if (IsXmlUrl(location)) {
    XmlParseProblem problem;
    if (!FetchXmlFromUrl(location, bytes, &problem)) {
      *failure = problem.message;
      return nullptr;
    }
    return MakeMemInputSource(*bytes, location.c_str());
  }
  const std::basic_string<XMLCh> path = Utf8ToXml(location);
  return new Wrapper4InputSource(new LocalFileInputSource(path.c_str()));
}

bool IsNetworkSystemId(const XMLCh* systemId, const XMLCh* baseUri) {
  const std::string id = XmlToUtf8(systemId);
  const size_t colon = id.find("://");
  if (colon != std::string::npos) {
    std::string scheme = id.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return scheme != "file";
  }
  // A relative name takes the place of the document that names it.
  return baseUri && IsXmlUrl(XmlToUtf8(baseUri));
}

// With validation: every entity the parser asks for is the substitute DTD when the command gave
// one; without it, the document's own DTD and entities are read from files only. A place on the
// network that the document names is never fetched: it reads as empty and the parse is told why.
class DTDRedirectHandlers : public DOMQ9EntityResolver {
 public:
  explicit DTDRedirectHandlers(std::string dtd) : fDtd(std::move(dtd)) {}
  DOMLSInput* resolveResource(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh* systemId,
                              const XMLCh* baseUri) override {
    if (fDtd.empty()) {
      if (!IsNetworkSystemId(systemId, baseUri)) return nullptr;
      if (fFailure.empty()) fFailure = "The document names " + XmlToUtf8(systemId) + ", which is not read from the network.";
      return MakeMemInputSource(fNothing, "Blob");
    }
    if (fDtd.find("<?xml") != std::string::npos) return MakeMemInputSource(fDtd, "Blob");
    if (!fFetched) {
      fFetched = true;
      fSource = fDtd;
      if (IsXmlUrl(fDtd)) {
        std::string failure;
        std::unique_ptr<DOMLSInput> fetched(MakeFileOrURLInputSource(fDtd, &fBytes, &failure));
        if (!fetched) fFailure = failure;
      }
    }
    if (!fFailure.empty()) return MakeMemInputSource(fNothing, "Blob");
    if (IsXmlUrl(fSource)) return MakeMemInputSource(fBytes, fSource.c_str());
    std::string unused, failure;
    return MakeFileOrURLInputSource(fSource, &unused, &failure);
  }
  // Why the parse could not have what it asked for; empty when it had it.
  const std::string& Failure() const { return fFailure; }

 private:
  std::string fDtd, fSource, fBytes, fFailure;
  const std::string fNothing;
  bool fFetched = false;
};

void Configure(DOMLSParser* builder, const XmlParseOptions& options, bool declaresType, XmlMemoryBudget& memory,
               DOMErrorHandler* errors, DOMLSResourceResolver* resolver) {
  DOMConfiguration* c = builder->getDomConfig();
  // A document without a DOCTYPE declares no entity and needs no grammar: the well-formedness scanner
  // reads it faster (it would count the predefined entities as expansions, which cannot multiply).
  const bool plain = !options.validate && !declaresType;
  if (plain) c->setParameter(XMLUni::fgXercesScannerName, XMLUni::fgWFXMLScanner);
  else c->setParameter(XMLUni::fgXercesSecurityManager, memory.Security());
  c->setParameter(XMLUni::fgDOMNamespaces, true);
  c->setParameter(XMLUni::fgDOMEntities, true);
  c->setParameter(XMLUni::fgXercesValidationErrorAsFatal, true);
  c->setParameter(XMLUni::fgXercesContinueAfterFatalError, false);
  c->setParameter(XMLUni::fgDOMValidate, options.validate);
  c->setParameter(XMLUni::fgDOMErrorHandler, errors);
  if (options.validate) {
    if (resolver) c->setParameter(XMLUni::fgDOMResourceResolver, resolver);
  } else {
    // Nothing outside the document is read: no DTD, no external entity, whatever it names.
    c->setParameter(XMLUni::fgXercesLoadExternalDTD, false);
    c->setParameter(XMLUni::fgXercesDisableDefaultEntityResolution, true);
  }
}

// The deepest nesting of the document's elements, read from its bytes before the parser sees them
// (the parser's time grows with the square of the depth); stops once past the bound. Comments,
// CDATA sections, processing instructions and declarations are passed over, quotes respected. A
// UTF-16 document is read without its zero bytes.
struct ScannedShape {
  int32_t depth = 0;
  bool declaresType = false;  // a DOCTYPE, which only the full scanner reads
};

ScannedShape ScanShape(std::string_view bytes) {
  std::string narrow;
  if (bytes.size() >= 2 && (bytes[0] == '\0' || bytes[1] == '\0' || uint8_t(bytes[0]) >= 0xFE)) {
    for (char c : bytes)
      if (c != '\0') narrow += c;
    bytes = narrow;
  }
  const auto skipTo = [&](size_t at, std::string_view end) {
    const size_t found = bytes.find(end, at);
    return found == std::string_view::npos ? bytes.size() : found + end.size();
  };
  // The position after the '>' that ends a tag or declaration, quotes and brackets respected.
  const auto tagEnd = [&](size_t at, bool* selfClosing) {
    char quote = 0;
    int32_t brackets = 0;
    for (; at < bytes.size(); ++at) {
      const char c = bytes[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '[') {
        ++brackets;
      } else if (c == ']') {
        --brackets;
      } else if (c == '>' && brackets <= 0) {
        *selfClosing = at > 0 && bytes[at - 1] == '/';
        return at + 1;
      }
    }
    return at;
  };
  int32_t depth = 0, deepest = 0;
  size_t at = 0;
  bool selfClosing = false, declaresType = false;
  while (deepest <= kMostXmlDepth && (at = bytes.find('<', at)) != std::string_view::npos) {
    const std::string_view rest = bytes.substr(at);
    if (rest.starts_with("<!--")) {
      at = skipTo(at + 4, "-->");
    } else if (rest.starts_with("<![CDATA[")) {
      at = skipTo(at + 9, "]]>");
    } else if (rest.starts_with("<?")) {
      at = skipTo(at + 2, "?>");
    } else if (rest.starts_with("<!")) {
      declaresType = true;
      at = tagEnd(at + 2, &selfClosing);
    } else if (rest.starts_with("</")) {
      --depth;
      at = tagEnd(at + 2, &selfClosing);
    } else {
      at = tagEnd(at + 1, &selfClosing);
      if (!selfClosing) deepest = std::max(deepest, ++depth);
    }
  }
  return {deepest, declaresType};
}

void CopyDocumentTexts(XMLQ9Doc& doc) {
  DOMDocument* d = doc.Document();
  if (const DOMDocumentType* type = d->getDoctype()) {
    doc.doctypePublicId = XmlToUtf8(type->getPublicId());
    doc.doctypeSystemId = XmlToUtf8(type->getSystemId());
    doc.doctypeName = XmlToUtf8(type->getName());
  }
  doc.encoding = XmlToUtf8(d->getXmlEncoding());
  if (doc.encoding.empty()) doc.encoding = XmlToUtf8(d->getInputEncoding());
  doc.version = XmlToUtf8(d->getXmlVersion());
  doc.documentUri = XmlToUtf8(d->getDocumentURI());
}

void Refuse(XmlParseProblem* problem, const std::string& message) {
  problem->message = message;
  problem->line = problem->column = 0;
  problem->recorded = true;
}

// One parse from the input, the builder released and the problem recorded on every failure.
XMLQ9Doc* Parse(DOMLSInput& input, int64_t size, bool declaresType, const XmlParseOptions& options,
                XmlParseProblem* problem) {
  XMLLibraryInit();
  auto memory = std::make_unique<XmlMemoryBudget>(kXmlMemoryBase + kXmlMemoryPerByte * size, size);
  static const XMLCh kLs[] = {chLatin_L, chLatin_S, chNull};
  DOMImplementation* implementation = DOMImplementationRegistry::getDOMImplementation(kLs);
  DOMLSParser* builder = nullptr;
  DOMQ9ImplErrorHandler errors(problem);
  std::unique_ptr<DTDRedirectHandlers> resolver;
  if (options.validate) resolver = std::make_unique<DTDRedirectHandlers>(options.dtd);
  try {
    builder = implementation->createLSParser(DOMImplementationLS::MODE_SYNCHRONOUS, nullptr, memory.get());
    Configure(builder, options, declaresType, *memory, &errors, resolver.get());
    DOMDocument* document = builder->parse(&input);
    memory->StopRefusing();
    builder->getDomConfig()->setParameter(XMLUni::fgDOMErrorHandler, static_cast<const void*>(nullptr));
    builder->getDomConfig()->setParameter(XMLUni::fgDOMResourceResolver, static_cast<const void*>(nullptr));
    // What the document could not have is told, even when the rest would have done without it.
    if (resolver && !resolver->Failure().empty()) {
      Refuse(problem, resolver->Failure());
    } else if (!errors.Failed() && document && document->getDocumentElement()) {
      XMLQ9Doc* doc = CurrentXMLMgr().AddDocument(builder, document, std::move(memory), false);
      CopyDocumentTexts(*doc);
      doc->problem = *problem;
      return doc;
    } else if (!errors.Failed()) {
      Refuse(problem, "The document has no root element.");
    }
  } catch (const OutOfMemoryException&) {
    Refuse(problem, "The document needs more memory than its size allows.");
  } catch (const XMLException& e) {
    Refuse(problem, XmlToUtf8(e.getMessage()));
  } catch (const DOMException& e) {
    Refuse(problem, XmlToUtf8(e.getMessage()));
  }
  memory->StopRefusing();
  if (builder) builder->release();
  XMLPlatformUtils::Terminate();
  return nullptr;
}

}  // namespace

XMLQ9Doc::XMLQ9Doc(uint32_t identity, DOMLSParser* builder, DOMDocument* document,
                   std::unique_ptr<XmlMemoryBudget> memory, bool ownsDocument)
    : fIdentity(identity), fBuilder(builder), fDocument(document), fMemory(std::move(memory)),
      fOwnsDocument(ownsDocument) {}

XMLQ9Doc::~XMLQ9Doc() {
  if (fBuilder) fBuilder->release();
  if (fOwnsDocument && fDocument) fDocument->release();
  fMemory.reset();
  XMLPlatformUtils::Terminate();
}

uint32_t XMLQ9Doc::NodeIdentity(DOMNode* node) {
  if (!node) return 0;
  const auto found = fIdentities.find(node);
  if (found != fIdentities.end()) return found->second;
  const uint32_t identity = NewXmlIdentity();
  fIdentities[node] = identity;
  fNodes[identity] = node;
  return identity;
}

DOMNode* XMLQ9Doc::NodeOf(uint32_t identity) const {
  const auto found = fNodes.find(identity);
  return found == fNodes.end() ? nullptr : found->second;
}

void XMLQ9Doc::ForgetSubtree(DOMNode* node) {
  std::vector<DOMNode*> todo{node};
  while (!todo.empty()) {
    DOMNode* n = todo.back();
    todo.pop_back();
    const auto found = fIdentities.find(n);
    if (found != fIdentities.end()) {
      fNodes.erase(found->second);
      fIdentities.erase(found);
    }
    for (DOMNode* child = n->getFirstChild(); child; child = child->getNextSibling()) todo.push_back(child);
  }
}

XMLQ9Doc* XMLMgr::AddDocument(DOMLSParser* builder, DOMDocument* document, std::unique_ptr<XmlMemoryBudget> memory,
                              bool ownsDocument) {
  fDocuments.push_back(std::make_unique<XMLQ9Doc>(NewXmlIdentity(), builder, document, std::move(memory), ownsDocument));
  return fDocuments.back().get();
}

XMLQ9Doc* XMLMgr::AddCreatedDocument(DOMDocument* document) { return AddDocument(nullptr, document, nullptr, true); }

XMLQ9Doc* XMLMgr::FindDocument(uint32_t identity) const {
  if (identity == 0) return nullptr;
  for (const auto& d : fDocuments)
    if (d->Identity() == identity) return d.get();
  return nullptr;
}

void XMLMgr::RemoveDocument(uint32_t identity) {
  const auto found = std::find_if(fDocuments.begin(), fDocuments.end(),
                                  [identity](const auto& d) { return d->Identity() == identity; });
  if (found != fDocuments.end()) fDocuments.erase(found);
}

XMLMgr& CurrentXMLMgr() {
  if (!State().manager) State().manager = std::make_shared<XMLMgr>();
  return *State().manager;
}

void DeleteXMLMgr() {
  State().manager.reset();
  // Without documents the kept tree memory goes back to the kernel too.
  State().spareRegions.reset();
}

uint32_t NewXmlIdentity() {
  uint32_t& next = State().nextIdentity;
  if (++next == 0) ++next;
  return next;
}

XmlParseProblem& XmlLastParseProblem() { return State().lastProblem; }

XMemMgrQ9* SharedXMemMgrQ9() {
  if (!State().base64Memory) State().base64Memory = std::make_shared<XMemMgrQ9>();
  return State().base64Memory.get();
}

void XMLLibraryInit() {
  XmlCastAnswersInit();
  try {
    XMLPlatformUtils::Initialize();
  } catch (const XMLException&) {
  }
}

bool IsSupportedEncoding(const std::string& name) {
  if (name.empty()) return false;
  XMLLibraryInit();
  const bool supported = XMLQ9Utils::isSupportedEncoding(Utf8ToXml(name).c_str());
  XMLPlatformUtils::Terminate();
  return supported;
}

namespace XMLQ9Utils {

const XMLCh* GetAttrName(const RefVectorOf<XMLAttr>& attributes, XMLSize_t index) {
  return index < attributes.size() ? attributes.elementAt(index)->getQName() : nullptr;
}

const XMLCh* GetAttrValue(const RefVectorOf<XMLAttr>& attributes, XMLSize_t index) {
  return index < attributes.size() ? attributes.elementAt(index)->getValue() : nullptr;
}

bool isSupportedEncoding(const XMLCh* name) {
  if (!name || !*name) return false;
  XMLTransService::Codes result = XMLTransService::Ok;
  std::unique_ptr<XMLTranscoder> transcoder(XMLPlatformUtils::fgTransService->makeNewTranscoderFor(name, result, 1024));
  return transcoder && result == XMLTransService::Ok;
}

}  // namespace XMLQ9Utils

std::string XMLEncodeHex8(uint32_t value) {
  char text[9];
  std::snprintf(text, sizeof text, "%08X", value);
  return text;
}

uint32_t XMLDecodeHex8(const char* eight) {
  uint32_t value = 0;
  for (int i = 0; i < 8; ++i) {
    const char c = eight[i];
    if (c >= '0' && c <= '9') value = value << 4 | uint32_t(c - '0');
    else if (c >= 'A' && c <= 'F') value = value << 4 | uint32_t(c - 'A' + 10);
  }
  return value;
}

std::string MakeXMLReference(uint32_t document, uint32_t node) {
  return node == 0 && document == 0 ? std::string(kReferenceNone) : XMLEncodeHex8(document) + XMLEncodeHex8(node);
}

void DecodeXMLReference(const std::string& reference, uint32_t* document, uint32_t* node) {
  CurrentXMLMgr();
  char padded[16];
  std::fill(std::begin(padded), std::end(padded), ' ');
  std::memcpy(padded, reference.data(), std::min<size_t>(reference.size(), 16));
  *document = XMLDecodeHex8(padded);
  *node = XMLDecodeHex8(padded + 8);
}

XMLQ9Doc* ParseXmlBytes(const std::string& bytes, const char* systemId, const XmlParseOptions& options,
                        XmlParseProblem* problem) {
  *problem = XmlParseProblem{};
  if (int64_t(bytes.size()) > kMostXmlBytes) {
    Refuse(problem, "The document is larger than the parser takes.");
    return nullptr;
  }
  const ScannedShape shape = ScanShape(bytes);
  if (shape.depth > kMostXmlDepth) {
    Refuse(problem, "The document is nested too deeply.");
    return nullptr;
  }
  XMLLibraryInit();
  XMLQ9Doc* doc = nullptr;
  {
    MemBufInputSource source(reinterpret_cast<const XMLByte*>(bytes.data()), bytes.size(), systemId, false);
    Wrapper4InputSource input(&source, false);
    doc = Parse(input, int64_t(bytes.size()), shape.declaresType, options, problem);
  }
  XMLPlatformUtils::Terminate();
  return doc;
}

XMLQ9Doc* ParseXmlFile(const std::string& path, const XmlParseOptions& options, XmlParseProblem* problem) {
  *problem = XmlParseProblem{};
  std::ifstream in(path, std::ios::binary);
  struct stat info {};
  if (!in || stat(path.c_str(), &info) != 0) {
    Refuse(problem, "The file " + path + " could not be read.");
    return nullptr;
  }
  if (info.st_size > kMostXmlBytes) {
    Refuse(problem, "The document is larger than the parser takes.");
    return nullptr;
  }
  // Read at once into its place: a byte at a time costs a large document a tenth of its parse.
  std::string bytes(size_t(info.st_size), '\0');
  in.read(bytes.data(), std::streamsize(bytes.size()));
  bytes.resize(size_t(in.gcount()));
  return ParseXmlBytes(bytes, path.c_str(), options, problem);
}

bool IsXmlUrl(const std::string& location) {
  return FindNoCase(location, "http:/") != std::string::npos || FindNoCase(location, "https:/") != std::string::npos;
}

bool FetchXmlFromUrl(const std::string& url, std::string* bytes, XmlParseProblem* problem) {
  HTTP request(url, "", false, false, true);
  const int32_t result = request.SendRequest(kHttpMethodGet, "");
  if (result != kHttpDone) {
    Refuse(problem, request.ErrorText(result));
    return false;
  }
  if (request.GetStatusCode() != 200) {
    Refuse(problem, "The host " + request.Host() + " answered " + request.GetStatusLine() + ".");
    return false;
  }
  *bytes = request.ResponseBody();
  return true;
}

XMLQ9Doc* ParseXmlUrl(const std::string& url, const XmlParseOptions& options, XmlParseProblem* problem) {
  *problem = XmlParseProblem{};
  std::string bytes;
  if (!FetchXmlFromUrl(url, &bytes, problem)) return nullptr;
  return ParseXmlBytes(bytes, url.c_str(), options, problem);
}

std::string XmlToUtf8(const XMLCh* text) {
  if (!text || !*text) return {};
  XMLLibraryInit();
  std::string out;
  {
    TranscodeToStr utf8(text, "UTF-8");
    out.assign(reinterpret_cast<const char*>(utf8.str()), utf8.length());
  }
  XMLPlatformUtils::Terminate();
  return out;
}

std::basic_string<XMLCh> Utf8ToXml(const std::string& text) {
  if (text.empty()) return {};
  XMLLibraryInit();
  std::basic_string<XMLCh> out;
  {
    TranscodeFromStr utf16(reinterpret_cast<const XMLByte*>(text.data()), text.size(), "UTF-8");
    out.assign(utf16.str(), utf16.length());
  }
  XMLPlatformUtils::Terminate();
  return out;
}
