// The printer device: the print spooler, which gets each job on its standard
// input as "lp -o raw", so printer control codes reach the printer unchanged.
// A job is gathered from PrinterOpen to PrinterClose and handed over whole.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exports {

// Starts a job (a job still open is dropped).
void PrinterOpen();
// Text as it stands; PrinterWriteLn adds the line end CR LF.
void PrinterWrite(std::string_view text);
void PrinterWriteLn(std::string_view text = {});
// Hands the job to the spooler. A missing or failing spooler shows
// ExportErrorBox "Drucker nicht bereit" / "Printer not ready" with the
// spooler's complaint and gives false; the program goes on either way.
bool PrinterClose();
// The job gathered so far.
const std::string& PrinterJob();

struct SpoolResult {
  int osError = 0;      // 0: the spooler took the job; else a DOS error number
  std::string message;  // what went wrong, code page 850, one line
};
// Runs command with job on its standard input, its output thrown away and its
// error output kept for the message; waits for it to end.
SpoolResult SendToSpooler(const std::vector<std::string>& command, std::string_view job);

// {"lp", "-o", "raw"} unless replaced (tests put a stand-in there).
const std::vector<std::string>& SpoolerCommand();
void SetSpoolerCommand(std::vector<std::string> command);

}  // namespace exports
