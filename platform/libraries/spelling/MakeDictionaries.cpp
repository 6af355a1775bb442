// Writes the main dictionary files of the spelling folder: one per language whose word lists the
// system's hunspell folder holds, each naming those lists behind its language code.
// Usage: q9_spell_dictionaries <spelling folder> <hunspell folder>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/host/HostSpelling.h"

namespace {

struct Language {
  const char* lists;
  uint32_t code;
};
// English (United States) and French, the program's language families 2 and 1.
constexpr Language kLanguages[] = {{"en_US", 0x20000}, {"fr_FR", 0x10000}};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <spelling folder> <hunspell folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1], system = argv[2];
  for (const Language& l : kLanguages) {
    const std::string lists = system + "/" + l.lists;
    if (!std::ifstream(lists + ".aff") || !std::ifstream(lists + ".dic")) continue;
    std::ofstream out(folder + "/" + l.lists + ".dic", std::ios::binary | std::ios::trunc);
    out.write(kSpellDictionaryMark, kSpellDictionaryLanguageAt);
    const char code[4] = {char(l.code >> 24), char(l.code >> 16), char(l.code >> 8), char(l.code)};
    out.write(code, 4);
    out << lists << "\n";
    if (!out) return 1;
  }
  return 0;
}
