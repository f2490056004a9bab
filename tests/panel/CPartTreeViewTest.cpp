// Headless tests of the parameter tree: its items, the double-click dispatch, the eye
// icons and the intake of a parameter block.
#include "panel/CPartTreeView.h"

#include "framework/control/ITimerHost.h"
#include "framework/resources/CResourceLibrary.h"
#include "link/LinkMessages.h"
#include "panel/CPartTreeNodes.h"
#include "platform/CWindowService.h"
#include "platform/qt/CQtWindowService.h"
#include "shared/SharedState.h"
#include "shared/TextTables.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Lets a CLinkControl exist without real timers: a start reports the requested id as if it had
// worked, but nothing ever fires, so the link does no timed work during a test.
class CNullTimerHost : public ITimerHost {
public:
    unsigned int StartTimer(unsigned int id, int) override { return id; }
    void KillTimer(unsigned int) override {}
    void ShowLinkState(LinkLamp) override {}
};

struct EditCall {
    int index;
    std::string caption;
    // Tells apart items that share an index: 1 or 2 for the CH1 and CH2 positions, the
    // measurement's number for measurements, 3 for a number of trigger items and 0 elsewhere in
    // the tests' table.
    int sub;
};

// Overrides the last step of the double-click dispatch, so a request is noted with its arguments
// and no dialog opens to block the test.
class CRecordingTree : public CPartTreeView {
public:
    using CPartTreeView::CPartTreeView;
    void EditParameter(int index, const CString& caption, int sub) override {
        calls.push_back({index, caption.GetString(), sub});
    }
    std::vector<EditCall> calls;
};

std::string Utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Builds the tree with a real Qt window service and a link without timers, then feeds it synthetic
// mouse events. Tests reach the items through the tree's data roles and read the outcome from the
// recorded calls and the shared globals.
class CPartTreeViewTest : public testing::Test {
protected:
    void SetUp() override {
        CWindowService::Install(&m_service);
        m_savedLanguage = g_nLanguage;
        g_nLanguage = 0;
        // All three traces start shown, whatever an earlier test left, so that the first eye click
        // always hides.
        for (int& shown : g_wfmShow) {
            shown = 1;
        }
    }
    void TearDown() override {
        // The tree goes first because it was given a reference to the link. The window service is
        // removed last, once no window needs it.
        m_tree.reset();
        m_link.reset();
        g_nLanguage = m_savedLanguage;
        CWindowService::Install(nullptr);
    }

    CRecordingTree& Tree() {
        // The assignment builds the new tree before it destroys the old one, so tests that build
        // several reset m_tree in between.
        m_tree = std::make_unique<CRecordingTree>(*m_link, m_resources);
        // The height leaves nearly 20 pixels for each of the 121 rows, so that they can be clicked
        // without scrolling.
        m_tree->resize(400, 2400);
        // Setup starts collapsed, and an item under a collapsed parent has no visible rectangle to
        // click on.
        m_tree->expandAll();
        m_tree->show();
        return *m_tree;
    }

    void Mouse(QEvent::Type type, Qt::MouseButton button, const QPoint& point) {
        QMouseEvent event(type, QPointF(point), m_tree->viewport()->mapToGlobal(QPointF(point)),
                          button, button, Qt::NoModifier);
        // A tree widget takes its mouse input through the viewport, so the points are in viewport
        // coordinates. sendEvent handles the event before it returns, and the tests can check the
        // result at once.
        QApplication::sendEvent(m_tree->viewport(), &event);
    }

