// XmlDomSupport: the checks and conversions the DOM commands share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <xercesc/util/XMLException.hpp>

#include "language/commands/CommandSupport.h"
#include "language/core/CommandCall.h"
#include "services/xml/XmlDocuments.h"

// The message indexes of a report: a parser problem, a command error, another failure.
enum : int16_t { kXmlReportParser = 1, kXmlReportCommand = 2, kXmlReportOther = 3 };
// A failed XML command reported as any command's failure (the error method given the code, else the
// alert), and its code then left as the method's error, as the XML commands always left it.
void ReportCommandError(int16_t messageIndex, int16_t code, const std::string& detail);
// The problem's message (UTF-8) and its place: "message : line 3, column 7." in the language's
// characters.
std::string XMLParseErrorText(int32_t line, int32_t column, const std::string& message);
// The name of the project method that runs, for the reports that name it; empty for another method.
std::string RunningMethodName();
// Reports the code as a command error and sets OK to 0.
void FailXmlCommand(int16_t code, const std::string& detail = std::string());
void SetXMLReferenceResult(CommandCall& call, uint32_t document, uint32_t node);
// The document and node of parameter 1, checked as the element commands check them; null after
// the error is raised.
xercesc::DOMNode* ElementOf(CommandCall& call, XMLQ9Doc** doc);
// The text children of the node, entity references walked; CDATA sections apart when asked for.
void CollectElementText(const xercesc::DOMNode* node, std::string* text, std::string* cdata);
std::string TextOf(const xercesc::DOMNode* node);
// The document (node null or its root) or the node alone, written out in that encoding.
std::string SerialiseXmlNode(XMLQ9Doc& doc, xercesc::DOMNode* node, const std::string& encoding, bool byteOrderMark);
// The text after its XML declaration (and a byte order mark), or the whole text without one.
std::string SkipXmlDeclaration(const std::string& text);
bool IsElement(const xercesc::DOMNode* node);
// Each attribute's name and text, in the order of the element's attribute map.
void ElementAttributesToLists(const xercesc::DOMNode* element, std::vector<std::string>* names,
                              std::vector<std::string>* values);
// The names and values appended to the text arrays of parameters first and first + 1 (error 9922
// when the second is missing).
void ListsToArrayParams(CommandCall& call, int16_t first, const std::vector<std::string>& names,
                        const std::vector<std::string>& values);

// The parser's exceptions end the command with OK 0 and no alert.
template <void (*Command)(CommandCall&)>
void Guarded(CommandCall& call) {
  try {
    Command(call);
  } catch (const xercesc::XMLException&) {
    SetOK(false);
  } catch (const xercesc::DOMException&) {
    SetOK(false);
  }
}
