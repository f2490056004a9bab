// The windows of the analysis kinds, as their document templates and the workspace reader
// make them: an analysis window frame of the kind's template holding the kind's view.
// User-interface thread only.
#pragma once

#include "analysis/frame/AnalysisKind.h"
#include "platform/CString.h"

#include <QWidget>

#include <memory>

// A new window of kind (empty path), or one that shows the kind's file at path; not placed
// yet. Null when the document refuses it (beyond the window limit, a file that cannot be
// read), in which case the window is gone again and its view has left the registry.
std::unique_ptr<QWidget> CreateAnalysisWindow(const AnalysisKind& kind,
                                              const AnalysisContext& context, const CString& path);

// A window of kind that shows record (read from a workspace file), titled title, without
// the window limit; not placed yet.
std::unique_ptr<QWidget> CreateRestoredAnalysisWindow(const AnalysisKind& kind,
                                                      const AnalysisContext& context,
                                                      const CString& title,
                                                      IAnalysisRecord& record);