    void DoubleClick(QTreeWidgetItem* item) {
        // Sends the whole sequence Qt delivers for a double click, so the first press also runs
        // the ordinary click handling. The item must be visible, or its rectangle is empty.
        const QPoint point = m_tree->visualItemRect(item).center();
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, point);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, point);
        Mouse(QEvent::MouseButtonDblClick, Qt::LeftButton, point);
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, point);
    }

    // The item at the path of node ids, each a child of the one before.
    QTreeWidgetItem* At(const std::vector<int>& ids) {
        // The walk starts at the root and doesn't compare the first id with it. A path is needed
        // because ids repeat: 34 is the position under both 29 (CH1) and 30 (CH2).
        QTreeWidgetItem* item = m_tree->topLevelItem(0);
        for (std::size_t level = 1; level < ids.size(); ++level) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; i < item->childCount() && next == nullptr; ++i) {
                if (item->child(i)->data(0, CPartTreeView::kIdRole).toInt() == ids[level]) {
                    next = item->child(i);
                }
            }
            if (next == nullptr) {
                // A missing step gives null, which callers check before they click.
                return nullptr;
            }
            item = next;
        }
        return item;
    }

    CQtWindowService m_service;
    CResourceLibrary m_resources;
    CNullTimerHost m_host;
    // Built with a reference to m_host, which must therefore be declared before it.
    std::unique_ptr<CLinkControl> m_link = std::make_unique<CLinkControl>(m_host);
    std::unique_ptr<CRecordingTree> m_tree;
    unsigned int m_savedLanguage = 0;
};

TEST_F(CPartTreeViewTest, HoldsTheItemsInOrderWithCaptionsInBothLanguages) {
    for (unsigned int language : {0u, 1u}) {
        SCOPED_TRACE(language);
        g_nLanguage = language;
        CRecordingTree& tree = Tree();
        ASSERT_EQ(tree.topLevelItemCount(), 1);
        std::vector<const QTreeWidgetItem*> items;
        for (QTreeWidgetItemIterator it(&tree); *it != nullptr; ++it) {
            items.push_back(*it);
        }
        // The loop below uses the position in this list as the index into the node table, so a
        // wrong count has to end the test here.
        ASSERT_EQ(items.size(), 121u);
        // Depth-first order equals insertion order, as every item goes to the end of its
        // parent's children.
        for (std::size_t i = 0; i < items.size(); ++i) {
            const PartTreeNode& node = PartTreeNodes()[i];
            SCOPED_TRACE(node.id);
            const QTreeWidgetItem* item = items[i];
            EXPECT_EQ(item->data(0, CPartTreeView::kIdRole).toInt(), node.id);
            EXPECT_EQ(item->data(0, CPartTreeView::kDataRole).toInt(), node.data);
            EXPECT_EQ(Utf8(item->text(0)), ItemName[node.id][language].GetString());
            // The root has no parent item and counts as parent 0, as the table has it.
            const int parent = item->parent() == nullptr
                                   ? 0
                                   : item->parent()->data(0, CPartTreeView::kIdRole).toInt();
            EXPECT_EQ(parent, node.parent);
            // Only the three trace items, ids 4 to 6, have an eye, which starts in state 2 for
            // shown. State 0 stands for no icon.
            EXPECT_EQ(item->data(0, CPartTreeView::kStateRole).toInt(),
                      node.id >= 4 && node.id <= 6 ? 2 : 0);
        }
        m_tree.reset();
    }
}

TEST_F(CPartTreeViewTest, TableKeepsTheFixedShape) {
    const auto& nodes = PartTreeNodes();
    // Ids are not positions: id 13 sits at position 6, and 59 comes before 58. These samples catch
    // an entry that was inserted, dropped or moved.
    EXPECT_EQ(nodes[6].id, 13);
    EXPECT_EQ(nodes[55].id, 59);
    EXPECT_EQ(nodes[56].id, 58);
    EXPECT_EQ(nodes[84].id, 89);
    EXPECT_EQ(nodes[84].parent, 52);
    EXPECT_EQ(nodes[109].id, 100);
    EXPECT_EQ(nodes[109].parent, 98);
    EXPECT_EQ(nodes[120].id, 111);
    for (const PartTreeNode& node : nodes) {
        // Ids also index the caption table, so they must stay within 1 to 111; no node uses 82 or
        // 83.
        EXPECT_TRUE(node.id != 0 && node.id < 112);
        EXPECT_NE(node.id, 82);
        EXPECT_NE(node.id, 83);
    }
}

