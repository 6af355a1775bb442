// SoapMessageFuzz: a request body as the SOAP server reads it: the envelope's SAX parse with its
// parameters, arrays, hrefs and faults, and a stored argument description of a published method.
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "fuzz/StartSystem.h"
#include "services/xml/PublishedMethods.h"
#include "services/xml/SoapHandlers.h"
#include "services/xml/SoapValues.h"

// The same bytes go through two readers in each run, so an input has no head that picks one.
void FuzzStartUp() { StartSystemForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  // The seed holds the text's characters without a closing zero; readers are given the length
  // instead.
  auto seed = [](const char* name, const std::string& text) {
    return FuzzSeed{name, std::vector<uint8_t>(text.begin(), text.end())};
  };
  return {
      seed("call", "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                   "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><SOAP-ENV:Body><m:AddUp xmlns:m=\"urn:x\">"
                   "<a xsi:type=\"xsd:int\">1</a><b xsi:type=\"xsd:base64Binary\">AAE=</b></m:AddUp></SOAP-ENV:Body>"
                   "</SOAP-ENV:Envelope>"),
      seed("arrays", "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\"><e:Body><m><l arrayType=\"xsd:int[2]\">"
                     "<i>1</i><i>2</i></l><h href=\"#r\"/></m><A id=\"r\" arrayType=\"xsd:string[1]\"><i>x</i></A>"
                     "</e:Body></e:Envelope>"),
      seed("fault", "<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><e:Fault><e:Code><e:Value>"
                    "e:Sender</e:Value></e:Code><e:Reason>r</e:Reason></e:Fault></e:Body></e:Envelope>"),
  };
}

void FuzzOneInput(const uint8_t* data, size_t size) {
  const auto reader = ParseSoapResponse(reinterpret_cast<const char*>(data), int32_t(size));
  // A reader with no results skips the loop, and the argument description below is still tried.
  for (int32_t i = 0; i < reader->ResultCount(); ++i) {
    LangValue value;
    // A result of kind 0 carries no type of its own and is taken as text; other kinds become the
    // tag unchanged.
    value.tag = reader->Result(i).kind == 0 ? uint8_t(kLangText) : reader->Result(i).kind;
    if (!IsLangArrayType(value.tag)) {
      TextToSoapValue(reader->Result(i).value, value);
      (void)SoapValueToText(value);
      // Each result gets a fresh value, so it is disposed of within the same turn.
      DisposeValue(value);
    }
  }
  // The parse's outcome is not looked at, so both calls below also run on a cell whose description
  // was refused.
  ProcInfoCell cell(1, "Fuzz");
  cell.ParseArguments(data, int32_t(size));
  (void)cell.SerializeArguments();
  (void)cell.HighestInputNumber();
}
