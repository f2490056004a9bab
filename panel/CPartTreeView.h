// CPartTreeView: the parameter tree of the main window's work bar. It lists every
// instrument parameter by group, edits a parameter on a double-click (CParamEditor with
// the property dialog; the Virtual Panel item opens the virtual front panel),
// shows or hides CH1, CH2 and Math in the waveform sheets through their eye icons, and
// owns the live settings model, which it hands to the main frame's link control. It
// takes in every parameter block that the receive thread announces with
// WM_SYSPARAM_NEWDATA (g_hLeftWnd is its handle), then tells the link control, whose
// data poll may go next, and keeps the setup file (CSetupFile), whose record is also the
// first object of a workspace file.
//
// Items carry their node id (the row of their caption in ItemName), their item data (the
// id for the items that can be edited or that decide a sub-selector, else 0) and their
// eye state (0 none, 1 hidden, 2 shown). An eye is drawn at the left of the item's image.
//
// Behaviour chosen where the plain design leaves it open:
// - The destructor detaches the settings model from the link control, so the link
//   control must outlive the tree (the main frame destroys its work bar first).
// - Cut, Copy and Paste of the context menu, and "Save SetFile", ask the top-level
//   window whether it handles them; without a handler they show disabled.
// - A waveform sheet is asked to repaint by a posted WM_PAINT.
// - The Virtual Panel item does nothing until a panel opener is set.
//
// Threads: the user-interface thread only; any thread may post to its handle.
#pragma once

#include "framework/control/CLinkControl.h"
#include "link/CParamControl.h"
#include "panel/CParamEditor.h"
#include "panel/CParamIntake.h"
#include "panel/CPropertyDlg.h"
#include "panel/CSetupFile.h"
#include "panel/CVirtualKeyboardDlg.h"
#include "panel/IIntakeHost.h"
#include "panel/IParamEditHost.h"
#include "platform/CArchive.h"
#include "platform/CString.h"
#include "platform/qt/CMessageWindow.h"

#include <QRect>
#include <QTreeWidget>

#include <cstdint>
#include <functional>

class CResourceLibrary;
class QContextMenuEvent;
class QEvent;
class QMouseEvent;
class QTreeWidgetItem;

class CPartTreeView : public QTreeWidget,
                      public CMessageWindow,
                      public IIntakeHost,
                      private IParamEditHost {
    Q_OBJECT

public:
    // Item roles: node id, item data and eye state (0 none, 1 hidden, 2 shown).
    static constexpr int kIdRole = Qt::UserRole;
    static constexpr int kDataRole = Qt::UserRole + 1;
    static constexpr int kStateRole = Qt::UserRole + 2;

    // linkControl receives the settings model; it must outlive the tree. resources: the
    // run's texts for the property dialog and the context menu (menu 105); they must
    // outlive the tree.
    CPartTreeView(CLinkControl& linkControl, const CResourceLibrary& resources,
                  QWidget* parent = nullptr);
    ~CPartTreeView() override;

    // Edits one parameter: index is the parameter index (0-based), caption the item's
    // dotted caption path (or the program's name), sub the sub-selector (channel 1-2,
    // trigger 1-3, measurement 1-8, else 0). Index 71 opens the virtual front panel, also
    // while the link is down.
    virtual void EditParameter(int index, const CString& caption, int sub);
    // What opens the virtual front panel and returns when it has closed: from the start
    // the tree's own panel (modal); an empty function leaves the Virtual Panel item
    // without effect.
    void SetVirtualPanelOpener(std::function<void()> open);
    // channel: 0 CH1, 1 CH2, 2 Math; state: eye state 1 (hidden) or 2 (shown). Stores
    // state - 1 in g_wfmShow and asks every registered waveform sheet to repaint.
    void ShowWaveform(int channel, int state);

    // The setup-file record on ar, storing or loading by its direction; the workspace
    // file calls it on its own archive. Loading throws CArchiveException for a damaged
    // record and leaves a record that does not fit the held block unapplied.
    void Serialize(CArchive& ar);
    // Commands 32804 and 32801.
    void LoadSetupFile();
    void SaveSetupFile();

    // The first item with node id, in tree order, or null.
    QTreeWidgetItem* FindNode(int id) const;
    // Where item's eye lies, in viewport coordinates; empty for items without an eye.
    QRect StateIconRect(QTreeWidgetItem* item) const;

    // IIntakeHost.
    void SetViewsDataLength(int depth, float ratio) override;
    void OnParamChanged() override;
    void PostDisconnect() override;
    void SetRootCaption(const CString& caption) override;
    void ShowMessage(const CString& text) override;

    // The virtual front panel, bound to the settings model; it lives as long as the tree.
    CVirtualKeyboardDlg& VirtualPanel() { return m_VirtualPanel; }

    CParamControl m_ParamControl; // the live settings model
    CPropertyDlg m_PropertyDlg;   // the property dialog of every settings row

protected:
    bool event(QEvent* event) override;
    void OnWindowMessage(unsigned int message, std::uintptr_t wParam,
                         std::intptr_t lParam) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void BuildTree();
    void OnLButtonDown(QTreeWidgetItem* item, const QPoint& point);
    void OnLButtonDblClk(QTreeWidgetItem* item);
    void SetItemStateImage(QTreeWidgetItem* item, int state);
    void ShowContextMenu(const QPoint& globalPoint);
    void OpenVirtualPanel();
    // IParamEditHost (ShowMessage is shared with IIntakeHost).
    CPropertyFields& PropertyFields() override { return m_PropertyDlg; }
    int RunPropertyDialog() override;

    CLinkControl& m_linkControl;
    const CResourceLibrary& m_resources; // the run's texts of the context menu
    CVirtualKeyboardDlg m_VirtualPanel;
    CParamIntake m_intake{m_ParamControl, *this};
    CSetupFile m_setupFile{m_ParamControl.m_Sender,
                           [this] { return m_linkControl.HasParameterBlock(); }};
    CParamEditor m_editor{m_ParamControl, m_ParamControl.m_Sender,
                          static_cast<IParamEditHost&>(*this)};
    std::function<void()> m_openVirtualPanel;
};
