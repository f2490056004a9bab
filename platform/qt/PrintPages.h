// The printing loop: prints `printable` on `printer` page by page, and the page count of a
// job before it begins. User-interface thread only.
#pragma once

#include <functional>

class CDC;
class IPrintable;
class QPrinter;
struct CPrintInfo;

// Runs OnBeginPrinting, then OnPrint for each page from the first to the last that `info`
// prints (GetFromPage to GetToPage: the pages the print dialog chose, else all) while
// m_bContinuePrinting holds, then OnEndPrinting. Each step starts with the draw area set to
// the printable page (0, 0, width, height) in device pixels. Returns false when the printer
// cannot be painted on or a new page cannot be started (the job is aborted then, without
// OnEndPrinting when nothing was begun).
bool PrintPages(IPrintable& printable, QPrinter& printer, CPrintInfo& info);

// What count gives on a context with the capabilities of printer as it is set up now, which
// draws nowhere: the pages a job will have, for the print dialog, before the job begins.
int CountPrintPages(const QPrinter& printer, const std::function<int(CDC&)>& count);
