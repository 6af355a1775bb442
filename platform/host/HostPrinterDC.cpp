/*
 * Turns a printing context into a PDF file, page by page, through cairo. StartDocA chooses the
 * file and opens the surface, StartPage points the context at it, EndPage closes the page, and
 * EndDoc completes the file and either renames it into place or hands it to CUPS. They share the
 * HostPrintJob in the context, whose inDocument and inPage flags refuse calls out of order with 0.
 * Information contexts carry the same measurements but are turned away by JobOf.
 */
#include "platform/host/HostPrinterDC.h"

#include <cairo-pdf.h>
#include <cups/cups.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/host/HostDeviceContext.h"
#include "platform/host/HostFolders.h"
#include "platform/host/HostGdiInternal.h"
#include "platform/host/HostPrinterInternal.h"


namespace {

int Dots(double points, int dpi) { return int(std::lround(points * dpi / 72.0)); }

HDC NewPrinter(DCKind kind, const char* path, double w, double h, double margin, int dpi) {
  // Twice the margin must stay below the shorter side, or no printable area would be left.
  if (w <= 0 || h <= 0 || margin < 0 || 2 * margin >= std::min(w, h) || dpi < 72 || dpi > 2400) return nullptr;
  HDC dc = GdiNewDC(kind, nullptr, 0, 0);
  auto job = std::make_unique<HostPrintJob>();
  job->path = path ? path : "";
  job->paperWidth = w;
  job->paperHeight = h;
  job->margin = margin;
  job->dotsPerInch = dpi;
  dc->logPixelsX = dc->logPixelsY = dpi;
  dc->physicalWidth = Dots(w, dpi);
  dc->physicalHeight = Dots(h, dpi);
  dc->physicalOffsetX = dc->physicalOffsetY = Dots(margin, dpi);
  // For 612 points, a margin of 12 and 300 dpi: 2550 dots less 50 on both sides leave 2450.
  dc->horzRes = dc->physicalWidth - 2 * dc->physicalOffsetX;
  dc->vertRes = dc->physicalHeight - 2 * dc->physicalOffsetY;
  dc->job = std::move(job);
  return dc;
}

HostPrintJob* JobOf(HDC dc) { return GdiIsLiveDC(dc) && dc->kind == DCKind::kPrinter ? dc->job.get() : nullptr; }

// A new temporary file for a job that CUPS takes; empty when none can be made.
std::string TemporaryPdf() {
  std::string pattern = (std::filesystem::temp_directory_path() / "q9print-XXXXXX").string();
  // mkstemp creates the file and writes its real name over the X's; the descriptor is not needed,
  // as cairo opens the file by name.
  int fd = mkstemp(pattern.data());
  if (fd < 0) return std::string();
  close(fd);
  return pattern;
}

// The PDF printer's file when the job names none: the document's name in the documents folder,
// numbered when a file of that name is there already, so that no file is replaced.
std::string DocumentPdf(const std::string& title) {
  std::string name = title.empty() ? "Untitled" : title;
  // A slash in the title would be read as a folder: "a/b" becomes "a-b".
  for (char& c : name)
    if (c == '/') c = '-';
  const std::string folder = HostShellFolder(kHostFolderDocuments);
  std::string path = folder + "/" + name + ".pdf";
  for (int n = 2; std::filesystem::exists(path); ++n) path = folder + "/" + name + " " + std::to_string(n) + ".pdf";
  return path;
}

// A new file beside the document's final one, which the document is written to and which takes the
// final name only once it is complete: a job that fails or is killed leaves no part of a file there.
std::string PartialPdf(const std::string& final) {
  const std::filesystem::path target(final);
  // Made in the target's own folder, since rename cannot move a file across file systems.
  std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".partial-XXXXXX")).string();
  int fd = mkstemp(pattern.data());
  if (fd < 0) return std::string();
  close(fd);
  return pattern;
}

// A CUPS destination that went away while its job was under way.
bool DestinationGone(const std::string& destination) {
  cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, destination.c_str(), nullptr);
  if (!dest) return true;
  cupsFreeDests(1, dest);
  return false;
}

// The finished file to the job's CUPS destination, then gone; true when CUPS took it.
bool Spool(const HostPrintJob& job) {
  cups_option_t* options = nullptr;
  int count = 0;
  // cupsAddOption may move the array, so the pointer and the count are both carried from call to
  // call.
  for (const auto& [name, value] : job.options) count = cupsAddOption(name.c_str(), value.c_str(), count, &options);
  int id = cupsPrintFile(job.destination.c_str(), job.documentPath.c_str(), job.title.empty() ? "Untitled" : job.title.c_str(),
                         count, options);
  cupsFreeOptions(count, options);
  std::remove(job.documentPath.c_str());
  return id > 0;
}

}  // namespace

HDC HostCreatePrinterDC(const char* pdfPath, double paperWidth, double paperHeight, double margin, int dotsPerInch) {
  return NewPrinter(DCKind::kPrinter, pdfPath, paperWidth, paperHeight, margin, dotsPerInch);
}

