/*
 * Shows the parameter tree and turns mouse input on its items into parameter edits, waveform
 * visibility and menu commands. BuildTree makes the items from PartTreeNodes and stores id, data
 * and eye state in item roles, which the later steps read instead of captions. A double-click
 * passes through EditFor, which works out a row index and a sub-selector, to EditParameter; a
 * press on an eye ends in g_wfmShow and a repaint of the wave sheets. New-block messages enter at
 * OnWindowMessage and go to m_intake. The link control, the property dialog and the virtual panel
 * all point to this view's m_ParamControl.
 */
#include "panel/CPartTreeView.h"

#include "framework/control/IAnalysisView.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "link/LinkMessages.h"
#include "link/ProtocolCodes.h"
#include "panel/CPartTreeNodes.h"
#include "platform/CWindowService.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CDialogService.h"
#include "platform/qt/DialogCodes.h"
#include "platform/qt/ICommandTarget.h"
#include "platform/qt/WindowMessageIds.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace {

using namespace ResourceIds;

constexpr int kImageSize = 16; // pixels, square
// Eye states start at 1 because 0 means an item without an eye. ShowWaveform stores state - 1, so
// shown becomes 1 in g_wfmShow and hidden becomes 0; renumbering these breaks that.
constexpr int kEyeShown = 2;
constexpr int kEyeHidden = 1;
constexpr QPoint kKeyboardMenuOffset{5, 5};

// What a double-click on an item asks of parameter editing.
enum class CaptionKind { Path, AppName, ReadOnly };

// The row index and sub-selector for EditParameter, with the kind of caption to build. Rows that
// need no selector use sub 0.
struct EditRequest {
    int index;
    int sub;
    CaptionKind caption;
};

QString ToQt(const CString& text) {
    return QString::fromUtf8(text.GetString());
}

// A null item gives 0, which no node uses as its id, so a climb past the root matches no case in
// the switches that use it.
int NodeId(const QTreeWidgetItem* item) {
    return item == nullptr ? 0 : item->data(0, CPartTreeView::kIdRole).toInt();
}

int ItemData(const QTreeWidgetItem* item) {
    return item == nullptr ? 0 : item->data(0, CPartTreeView::kDataRole).toInt();
}

int StateImage(const QTreeWidgetItem* item) {
    return item->data(0, CPartTreeView::kStateRole).toInt();
}

// Level 0 is the item itself; climbing past the root gives null.
const QTreeWidgetItem* Ancestor(const QTreeWidgetItem* item, int levels) {
    for (int i = 0; i < levels && item != nullptr; ++i) {
        item = item->parent();
    }
    return item;
}

// The trigger a setting belongs to, decided by an ancestor: the main trigger (3) or the
// alternate trigger of CH1 (1) or CH2 (2); nullopt for any other ancestor.
std::optional<int> TriggerSub(const QTreeWidgetItem* item, int levels) {
    // The number of levels is the leaf's depth below the trigger group. Leaf 55 hangs from 53,
    // which hangs from 52, so 2 levels reach 52; leaf 60 goes through 58 and 53 and needs 3; leaf
    // 71 goes through 70, 68 and 53 and needs 4. Moving a leaf in the node table means changing
    // its level here.
    switch (NodeId(Ancestor(item, levels))) {
    case 52:
        return 3;
    case 82:
        return 1;
    case 83:
        return 2;
    default:
        return std::nullopt;
    }
}

// An empty sub means the item hangs from an unexpected ancestor; the result is then no request,
// and the double-click does nothing.
std::optional<EditRequest> Edit(int index, std::optional<int> sub,
                                CaptionKind caption = CaptionKind::Path) {
    if (!sub) {
        return std::nullopt;
    }
    return EditRequest{index, *sub, caption};
}

// Data 29 gives sub 1 and data 30 gives sub 2. The parent has to decide, because the leaf ids are
// the same under both groups.
std::optional<int> ChannelSub(int parentData) {
    if (parentData == 29 || parentData == 30) {
        return parentData - 28;
    }
    return std::nullopt;
}

