// ResourceScript: the resource compiler's work apart from its command line: the statements of the
// sources, and the image of all resources in the classic layout.
//
//   resource TYPE ID ["name"] [attributes] [form] body
//
// TYPE is a four-character literal ('STR#') or a number (0x8B5896BF); ID a 16-bit number; the
// attributes are purgeable, locked, protected, preload and sysheap; the form is one of strings,
// string, text, menu, fields, hex and file, and may be left out for the types that have one of
// their own ('STR#' strings, 'STR ' string, 'TEXT' text, 'MENU' menu). SourceFormats.md shows each form.
#pragma once

#include <string>
#include <vector>

#include "tools/rescomp/ResourceForms.h"

// Compiles one source; its resources are appended. Answers false with "file:line: message".
bool CompileSource(const std::string& text, const std::string& fileName, std::vector<CompiledResource>* resources,
                   std::vector<std::string>* readFiles, std::string* error);

// One image of all resources, sorted by type and number; two resources of one type and number are
// refused.
bool BuildImage(std::vector<CompiledResource>* resources, std::vector<uint8_t>* image, std::string* error);