TEST_F(CPartTreeViewTest, SetupStartsCollapsed) {
    // Built directly, since Tree() would expand every item and hide the initial state.
    m_tree = std::make_unique<CRecordingTree>(*m_link, m_resources);
    EXPECT_FALSE(m_tree->FindNode(13)->isExpanded());
    EXPECT_TRUE(m_tree->FindNode(2)->isExpanded());
    // The constructor publishes the tree's window handle, which is where parameter blocks are
    // posted.
    EXPECT_EQ(g_hLeftWnd.load(), m_tree->GetSafeHwnd());
}

TEST_F(CPartTreeViewTest, DoubleClickAsksForTheParameterItStandsFor) {
    struct Case {
        std::vector<int> path;
        int index;
        std::string captionTail; // after "<root>."; empty: the program's name
        int sub;
    };
    // Both channel positions share index 18 and differ only in path, caption and sub. The caption
    // follows the path from the root, except where an empty tail stands for the program's name.
    const Case cases[] = {
        {{1, 2, 3, 5}, 1, "", 0},
        {{1, 13, 14, 16}, 4, "Setup.Display.Persistence", 0},
        {{1, 13, 21, 27}, 14, "Setup.Acquire.Store Capacity", 0},
        {{1, 13, 28, 29, 34}, 18, "Setup.Vertical.CH1.Position", 1},
        {{1, 13, 28, 30, 34}, 18, "Setup.Vertical.CH2.Position", 2},
        {{1, 13, 28, 38, 41, 44}, 26, "Setup.Vertical.Math.FFT.Zoom", 0},
        {{1, 13, 45, 47, 48}, 29, "Setup.Horizontal.Window.Scale", 0},
        {{1, 13, 52, 53, 54}, 32, "Setup.Trigger.Main.Holdoff", 0},
        {{1, 13, 52, 53, 55}, 33, "Setup.Trigger.Main.Level", 3},
        {{1, 13, 52, 53, 59}, 36, "Setup.Trigger.Main.Coupling", 3},
        {{1, 13, 52, 53, 58, 60}, 37, "Setup.Trigger.Main.Edge.Slope", 3},
        {{1, 13, 52, 53, 58, 61}, 38, "Setup.Trigger.Main.Edge.Source", 0},
        {{1, 13, 52, 53, 62, 65}, 41, "Setup.Trigger.Main.Video.Source", 3},
        {{1, 13, 52, 53, 62, 67}, 43, "Setup.Trigger.Main.Video.Line", 3},
        {{1, 13, 52, 53, 68, 69}, 44, "Setup.Trigger.Main.Pulse.Source", 3},
        {{1, 13, 52, 53, 68, 70, 73}, 47, "Setup.Trigger.Main.Pulse.Width.Width", 3},
        {{1, 13, 52, 53, 74, 75}, 48, "Setup.Trigger.Main.Slope.Source", 0},
        {{1, 13, 52, 53, 74, 81}, 54, "Setup.Trigger.Main.Slope.Time", 3},
        {{1, 13, 52, 53, 84, 87}, 57, "Setup.Trigger.Main.OverTime.Time", 3},
        {{1, 13, 52, 53, 88}, 58, "Setup.Trigger.Main.Frequency - Read Only", 0},
        {{1, 13, 52, 89}, 59, "Setup.Trigger.State - Read Only", 0},
        {{1, 13, 90, 95, 99}, 60, "Setup.Mesurements.Meas5.Source", 5},
        {{1, 13, 90, 98, 100}, 61, "Setup.Mesurements.Meas8.Type", 8},
        {{1, 13, 101, 103}, 63, "", 0},
        {{1, 13, 101, 109}, 70, "", 0},
        {{1, 13, 110, 111}, 71, "Setup.Virtual Panel.Panel", 0},
    };
    CRecordingTree& tree = Tree();
    // Two roots show that the caption is built from the current root text: the same item gives
    // "Roroz.Setup.Vertical.CH2.Position" and then "Roroz-402.Setup.Vertical.CH2.Position".
    for (const char* root : {"Roroz", "Roroz-402"}) {
        tree.SetRootCaption(root);
        for (const Case& test : cases) {
            SCOPED_TRACE(root + std::string(".") + test.captionTail);
            QTreeWidgetItem* item = At(test.path);
            ASSERT_NE(item, nullptr);
            tree.calls.clear();
            DoubleClick(item);
            // One double click must ask exactly once, even though it includes an ordinary press;
            // the check also protects the element access below.
            ASSERT_EQ(tree.calls.size(), 1u);
            EXPECT_EQ(tree.calls[0].index, test.index);
            EXPECT_EQ(tree.calls[0].caption, test.captionTail.empty()
                                                 ? std::string(szAppName)
                                                 : root + std::string(".") + test.captionTail);
            EXPECT_EQ(tree.calls[0].sub, test.sub);
        }
    }
}

