// The WSDL analysis over hand-written descriptions: services, ports and bindings joined into operation
// infos, types resolved through the definitions' declarations, document-style schemas flattened; and
// the proxy methods generated from operations, read back line by line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/xml/CodeGenerator.h"
#include "services/xml/WsdlAnalysis.h"
#include "services/xml/XmlDocuments.h"
#include "toolbox/dialogs/Alerts.h"

namespace {

// Runs hand-written WSDL texts through one analyzer and checks the model it builds, then checks
// the text of proxy methods generated from hand-filled descriptions. The two halves do not meet:
// the generator's tests never use the analyzer's output but start from a ProxyDescription that
// each test alters. In the first half the model belongs to the analyzer, so the definitions have
// to be questioned before the next text is analysed. In the second the generated method is one
// string with carriage returns, split into lines or searched for pieces.
const char kHead[] =
    R"(<?xml version="1.0"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
  xmlns:wsdl="http://schemas.xmlsoap.org/wsdl/" xmlns:SOAP-ENC="http://schemas.xmlsoap.org/soap/encoding/"
  xmlns:tns="urn:shop" targetNamespace="urn:shop" )";

// The head stops inside the opening tag, and the argument completes it. By default that declares
// the xsd prefix; an empty argument leaves it out, and the text stays well-formed because xsd
// occurs only in attribute values.
std::string Rpc(const std::string& extraDeclarations = "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"") {
  // Several details are there to mislead a careless join: a second port type also has an operation
  // Price, the port names its binding with a prefix declared nowhere, List writes its style as
  // "doc", and one message part declares a prefix of its own.
  return std::string(kHead) + extraDeclarations + R"(>
  <types>
    <schema xmlns="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:shop">
      <complexType name="Names"><complexContent>
        <restriction base="SOAP-ENC:Array"><attribute ref="SOAP-ENC:arrayType" wsdl:arrayType="xsd:string[]"/></restriction>
      </complexContent></complexType>
      <complexType name="Blobs"><complexContent>
        <restriction base="SOAP-ENC:Array"><attribute ref="SOAP-ENC:arrayType" wsdl:arrayType="xsd:base64Binary[]"/></restriction>
      </complexContent></complexType>
    </schema>
  </types>
  <message name="PriceIn"><part name="item" type="xsd:int"/><part name="currency" type="xsd:string"/></message>
  <message name="PriceOut"><part name="price" type="xsd:string"/></message>
  <message name="ListIn"><part name="names" type="tns:Names"/></message>
  <message name="ListOut"><part name="blobs" type="tns:Blobs"/></message>
  <message name="InnerIn"><part xmlns:in="http://www.w3.org/2001/XMLSchema" name="x" type="in:int"/></message>
  <portType name="OtherType"><operation name="Price"><documentation>not this one</documentation></operation></portType>
  <portType name="ShopType">
    <operation name="Price"><documentation>Gives the price.</documentation>
      <input message="tns:PriceIn"/><output message="tns:PriceOut"/></operation>
    <operation name="List"><input message="tns:ListIn"/><output message="tns:ListOut"/></operation>
    <operation name="Inner"><input message="tns:InnerIn"/></operation>
  </portType>
  <binding name="ShopBinding" type="tns:ShopType">
    <soap:binding style="rpc" transport="http://schemas.xmlsoap.org/soap/http"/>
    <operation name="Price"><soap:operation soapAction="urn:shop#Price"/>
      <input><soap:body use="encoded" namespace="urn:shop" encodingStyle="http://schemas.xmlsoap.org/soap/encoding/"/></input>
      <output><soap:body use="literal"/></output></operation>
    <operation name="List"><soap:operation soapAction="urn:shop#List" style="doc"/></operation>
    <operation name="Inner"><soap:operation soapAction=""/></operation>
  </binding>
  <service name="Shop"><documentation>The shop.</documentation>
    <port name="ShopPort" binding="other:ShopBinding"><soap:address location="http://shop.test/soap"/></port>
  </service>
</definitions>)";
}

