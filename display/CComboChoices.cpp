/*
 * Answers from a remembered list whether a box holds given texts, reading the box itself when
 * nothing is remembered or its count differs. Holds and Fill store the texts; Watch ties the
 * model's change signals to Forget, which discards them. Holds calls Watch before it relies on
 * them, so a box or model swapped since the last call starts afresh.
 */
#include "display/CComboChoices.h"

#include <QAbstractItemModel>
#include <QComboBox>

// The connections capture this object and have no receiver to end them, so they must go with it.
CComboChoices::~CComboChoices() {
    Watch(nullptr);
}

bool CComboChoices::Holds(QComboBox* combo, const QStringList& texts, int extra) {
    if (combo == nullptr) {
        return false;
    }
    Watch(combo);
    if (m_bKnown && combo->count() == m_nCount) {
        // Three texts and an extra of 1 need exactly four entries.
        return m_nCount == texts.size() + extra && m_texts == texts;
    }
    if (!ReadsAs(combo, texts, extra)) {
        return false;
    }
    m_texts = texts;
    m_nCount = combo->count();
    m_bKnown = true;
    return true;
}

void CComboChoices::Fill(QComboBox* combo, const QStringList& texts) {
    if (combo == nullptr || Holds(combo, texts, 0)) {
        return;
    }
    combo->clear();
    combo->addItems(texts);
    // Set after the filling, whose own signals have just called Forget.
    m_texts = texts;
    m_nCount = combo->count();
    m_bKnown = true;
}

void CComboChoices::Watch(QComboBox* combo) {
    const QAbstractItemModel* model = combo != nullptr ? combo->model() : nullptr;
    if (combo == m_pCombo && model == m_pModel) {
        return;
    }
    for (QMetaObject::Connection& watch : m_watches) {
        QObject::disconnect(watch);
    }
    Forget();
    m_pCombo = combo;
    m_pModel = model;
    if (model == nullptr) {
        return;
    }
    const auto forget = [this] { Forget(); };
    m_watches = {
        QObject::connect(model, &QAbstractItemModel::rowsInserted, forget),
        QObject::connect(model, &QAbstractItemModel::rowsRemoved, forget),
        QObject::connect(model, &QAbstractItemModel::rowsMoved, forget),
        QObject::connect(model, &QAbstractItemModel::dataChanged, forget),
        QObject::connect(model, &QAbstractItemModel::modelReset, forget),
        QObject::connect(model, &QAbstractItemModel::layoutChanged, forget),
        QObject::connect(model, &QObject::destroyed,
                         [this] {
                             // Without the null pointers a new box at the same address could pass
                             // for the watched one.
                             Forget();
                             m_pCombo = nullptr;
                             m_pModel = nullptr;
                         }),
    };
}

void CComboChoices::Forget() {
    m_bKnown = false;
    m_texts.clear();
    m_nCount = 0;
}

bool CComboChoices::ReadsAs(const QComboBox* combo, const QStringList& texts, int extra) {
    if (combo->count() != texts.size() + extra) {
        return false;
    }
    for (int i = 0; i < texts.size(); ++i) {
        if (combo->itemText(i) != texts[i]) {
            return false;
        }
    }
    return true;
}
