// The two dBase exports run on the export thread (ExportPelkDbf and
// ExportStarOffice in format_exports.h). What they have to tell the user
// when they end waits for the main thread, the only one that opens windows
// and reads keys.
#pragma once

namespace exports {

// Shows what a finished dBase export left to tell: the StarOffice
// confirmation or the failure to write a table. The main loop calls it
// whenever it waits for a key; nothing happens when nothing is pending.
void PollExportNotices();

// Whether a notice waits for PollExportNotices (for tests).
bool ExportNoticePending();

}  // namespace exports
