// DocumentFiles: what the document, folder and blob tests read and write beside a method: a file's
// bytes, a file made of bytes, and a path as the method's text constant.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace document_files {

inline std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}
inline std::string Quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace document_files
