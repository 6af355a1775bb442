// MethodAssembler: methods for the tests, written as text and assembled into the stored form of
// tokenised code ('CCQ9'): a line per string, control keywords first ("If", "Else", "End if",
// "Case of", ":", "End case", "While", "End while", "Repeat", "Until", "For", "End for"), then the
// tokens:
//   $name a local, <>name an interprocess variable, name a process variable, $1 and ${...} the
//   method's parameters; M:name a project method, P:name a plug-in routine, K:name a named
//   constant, #123 command 123, NAMEOF a variable by computed name, [t:f] or [t:f:p,...] a field;
//   12 a long, 1.5 a real, 7i8 a 64-bit integer, "text" a string, !d/m/y! a date, ?h:m:s? a time;
//   := -> + - * / \ % ^ < > = # <= >= & | <<  >> ?+ ?- ?? ^| ( ) ; { } [[ ]]; // a comment;
//   ~text a piece that could not be tokenised.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

std::vector<uint8_t> AssembleTokens(const std::string& text);
// One line: the 16-byte head (marker, token bytes) and the tokens.
std::vector<uint8_t> AssembleLine(const std::string& text, int16_t marker = 0);
// The code resource of a structured method.
std::vector<uint8_t> AssembleMethod(const std::vector<std::string>& lines);
// A code resource of the given lines as they are (their heads included), count as given.
std::vector<uint8_t> MethodResource(const std::vector<std::vector<uint8_t>>& lines, int16_t count);
