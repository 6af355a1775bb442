// XsltCommands: XSLT transformations for methods through Xalan-C: BLOBs into a BLOB or files into a
// file, stylesheet parameters kept on the process's transformer, and the first error of the last run.
// The document to transform is first read by the bounded parser (no outside entity, counted
// memory, bounded nesting), and the transformer's own parser reads no outside entity either.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <xalanc/XalanTransformer/XalanTransformer.hpp>

class SAXXSLTHandlers;
class XSLTProblemListener;

class XSLTCommands {
 public:
  XSLTCommands();
  ~XSLTCommands();
  XSLTCommands(const XSLTCommands&) = delete;
  XSLTCommands& operator=(const XSLTCommands&) = delete;

  // 0, or 1 with the error recorded.
  int32_t XSLTTransformMemory(const std::string& xml, const std::string& xsl, std::string* result);
  // The same with the stylesheet read from its file (a native path).
  int32_t XSLTTransformMemoryWithXSLFile(const std::string& xml, const std::string& xslPath, std::string* result);
  // The document and the stylesheet read from their files, the result written over its file whole
  // (under a temporary name, then moved there); 0, or 1 with the error recorded.
  int32_t XSLTTransformFiles(const std::string& xmlPath, const std::string& xslPath, const std::string& resultPath);
  int32_t XSLTSetParameter(const std::string& name, const std::string& expression);
  void XSLTResetError();
  // Only the first error after a reset is kept; it is told as the XSLT error.
  void XSLTRecordError(int32_t code, const std::string& message, int32_t line, int32_t column);

  int32_t code = 0;
  std::string message;  // UTF-8
  int32_t line = 0;
  int32_t column = 0;

 private:
  std::unique_ptr<xalanc::XalanTransformer> fTransformer;
  std::unique_ptr<SAXXSLTHandlers> fHandlers;
  std::unique_ptr<XSLTProblemListener> fListener;
};

// Starts the parser library and the XSLT processor for the program's life (at its start-up).
void XSLTLibraryInit();
void RegisterXsltCommands();
