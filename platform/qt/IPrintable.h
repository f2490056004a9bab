// IPrintable: what prints through the printing loop (PrintPages): a beginning that may set
// the page range, one call per page and an end. Each gets the printer's device context
// and the job's print information. User-interface thread only.
#pragma once

class CDC;
struct CPrintInfo;

class IPrintable {
public:
    virtual ~IPrintable() = default;

    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo) = 0;
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) = 0;
};
