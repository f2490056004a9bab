// CSpectrumListPage: one page of the power-spectrum panel's tab - a group box with a label
// and a drop-down list - and the index of the list's selected item. The input page
// (CSpectrumInputDlg) and the window page (CSpectrumWindowDlg) are its two kinds. A change
// of the list's selection by the user is reported to the page's handler with the new
// index. Return and Enter are discarded on the page and its list, so they cannot close or
// default-press the window around it.
//
// User-interface thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;

class CSpectrumListPage : public QWidget {
public:
    // group: the group box's title (may be empty); label: the list's label; items: the
    // list's items in order; index: the item selected at the start.
    CSpectrumListPage(const QString& group, const QString& label, const QStringList& items,
                      int index, QWidget* parent);

    int GetIndex() const { return m_nIndex; }
    // Selects index (0-based) in the list without reporting it; an index outside the list
    // changes nothing.
    void SetIndex(int index);
    // The selected item's text, as "CH1" or "WIN_HANNING".
    QString Text() const;
    QComboBox& List() const { return *m_pList; }
    // handler receives each index the user picks.
    void SetHandler(std::function<void(int)> handler) { m_handler = std::move(handler); }

private:
    void OnSelChange(int index);

    QGroupBox* m_pGroup;
    QLabel* m_pLabel;
    QComboBox* m_pList;
    int m_nIndex;
    std::function<void(int)> m_handler;
};