// Has neither messages nor port types, so what Send takes can come only from the schema. The type
// of the element order extends base, its field note goes through a simple type, and the port gives
// two addresses.
const char kDocument[] = R"(<?xml version="1.0"?>
<definitions xmlns="http://schemas.xmlsoap.org/wsdl/" xmlns:soap="http://schemas.xmlsoap.org/wsdl/soap/"
  xmlns:tns="urn:orders" xmlns:xsd="http://www.w3.org/2001/XMLSchema" targetNamespace="urn:orders">
  <types>
    <xsd:schema targetNamespace="urn:orders">
      <xsd:complexType name="base"><xsd:sequence><xsd:element name="id" type="xsd:int"/></xsd:sequence></xsd:complexType>
      <xsd:complexType name="orderType"><xsd:complexContent><xsd:extension base="tns:base">
        <xsd:sequence><xsd:element name="total" type="xsd:double"/><xsd:element name="note" type="tns:short"/></xsd:sequence>
      </xsd:extension></xsd:complexContent></xsd:complexType>
      <xsd:simpleType name="short"><xsd:restriction base="xsd:string"/></xsd:simpleType>
      <xsd:element name="order" type="tns:orderType"/>
      <xsd:complexType name="open"><xsd:sequence><xsd:any/></xsd:sequence></xsd:complexType>
    </xsd:schema>
  </types>
  <binding name="B" type="tns:T"><soap:binding style="document"/><operation name="Send"/></binding>
  <service name="Orders"><port name="P" binding="tns:B"><soap:address location="http://a"/><soap:address location="http://b"/></port></service>
</definitions>)";

class WsdlAnalysis : public ::testing::Test {
 protected:
  // Definitions without a service raise an alert, and in a test nobody is there to answer it.
  void SetUp() override { SetAlertsAllowed(false); }
  // Keeps the text in a member, because the analyzer is given just a pointer and a length and the
  // callers pass temporaries. The returned reference is the same analyzer each time, so a second
  // call in a test replaces what the first one found.
  WSDLAnalyzer& Analyse(const std::string& text) {
    fText = text;
    fAnalyzer.SetBytes(fText.data(), fText.size());
    fAnalyzer.Analyze();
    return fAnalyzer;
  }
  // Declared before the analyzer and therefore destroyed after it, so the bytes outlast their
  // reader.
  std::string fText;
  WSDLAnalyzer fAnalyzer;
};

TEST_F(WsdlAnalysis, JoinsServicePortBindingAndPortTypeIntoOperationInfos) {
  WSDLAnalyzer& a = Analyse(Rpc());
  ASSERT_EQ(a.GetStatus(), kWsdlAnalysed);
  WSDL_Definition* d = a.GetDefinition();
  ASSERT_EQ(d->services.size(), 1u);
  WSDL_Service& shop = *d->services[0];
  EXPECT_EQ(shop.documentation, "The shop.");
  ASSERT_EQ(shop.ports.size(), 1u);
  EXPECT_EQ(shop.ports[0]->binding, "ShopBinding");  // another prefix than the binding's still finds it
  // The infos stand in the order of the operations in the binding, and the same-named Price of the
  // other port type adds none.
  ASSERT_EQ(shop.operations.size(), 3u);
  EXPECT_EQ(shop.operations[0]->GetName(), "Price");
  EXPECT_EQ(shop.operations[1]->GetName(), "List");
  EXPECT_EQ(shop.operations[2]->GetName(), "Inner");

  WSDL_OperationInfo& price = *d->FindOperationInfo("Price");
  EXPECT_EQ(price.GetDocumentation(), "Gives the price.");  // the port type's named by the binding
  // One info gathers from several places: the address from the port, the action, the namespace and
  // the uses from the binding, the documentation and the parts from the port type and its
  // messages.
  EXPECT_EQ(price.GetLocation(), "http://shop.test/soap");
  EXPECT_EQ(price.GetSoapAction(), "urn:shop#Price");
  EXPECT_EQ(price.GetStyle(), kWsdlStyleRpc);
  EXPECT_EQ(price.GetInputNamespace(), "urn:shop");
  EXPECT_EQ(price.operation->inputUse, kWsdlUseEncoded);
  EXPECT_EQ(price.operation->outputUse, kWsdlUseLiteral);
  ASSERT_EQ(price.inputs.size(), 2u);
  // The type is kept without its prefix: "xsd:int" becomes "int".
  EXPECT_EQ(price.inputs[0]->type, "int");
  EXPECT_EQ(price.inputs[1]->type, "string");
  EXPECT_EQ(price.outputs[0]->name, "price");
  EXPECT_EQ(price.unsupportedType, 0);
  const WSDL_Binding* binding = d->FindBinding("ShopBinding");
  ASSERT_NE(binding, nullptr);
  EXPECT_EQ(binding->style, kWsdlStyleRpc);
  EXPECT_TRUE(binding->transport);
}