// Data 91 gives slot 1 and data 98 gives slot 8.
std::optional<int> MeasurementSub(int parentData) {
    if (parentData >= 91 && parentData <= 98) {
        return parentData - 90;
    }
    return std::nullopt;
}

// Differs from TriggerSub in its fallback: any other ancestor, or none, counts as the main
// trigger, so leaf 59 always yields a request.
std::optional<int> CouplingSub(const QTreeWidgetItem* item) {
    const int ancestor = NodeId(Ancestor(item, 2));
    if (ancestor == 82 || ancestor == 83) {
        return ancestor - 81;
    }
    return 3;
}

// The editing a double-click on a leaf asks for, or nullopt.
std::optional<EditRequest> EditFor(const QTreeWidgetItem* item) {
    const int id = NodeId(item);
    // OnLButtonDblClk has already ruled out the root. In the switch below, runs of neighbouring
    // ids share one offset to their rows: 15 - 12 gives row 3, and 20 - 12 gives row 8. The ids
    // come from MakeNodes, so the table and these offsets must change together.
    const int parentData = ItemData(item->parent());
    switch (id) {
    case 4:
    case 5:
    case 6:
        return Edit(id - 4, 0, CaptionKind::AppName);
    case 15:
    case 16:
    case 17:
    case 18:
    case 19:
    case 20:
        return Edit(id - 12, 0);
    case 22:
    case 23:
    case 24:
        return Edit(id - 13, 0);
    case 27:
        return Edit(14, 0);
    case 31:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
        return Edit(id - 16, ChannelSub(parentData));
    case 39:
    case 40:
        return Edit(id - 17, 0);
    case 42:
    case 43:
    case 44:
        return Edit(id - 18, 0);
    case 48:
        return Edit(29, 0);
    case 50:
    case 51:
        return Edit(id - 20, 0);
    case 54:
        return Edit(32, 0);
    case 55:
    case 56:
    case 57:
        return Edit(id - 22, TriggerSub(item, 2));
    case 59:
        return Edit(36, CouplingSub(item));
    case 60:
        return Edit(37, TriggerSub(item, 3));
    case 61:
        return Edit(38, 0);
    case 63:
    case 64:
    case 66:
    case 67:
        return Edit(id - 24, TriggerSub(item, 3));
    // The row is the one the neighbouring cases would compute, 65 - 24 = 41, but the sub is fixed
    // at 3 whatever the ancestors are. Leaf 69 is treated the same way.
    case 65:
        return Edit(41, 3);
    case 69:
        return Edit(44, 3);
    case 71:
    case 72:
    case 73:
        return Edit(id - 26, TriggerSub(item, 4));
    case 75:
        return Edit(48, 0);
    case 76:
    case 77:
    case 78:
    case 79:
    case 80:
    case 81:
        return Edit(id - 27, TriggerSub(item, 3));
    case 85:
        return Edit(55, 0);
    case 86:
    case 87:
        return Edit(id - 30, TriggerSub(item, 3));
    case 88:
    case 89:
        return Edit(id - 30, 0, CaptionKind::ReadOnly);
    case 99:
    case 100:
        return Edit(id - 39, MeasurementSub(parentData));
    case 102:
    case 103:
        return Edit(id - 40, 0, CaptionKind::AppName);
    // The offset drops from 40 to 39 here: 103 gives row 63 and 104 gives row 65, so no item opens
    // row 64.
    case 104:
    case 105:
    case 106:
    case 107:
    case 108:
    case 109:
        return Edit(id - 39, 0, CaptionKind::AppName);
    case 111:
        return Edit(71, 0);
    default:
        return std::nullopt;
    }
}

// The captions from the root down to item, joined by dots.
CString CaptionPath(const QTreeWidgetItem* item) {
    // Uses the texts on display, so once SetRootCaption has run the path begins with the caption
    // set there.
    QString path = item->text(0);
    for (const QTreeWidgetItem* up = item->parent(); up != nullptr; up = up->parent()) {
        path = up->text(0) + QLatin1Char('.') + path;
    }
    return CString(path.toUtf8().toStdString());
}

// Icons --------------------------------------------------------------------------------

