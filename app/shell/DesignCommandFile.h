// DesignCommandFile: the command file the design environment runs when a designer's client opens a
// database: a file beside the structure file, named like it followed by ".cmd", of 4-byte records (a
// 16-bit command: 0 open a form, 1 open a method, 2 open the toolkit; a 16-bit object number). The file is
// read once and deleted. Of its commands the client carries out the opening of methods, each in a method
// editor window; the others wait for their editors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t kCommandOpenMethod = 1;

// The structure file's command file run for a user with design access: the methods whose editors opened.
std::vector<int16_t> RunDesignCommandFile(const std::string& structurePath);