TEST_F(WsdlAnalysis, ResolvesArraysAndMarksWhatItCannot) {
  WSDL_Definition* d = Analyse(Rpc()).GetDefinition();
  WSDL_OperationInfo& list = *d->FindOperationInfo("List");
  EXPECT_EQ(list.GetStyle(), kWsdlStyleDocument);  // "doc" is document style; it stays so
  // The part names tns:Names, a complex type that restricts the SOAP array with the arrayType
  // "xsd:string[]"; the element type string then gives the name ArrayOfString.
  EXPECT_EQ(list.inputs[0]->type, "ArrayOfString");
  EXPECT_EQ(list.outputs[0]->type, "");  // an array of base64Binary is not supported
  // One unresolved part marks the whole operation, even though its input was resolved.
  EXPECT_EQ(list.unsupportedType, 1);

  // A prefix declared only on an inner element is not the definitions'.
  WSDL_OperationInfo& inner = *d->FindOperationInfo("Inner");
  EXPECT_EQ(inner.inputs[0]->type, "");
  EXPECT_EQ(inner.unsupportedType, 1);
  EXPECT_EQ(inner.GetStyle(), 1);  // rpc with its input unresolved
}

TEST_F(WsdlAnalysis, WithoutTheSchemaPrefixDeclaredNothingResolves) {
  WSDL_OperationInfo& price = *Analyse(Rpc("")).GetDefinition()->FindOperationInfo("Price");
  EXPECT_EQ(price.inputs[0]->type, "");
  EXPECT_EQ(price.outputs[0]->type, "");
  // Here both directions fail and the style becomes 3, while Inner, which has an input alone,
  // gives 1. The style of an rpc operation thus also tells which side could not be resolved.
  EXPECT_EQ(price.GetStyle(), 3);
}

TEST_F(WsdlAnalysis, FlattensADocumentSchemaBaseTypeFirst) {
  WSDLAnalyzer& a = Analyse(kDocument);
  ASSERT_EQ(a.GetStatus(), kWsdlAnalysed);
  WSDL_Definition* d = a.GetDefinition();
  EXPECT_EQ(d->services[0]->ports[0]->location, "http://b");  // the last address wins
  EXPECT_EQ(d->FindOperationInfo("Send")->GetStyle(), kWsdlStyleDocument);
  ASSERT_TRUE(d->schema);
  EXPECT_EQ(d->schema->GetTargetNamespace(), "urn:orders");
  // Starts from the element's name, not the type's, and each leaf carries its path from there.
  const auto leaves = d->schema->AnalyzeType("order");
  std::vector<std::string> got;
  for (const auto& leaf : leaves) got.push_back(leaf->name + " " + leaf->type);
  // The field of the base type comes before those of the extension. The simple type behind note is
  // replaced by its base, which keeps its prefix, while int and double are given without one.
  EXPECT_EQ(got, (std::vector<std::string>{"/order/id int", "/order/total double", "/order/note xsd:string"}));
  EXPECT_FALSE(d->schema->HasOpenContent());
  // The mark for open content is set by analysing a type, so it has to be read as false before
  // this call. The leaves are not needed and are dropped.
  d->schema->AnalyzeType("open");
  EXPECT_TRUE(d->schema->HasOpenContent());
}

