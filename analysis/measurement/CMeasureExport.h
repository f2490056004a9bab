// CMeasureExport: the measurement window's text and CSV exports (command 32805). The file
// name comes from the export save dialog (ChooseExportFile): a name ending in ".txt" gets
// the text form, one ending in ".csv" the CSV form (compared with case). Lines end in
// "\r\n"; texts are written in GBK.
// - Text: the heading row and the 25 item rows as the grid shows them: the name padded
//   with blanks to 14 bytes (GBK, a Chinese character counts 2; a longer name is kept
//   whole), a tab, the value as shown (the slew rate with its "/us").
// - CSV: "Type,Value," and per item its name, its unit in brackets, its number with "%f"
//   (duties, overshoot and preshoot as per cent; "?" where it shows none, below) and a
//   closing comma.
//
// Behaviour chosen where the plain design writes the wrong window's numbers or loses data
// or an export without a word:
// - The CSV holds the numbers of what this window shows: those of its own last
//   measurement, not the shared results of whichever window measured last; in a window
//   opened from a .mes file or a workspace (which hold only the value texts) those its
//   texts read back (MeasureTextNumbers), in the same units, so that its CSV equals the
//   live window's within the texts' digits instead of 25 zeros.
// - An item whose value text shows no number ("?", the empty text of a window that never
//   measured, a text of a damaged file) writes "?" in place of its number, as the window
//   shows it, instead of a 0 (or an older number) that reads as a measured value.
// - An existing file is replaced only after the user says Yes to the dialog's question
//   (No brings the dialog back), so no file is lost unasked.
// - A name whose ending is neither ".txt" nor ".csv" (".CSV" and ".dat" among them) writes
//   nothing and says so (the dialog's "must end in .txt or .csv" message), instead of
//   writing nothing silently; a name typed without an ending takes the chosen filter's
//   (".txt" under "Text Files", ".csv" under "CSV Files").
// - The whole text is written (no cut at 1250 bytes) and the file is replaced safely (a
//   failed write leaves the old file); a failure shows szExportFileFail.
//
// User-interface thread only.
#pragma once

#include "analysis/CMeasurementComputation.h"
#include "platform/CString.h"
#include "shared/FenwoldTypes.h"

class CFlexGrid;
class CWaveformMeasurementView;

class CMeasureExport {
public:
    // The text form of the grid's heading and item rows (UTF-8).
    static CString Text(const CFlexGrid& grid);
    // The CSV form of the grid's names and the numbers in values (UTF-8); "?" for an item
    // whose text in texts (by item, without the slew rate's "/us") shows no number.
    static CString Csv(const CFlexGrid& grid, const tagMeasureValue& values,
                       const MeasureTexts& texts);
    // The export command of view.
    static void OnExport(const CWaveformMeasurementView& view);
};
