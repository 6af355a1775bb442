// CompilerDeclarations: the compiler methods, five project methods into which the compiler library
// writes the declarations it inferred (process and interprocess variables and arrays, method
// parameters). Each record becomes one declaration line, appended to the method (made when it does
// not exist) unless the method declares it already; the method's names can be changed and are kept
// in 'CMN#' 0 of the structure.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/porting/TbTypes.h"

constexpr int32_t kCompilerMethodCount = 5;
constexpr int32_t kCompilerParametersMethod = 4;
constexpr TbTypeCode kCompilerMethodNamesType = TbFourCC("CMN#");
constexpr int32_t kCompilerMethodNameSlot = 32;
constexpr int32_t kDeclarationRecordSize = 14;

// The record the library passes, as it lies in its array (host byte order).
struct DeclarationRecord {
  int32_t nameOrParameter;  // kinds 1, 2: the variable's name in the pool; kind 3: the parameter number
  int32_t methodName;       // kind 3: the method's name in the pool
  int16_t command;          // the declaring command
  int16_t length;           // with commands 218 and 293: the length argument
  uint8_t kind;             // 1 process variable, 2 interprocess variable, 3 method parameter
  uint8_t dimensions;       // kinds 1, 2: array dimensions; kind 3 with parameter -1: the number in braces
};

// The current name of compiler method index (0 to 4), length-prefixed.
std::string CompilerMethodName(int32_t index);
void LoadCompilerMethodNames();
// The prefix put in front of a name (cut to 255 characters) and taken off again when it is there.
std::string AddCompilerPrefix(const std::string& name, const std::string& prefix);
std::string RemoveCompilerPrefix(const std::string& name, const std::string& prefix);
// The declaration line of a record, with its head; a line without tokens for a record of another kind.
std::vector<uint8_t> BuildDeclarationLine(const uint8_t* pool, int32_t poolSize, const DeclarationRecord& record);
// Writes the records into compiler method index; false when nothing could be written.
bool WriteDeclarations(const uint8_t* records, int32_t count, const uint8_t* pool, int32_t poolSize, int32_t index);