QPixmap Blank(int width) {
    QPixmap pixmap(width, kImageSize);
    // A new QPixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// Switches the brush off because drawPath would otherwise fill the curve; IMAGE_SCREEN arrives
// here with a black brush set.
void DrawSine(QPainter& painter, const QColor& colour) {
    QPainterPath wave;
    wave.moveTo(2, 8);
    wave.cubicTo(4, 1, 6, 1, 8, 8);
    wave.cubicTo(10, 15, 12, 15, 14, 8);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(wave);
}

void DrawImage(QPainter& painter, int image) {
    switch (image) {
    case IMAGE_COMPUTER:
        painter.setPen(Qt::black);
        painter.setBrush(QColor(0, 128, 128));
        painter.drawRect(2, 2, 11, 8);
        painter.setBrush(Qt::gray);
        painter.drawRect(4, 12, 8, 2);
        break;
    case IMAGE_KNOB:
        painter.setPen(Qt::black);
        painter.setBrush(QColor(200, 200, 200));
        painter.drawEllipse(2, 2, 11, 11);
        painter.drawLine(8, 8, 8, 3);
        break;
    case IMAGE_DIAMOND:
        painter.setPen(QColor(0, 0, 128));
        painter.setBrush(QColor(0, 0, 255));
        painter.drawPolygon(QPolygon({QPoint(8, 4), QPoint(12, 8), QPoint(8, 12), QPoint(4, 8)}));
        break;
    case IMAGE_SINE:
        DrawSine(painter, QColor(0, 128, 0));
        break;
    case IMAGE_SINE_FRAME:
        painter.setPen(Qt::red);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, 15, 15);
        DrawSine(painter, QColor(0, 128, 0));
        break;
    case IMAGE_SCREEN:
        painter.setPen(Qt::black);
        painter.setBrush(Qt::black);
        painter.drawRect(1, 2, 13, 11);
        DrawSine(painter, Qt::yellow);
        break;
    case IMAGE_WRENCH:
        painter.setPen(QPen(Qt::darkGray, 3));
        painter.drawLine(4, 12, 10, 6);
        painter.setPen(QPen(Qt::darkGray, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(9, 2, 5, 5);
        break;
    default:
        break;
    }
}

void DrawEye(QPainter& painter, bool open) {
    const QColor colour = open ? QColor(0, 0, 0) : QColor(160, 160, 160);
    QPainterPath lid;
    lid.moveTo(1, 8);
    lid.quadTo(8, 1, 15, 8);
    lid.quadTo(8, 15, 1, 8);
    painter.setPen(colour);
    painter.setBrush(open ? QColor(Qt::white) : QColor(230, 230, 230));
    painter.drawPath(lid);
    painter.setBrush(open ? QColor(0, 0, 200) : colour);
    painter.drawEllipse(QPoint(8, 8), 2, 2);
}

// The item's picture: its eye (state 1 or 2) at the left of its image, or the image alone.
QPixmap ItemPixmap(int image, int state) {
    // The pixmap is two images wide even without an eye, so the captions of all items start at the
    // same distance from their icons. With an eye, the image moves 16 pixels to the right.
    // StateIconRect counts on the eye filling the left square, and the constructor sets the view's
    // icon size to these same 32 by 16 pixels.
    QPixmap pixmap = Blank(2 * kImageSize);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (state != 0) {
        DrawEye(painter, state == kEyeShown);
        painter.translate(kImageSize, 0);
    }
    DrawImage(painter, image);
    return pixmap;
}

QIcon ItemIcon(const PartTreeNode& node, int state) {
    QIcon icon(ItemPixmap(node.image, state));
    // The second picture is registered for the selected mode, so Qt swaps the images itself when
    // the selection moves.
    icon.addPixmap(ItemPixmap(node.selectedImage, state), QIcon::Selected);
    return icon;
}

// For an id that occurs several times, such as 31 or 99, the first entry is returned. The repeats
// differ only in their parent, so the images are right for each of them.
const PartTreeNode* NodeById(int id) {
    for (const PartTreeNode& node : PartTreeNodes()) {
        if (node.id == id) {
            return &node;
        }
    }
    return nullptr;
}

} // namespace

CPartTreeView::CPartTreeView(CLinkControl& linkControl, const CResourceLibrary& resources,
                             QWidget* parent)
    : QTreeWidget(parent), CMessageWindow(this), m_PropertyDlg(resources, this),
      m_linkControl(linkControl), m_resources(resources) {
    g_hLeftWnd = GetSafeHwnd();
    setHeaderHidden(true);
    setColumnCount(1);
    setIconSize(QSize(2 * kImageSize, kImageSize));
    setRootIsDecorated(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    m_linkControl.SetParamControl(&m_ParamControl);
    m_PropertyDlg.SetParamControl(&m_ParamControl);
    m_VirtualPanel.SetParamControl(&m_ParamControl);
    m_VirtualPanel.SetResources(&resources);
    // The default opener runs the view's own panel. SetVirtualPanelOpener can replace it, and an
    // empty function makes OpenVirtualPanel do nothing.
    m_openVirtualPanel = [this] { m_VirtualPanel.DoModal(); };
    BuildTree();
}

CPartTreeView::~CPartTreeView() {
    // The link control is only referenced here and was given the address of a member of this view,
    // so the pointer is withdrawn before that member goes.
    m_linkControl.SetParamControl(nullptr);
    // Cleared only while it still names this view, so a handle stored since by another window
    // survives.
    if (g_hLeftWnd == GetSafeHwnd()) {
        g_hLeftWnd = nullptr;
    }
}

void CPartTreeView::BuildTree() {
    clear();
    std::map<int, QTreeWidgetItem*> latest; // by node id
    for (const PartTreeNode& node : PartTreeNodes()) {
        QTreeWidgetItem* item = nullptr;
        if (node.parent == 0) {
            item = new QTreeWidgetItem(this);
        } else {
            // The map keeps the newest item for each id, and at() throws when the parent has not
            // been inserted yet, so the order of the node table matters.
            item = new QTreeWidgetItem(latest.at(node.parent));
        }
        item->setText(0, ToQt(ItemName[node.id][Language()]));
        item->setData(0, kIdRole, node.id);
        item->setData(0, kDataRole, node.data);
        item->setData(0, kStateRole, node.eye ? kEyeShown : 0);
        item->setIcon(0, ItemIcon(node, node.eye ? kEyeShown : 0));
        latest[node.id] = item;
    }
    // Expanding works on items that exist, so it follows the loop. Node 13 is then closed by
    // itself; the groups below it stay expanded and show in full as soon as the user opens it.
    expandAll();
    if (QTreeWidgetItem* setup = FindNode(13)) {
        setup->setExpanded(false);
    }
}

QTreeWidgetItem* CPartTreeView::FindNode(int id) const {
    // The iterator takes a non-const tree, hence the cast; nothing is changed through it. It walks
    // from top to bottom and includes collapsed branches, so for the repeated id 31 it finds the
    // item under 29.
    for (QTreeWidgetItemIterator it(const_cast<CPartTreeView*>(this)); *it != nullptr; ++it) {
        if (NodeId(*it) == id) {
            return *it;
        }
    }
    return nullptr;
}

QRect CPartTreeView::StateIconRect(QTreeWidgetItem* item) const {
    // The empty rectangle contains no point, so a press on an item without an eye never counts as
    // a hit in OnLButtonDown.
    if (item == nullptr || StateImage(item) == 0) {
        return {};
    }
    // The option is filled in the way the item is drawn, because the style works out the icon's
    // place from it. Without HasDecoration or the decoration size, the style would leave no proper
    // room for the icon and the hit area would miss the eye.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(item);
    option.features |= QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = item->text(0);
    option.icon = item->icon(0);
    option.decorationSize = iconSize();
    option.index = indexFromItem(item);
    const QRect decoration =
        style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option, this);
    // Only the left 16 pixels of the 32-pixel icon belong to the eye; a press on the image beside
    // it toggles nothing.
    return {decoration.topLeft(), QSize(kImageSize, decoration.height())};
}

// Editing and eyes ------------------------------------------------------------------------

void CPartTreeView::EditParameter(int index, const CString& caption, int sub) {
    if (index == 71) {
        OpenVirtualPanel();
    } else {
        m_editor.EditParameter(index, caption, sub);
    }
}

void CPartTreeView::SetVirtualPanelOpener(std::function<void()> open) {
    m_openVirtualPanel = std::move(open);
}

void CPartTreeView::OpenVirtualPanel() {
    if (!m_openVirtualPanel) {
        return;
    }
    // The order matters: polling is suspended before the queue is emptied, and the unlock command
    // is sent after that, since clearing would drop it. Polling resumes when the opener returns,
    // so an opener must block for as long as its panel is open.
    m_linkControl.m_bPollSuspend = 1;
    {
        std::lock_guard lock(g_csLock);
        m_ParamControl.m_Sender.ClearQueue();
    }
    m_ParamControl.m_Sender.SendCommand(CMD_LOCK, 1, Null_Menu, -1, 0, -1, 0, 1, nullptr, 0, 0, 0,
                                        0, -1);
    m_openVirtualPanel();
    m_linkControl.m_bPollSuspend = 0;
}

int CPartTreeView::RunPropertyDialog() {
    return m_PropertyDlg.DoModal();
}

void CPartTreeView::OnLButtonDblClk(QTreeWidgetItem* item) {
    // The root and the groups are left to QTreeWidget, which expands or collapses them on a
    // double-click.
    if (item == nullptr || item->parent() == nullptr || item->childCount() > 0) {
        return;
    }
    const std::optional<EditRequest> request = EditFor(item);
    if (!request) {
        return;
    }
    switch (request->caption) {
    case CaptionKind::Path:
        EditParameter(request->index, CaptionPath(item), request->sub);
        break;
    case CaptionKind::AppName:
        EditParameter(request->index, szAppName, request->sub);
        break;
    case CaptionKind::ReadOnly:
        EditParameter(request->index, CaptionPath(item) + " - Read Only", request->sub);
        break;
    }
    const int id = NodeId(item);
    // Runs after the edit has returned, whatever its outcome, because EditParameter reports none.
    if (id == 102 || id == 103) {
        g_bSend = 1;
        g_WaveTransOver = 1;
    }
}

void CPartTreeView::OnLButtonDown(QTreeWidgetItem* item, const QPoint& point) {
    if (item == nullptr || item->parent() == nullptr || item->childCount() > 0 ||
        !StateIconRect(item).contains(point)) {
        return;
    }
    // For a shown CH1, state 2 turns into 1, data 4 gives channel 0, and g_wfmShow[0] becomes 0.
    const int state = StateImage(item) == kEyeShown ? kEyeHidden : kEyeShown;
    const int data = ItemData(item);
    if (data >= 4 && data <= 6) {
        ShowWaveform(data - 4, state);
    }
    SetItemStateImage(item, state);
}

void CPartTreeView::SetItemStateImage(QTreeWidgetItem* item, int state) {
    const PartTreeNode* node = NodeById(NodeId(item));
    if (node == nullptr) {
        return;
    }
    // The role and the icon must change together: the next press reads the role to choose the new
    // state, while the user sees only the eye painted into the icon.
    item->setData(0, kStateRole, state);
    item->setIcon(0, ItemIcon(*node, state));
}

void CPartTreeView::ShowWaveform(int channel, int state) {
    if (channel >= 0 && channel <= 2) {
        g_wfmShow[channel] = state - 1;
    }
    // The flag is set before this loop so that the repaints find the new value. The paint message
    // is posted to each wave sheet that has a window, not handled here.
    for (int i = 0; i < m_linkControl.GetViewCount(); ++i) {
        const IAnalysisView* view = m_linkControl.GetViewAt(i);
        if (view != nullptr && view->Kind() == LinkViewKind::WaveSheet &&
            view->GetSafeHwnd() != nullptr) {
            CWindowService::Post(view->GetSafeHwnd(), WM_PAINT);
        }
    }
}

// Setup file ------------------------------------------------------------------------------

void CPartTreeView::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        m_setupFile.Store(ar);
    } else {
        m_setupFile.Load(ar);
    }
}

