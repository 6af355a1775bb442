// The parser library's casts answered from the table: every kind of node of a parsed document and of a
// built one cast to every node interface gives what the runtime's own walk gives, the first time and
// from the table, on several threads at once.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cxxabi.h>

#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <xercesc/dom/DOM.hpp>

#include "services/xml/XmlCastAnswers.h"
#include "services/xml/XmlDocuments.h"

namespace {

using namespace xercesc;
using RuntimeCast = void* (*)(const void*, const abi::__class_type_info*, const abi::__class_type_info*, std::ptrdiff_t);

// Compares the casts this program makes with those of the C++ runtime, pointer by pointer. SetUp
// gathers the nodes of a parsed and a built document into one list and looks up the runtime's own
// function; Mismatches sends each node and target type through both and counts the differences.
// One test does so on a single thread and then checks plain dynamic_cast by node kind; the other
// does so from six threads that share the list and only read it. The list holds bare pointers, so
// both documents must stay registered until TearDown.
const abi::__class_type_info* TypeOf(const std::type_info& type) {
  // Holds for class types only: under the Itanium C++ ABI their type_info object is a
  // __class_type_info or derives from it, while that of int, say, does not.
  return static_cast<const abi::__class_type_info*>(&type);
}

// The node interfaces a caller casts to, the node itself among them.
const std::vector<const abi::__class_type_info*>& Targets() {
  // Built on the first call; the language makes the initialisation of a local static safe when
  // several threads arrive together.
  static const std::vector<const abi::__class_type_info*> targets = {
      TypeOf(typeid(DOMNode)),          TypeOf(typeid(DOMElement)),        TypeOf(typeid(DOMAttr)),
      TypeOf(typeid(DOMCharacterData)), TypeOf(typeid(DOMText)),           TypeOf(typeid(DOMCDATASection)),
      TypeOf(typeid(DOMComment)),       TypeOf(typeid(DOMProcessingInstruction)), TypeOf(typeid(DOMDocument)),
      TypeOf(typeid(DOMDocumentType)),  TypeOf(typeid(DOMEntityReference)), TypeOf(typeid(DOMDocumentFragment)),
      TypeOf(typeid(DOMEntity)),        TypeOf(typeid(DOMNotation)),       TypeOf(typeid(DOMTypeInfo))};
  return targets;
}

// Appends the node, its attributes and then its children, depth first. Attributes are added
// without descending, so their own text nodes are not in the list.
void Collect(DOMNode* node, std::vector<DOMNode*>* nodes) {
  nodes->push_back(node);
  if (DOMNamedNodeMap* attributes = node->getAttributes())
    for (XMLSize_t i = 0; i < attributes->getLength(); ++i) nodes->push_back(attributes->item(i));
  if (node->getNodeType() == DOMNode::DOCUMENT_TYPE_NODE) {
    // Entities and notations hang from the document type's two maps rather than from its child
    // list, so the child walk below would miss them. Either map may be null, which the loop tests.
    const auto* type = static_cast<DOMDocumentType*>(node);
    for (DOMNamedNodeMap* map : {type->getEntities(), type->getNotations()})
      for (XMLSize_t i = 0; map && i < map->getLength(); ++i) Collect(map->item(i), nodes);
  }
  for (DOMNode* child = node->getFirstChild(); child; child = child->getNextSibling()) Collect(child, nodes);
}

// Each node cast to each interface, by the program's entry point, against the runtime's answer.
int Mismatches(const std::vector<DOMNode*>& nodes, RuntimeCast runtime, int rounds) {
  int mismatches = 0;
  // The list holds DOMNode pointers, so that is the static type of each cast. The last argument of
  // -1 tells the runtime that nothing is known beforehand about the offset between the two types.
  const abi::__class_type_info* from = TypeOf(typeid(DOMNode));
  for (int round = 0; round < rounds; ++round)
    for (DOMNode* node : nodes)
      for (const abi::__class_type_info* to : Targets())
        if (abi::__dynamic_cast(node, from, to, -1) != runtime(node, from, to, -1)) ++mismatches;
  return mismatches;
}

class XmlCastAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE orders [<!ENTITY shop \"Lyon\"><!NOTATION png SYSTEM \"view\">]>\n"
        "<!-- the orders --><?start now?><orders xmlns:q=\"urn:q\" q:day=\"3\"><order id=\"1\">caf\xC3\xA9 &shop;"
        "<![CDATA[<raw>]]><q:note/></order></orders>";
    XmlParseProblem problem;
    fParsed = ParseXmlBytes(xml, "cases.xml", XmlParseOptions{}, &problem);
    ASSERT_NE(fParsed, nullptr) << problem.message;
    Collect(fParsed->Document(), &fNodes);
    // A built document holds the kinds a parse makes in other classes (no namespaces, a fragment); it
    // keeps the library started until it is closed.
    XMLLibraryInit();
    // XMLCh is a 16-bit character type, so the feature name is spelled out from the library's
    // constants instead of a char literal.
    static const XMLCh kCore[] = {chLatin_C, chLatin_o, chLatin_r, chLatin_e, chNull};
    DOMDocument* built = DOMImplementationRegistry::getDOMImplementation(kCore)->createDocument();
    fBuilt = CurrentXMLMgr().AddCreatedDocument(built);
    const std::basic_string<XMLCh> name = Utf8ToXml("item"), text = Utf8ToXml("milk");
    DOMElement* item = built->createElement(name.c_str());
    item->setAttribute(name.c_str(), text.c_str());
    item->appendChild(built->createTextNode(text.c_str()));
    item->appendChild(built->createCDATASection(text.c_str()));
    item->appendChild(built->createComment(text.c_str()));
    item->appendChild(built->createProcessingInstruction(name.c_str(), text.c_str()));
    item->appendChild(built->createEntityReference(name.c_str()));
    built->appendChild(item);
    DOMDocumentFragment* fragment = built->createDocumentFragment();
    fragment->appendChild(built->createElement(name.c_str()));
    Collect(built, &fNodes);
    // The fragment is never appended to the document, so walking the document does not reach it.
    Collect(fragment, &fNodes);
    // RTLD_NEXT skips the object this call is made from and finds the next definition in search
    // order, so the result differs from the function a plain call binds to here.
    fRuntime = reinterpret_cast<RuntimeCast>(dlsym(RTLD_NEXT, "__dynamic_cast"));
    ASSERT_NE(fRuntime, nullptr);
  }
  void TearDown() override {
    // A failed assertion in SetUp skips the test body but still runs TearDown, so either pointer
    // can be null here.
    if (fParsed) CurrentXMLMgr().RemoveDocument(fParsed->Identity());
    if (fBuilt) CurrentXMLMgr().RemoveDocument(fBuilt->Identity());
  }
  XMLQ9Doc* fParsed = nullptr;
  XMLQ9Doc* fBuilt = nullptr;
  std::vector<DOMNode*> fNodes;
  RuntimeCast fRuntime = nullptr;
};

