// The printing loop: prints `printable` on `printer` page by page. User-interface thread
// only.
#pragma once

class IPrintable;
class QPrinter;
struct CPrintInfo;

// Runs OnBeginPrinting, then OnPrint for each page from the first to the last of `info`
// while m_bContinuePrinting holds, then OnEndPrinting. Each step starts with the draw area
// set to the printable page (0, 0, width, height) in device pixels. Returns false when the printer
// cannot be painted on or a new page cannot be started (the job is aborted then, without
// OnEndPrinting when nothing was begun).
bool PrintPages(IPrintable& printable, QPrinter& printer, CPrintInfo& info);