void CPartTreeView::LoadSetupFile() {
    m_setupFile.LoadSetupFile();
}

void CPartTreeView::SaveSetupFile() {
    m_setupFile.SaveSetupFile();
}

// Context menu ----------------------------------------------------------------------------

void CPartTreeView::ShowContextMenu(const QPoint& globalPoint) {
    // The top-level window decides which entries are available. If it is not a command target,
    // every entry appears disabled.
    auto* owner = dynamic_cast<ICommandTarget*>(window());
    QMenu menu(this);
    const auto add = [this, &menu, owner](int id) {
        QAction* action =
            menu.addAction(ToQt(m_resources.MenuText(IDR_PART_TREE_CONTEXT_MENU, id)));
        CCmdUI ui(static_cast<unsigned int>(id));
        // An entry is enabled only if the owner answers for the command and also leaves it
        // enabled.
        action->setEnabled(owner != nullptr && owner->OnUpdateCommand(ui.m_nID, ui) &&
                           ui.IsEnabled());
        // Captures the id by value and nothing else, so the handler does not depend on the locals
        // of add.
        connect(action, &QAction::triggered, [id] {
            CWindowService::Post(g_hMainWnd, WM_COMMAND, static_cast<std::uintptr_t>(id));
        });
    };
    add(ID_EDIT_CUT);
    add(ID_EDIT_COPY);
    add(ID_EDIT_PASTE);
    menu.addSeparator();
    add(ID_FILE_SAVE_SETUP);
    // Blocks until the menu closes, which keeps the menu on the stack and its actions alive while
    // they can be triggered.
    menu.exec(globalPoint);
}

