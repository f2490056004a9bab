/*
 * Copies the scene into a kept 32-bit picture, asks for a file name and writes that picture as a
 * bitmap file. The copy is taken before the dialog opens, so the file holds the scene as it was at
 * the command. A scene with no area or a side over the limit leaves the kept picture null, which
 * saving answers with false and the user with a message.
 */
#include "display/CSheetExport.h"

#include "display/CYTSheetView.h"
#include "display/SheetBitmap.h"
#include "display/SheetZoom.h"
#include "platform/qt/CDialogService.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QPoint>
#include <QSize>

#include <cstdint>
#include <span>
#include <vector>

namespace {

constexpr const char* kBitmapFilter = "Bitmap Files(*.bmp)|*.bmp|All Files(*.*)|*.*|";

} // namespace

void CSheetExport::OnExport() {
    CopySceneBitmap();
    CString path;
    g_bFileProcess = 1;
    const bool chosen = CDialogService::Current().GetSaveFileName(
        CString(), kBitmapFilter, "*.bmp", ".bmp", OFN_OVERWRITEPROMPT, path);
    g_bFileProcess = 0;
    if (chosen && !SaveBitmap(path)) {
        CDialogService::Current().MessageBox(szExportFileFail[Language()], CString(), MB_OK);
    }
}

void CSheetExport::CopySceneBitmap() {
    const QSize client = m_view.viewport()->size();
    const SheetSize scene = ScrollSize({client.width(), client.height()}, m_view.m_fZoom);
    // Dropped first, so an early return below cannot leave the picture of an earlier export to be
    // saved.
    m_hExportBitmap = QImage();
    if (scene.cx < 1 || scene.cy < 1 || scene.cx > kMaxBitmapSide || scene.cy > kMaxBitmapSide) {
        return;
    }
    QImage image(scene.cx, scene.cy, QImage::Format_RGB32);
    if (image.isNull()) {
        return;
    }
    m_view.RenderScene(image, QPoint());
    m_hExportBitmap = m_view.m_nColorMode == 1 ? Monochrome(image) : image;
}

QImage CSheetExport::Monochrome(const QImage& picture) {
    // The threshold keeps dither patterns out; the way back to 32 bits is needed because
    // SaveBitmap reads whole 32-bit pixels.
    return picture.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither)
        .convertToFormat(QImage::Format_RGB32);
}

bool CSheetExport::SaveBitmap(const CString& path) const {
    const QImage& image = m_hExportBitmap;
    if (image.isNull()) {
        return false;
    }
    const std::span<const std::uint32_t> pixels(
        reinterpret_cast<const std::uint32_t*>(image.constBits()),
        static_cast<std::size_t>(image.sizeInBytes()) / sizeof(std::uint32_t));
    // The row length goes over in pixels, not bytes: 400 bytes per line are 100.
    const std::vector<std::uint8_t> dib =
        BitmapToDIB(pixels, image.width(), image.height(),
                    static_cast<int>(image.bytesPerLine() / sizeof(std::uint32_t)));
    return !dib.empty() && WriteBmpFile(dib, path.str());
}