TEST_F(CPartTreeViewTest, GroupsAndTheRootAskForNothingAndGroupsToggle) {
    CRecordingTree& tree = Tree();
    const std::vector<std::vector<int>> paths = {
        {1}, {1, 13, 14}, {1, 13, 28, 29}, {1, 13, 52}, {1, 13, 90, 91}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.back());
        QTreeWidgetItem* item = At(path);
        ASSERT_NE(item, nullptr);
        const bool expanded = item->isExpanded();
        DoubleClick(item);
        EXPECT_TRUE(tree.calls.empty());
        EXPECT_NE(item->isExpanded(), expanded);
        // The second double click restores the item. Without it the collapsed root would hide
        // every later path from the mouse.
        DoubleClick(item);
    }
}

TEST_F(CPartTreeViewTest, AutoSetAndFactoryReleaseTheSenderAndTheWavePoll) {
    CRecordingTree& tree = Tree();
    for (int id : {102, 103}) {
        SCOPED_TRACE(id);
        // Both flags are cleared first, so a 1 afterwards can only come from the double click.
        g_bSend = 0;
        g_WaveTransOver = 0;
        DoubleClick(At({1, 13, 101, id}));
        EXPECT_EQ(g_bSend.load(), 1);
        EXPECT_EQ(g_WaveTransOver.load(), 1);
    }
    g_bSend = 0;
    DoubleClick(At({1, 13, 101, 104}));
    // Item 104 belongs to the same group but must leave the sender held. It still asks for its
    // parameter, which makes three calls in all.
    EXPECT_EQ(g_bSend.load(), 0);
    EXPECT_EQ(tree.calls.size(), 3u);
    // The flags are shared by the whole program, so they go back to their released values for the
    // tests that follow.
    g_bSend = 1;
    g_WaveTransOver = 1;
}

TEST_F(CPartTreeViewTest, EyeClicksHideAndShowTheTraces) {
    CRecordingTree& tree = Tree();
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE(channel);
        // Items 4, 5 and 6 stand for g_wfmShow[0], [1] and [2].
        QTreeWidgetItem* item = tree.FindNode(4 + channel);
        const QRect eye = tree.StateIconRect(item);
        ASSERT_FALSE(eye.isEmpty());
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, eye.center());
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, eye.center());
        EXPECT_EQ(g_wfmShow[channel], 0);
        // State 1 is the closed eye and 2 the open one, and it must change together with the flag.
        // The second click sends a plain press, not a double-click event, so it toggles back.
        EXPECT_EQ(item->data(0, CPartTreeView::kStateRole).toInt(), 1);
        Mouse(QEvent::MouseButtonPress, Qt::LeftButton, eye.center());
        Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, eye.center());
        EXPECT_EQ(g_wfmShow[channel], 1);
        EXPECT_EQ(item->data(0, CPartTreeView::kStateRole).toInt(), 2);
    }
    EXPECT_TRUE(tree.calls.empty());
}

