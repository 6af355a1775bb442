// FileProblems: the message of an opening that cannot use one of the database's files: the file's
// path and what is wrong with it, so that the administrator knows which file to look at. Shown as
// an alert (a line on the standard error where nobody can answer one).
#pragma once

#include <cstdint>
#include <string>

// "<path>: <problem> (<code>)"; a path too long for the alert keeps its end (the file's name).
void ShowFileProblem(const std::string& path, const std::string& problem, int16_t code);
std::string FileProblemText(const std::string& path, const std::string& problem, int16_t code);
// Whether another program holds the write lock that a writer of the file takes (a server that has
// the database open).
bool FileHeldByAnotherWriter(const std::string& path);
// What an error of the file system, the resource files or the data engine says about a file.
std::string ProblemOfCode(int16_t code);