TEST_F(WsdlAnalysis, RefusesWhatIsNoDescription) {
  // Each of the seven levels repeats the one below ten times, so e7 would grow from 10 to
  // 100,000,000 characters out of a text of some five hundred. The parse has to refuse it rather
  // than expand it.
  std::string bomb = "<!DOCTYPE definitions [<!ENTITY e0 \"aaaaaaaaaa\">";
  for (int level = 1; level <= 7; ++level) {
    bomb += "<!ENTITY e" + std::to_string(level) + " \"";
    for (int i = 0; i < 10; ++i) bomb += "&e" + std::to_string(level - 1) + ";";
    bomb += "\">";
  }
  bomb += "]><definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\">&e7;</definitions>";
  // Points into the string above, which must stay alive and unchanged while the cases run.
  const char* const kBomb = bomb.c_str();
  const struct {
    const char* text;
    int16_t status;
  } kCases[] = {
      {"", kWsdlNoDocument},
      {"<definitions", kWsdlNoDocument},
      {kBomb, kWsdlNoDocument},
      {"<html><body/></html>", kWsdlNotDefinitions},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Analyse(c.text).GetStatus(), c.status);
  }
  // Definitions without a service: an alert, and nothing in the model.
  WSDLAnalyzer& a = Analyse("<definitions xmlns=\"http://schemas.xmlsoap.org/wsdl/\"><binding name=\"b\"/></definitions>");
  // The status says that the text was read as definitions, not that anything useful was found;
  // callers have to look at the services as well.
  EXPECT_EQ(a.GetStatus(), kWsdlAnalysed);
  EXPECT_TRUE(a.GetDefinition()->services.empty());
  // The binding is in the text, yet without a service that leads to it the model stays empty.
  EXPECT_TRUE(a.GetDefinition()->bindings.empty());
  // The analyzer's parses go with it: the manager keeps no document of theirs.
  EXPECT_EQ(CurrentXMLMgr().DocumentCount(), 1u);
}

// A line counts only when a carriage return ends it. Text after the last one is not returned but
// fails the check below, so lines.back() is the last line of the method.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\r', start)) != std::string::npos; start = at + 1)
    lines.push_back(text.substr(start, at - start));
  EXPECT_EQ(start, text.size()) << "every line ends with a carriage return";
  return lines;
}

// The command names come from the shipped syntax, as in the programs.
class ProxyMethod : public ::testing::Test {};

// The common starting point with two inputs and one output; the last member of a parameter tells
// the output. The other tests replace the fields they are about and leave the rest.
ProxyDescription PriceProxy() {
  ProxyDescription d;
  d.methodName = "ws_Price";
  d.wsdlAddress = "http://shop.test/wsdl";
  d.methodAddress = "http://shop.test/soap";
  d.soapAction = "urn:shop#Price";
  d.nameSpace = "urn:shop";
  d.operationName = "Price";
  d.prefix = "ws_";
  d.parameters = {{"item", "int", false}, {"currency", "string", false}, {"price", "string", true}};
  return d;
}

TEST_F(ProxyMethod, AnRpcOperationDeclaresSetsCallsAndReadsItsResult) {
  const std::vector<std::string> lines = Lines(GenerateProxyMethodText(PriceProxy()));
  ASSERT_GE(lines.size(), 16u);
  // Six comment lines and an empty one form the heading, so the declarations start at index 7.
  // Further tests count on that offset.
  EXPECT_EQ(lines[0], "` ");
  EXPECT_EQ(lines[1], "` ws_Price");
  EXPECT_EQ(lines[2], "` http://shop.test/wsdl");
  EXPECT_EQ(lines[5], "` " + std::string(64, '-'));
  EXPECT_EQ(lines[6], "");
  // Inputs are numbered from $1 in the order of the parameters, and the output is the method's
  // result $0. The declarations of inputs end with a space, that of the result does not.
  EXPECT_EQ(lines[7], "DECLARE LONG INTEGER($1) ");
  EXPECT_EQ(lines[8], "DECLARE TEXT($2) ");
  EXPECT_EQ(lines[9], "DECLARE TEXT($0)");
  EXPECT_EQ(lines[10], "");
  EXPECT_EQ(lines[11], "SET WEB SERVICE PARAMETER(\"item\";$1)");
  EXPECT_EQ(lines[12], "SET WEB SERVICE PARAMETER(\"currency\";$2)");
  EXPECT_EQ(lines[13], "");
  EXPECT_EQ(lines[14], "CALL WEB SERVICE(\"http://shop.test/soap\";\"urn:shop#Price\";\"Price\";\"urn:shop\";1)");
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[16], "If(OK=1)");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the line and leaves the remark after it open.
  EXPECT_EQ(lines[17].rfind("GET WEB SERVICE RESULT($0;\"price\";*) ` ", 0), 0u) << lines[17];
  EXPECT_EQ(lines[18], "End if");
}

TEST_F(ProxyMethod, ALongActionGoesIntoAVariableInPieces) {
  ProxyDescription d = PriceProxy();
  // One literal takes at most 79 of these characters, so 81 are split into 79 and 2, joined with a
  // plus. The call then names the variable in place of the literal.
  d.soapAction = std::string(81, 'a');
  const std::string text = GenerateProxyMethodText(d);
  EXPECT_NE(text.find("$soapAction:=\"" + std::string(79, 'a') + "\"+\"aa\"\r"), std::string::npos);
  EXPECT_NE(text.find(";$soapAction;\"Price\""), std::string::npos);
}

