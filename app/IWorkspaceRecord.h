// IWorkspaceRecord: one kind of analysis window as a workspace file holds it: the tag
// written before each of its windows (1 waveform sheet, 2 measurement, 3 tabular data,
// 4 power spectrum, 5 arithmetic, 6 bus analysis), the title a restored window takes,
// which registered views are of the kind, and how their records are written and read.
// The main frame registers one per kind with its CWorkspaceFile, in the order of the
// document templates. User-interface thread only.
#pragma once

#include "framework/control/IAnalysisView.h"
#include "platform/CArchive.h"
#include "platform/CString.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class IWorkspaceRecord {
public:
    // Makes the window of a record that was read, titled title; the window is not placed
    // yet. Null when it cannot be made.
    using PendingWindow = std::function<std::unique_ptr<QWidget>(const CString& title)>;

    virtual ~IWorkspaceRecord() = default;

    virtual std::int32_t Tag() const = 0;
    // A restored window's title is this followed by its number (as "Wave_1").
    virtual CString TitlePrefix() const = 0;
    // Whether view is a view of this kind.
    virtual bool Holds(IAnalysisView& view) const = 0;
    // Writes the record of view (a view of this kind) on ar.
    virtual void Store(IAnalysisView& view, CArchive& ar) = 0;
    // Reads a record from ar into a window that is made later. Throws CArchiveException
    // when the record is damaged; nothing outside the pending window changes.
    virtual PendingWindow Load(CArchive& ar) = 0;
};
