// CComboChoices: whether a drop-down list of the sheet's frame holds a given list of
// choices, known without reading its entries back. A live sheet asks for its volts/div and
// time/div lists on every record; reading a box's entries costs a model look-up and a
// string copy per entry, nine frames at a time. The texts the box was last seen to hold
// are kept, and forgotten at any change of the box's list, by whoever makes it (the sheet,
// its file loader, the mouse's trace selection, the frame's custom scale entry).
//
// User-interface thread only. The box may be destroyed first: its model's end drops the
// watch; the watch is dropped too when this object goes or watches another box.
#pragma once

#include <QMetaObject>
#include <QStringList>

#include <array>

class QAbstractItemModel;
class QComboBox;

class CComboChoices {
public:
    CComboChoices() = default;
    ~CComboChoices();
    CComboChoices(const CComboChoices&) = delete;
    CComboChoices& operator=(const CComboChoices&) = delete;

    // combo's first entries are texts, and `extra` more follow them.
    bool Holds(QComboBox* combo, const QStringList& texts, int extra);
    // combo holds texts and nothing else, emptied and filled only when it holds anything else.
    void Fill(QComboBox* combo, const QStringList& texts);

private:
    void Watch(QComboBox* combo);
    void Forget();
    static bool ReadsAs(const QComboBox* combo, const QStringList& texts, int extra);

    QComboBox* m_pCombo = nullptr;
    const QAbstractItemModel* m_pModel = nullptr; // the box's list when it was watched
    std::array<QMetaObject::Connection, 7> m_watches;
    bool m_bKnown = false; // m_texts and m_nCount are what the box holds
    QStringList m_texts;
    int m_nCount = 0; // entries of the box, the texts and any more
};