TEST_F(XmlCastAnswers, EveryNodeKindCastsAsTheRuntimeCastsIt) {
  std::vector<DOMNode::NodeType> kinds;
  for (DOMNode* node : fNodes) kinds.push_back(node->getNodeType());
  // Checked first, because a kind missing from the list would let the comparison below pass
  // without testing it.
  for (DOMNode::NodeType kind : {DOMNode::ELEMENT_NODE, DOMNode::ATTRIBUTE_NODE, DOMNode::TEXT_NODE,
                                 DOMNode::CDATA_SECTION_NODE, DOMNode::ENTITY_REFERENCE_NODE, DOMNode::ENTITY_NODE,
                                 DOMNode::PROCESSING_INSTRUCTION_NODE, DOMNode::COMMENT_NODE, DOMNode::DOCUMENT_NODE,
                                 DOMNode::DOCUMENT_TYPE_NODE, DOMNode::DOCUMENT_FRAGMENT_NODE, DOMNode::NOTATION_NODE})
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end()) << "no node of kind " << kind;
  EXPECT_EQ(Mismatches(fNodes, fRuntime, 3), 0);
  EXPECT_GT(XmlCastAnswersKept(), 0u) << "the parser library's casts are kept";
  // The casts a caller writes, by kind: the table answers them as the kinds say.
  for (DOMNode* node : fNodes) {
    const DOMNode::NodeType kind = node->getNodeType();
    EXPECT_EQ(dynamic_cast<DOMElement*>(node) != nullptr, kind == DOMNode::ELEMENT_NODE) << kind;
    // DOMCDATASection derives from DOMText, so a CDATA section must cast to text as well.
    EXPECT_EQ(dynamic_cast<DOMText*>(node) != nullptr,
              kind == DOMNode::TEXT_NODE || kind == DOMNode::CDATA_SECTION_NODE) << kind;
    EXPECT_EQ(dynamic_cast<DOMAttr*>(node) != nullptr, kind == DOMNode::ATTRIBUTE_NODE) << kind;
    // Converting the result back to DOMNode compares the same base pointer; a null result stays
    // null.
    EXPECT_EQ(static_cast<DOMNode*>(dynamic_cast<DOMDocument*>(node)), kind == DOMNode::DOCUMENT_NODE ? node : nullptr)
        << kind;
  }
}

TEST_F(XmlCastAnswers, ThreadsCastingAtOnceGetTheRuntimesAnswers) {
  // Each thread writes only its own element. Starting from -1 makes a thread that stored no result
  // fail the check against 0.
  std::vector<int> mismatches(6, -1);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < mismatches.size(); ++t)
    threads.emplace_back([&, t] { mismatches[t] = Mismatches(fNodes, fRuntime, 200); });
  for (std::thread& t : threads) t.join();
  for (size_t t = 0; t < mismatches.size(); ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