// Events ----------------------------------------------------------------------------------

void CPartTreeView::mousePressEvent(QMouseEvent* event) {
    // The press is kept from QTreeWidget, so a right-click does not move the selection. The menu
    // itself comes through contextMenuEvent.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton) {
        // The event position, itemAt and the rectangle from StateIconRect all use viewport
        // coordinates, so no conversion is needed. The base class still gets the press afterwards
        // and selects the item.
        const QPoint point = event->position().toPoint();
        OnLButtonDown(itemAt(point), point);
    }
    QTreeWidget::mousePressEvent(event);
}

void CPartTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        OnLButtonDblClk(itemAt(event->position().toPoint()));
    }
    QTreeWidget::mouseDoubleClickEvent(event);
}

void CPartTreeView::contextMenuEvent(QContextMenuEvent* event) {
    QPoint point = event->globalPos();
    // A menu opened from the keyboard has no meaningful mouse position, so it is placed 5 pixels
    // in from the viewport's top-left corner.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        point = viewport()->mapToGlobal(viewport()->rect().topLeft() + kKeyboardMenuOffset);
    }
    ShowContextMenu(point);
    event->accept();
}

bool CPartTreeView::event(QEvent* event) {
    // A window message that has been dispatched ends here; other events go on to the tree.
    return DispatchWindowMessage(event) || QTreeWidget::event(event);
}