TEST_F(CPartTreeViewTest, ClickOnTheCaptionOnlySelectsAndTheRightButtonDoesNot) {
    CRecordingTree& tree = Tree();
    QTreeWidgetItem* ch1 = tree.FindNode(4);
    const QRect row = tree.visualItemRect(ch1);
    // Five pixels from the row's right end lies well away from the eye; the check below makes sure
    // of it before the click.
    const QPoint caption(row.right() - 5, row.center().y());
    ASSERT_FALSE(tree.StateIconRect(ch1).contains(caption));
    Mouse(QEvent::MouseButtonPress, Qt::LeftButton, caption);
    Mouse(QEvent::MouseButtonRelease, Qt::LeftButton, caption);
    EXPECT_EQ(tree.currentItem(), ch1);
    EXPECT_EQ(g_wfmShow[0], 1);
    EXPECT_EQ(ch1->data(0, CPartTreeView::kStateRole).toInt(), 2);

    QTreeWidgetItem* ch2 = tree.FindNode(5);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, tree.visualItemRect(ch2).center());
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, tree.visualItemRect(ch2).center());
    // The right click landed on CH2, yet CH1 stays current.
    EXPECT_EQ(tree.currentItem(), ch1);
}

TEST_F(CPartTreeViewTest, PostedParameterBlockReachesTheIntake) {
    const tagWaveformParam saved = g_wfmParam;
    // The test supplies no block of its own, so the caption "Roroz-402" expected below comes from
    // this model index, 8.
    g_wfmParam.nControlType = 8;
    CRecordingTree& tree = Tree();
    ASSERT_TRUE(CWindowService::Post(g_hLeftWnd, WM_SYSPARAM_NEWDATA));
    // A posted message waits in the queue, so the events have to be run before the intake has seen
    // it.
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    EXPECT_EQ(Utf8(tree.topLevelItem(0)->text(0)), "Roroz-402");
    g_wfmParam = saved;
}

// The texts of the context menu the tree shows on the menu key, read while it is open.
std::vector<std::string> ContextMenuTexts(CPartTreeView& tree) {
    std::vector<std::string> texts;
    // The open menu runs its own event loop inside sendEvent, so code placed after that call would
    // come too late. A zero timer set beforehand fires within that loop.
    QTimer::singleShot(0, [&texts] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            // With no menu open the list stays empty, and the caller's comparison fails instead of
            // the test crashing.
            return;
        }
        for (const QAction* action : menu->actions()) {
            texts.push_back(action->isSeparator() ? "-" : Utf8(action->text()));
        }
        // Closing the menu ends its event loop; otherwise sendEvent would not return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            tree.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&tree, &event);
    return texts;
}

// The context menu takes its texts from the run's resources: in English as it always read,
// in Chinese from the program's own table and from the Chinese library.
TEST_F(CPartTreeViewTest, TheContextMenuReadsInTheRunsLanguage) {
    const std::vector<std::string> chinese = {"剪切(&T)", "复制(&C)", "粘贴(&P)", "-",
                                              "保存设置文件"};
    // No resources are loaded yet, and the menu is Chinese although g_nLanguage is 0. Its texts
    // thus depend on the loaded resources and not on that global.
    EXPECT_EQ(ContextMenuTexts(Tree()), chinese);
    m_tree.reset();
    struct Case {
        unsigned int language;
        std::vector<std::string> texts;
    };
    for (const Case& c :
         {Case{1, chinese}, Case{0, {"Cu&t", "&Copy", "&Paste", "-", "Save SetFile"}}}) {
        SCOPED_TRACE(c.language);
        // The library is loaded before the tree is built. Chinese comes first, so the English case
        // also shows that a second load replaces the texts of the first.
        ASSERT_TRUE(m_resources.Load(KALVENN_APP_DIR, c.language));
        EXPECT_EQ(ContextMenuTexts(Tree()), c.texts);
        m_tree.reset();
    }
}

} // namespace
