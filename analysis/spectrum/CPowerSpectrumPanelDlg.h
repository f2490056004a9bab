// CPowerSpectrumPanelDlg: the content of the power-spectrum window - the window's own
// copies of the last CH1 and CH2 records with the input and window choices and the plots'
// scales (CSpectrumComputation), the input plot above the spectrum plot, and a tab with the
// input page and the window page below them. Each new record is copied once, its spectrum
// computed once and both plots drawn into their pictures once; a change of input or window
// recomputes from the copied record at once. The panel's own paint draws the plots' ticks,
// labels and titles around them. It also draws the window's printed page.
//
// Layout, in pixels of the panel (600 x 540, also the printed page's size in screen
// pixels): input plot at (90, 36), 455 x 100; spectrum plot at (90, 206), 455 x 120; the
// tab at (90, 390), 330 x 120.
//
// The printed page draws all its texts - the plots' captions and tick labels, the
// information box - without anti-aliasing, in colour as in black and white; the screen
// keeps its anti-aliased texts. The black-and-white page is the colour page turned to 1 bit
// per pixel, every pixel that is not white printing black: with anti-aliased texts the grey
// edge pixels turned black too and smeared the small Chinese captions (能量频谱, 频率(Hz))
// into blobs. Aliased on both pages, the 1-bit page holds exactly the glyphs of the colour
// page, no stroke lost and none added. The plain design drew the colour page's texts as the
// screen smooths them; here the colour page is aliased too, so that the two pages hold the
// same glyphs and a user who switches Print B&W sees the same letters.
//
// Threads: the user-interface thread; SampleCount may be read from any thread (the link's
// receive thread reads it under g_csLock). CopyRecord holds g_csLock while it copies.
#pragma once

#include "analysis/spectrum/CPsmRecord.h"
#include "analysis/spectrum/CSpectrumComputation.h"

#include <QImage>
#include <QWidget>

#include <atomic>

class CDC;
class CFFTView;
class CSpectrumInputDlg;
class CSpectrumWindowDlg;
class CYTView;
class QPaintEvent;
class QTabWidget;

class CPowerSpectrumPanelDlg : public QWidget {
public:
    static constexpr int kWidth = 600;  // pixels
    static constexpr int kHeight = 540; // pixels

    // bufferLength: bytes of each channel buffer at the start (the record length).
    CPowerSpectrumPanelDlg(int bufferLength, QWidget* parent);
    ~CPowerSpectrumPanelDlg() override;

    const CSpectrumComputation& Computation() const { return m_computation; }
    CYTView& InputPlot() const { return *m_pInputPlot; }
    CFFTView& SpectrumPlot() const { return *m_pSpectrumPlot; }
    CSpectrumInputDlg& InputPage() const { return *m_pInputPage; }
    CSpectrumWindowDlg& WindowPage() const { return *m_pWindowPage; }
    QTabWidget& Tab() const { return *m_pTab; }

    // New channel buffers of length bytes each (clamped to 0..1 MiB); the old contents are
    // gone. The plots show them with the next record.
    void AllocBuffers(int length);
    int GetBufferLength() const { return m_computation.GetBufferLength(); }
    int SampleCount() const { return m_nSampleCount.load(); }
    // A new record: copies both channels (at most the buffer length and what the shared
    // buffers hold) and the instrument's scales under g_csLock.
    void CopyRecord();
    // Computes the spectrum of the record copied last with its scales and redraws the
    // plots; the labels only when a scale changed.
    void ShowRecord();
    // Shows channel index (0 CH1, 1 CH2) in both plots from the records already copied; any
    // other index changes nothing.
    void BindPlots(int index);
    // The FFT window type 0 flat-top, 1 none, 2 Hanning for the spectrum plot; any other
    // changes nothing.
    void SetFftMode(int window);

    // Shows a record read from a .psm file or a workspace: buffers, samples, choices and
    // scales; the spectrum is computed from the stored samples with the stored window.
    void ApplyRecord(const CPsmRecord& record);
    // The record of what the panel shows, in a frame at rcFrame.
    CPsmRecord Record(const CRect& rcFrame) const;

    // The printed page, kWidth x kHeight: both plots with their labels and an information
    // box with the input and the window, the texts without anti-aliasing; one bit per pixel
    // (every pixel that is not white printing black) when blackAndWhite.
    QImage PageImage(bool blackAndWhite) const;
    // Draws the printed page with its top-left corner at logical (0, 0) of dc, whose
    // logical unit is one screen pixel.
    void Print(CDC& dc, bool blackAndWhite) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RedrawPlots();
    void DrawInformation(CDC& dc) const;

    CSpectrumComputation m_computation;
    SignalScales m_copiedSignal; // the scales of the record copied last
    SpectrumScales m_copiedSpectrum;
    std::atomic<int> m_nSampleCount{0};
    QTabWidget* m_pTab;
    CSpectrumInputDlg* m_pInputPage;
    CSpectrumWindowDlg* m_pWindowPage;
    CYTView* m_pInputPlot;
    CFFTView* m_pSpectrumPlot;
};
