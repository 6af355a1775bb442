// A DOM parse of a 50 MB document (orders with attributes, texts, entities and CDATA) by the bounded
// parser the XML commands use, beside `xmllint --noout --huge` building its tree of the same file.
// Each side runs three times; the medians, their ratio and the machine's load are printed. The size
// in megabytes may be given as the first argument.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/xml/XmlDocuments.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Document(size_t megabytes) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<orders>\n";
  for (int n = 0; xml.size() < megabytes << 20; ++n)
    xml += "  <order id=\"" + std::to_string(n) + "\" shop=\"Lyon\" day=\"" + std::to_string(n % 28 + 1) +
           "\"><customer>Mercier &amp; Fils</customer><item code=\"A" + std::to_string(n % 97) +
           "\" count=\"3\">caf\xC3\xA9 et th\xC3\xA9</item><note><![CDATA[<keep> as it is]]></note></order>\n";
  return xml + "</orders>\n";
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double Load() {
  double load = 0;
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf", &load) != 1) load = 0;
    std::fclose(f);
  }
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? size_t(std::atoi(argv[1])) : 50;
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "q9-xml-bench.xml";
  std::ofstream(file, std::ios::binary) << Document(megabytes);
  std::vector<double> ours, theirs;
  for (int run = 0; run < 3; ++run) {
    XmlParseProblem problem;
    const auto begun = Clock::now();
    XMLQ9Doc* doc = ParseXmlFile(file.string(), XmlParseOptions{}, &problem);
    ours.push_back(std::chrono::duration<double>(Clock::now() - begun).count());
    if (!doc) {
      std::fprintf(stderr, "the parse failed: %s\n", problem.message.c_str());
      return 1;
    }
    CurrentXMLMgr().RemoveDocument(doc->Identity());
    const std::string command = "xmllint --noout --huge '" + file.string() + "'";
    const auto started = Clock::now();
    const int status = std::system(command.c_str());
    theirs.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "xmllint failed (is libxml2-utils installed?)\n");
      return 1;
    }
  }
  std::filesystem::remove(file);
  const double a = Median(ours), b = Median(theirs);
  std::printf("DOM parse of %zu MB: ours %.3f s, xmllint %.3f s, ratio %.2f (goal <= 1.5), load %.2f\n", megabytes, a,
              b, a / b, Load());
  return 0;
}
