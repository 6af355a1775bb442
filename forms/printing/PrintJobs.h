// PrintJobs: the one printer of the client and the process that holds it, and the document and
// pages of the holder's job. The holder is the call-back's printer word, which plug-ins take and
// give back too: 0 free, -n held by process n without a document, +n with a document under way.
// The print manager is a print session of the toolbox: its pages are PDF pages, spooled to CUPS
// or kept as a PDF file. Page positions are pixels from the top of the printable area.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/porting/TbTypes.h"

class VPainter;

// The message of the error list that reports a print error.
constexpr int16_t kPrintErrorMessage = 46;

// Print manager results.
enum : int16_t {
  kPrintNoError = 0,
  kPrintAborted = 128,      // the user's stop
  kPrintFailed = -1,        // the document or a page could not be opened or closed
};

// Ownership and jobs.
void OpenPrintJob();
void ClosePrintJob();
// Waits, yielding, until the word is 0 or names no live process other than the current one; false
// when the current process is not a language process and cannot wait.
bool WaitForPrinter(const int16_t& owner);
int16_t PrinterOwner();
// The current process holds the printer, with or without a document under way.
bool HoldsPrinter();
// Ends the current process's job when it holds the printer: page, document and job closed.
void EndPrintJob();
// A document a method left under way in the current process is ended, so that a dialog taking over
// the screen does not keep the printer; a job without a document stays.
void FinishPendingPrintJob();

// Documents and pages.
void BeginPrintPage();
void EndPrintPage();
void ClosePrintDocument();
// The printer's document of the job closed: finished, or abandoned after an error.
void EndPrintDocument();
VPainter* PrintPort();
// The print session's painter draws on the current page.
bool IsPrintingToPrinterPort();

// Errors.
int16_t GetPrintError();
void CancelPrinting();
// A print error sets the abort flag (once) and is reported.
void CheckPrintError();
// After a page, a document or an area a method asked for: a print error ends the job, and is reported
// (message 46) unless it is the user's own stop or a runtime error is pending; true when it did.
bool EndJobOnPrintError();

// Document name and output.
void SetPrintDocumentName(const std::string& name);
// Jobs write this PDF file (empty: the printer's own way: CUPS, or a PDF in the documents folder).
void SetPrintOutputFile(const std::string& path);

// Stored print settings (a form's, a label's): the 120-byte print record they hold, in host order,
// becomes the page set-up of the job the current process holds: its paper, and its page as the
// printable area. False, the set-up left as it was, without a job or for a record whose resolutions
// or rectangles make no page (a form that never had print settings of its own holds zeros).
bool SetCurrentPrintSettings(const uint8_t* stored, size_t size);
// The job part of a print record: first and last page 0 (every page) and one copy in the 120-byte
// record; every page and one copy in the job the current process holds. A form's stored settings
// start from it, so that a range or copies chosen for another print never carry over to the form's.
void ResetPrintJobRange(uint8_t* record, size_t size);
// The printable area's width and height, in the pixels pages are laid out in (so many to the inch), of
// the page stored print settings give (a form's); of the program's print settings when they make none.
// False when no page can be had.
bool PrintedPageSize(const uint8_t* stored, size_t size, int16_t* width, int16_t* height, int16_t* pixelsPerInch);
void ResetPrintJobRange();

// Printable area and margins.
void UpdatePrintableRect();
TbRect GetPrintableRect();
// The paper of the job's page set-up, at (0, 0); the printable rectangle lies inside it.
TbRect GetPaperRect();
void SetPrintMargins(int16_t left, int16_t top, int16_t right, int16_t bottom);
