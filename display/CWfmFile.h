// CWfmFile: the record of a waveform sheet - the whole of its .wfm file, and its entry in a
// workspace file - and the sheet's file commands.
//
// The record: the class record of "CYTSheetView" (schema 3; a later sheet in the same
// archive writes the class reference 0x8000 | n), the colour mode, the zoom step, the
// zoom centre and the scroll position (pixels), the view's client rectangle, the frame's
// rectangle and show command, the part of the settings snapshot the scales need (volts/div
// as millivolt floats, zero levels, scale texts and indexes, math mode, probes, display
// format), then the twelve drawing objects' own records (docs/graph-records.md).
//
// Loading reads the whole record into this object; nothing of a sheet changes unless
// every field is sound. It refuses only what would index outside a table or break the
// sheet, never a state the sheet itself saves: besides what the drawing objects check, it
// refuses (archive error, "bad data") a colour mode other than 0 or 1, a zoom step outside
// 1 to 36, a show command outside 0 to 11, a volts/div that is not finite or too large
// (either sign) to become microvolts, a probe row outside 0 to 3, a probe factor other
// than 0 (none yet), 1, 10, 100 or 1000, a volts/div index outside -1 (a fine setting
// below the first step) to 11, a time/div index outside the time table, an FFT dB/div
// index outside its table and a trace whose scale indexes name no choice of the scale
// boxes (volts -1 to 11, time 0 to 30); it clamps the points and rectangles of the view
// into the objects' position limit. Any math mode is taken (a mode other than 0 to 3 draws
// no math points), and so is any FFT frequency/div, finite or not (the sheet never puts a
// non-finite one into its traces). A record is read whatever its schema number.
//
// Behaviour chosen where the plain design loses or corrupts data:
// - A file is read whole (ReadWholeFile) and checked before the sheet takes it; a file that
//   cannot be read, is damaged or holds more than one record shows a message and leaves
//   the sheet as it was; its path is remembered only after a successful load.
// - Saving builds the record in memory and replaces the file safely (WriteFileSafely); a
//   failure shows a message.
// - The traces keep the volts and time scales their records hold (acquisition and display
//   scales, so also a trace the user rescaled through the boxes); loading does not work
//   them out again from the scale indexes, which would replace a rescaled trace's
//   acquisition scale and change the bytes of the next save. The scale boxes are filled
//   and selected from the indexes as before.
// - The zoom centre stays the stored one: the window is scrolled so that the stored scroll
//   position comes back, without the zoom centre being moved there, so a reopened sheet
//   saves the centre it was saved with and zooms about it.
// - The frame's rectangle is stored in the coordinates MoveToClientRect takes back (the
//   area's, moved by the work bar's right edge and the toolbar's bottom edge), so loading
//   and saving again gives the same bytes. The window is placed once it lies in the area
//   of the analysis windows; a window made for a file or a workspace is placed right after
//   it has been put there. A stored show command other than maximised or minimised shows
//   the window normally: a loaded window is never hidden.
//
// User-interface thread only.
#pragma once

#include "libs/graph/CDSOCursor.h"
#include "libs/graph/CDSOGraticule.h"
#include "libs/graph/CDSOInfo.h"
#include "libs/graph/CDSOMoveBlock.h"
#include "libs/graph/CDSOMoveRail.h"
#include "libs/graph/CDSOParam.h"
#include "libs/graph/CDSOWaveform.h"
#include "platform/CArchive.h"
#include "platform/CPoint.h"
#include "platform/CRect.h"
#include "platform/CString.h"
#include "shared/tagWaveformParam.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class CLinkControl;
class CResourceLibrary;
class CYTSheetView;
class IMainFrameHost;

class CWfmFile {
public:
    static constexpr std::string_view kClassName = "CYTSheetView";
    static constexpr std::uint16_t kSchema = 3;
    // A .wfm file is read only this far: three traces of the deepest record and more.
    static constexpr std::size_t kReadLimit = std::size_t{64} << 20;

    // Writes the sheet's record as it stands on ar.
    static void Store(CYTSheetView& view, CArchive& ar);
    // Reads a record from ar into this object. Throws CArchiveException when the record
    // is damaged; nothing outside this object changes.
    void Load(CArchive& ar);
    // The sheet shows the loaded record: its display state, settings, drawing objects,
    // scale boxes and window place. The record's objects are used up.
    void ApplyTo(CYTSheetView& view);
    // A new waveform sheet's window that shows the loaded record, titled title, not placed
    // yet: no new-document check and no sheet number are used. resources, views and host
    // (the main frame, or null) must outlive the window.
    std::unique_ptr<QWidget> CreateWindow(const CResourceLibrary& resources, CLinkControl& views,
                                          IMainFrameHost* host, const CString& title);

    // The sheet shows the .wfm file at path; false, with a message, when it cannot.
    static bool Open(CYTSheetView& view, const CString& path);
    // Saves the sheet under its file's path, or under a name chosen in the save dialog
    // (always when askName, or when the sheet has no file); ".wfm" is appended to a name
    // that does not end with it. The chosen name is not remembered.
    static void Save(CYTSheetView& view, bool askName);

private:
    // Where the window goes and what it shows: the stored frame rectangle and show
    // command, the scroll position and the client rectangle.
    struct Placement {
        CRect frame;
        int showCommand = 1;
        CPoint scroll;
        CRect client;
    };

    // Runs action on each drawing object of owner (the view or this record), in the order
    // of the record.
    template <typename Owner, typename Action>
    static void ForEachObject(Owner& owner, Action action);
    static void StoreSettings(const tagWaveformParam& p, CArchive& ar);
    void LoadSettings(CArchive& ar);
    // The fields of the settings snapshot that the record holds.
    static void CopyRecordedSettings(const tagWaveformParam& from, tagWaveformParam& to);
    // The scale boxes from the scale indexes the traces read back.
    static void RebuildScales(CYTSheetView& view);
    // The boxes follow channel c's trace.
    static void ShowChannelScales(CYTSheetView& view, int c);
    static void ShowSpectrumScales(CYTSheetView& view);
    // Moves and shows the frame, then scrolls as placement says.
    static void Place(CYTSheetView& view, const Placement& placement);

    std::uint16_t m_nSchema = kSchema;
    int m_nColorMode = 0;
    float m_fZoom = 5.0f;
    CPoint m_ptZoomCenter;
    Placement m_placement;
    tagWaveformParam m_param; // only the recorded fields are read

    CDSOGraticule m_Graticule;
    CDSOWaveform m_WfmCH1;
    CDSOWaveform m_WfmCH2;
    CDSOWaveform m_WfmMath;
    CDSOMoveBlock m_Block1;
    CDSOMoveBlock m_Block2;
    CDSOMoveBlock m_Block3;
    CDSOMoveRail m_Rail;
    CDSOCursor m_Cursor1;
    CDSOCursor m_Cursor2;
    CDSOInfo m_Info;
    CDSOParam m_Param;
};