TEST_F(ProxyMethod, AnArrayResultIsAnsweredAsAPointer) {
  ProxyDescription d = PriceProxy();
  d.parameters = {{"names", "ArrayOfString", false}, {"ids", "ArrayOfInt", true}};
  const std::vector<std::string> lines = Lines(GenerateProxyMethodText(d));
  const std::vector<std::string> declarations(lines.begin() + 7, lines.begin() + 10);
  // An array input arrives as a pointer, and the remark names the array it should point to. The
  // result needs an array that outlives the method: it is called ws_ret1, with the prefix in
  // front, and $0 becomes a pointer to it in the last line.
  EXPECT_EQ(declarations,
            (std::vector<std::string>{"DECLARE POINTER($1) ` type DECLARE TEXT ARRAY", "DECLARE POINTER($0)",
                                      "DECLARE LONG ARRAY(ws_ret1;0)"}));
  const std::string text = GenerateProxyMethodText(d);
  EXPECT_NE(text.find("SET WEB SERVICE PARAMETER(\"names\";$1->)\r"), std::string::npos);
  EXPECT_NE(text.find("GET WEB SERVICE RESULT(ws_ret1;\"ids\";*)"), std::string::npos);
  EXPECT_EQ(lines.back(), "$0:=->ws_ret1");
}

TEST_F(ProxyMethod, TheCallsModeFollowsTheXmlParameters) {
  const struct {
    std::vector<ProxyParameter> parameters;
    bool document;
    // The mode is the call's last argument: 1 without XML parameters, 2 with an XML input, 3 with
    // an XML output and 4 with both. A document-style operation gets 4 even when its parameter is
    // a plain string.
    const char* mode;
  } kCases[] = {
      {{{"a", "string", false}}, false, ";1)"},
      {{{"a", "AsXML", false}, {"b", "string", true}}, false, ";2)"},
      {{{"a", "string", false}, {"b", "AsXML", true}}, false, ";3)"},
      {{{"a", "AsXML", false}, {"b", "AsXML", true}}, false, ";4)"},
      {{{"a", "string", false}}, true, ";4)"},
  };
  for (const auto& c : kCases) {
    ProxyDescription d = PriceProxy();
    d.parameters = c.parameters;
    d.documentStyle = c.document;
    const std::string text = GenerateProxyMethodText(d);
    const size_t call = text.find("CALL WEB SERVICE(");
    ASSERT_NE(call, std::string::npos);
    // Takes the three characters before the carriage return that ends the call's line, which are
    // the semicolon, the mode and the closing bracket.
    EXPECT_EQ(text.substr(text.find('\r', call) - 3, 3), c.mode) << text.substr(call, 120);
  }
}

TEST_F(ProxyMethod, ADocumentOperationBuildsAndReadsItsElements) {
  ProxyDescription d = PriceProxy();
  d.documentStyle = true;
  // Becomes the root of the document that is sent. Inputs are set below it by their path, the
  // whole document goes out as one parameter, and the output is read by its path from the document
  // that comes back.
  d.inputElement = "order";
  d.parameters = {{"id", "int", false}, {"total", "double", true}};
  const std::string text = GenerateProxyMethodText(d);
  // Each line is searched for in the whole text, so its presence is checked but not its place. The
  // carriage return at the end makes sure that nothing follows on the same line.
  for (const char* line : {"DECLARE STRING(16;$root;$subelem)\r", "$root:=CREATE XML DOCUMENT(\"order\";$namespace)\r",
                           "$subelem:=CREATE XML ELEMENT BY PATH($root;\"id\")\r", "SET XML ELEMENT VALUE($subelem;$1)\r", "SET WEB SERVICE PARAMETER(\"XMLIn\";$root)\r",
                           "GET WEB SERVICE RESULT($blob;\"XMLOut\";*)\r", "$ressubelem:=FIND XML ELEMENT BY PATH($resroot;\"total\")\r",
                           "GET XML ELEMENT VALUE($ressubelem;$0)\r", "CLOSE XML DOCUMENT($resroot)\r", "CLOSE XML DOCUMENT($root)\r"})
    EXPECT_NE(text.find(line), std::string::npos) << line;
}

}  // namespace