void CPartTreeView::OnWindowMessage(unsigned int message, std::uintptr_t, std::intptr_t) {
    if (message == WM_SYSPARAM_NEWDATA) {
        m_intake.OnSysParamReceived();
        // Called after each such message, even when the intake refused or skipped the block, since
        // OnSysParamReceived returns no result.
        m_linkControl.OnBlockTakenIn();
    }
}

// IIntakeHost -----------------------------------------------------------------------------

void CPartTreeView::SetViewsDataLength(int depth, float ratio) {
    m_linkControl.SetViewsDataLength(depth, ratio);
}

void CPartTreeView::OnParamChanged() {
    m_linkControl.OnParamChanged();
}

void CPartTreeView::PostDisconnect() {
    // Posted, not run at once: CParamIntake::Refuse opens its message box right after this call,
    // and the box's event loop delivers the command.
    CWindowService::Post(g_hMainWnd, WM_COMMAND, ID_LINK_DISCONNECT);
}

void CPartTreeView::SetRootCaption(const CString& caption) {
    // Only the text changes; the id and data roles stay, so lookups by id still find the root.
    if (QTreeWidgetItem* root = topLevelItem(0)) {
        root->setText(0, ToQt(caption));
    }
}

void CPartTreeView::ShowMessage(const CString& text) {
    CDialogService::Current().MessageBox(text, CString(), MB_OK);
}
