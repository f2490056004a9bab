// CSheetExport: the waveform sheet's bitmap export (the Export command). The whole scene,
// drawn as the screen shows it (the scroll size, every part the screen paint draws, X-Y
// display included), becomes a 16-bit Windows bitmap file (SheetBitmap.h) under a name
// the user chooses. In black and white the scene is reduced to black and white first, as
// on a monochrome bitmap. The file replaces an existing one as a whole; a file that
// cannot be written gets a message and leaves any old file as it was. The scene is that of
// the newest record also when the sheet is minimised or covered (the sheet builds a record
// it took unseen before it draws the scene).
//
// The save dialog asks before an existing file is replaced (the export was first written
// without that question, so a user lost a file unasked); a name typed without an ending
// takes ".bmp". Any other ending is kept: the file holds the bitmap whatever its name.
//
// User-interface thread only.
#pragma once

#include "platform/CString.h"

#include <QImage>

class CYTSheetView;

class CSheetExport {
public:
    // view: the sheet whose scene is exported; it must outlive the object.
    explicit CSheetExport(CYTSheetView& view) : m_view(view) {}

    // The Export command: copies the scene, asks for a file (".bmp"; asks before
    // replacing one) and writes it there.
    void OnExport();

    // The scene of the last export (empty before the first).
    const QImage& ExportBitmap() const { return m_hExportBitmap; }

    // picture as a monochrome bitmap holds it: each pixel black or white.
    static QImage Monochrome(const QImage& picture);

private:
    // Draws the whole scene into m_hExportBitmap.
    void CopySceneBitmap();
    // Writes m_hExportBitmap to path as a 16-bit bitmap file; false when it cannot.
    bool SaveBitmap(const CString& path) const;

    CYTSheetView& m_view;
    QImage m_hExportBitmap;
};
