// AnalysisKind: what makes one kind of analysis window (measurement, tabular data, power
// spectrum, arithmetic, bus analysis) different from the others inside the common frame
// of CAnalysisView: names, file, messages, printing flags, context menu, and the two
// factories of its view and of its file record. One constant object per kind.
//
// How a kind plugs in:
//  1. Write its view as a subclass of CAnalysisView (see there for the hooks: OnNewRecord,
//     Store, the buffer operations, DrawPrintPage, OnInitialUpdate), and its record as an
//     IAnalysisRecord that reads the kind's file payload into temporaries and applies it
//     to a view.
//  2. Define its AnalysisKind (as kMeasurementKind in analysis/measurement) with the two
//     factories, a title counter and a frame icon (analysis/frame/AnalysisIcons) of its own.
//  3. Add the kind to AnalysisWindowKinds() (app/AnalysisKinds.cpp) in the order of the
//     document templates: the document template (File > New, File > Open by extension)
//     and the workspace record (its tag) follow from it.
//
// Constant data; the factories run on the user-interface thread.
#pragma once

#include "link/ILinkView.h"
#include "platform/CArchive.h"

#include <QIcon>

#include <cstdint>
#include <memory>
#include <span>

class CAnalysisView;
class CChildFrame;
class CLinkControl;
class CResourceLibrary;
class IMainFrameHost;

// What every analysis window is made with: the run's texts, the view registry and the
// main frame (or null). All outlive the windows.
struct AnalysisContext {
    const CResourceLibrary& resources;
    CLinkControl& views;
    IMainFrameHost* host;
};

// A kind's data file payload (also its record in a workspace file), read before any
// window takes it. User-interface thread only.
class IAnalysisRecord {
public:
    virtual ~IAnalysisRecord() = default;

    // Reads one record from ar into this object. Throws CArchiveException when the record
    // is damaged (another class, cut short, a value that would break the window); nothing
    // outside this object changes.
    virtual void Load(CArchive& ar) = 0;
    // view (a view of this record's kind, its initial update done) takes the record.
    virtual void ApplyTo(CAnalysisView& view) = 0;
};

// A kind's two factories for its view class View and its record class Record.
template <typename View>
std::unique_ptr<CAnalysisView> MakeViewOf(CChildFrame& frame, const AnalysisContext& context) {
    return std::make_unique<View>(frame, context);
}

template <typename Record> std::unique_ptr<IAnalysisRecord> MakeRecordOf() {
    return std::make_unique<Record>();
}

struct AnalysisKind {
    int templateId;          // 129..133: the frame's toolbar, menu and icon
    const char* docName;     // the document template's name, as "WaveformMeasurement"
    const char* titlePrefix; // a new window's title is this and its number: "Measure_"
    const char* extension;   // ".mes", compared with case
    const char* saveFilter;  // the save dialog's filter
    const char* initialName; // the save dialog's initial name, as "*.mes"
    LinkViewKind linkKind;
    unsigned int newDataMessage;      // posted by the link after each record
    std::int32_t workspaceTag;        // 2 measurement .. 6 bus analysis
    int contextMenuId;                // the menu id of the context menu's texts
    std::span<const int> contextMenu; // its command ids in order; 0 is a separator
    bool progressFirst;               // the progress display runs before the record is taken
    bool setsPreviewFlag;             // printing sets g_bPreview beside g_bPrintProcess
    bool setsPrintFlag;               // printing sets g_bPrintProcess
    bool saveAsInView;                // Save As (57604) is the view's
    bool dialogSetsFileFlag;          // g_bFileProcess is 1 while the save dialog is open
    int* titleCounter;                // the number of the kind's next new window, from 1
    std::unique_ptr<CAnalysisView> (*makeView)(CChildFrame& frame, const AnalysisContext& context);
    std::unique_ptr<IAnalysisRecord> (*makeRecord)();
    // File Close (57602) closes the window at once, without the frame's close question
    // (the window asks first when false)
    bool closesAtOnce = false;
    // The picture the window's frame shows as its icon (none when null)
    QIcon (*frameIcon)() = nullptr;
    // A window opened from a file is titled with the file's name and the file joins the
    // recent-file list (when false: titled with the full path, the list left alone)
    bool namedByFileTitle = false;
};
