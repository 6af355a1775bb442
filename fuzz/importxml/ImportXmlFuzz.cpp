// ImportXmlFuzz: an XML document read by the import: records and values nested too deep or not at
// all, entities that expand or name outside files, encodings that lie, a document cut anywhere. The
// seeds are the document an export writes and its damaged forms.
#include "fuzz/FuzzTarget.h"
#include "fuzz/ImportReader.h"

namespace {

FuzzSeed Seed(const char* name, const std::string& text) { return {name, std::vector<uint8_t>(text.begin(), text.end())}; }

}  // namespace

void FuzzStartUp() { StartImportReaderForFuzzing(); }

std::vector<FuzzSeed> FuzzSeeds() {
  return {Seed("two-records", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Cities>\r\n\t<Cities>\r\n\t\t<CityName>Lyon"
                              " &amp; Rh\xF4ne</CityName>\r\n\t\t<Population>513275</Population>\r\n\t</Cities>\r\n\t<Cities>"
                              "<CityName>Nice</CityName><Population>2</Population></Cities>\r\n</Cities>\r\n"),
          Seed("entities", "<?xml version=\"1.0\"?><!DOCTYPE c [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">"
                           "<!ENTITY s SYSTEM \"file:///etc/hostname\">]><c><r><a>&b;&s;</a></r></c>"),
          Seed("nested", "<?xml version=\"1.0\"?><c><r><a><b><c>deep</c></b></a><d>1</d></r><r/></c>"),
          Seed("cut", "<?xml version=\"1.0\"?><c><r><a>Ly")};
}

void FuzzOneInput(const uint8_t* data, size_t size) { ReadAsImport(data, size, ".xml"); }
