// CSpectrumWindowDlg: the window page of the power-spectrum panel: the list of FFT
// windows "WIN_FLATTOP", "WIN_RECTANGULAR", "WIN_HANNING" in the group "Spectrum Setup";
// the selected index is the FFT window type (0 flat-top, 1 none, 2 Hanning); Hanning at
// the start. User-interface thread only.
#pragma once

#include "analysis/spectrum/CSpectrumListPage.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

class CSpectrumWindowDlg : public CSpectrumListPage {
public:
    explicit CSpectrumWindowDlg(QWidget* parent)
        : CSpectrumListPage(QString::fromUtf8(kSetupTitle[Language()]),
                            QString::fromUtf8(LanguageText(szWindow)),
                            {QStringLiteral("WIN_FLATTOP"), QStringLiteral("WIN_RECTANGULAR"),
                             QStringLiteral("WIN_HANNING")},
                            2, parent) {}

private:
    static constexpr const char* kSetupTitle[2] = {"Spectrum Setup", "频谱设置"};
};