HDC HostCreatePrinterIC(double paperWidth, double paperHeight, double margin, int dotsPerInch) {
  return NewPrinter(DCKind::kInfo, nullptr, paperWidth, paperHeight, margin, dotsPerInch);
}

void HostSetPrintDestination(HDC dc, const std::string& destination,
                             const std::vector<std::pair<std::string, std::string>>& options) {
  HostPrintJob* job = JobOf(dc);
  if (!job) return;
  job->destination = destination;
  job->options = options;
}

int StartDocA(HDC dc, const DOCINFOA* info) {
  HostPrintJob* job = JobOf(dc);
  if (!job || job->inDocument) return 0;
  job->title = info && info->lpszDocName ? info->lpszDocName : "";
  std::string path = info && info->lpszOutput ? info->lpszOutput : job->path;
  // An output file, from the call or the context, wins over the destination, so such a job is not
  // sent to CUPS.
  job->spool = path.empty() && !job->destination.empty();
  if (path.empty()) path = job->spool ? TemporaryPdf() : job->destination.empty() ? DocumentPdf(job->title) : "";
  if (path.empty()) return 0;
  job->finalPath = job->spool ? std::string() : path;
  if (!job->spool) path = PartialPdf(path);
  if (path.empty()) return 0;
  job->pdf = cairo_pdf_surface_create(path.c_str(), job->paperWidth, job->paperHeight);
  // cairo answers a failed creation with an error surface, not null, which still has to be
  // destroyed.
  if (cairo_surface_status(job->pdf) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(job->pdf);
    job->pdf = nullptr;
    std::remove(path.c_str());
    return 0;
  }
  if (info && info->lpszDocName) cairo_pdf_surface_set_metadata(job->pdf, CAIRO_PDF_METADATA_TITLE, info->lpszDocName);
  job->documentPath = path;
  job->inDocument = true;
  job->pages = 0;
  return job->nextJob++;
}

int StartPage(HDC dc) {
  HostPrintJob* job = JobOf(dc);
  if (!job || !job->inDocument || job->inPage) return 0;
  // Device pixels are printer dots from the printable area's corner.
  GdiRetarget(dc, job->pdf, dc->horzRes, dc->vertRes);
  double scale = 72.0 / job->dotsPerInch;
  cairo_identity_matrix(dc->cr);
  // The move comes before the scale, so the margin counts in points: at 300 dpi with a margin of
  // 12, dot 100 lies 12 + 24 = 36 points from the paper's edge.
  cairo_translate(dc->cr, job->margin, job->margin);
  cairo_scale(dc->cr, scale, scale);
  job->inPage = true;
  return 1;
}

int EndPage(HDC dc) {
  HostPrintJob* job = JobOf(dc);
  if (!job || !job->inPage) return 0;
  cairo_show_page(dc->cr);
  job->inPage = false;
  ++job->pages;
  // The page is ended and counted by now even when the answer is 0, so the document still needs
  // EndDoc or AbortDoc.
  if (job->spool && DestinationGone(job->destination)) return 0;
  return 1;
}

int EndDoc(HDC dc) {
  HostPrintJob* job = JobOf(dc);
  if (!job || !job->inDocument) return 0;
  if (job->inPage) EndPage(dc);
  // A cairo context holds a reference to its target, so it goes before the surface is finished and
  // released.
  if (dc->cr) {
    cairo_destroy(dc->cr);
    dc->cr = nullptr;
  }
  dc->surface = nullptr;
  cairo_surface_finish(job->pdf);
  // Write errors may show only once the surface is finished, and the status must be read before it
  // is destroyed.
  bool ok = cairo_surface_status(job->pdf) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(job->pdf);
  job->pdf = nullptr;
  job->inDocument = false;
  if (job->spool) {
    ok = ok && Spool(*job);
    job->spool = false;
  } else if (!job->finalPath.empty()) {
    // rename replaces a file of that name in one step; if it or the PDF failed, the partial file
    // is removed.
    ok = ok && std::rename(job->documentPath.c_str(), job->finalPath.c_str()) == 0;
    if (!ok) std::remove(job->documentPath.c_str());
    job->documentPath = job->finalPath;
    job->finalPath.clear();
  }
  return ok ? 1 : 0;
}

int AbortDoc(HDC dc) {
  HostPrintJob* job = JobOf(dc);
  if (!job || !job->inDocument) return 0;
  std::string path = job->documentPath;
  // With both cleared, EndDoc only closes the PDF: it neither spools nor renames, and EndPage does
  // not ask CUPS about the destination.
  job->spool = false;
  job->finalPath.clear();
  EndDoc(dc);
  std::remove(path.c_str());
  return 1;
}

// Counts ended pages; the number stays after EndDoc until the next document starts.
int HostPrintedPageCount(HDC dc) {
  HostPrintJob* job = JobOf(dc);
  return job ? job->pages : 0;
}
