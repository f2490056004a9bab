// One pass of the command-state refresh (what the idle tick runs) in a main frame with nine
// waveform sheets open, against the plain way measured in the same run, in processor time:
// the plain way works out the targets of every command anew (the active window's view and
// frame, the main frame, the application) and gives each action its state by reading and
// setting it. The pass is the main frame's (its menus and tool bar, routed through the
// active sheet) and each sheet frame's (its tool bar buttons); the plain way leaves out the
// main frame's check of the menu bar, so if anything the ratio is low.
#include "app/CMainFrame.h"
#include "bench/ProcessorTime.h"
#include "display/YTSheetWindow.h"
#include "framework/frame/CChildFrame.h"
#include "framework/resources/CResourceLibrary.h"
#include "framework/resources/ResourceIds.h"
#include "platform/qt/CCmdUI.h"
#include "platform/qt/CQtWindowService.h"
#include "platform/qt/CommandRouting.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace ResourceIds;

constexpr int kSheets = 9;
constexpr int kReferenceRuns = 200;

// The application's part of the walk: New, Open, About and the recent files.
class CAppTarget : public ICommandTarget {
public:
    bool OnCommand(unsigned int) override { return false; }
    bool OnUpdateCommand(unsigned int id, CCmdUI& ui) override {
        if (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + 4) {
            ui.Enable(false);
            return true;
        }
        if (id == ID_FILE_NEW || id == ID_FILE_OPEN || id == ID_APP_ABOUT) {
            ui.Enable();
            return true;
        }
        return false;
    }
};

// The actions among owner's children that carry a command id as their name.
std::vector<std::pair<unsigned int, QAction*>> CommandActions(const QObject& owner) {
    std::vector<std::pair<unsigned int, QAction*>> actions;
    for (QAction* action : owner.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        bool number = false;
        const unsigned int id = action->objectName().toUInt(&number);
        if (number) {
            actions.emplace_back(id, action);
        }
    }
    return actions;
}

// The plain state of one action, read from and set on the action itself.
void ApplyPlain(QAction& action, bool answered, const CCmdUI& ui) {
    action.setEnabled(answered && ui.IsEnabled());
    if (answered && ui.IsCheckSet()) {
        if (!action.isCheckable()) {
            action.setCheckable(true);
        }
        if (action.isChecked() != ui.IsChecked()) {
            action.setChecked(ui.IsChecked());
        }
    }
}

// A main frame of 1280 x 960 with nine new sheets, tiled, the last one active.
class CNineSheets {
public:
    CNineSheets() {
        CWindowService::Install(&m_windows);
        m_mainFrame = std::make_unique<CMainFrame>(m_resources, 1000, 0, &m_application);
        m_mainFrame->resize(1280, 960);
        m_mainFrame->show();
        for (int i = 0; i < kSheets; ++i) {
            std::unique_ptr<QWidget> window = CreateYTSheetWindow(
                m_resources, m_mainFrame->LinkControl(), m_mainFrame.get(), CString());
            auto* frame = static_cast<CChildFrame*>(window.get());
            m_mainFrame->AddChildWindow(std::move(window));
            m_frames.push_back(frame);
            m_frameButtons.push_back(CommandActions(*frame->m_wndToolBar));
        }
        m_mainFrame->MdiArea().tileSubWindows();
        QApplication::processEvents();
        m_mainActions = CommandActions(*m_mainFrame);
    }
    ~CNineSheets() {
        m_mainFrame.reset();
        CWindowService::Install(nullptr);
    }
    CNineSheets(const CNineSheets&) = delete;
    CNineSheets& operator=(const CNineSheets&) = delete;

    // One pass as the idle tick runs it: the main frame (as when one of its menus opens),
    // then every sheet frame.
    void Refresh() {
        emit m_mainFrame->menuBar()->actions().front()->menu()->aboutToShow();
        for (CChildFrame* frame : m_frames) {
            frame->OnIdleUpdateCmdUI();
        }
    }

    // The same pass with the targets worked out for every command.
    void RefreshPlain() {
        for (const auto& [id, action] : m_mainActions) {
            std::vector<ICommandTarget*> targets = ActiveChildTargets(m_mainFrame->MdiArea());
            targets.push_back(m_mainFrame.get());
            targets.push_back(&m_application);
            CCmdUI ui(id);
            const bool answered = RouteUpdateCommand(targets, id, ui);
            ApplyPlain(*action, answered, ui);
        }
        for (std::size_t i = 0; i < m_frames.size(); ++i) {
            CChildFrame* frame = m_frames[i];
            for (const auto& [id, action] : m_frameButtons[i]) {
                std::vector<ICommandTarget*> targets;
                if (auto* view = dynamic_cast<ICommandTarget*>(frame->GetActiveView())) {
                    targets.push_back(view);
                }
                targets.push_back(frame);
                CCmdUI ui(id);
                const bool answered = RouteUpdateCommand(targets, id, ui);
                ApplyPlain(*action, answered, ui);
            }
        }
    }

    std::size_t Commands() const {
        std::size_t commands = m_mainActions.size();
        for (const auto& buttons : m_frameButtons) {
            commands += buttons.size();
        }
        return commands;
    }

private:
    CQtWindowService m_windows;
    CResourceLibrary m_resources;
    CAppTarget m_application;
    std::unique_ptr<CMainFrame> m_mainFrame;
    std::vector<CChildFrame*> m_frames;
    std::vector<std::vector<std::pair<unsigned int, QAction*>>> m_frameButtons;
    std::vector<std::pair<unsigned int, QAction*>> m_mainActions;
};

void BM_RefreshPassNineSheets(benchmark::State& state) {
    CNineSheets sheets;
    sheets.Refresh();
    const double plainMs = TimeOf([&] { sheets.RefreshPlain(); }, kReferenceRuns);
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        sheets.Refresh();
    }
    ReportAgainstPlain(state, start, plainMs);
    state.counters["commands"] = static_cast<double>(sheets.Commands());
}
BENCHMARK(BM_RefreshPassNineSheets)->Unit(benchmark::kMicrosecond);

} // namespace
