// The one table of every resource text of the program, English and Chinese side by
// side. The English library, the Chinese library and the program's built-in table are
// each a compile-time selection of one column (LanguageResources<language>). Constant
// data; any thread.
#pragma once

#include "framework/resources/KalvennResources.h"
#include "framework/resources/ResourceIds.h"

#include <array>
#include <cstddef>
#include <string_view>

// Holds each resource text once per language in a single row and turns the rows into one table per
// language at compile time. A row's key is the triple of kind, id and item, and the two texts are
// the columns to choose from. The checks in ResourceTextRows read the whole row array and stop the
// build on a missing text or a repeated key. LanguageResources then copies the keys with one
// column into an array and puts a header in front that points at it. Nothing is built at run time,
// and there is no order of calls to keep.
struct BilingualResource {
    // The first part of the key. It keeps apart resources whose numbers coincide: 310 is both
    // IDR_BUS_CONTEXT_MENU and IDD_BUS_PROPERTY, and 308 is both IDR_SPECTRUM_CONTEXT_MENU and
    // IDD_BUS_STOP_PAGE. A menu item row and a dialog control row under such a number differ by
    // kind alone.
    int kind; // a KalvennResourceKind
    // The string itself for string rows, and the owning menu or dialog for the other kinds. Menu
    // item rows may hold kAnyMenu here instead of a real menu.
    int id;
    // The part inside the owner: a command id for a menu item, a position for a popup, a control
    // id for a dialog control. String and caption rows have no inner part and hold 0.
    int item;
    // Points at a string literal, so the row owns nothing and there is nothing to free. The
    // control characters inside count: newlines separate the fields of a prompt or template
    // string, and the leading newline of the template strings leaves their first field empty, so
    // dropping it would move every later field forward by one. In menu texts, & marks the access
    // key and && shows a plain ampersand, as in "Print B&&W".
    const char* english;
    // Follows the same field and access-key layout as the English text of the row, so a change of
    // structure there has to be made here too. The bytes behind these characters depend on the
    // execution character set the compiler is run with, so each module that includes this table
    // needs the same setting to carry identical texts.
    const char* chinese;
};

namespace ResourceTextRows {

using namespace ResourceIds;

// String rows are keyed by id alone, with item 0. An id may also serve a menu: IDR_MAINFRAME (128)
// has a string row for the title and popup rows for its menu, and the kind separates them. The
// same holds for commands, whose prompt is a string row with the command as id, while their menu
// caption is a menu item row with the command as item.
constexpr int kString = KalvennResourceString;
// A command can have one shared row under kAnyMenu and further rows under particular menus.
// ID_FILE_SAVE, for example, is "&Save" under menu 0 and "Save DataFile" under menus 102, 103,
// 104, 308, 309 and 310. The keys stay distinct because the id differs. Using 0 for the shared
// rows works as long as no real menu gets the id 0.
constexpr int kMenuItem = KalvennResourceMenuItem;
// A popup has no command id, so its item is its zero-based position in the menu. The positions
// belong to one menu only: "&Help" is item 3 in the main frame's menu but item 5 in those of the
// analysis windows. Inserting or moving a popup in a menu therefore means renumbering the rows
// behind it in this table.
constexpr int kPopup = KalvennResourceMenuPopup;
// A dialog has a single caption, so its item is 0. The kind keeps it clear of the control rows of
// the same dialog. A dialog may have a caption row and no control rows, as IDD_VIRTUAL_KEYBOARD
// does, or control rows and no caption, as IDD_BUS_SETUP does.
constexpr int kCaption = KalvennResourceDialogCaption;
// Control ids are unique only within their dialog, so the dialog has to be part of the key. IDOK
// (1) appears under five dialogs, and 1097 is "USB" in dialog 246 but "Res1" in dialog 310. The
// list entries of the Properties dialog use this kind as well, with their IDS_ITEM ids as item.
// Ids from the nested namespaces need their qualifier, since IDC_APPLY is 1019 in two of them and
// 1093 in BusPropertyDlg.
constexpr int kControl = KalvennResourceDialogControl;
// Menu id of the captions shared by every menu.
constexpr int kAnyMenu = 0;

// clang-format off
inline constexpr BilingualResource kRows[] = {
    // Title and document-template strings.
    {kString, IDR_MAINFRAME, 0, "Sorvalis", "Sorvalis"},
    {kString, IDR_ANALYSE_BUS, 0, "\nAnalyseBus\nAnalyseBus\n\n.bus\n.bus\n.bus\n.Document\n.Document", "\nAnalyseBus\nAnalyseBus\n\n.bus\n.bus\n.bus\n.Document\n.Document"},
    {kString, IDR_ARITHMETIC, 0, "\nArithmetic\nArithmetic\n\n.mth\n.mth\n.mth\n.Document\n.Document", "\nArithmetic\nArithmetic\n\n.mth\n.mth\n.mth\n.Document\n.Document"},
    {kString, IDR_POWER_SPECTRUM, 0, "\nPowerSpectrum\nPowerSpectrum\n\n.psm\n.psm\n.psm\n.Document\n.Document", "\nPowerSpectrum\nPowerSpectrum\n\n.psm\n.psm\n.psm\n.Document\n.Document"},
    {kString, IDR_MEASUREMENT, 0, "\nWaveformMeasurement\nWaveformMeasurement\n\n.mes\n.mes\n.mes\n.Document\n.Document", "\nWaveformMeasurement\nWaveformMeasurement\n\n.mes\n.mes\n.mes\n.Document\n.Document"},
    {kString, IDR_TABULAR, 0, "\nWaveformTabular\nWaveformTabular\n\n.dat\n.dat\n.dat\n.Document\n.Document", "\nWaveformTabular\nWaveformTabular\n\n.dat\n.dat\n.dat\n.Document\n.Document"},
    {kString, IDR_YT_SHEET, 0, "\nYTSheet\nYTSheet\n\n.wfm\n.wfm\n.wfm\n.Document\n.Document", "\nYTSheet\nYTSheet\n\n.wfm\n.wfm\n.wfm\n.Document\n.Document"},

    // Messages.
    {kString, IDS_CONFIG_TIMEOUT, 0, "Over Time!", "接收超时!"},
    {kString, IDS_CONFIG_RECEIVE_ERROR, 0, "Receive Config Error!", "接收的配置文件错误!"},
    {kString, IDS_CONFIG_FAILED, 0, "failing configure!", "配置失败!"},
    {kString, IDS_RUN_OSCILLOGRAPH, 0, "Please Run the  Oscillograph!", "请运行示波器！"},

    // Status-bar panes.
    {kString, AFX_IDS_IDLEMESSAGE, 0, "Ready", "就绪"},
    {kString, ID_INDICATOR_CAPS, 0, "CAP", "大写"},
    {kString, ID_INDICATOR_NUM, 0, "NUM", "数字"},
    {kString, ID_INDICATOR_SCRL, 0, "SCRL", "滚动"},
    {kString, ID_INDICATOR_READ_COUNT, 0, "Read Count", "读取计数"},
    {kString, ID_INDICATOR_RUN_STATE, 0, "Run State", "运行停止状态"},
    {kString, ID_INDICATOR_COLOR_MODE, 0, "Color Mode", "颜色模式"},
    {kString, ID_INDICATOR_DISPLAY_TYPE, 0, "Display Type", "波形显示类型"},

    // Command prompts: status-bar text, then the tooltip after the newline.
    {kString, ID_ACQUIRE_RUN, 0, "Acquire waveform data\nRun", "采集波形数据\n运行"},
    {kString, ID_ACQUIRE_STOP, 0, "Stop acquiring\nStop", "停止采集\n停止"},
    {kString, ID_ZOOM_RATIO, 0, "Choose the zoom ratio\nZoom Ratio", "选择缩放比率\n缩放比率"},
    {kString, ID_ZOOM_IN, 0, "Enlarge the graph\nZoom In", "放大图形\n放大"},
    {kString, ID_ZOOM_OUT, 0, "Reduce the graph\nZoom Out", "缩小图形\n缩小"},
    {kString, ID_ZOOM_FIT, 0, "Fit the graph to the window\nZoom to Fit", "使图形适合窗口\n适合窗口"},
    {kString, ID_VOLT_SCALE, 0, "Choose the volts per division\nVolts/Div", "选择垂直档位\n伏/格"},
    {kString, ID_TIME_SCALE, 0, "Choose the time per division\nTime/Div", "选择时基档位\n时间/格"},
    {kString, ID_SCREEN_START, 0, "Start mirroring the instrument screen\nStart Capture", "开始采集仪器屏幕\n开始采集"},
    {kString, ID_SCREEN_STOP, 0, "Stop mirroring the instrument screen\nStop Capture", "停止采集仪器屏幕\n停止采集"},
    {kString, ID_FILE_SAVE_SETUP, 0, "Save the instrument settings to a setup file\nSave Setup File", "保存仪器设置到设置文件\n保存设置文件"},
    {kString, ID_FILE_OPEN_SETUP, 0, "Open a setup file and send it to the instrument\nOpen Setup File", "打开设置文件并发送到仪器\n打开设置文件"},
    {kString, ID_FILE_EXPORT, 0, "Export the window contents to a file\nExport", "导出窗口内容到文件\n导出"},
    {kString, ID_LINK_CONNECT, 0, "Connect to the oscilloscope\nConnect", "连接示波器\n连接"},
    {kString, ID_LINK_DISCONNECT, 0, "Disconnect from the oscilloscope\nDisconnect", "断开与示波器的连接\n断开"},
    {kString, ID_VIEW_CONTROL_WINDOW, 0, "Show or hide the control window\nControl Window", "显示或隐藏控制窗口\n控制窗口"},
    {kString, ID_VIEW_OUTPUT_WINDOW, 0, "Show or hide the output window\nOutput Window", "显示或隐藏输出窗口\n输出窗口"},
    {kString, ID_SOURCE_CH1, 0, "Take channel 1 as the source\nCH1", "以通道1为信源\nCH1"},
    {kString, ID_SOURCE_CH2, 0, "Take channel 2 as the source\nCH2", "以通道2为信源\nCH2"},
    {kString, ID_SOURCE_FFT, 0, "Take the power spectrum as the source\nFFT", "以功率谱为信源\nFFT"},
    {kString, ID_VIEW_PROPERTIES, 0, "Change the look of the window\nProperties", "修改窗口的显示属性\n属性"},
    {kString, ID_TOOLS_OPTIONS, 0, "Choose connection, polling, start-up and language options\nOptions", "设置连接、刷新、启动和语言选项\n选项"},
    {kString, ID_TOOL_SELECT, 0, "Select and move the markers\nSelect", "选择并移动标记\n选择"},
    {kString, ID_VIEW_FULL_SCREEN, 0, "Enlarge the graph to fill the whole screen\nFull Screen", "增大图形到填充整个屏幕\n全屏"},
    {kString, ID_TOOL_WINDOW_ZOOM, 0, "Enlarge the area drawn with the mouse\nWindow Zoom", "放大用鼠标框选的区域\n窗口放大"},
    {kString, ID_TOOL_PAN, 0, "Move the graph with the mouse\nPan", "用鼠标移动图形\n平移"},
    {kString, ID_LINK_ICON, 0, "State of the link to the oscilloscope\nLink State", "与示波器的连接状态\n连接状态"},
    {kString, ID_HELP_TOPICS, 0, "List the help topics\nHelp Topics", "列出帮助主题\n帮助主题"},
    {kString, ID_FILE_SAVE_WORKSPACE, 0, "Save the workspace\nSave Workspace", "保存工作空间\n保存工作空间"},
    {kString, ID_FILE_OPEN_WORKSPACE, 0, "Open a workspace\nOpen Workspace", "打开工作空间\n打开工作空间"},
    {kString, ID_FILE_SAVE_WORKSPACE_AS, 0, "Save the workspace under a new name\nSave Workspace As", "用新名称保存工作空间\n工作空间另存为"},
    {kString, ID_FILE_CLOSE_WORKSPACE, 0, "Close the workspace and all its windows\nClose Workspace", "关闭工作空间及其所有窗口\n关闭工作空间"},
    {kString, ID_FILE_PRINT_BW, 0, "Print in black and white\nPrint B&W", "黑白打印\n黑白打印"},
    {kString, ID_VIEW_SETTINGS_AREA, 0, "Show or hide the settings area\nSettings Area", "显示或隐藏设置区\n设置区"},
    {kString, ID_PAGE_PREV, 0, "Show the previous page\nPrevious Page", "采集波形数据\n前一页"},
    {kString, ID_PAGE_NEXT, 0, "Show the next page\nNext Page", "采集波形数据\n后一页"},
    {kString, ID_PAGE_GOTO, 0, "Go to the page entered\nGo To Page", "采集波形数据\n跳转"},
    {kString, ID_PAGE_EDIT, 0, "Number of the page to go to\nPage", "要跳转的页码\n页码"},
    {kString, ID_PAGE_COUNT, 0, "Number of pages\nPages", "总页数\n总页数"},
    {kString, ID_FILE_NEW, 0, "Create a new window\nNew", "建立新窗口\n新建"},
    {kString, ID_FILE_OPEN, 0, "Open a data file\nOpen", "打开数据文件\n打开"},
    {kString, ID_FILE_CLOSE, 0, "Close the active window\nClose", "关闭活动窗口\n关闭"},
    {kString, ID_FILE_SAVE, 0, "Save the active window's data\nSave", "保存活动窗口的数据\n保存"},
    {kString, ID_FILE_SAVE_AS, 0, "Save the active window's data under a new name\nSave As", "用新名称保存活动窗口的数据\n另存为"},
    {kString, ID_FILE_PRINT_SETUP, 0, "Change the printer and printing options\nPrint Setup", "改变打印机及打印选项\n打印设置"},
    {kString, ID_FILE_PRINT, 0, "Print\nPrint", "打印\n打印"},
    {kString, ID_FILE_PRINT_PREVIEW, 0, "Display full pages\nPrint Preview", "显示整页\n打印预览"},
    {kString, ID_FILE_MRU_FILE1, 0, "Open this file", "打开该文件"},
    {kString, ID_EDIT_COPY, 0, "Copy the selection and put it on the Clipboard\nCopy", "复制选定内容并放到剪贴板上\n复制"},
    {kString, ID_EDIT_CUT, 0, "Cut the selection and put it on the Clipboard\nCut", "剪切选定内容并放到剪贴板上\n剪切"},
    {kString, ID_EDIT_PASTE, 0, "Insert Clipboard contents\nPaste", "插入剪贴板内容\n粘贴"},
    {kString, ID_EDIT_UNDO, 0, "Undo the last action\nUndo", "撤消上一步操作\n撤消"},
    {kString, ID_WINDOW_ARRANGE, 0, "Arrange icons at the bottom of the window\nArrange Icons", "将图标排列在窗口底部\n排列图标"},
    {kString, ID_WINDOW_CASCADE, 0, "Arrange windows so they overlap\nCascade Windows", "层叠排列窗口\n层叠窗口"},
    {kString, ID_WINDOW_TILE_HORZ, 0, "Arrange windows as non-overlapping tiles\nTile Windows", "平铺排列窗口\n平铺窗口"},
    {kString, ID_APP_ABOUT, 0, "Display program information and version\nAbout", "显示程序信息和版本号\n关于"},
    {kString, ID_APP_EXIT, 0, "Quit the application\nExit", "退出应用程序\n退出"},
    {kString, ID_NEXT_PANE, 0, "Switch to the next window pane\nNext Pane", "切换到下一个窗格\n下一窗格"},
    {kString, ID_PREV_PANE, 0, "Switch back to the previous window pane\nPrevious Pane", "切换回前一个窗格\n前一窗格"},
    {kString, ID_VIEW_TOOLBAR, 0, "Show or hide the toolbar\nToggle Toolbar", "显示或隐藏工具栏\n显隐工具栏"},
    {kString, ID_VIEW_STATUS_BAR, 0, "Show or hide the status bar\nToggle Status Bar", "显示或隐藏状态栏\n显隐状态栏"},

    // Popups of the main frame's menu.
    {kPopup, IDR_MAINFRAME, 0, "&File", "文件(&F)"},
    {kPopup, IDR_MAINFRAME, 1, "&View", "视图(&V)"},
    {kPopup, IDR_MAINFRAME, 2, "&Tools", "工具(&T)"},
    {kPopup, IDR_MAINFRAME, 3, "&Help", "帮助(&H)"},

    // Popups of the analysis windows' menus.
    {kPopup, IDR_ANALYSE_BUS, 0, "&File", "文件(&F)"},
    {kPopup, IDR_ANALYSE_BUS, 1, "&Edit", "编辑(&E)"},
    {kPopup, IDR_ANALYSE_BUS, 2, "&View", "视图(&V)"},
    {kPopup, IDR_ANALYSE_BUS, 3, "&Tools", "工具(&T)"},
    {kPopup, IDR_ANALYSE_BUS, 4, "&Window", "窗口(&W)"},
    {kPopup, IDR_ANALYSE_BUS, 5, "&Help", "帮助(&H)"},
    {kPopup, IDR_ARITHMETIC, 0, "&File", "文件(&F)"},
    {kPopup, IDR_ARITHMETIC, 1, "&Edit", "编辑(&E)"},
    {kPopup, IDR_ARITHMETIC, 2, "&View", "视图(&V)"},
    {kPopup, IDR_ARITHMETIC, 3, "&Tools", "工具(&T)"},
    {kPopup, IDR_ARITHMETIC, 4, "&Window", "窗口(&W)"},
    {kPopup, IDR_ARITHMETIC, 5, "&Help", "帮助(&H)"},
    {kPopup, IDR_POWER_SPECTRUM, 0, "&File", "文件(&F)"},
    {kPopup, IDR_POWER_SPECTRUM, 1, "&Edit", "编辑(&E)"},
    {kPopup, IDR_POWER_SPECTRUM, 2, "&View", "视图(&V)"},
    {kPopup, IDR_POWER_SPECTRUM, 3, "&Tools", "工具(&T)"},
    {kPopup, IDR_POWER_SPECTRUM, 4, "&Window", "窗口(&W)"},
    {kPopup, IDR_POWER_SPECTRUM, 5, "&Help", "帮助(&H)"},
    {kPopup, IDR_MEASUREMENT, 0, "&File", "文件(&F)"},
    {kPopup, IDR_MEASUREMENT, 1, "&Edit", "编辑(&E)"},
    {kPopup, IDR_MEASUREMENT, 2, "&View", "视图(&V)"},
    {kPopup, IDR_MEASUREMENT, 3, "&Tools", "工具(&T)"},
    {kPopup, IDR_MEASUREMENT, 4, "&Window", "窗口(&W)"},
    {kPopup, IDR_MEASUREMENT, 5, "&Help", "帮助(&H)"},
    {kPopup, IDR_TABULAR, 0, "&File", "文件(&F)"},
    {kPopup, IDR_TABULAR, 1, "&Edit", "编辑(&E)"},
    {kPopup, IDR_TABULAR, 2, "&View", "视图(&V)"},
    {kPopup, IDR_TABULAR, 3, "&Tools", "工具(&T)"},
    {kPopup, IDR_TABULAR, 4, "&Window", "窗口(&W)"},
    {kPopup, IDR_TABULAR, 5, "&Help", "帮助(&H)"},
    {kPopup, IDR_YT_SHEET, 0, "&File", "文件(&F)"},
    {kPopup, IDR_YT_SHEET, 1, "&Edit", "编辑(&E)"},
    {kPopup, IDR_YT_SHEET, 2, "&View", "视图(&V)"},
    {kPopup, IDR_YT_SHEET, 3, "&Tools", "工具(&T)"},
    {kPopup, IDR_YT_SHEET, 4, "&Window", "窗口(&W)"},
    {kPopup, IDR_YT_SHEET, 5, "&Help", "帮助(&H)"},

    // Popups of the virtual front panel's menu.
    {kPopup, IDR_VIRTUAL_KEYBOARD_MENU, 0, "&File", "文件(&F)"},
    {kPopup, IDR_VIRTUAL_KEYBOARD_MENU, 1, "&Command", "命令(&C)"},

    // The waveform sheet's context menu: one popup.
    {kPopup, IDR_SHEET_CONTEXT_MENU, 0, "_POPUP_", "_POPUP_"},

    // Menu items, shared by every menu that holds them.
    {kMenuItem, kAnyMenu, ID_FILE_NEW, "&New", "新建(&N)"},
    {kMenuItem, kAnyMenu, ID_FILE_OPEN, "&Open...", "打开(&O)..."},
    {kMenuItem, kAnyMenu, ID_FILE_CLOSE, "&Close", "关闭(&C)"},
    {kMenuItem, kAnyMenu, ID_FILE_OPEN_WORKSPACE, "Open &Workspace...", "打开工作空间(&W)..."},
    {kMenuItem, kAnyMenu, ID_FILE_SAVE_WORKSPACE, "Save Wor&kspace", "保存工作空间(&K)"},
    {kMenuItem, kAnyMenu, ID_FILE_SAVE_WORKSPACE_AS, "Save Workspace As...", "工作空间另存为..."},
    {kMenuItem, kAnyMenu, ID_FILE_CLOSE_WORKSPACE, "C&lose Workspace", "关闭工作空间(&L)"},
    {kMenuItem, kAnyMenu, ID_FILE_OPEN_SETUP, "Open Set&up File...", "打开设置文件(&U)..."},
    {kMenuItem, kAnyMenu, ID_FILE_SAVE_SETUP, "Sa&ve Setup File...", "保存设置文件(&V)..."},
    {kMenuItem, kAnyMenu, ID_FILE_SAVE, "&Save", "保存(&S)"},
    {kMenuItem, kAnyMenu, ID_FILE_SAVE_AS, "Save &As...", "另存为(&A)..."},
    {kMenuItem, kAnyMenu, ID_FILE_EXPORT, "&Export...", "导出(&E)..."},
    {kMenuItem, kAnyMenu, ID_FILE_PRINT_BW, "Print B&&W", "黑白打印(&B)"},
    {kMenuItem, kAnyMenu, ID_FILE_PRINT, "&Print...", "打印(&P)..."},
    {kMenuItem, kAnyMenu, ID_FILE_PRINT_PREVIEW, "Print Pre&view", "打印预览(&V)"},
    {kMenuItem, kAnyMenu, ID_FILE_PRINT_SETUP, "P&rint Setup...", "打印设置(&R)..."},
    {kMenuItem, kAnyMenu, ID_FILE_MRU_FILE1, "Recent File", "最近的文件"},
    {kMenuItem, kAnyMenu, ID_APP_EXIT, "E&xit", "退出(&X)"},
    {kMenuItem, kAnyMenu, ID_EDIT_UNDO, "&Undo", "撤消(&U)"},
    {kMenuItem, kAnyMenu, ID_EDIT_CUT, "Cu&t", "剪切(&T)"},
    {kMenuItem, kAnyMenu, ID_EDIT_COPY, "&Copy", "复制(&C)"},
    {kMenuItem, kAnyMenu, ID_EDIT_PASTE, "&Paste", "粘贴(&P)"},
    {kMenuItem, kAnyMenu, ID_VIEW_PROPERTIES, "P&roperties...", "属性(&R)..."},
    {kMenuItem, kAnyMenu, ID_VIEW_TOOLBAR, "&Toolbar", "工具栏(&T)"},
    {kMenuItem, kAnyMenu, ID_VIEW_STATUS_BAR, "&Status Bar", "状态栏(&S)"},
    {kMenuItem, kAnyMenu, ID_VIEW_CONTROL_WINDOW, "&Control Window", "控制窗口(&C)"},
    {kMenuItem, kAnyMenu, ID_VIEW_OUTPUT_WINDOW, "&Output Window", "输出窗口(&O)"},
    {kMenuItem, kAnyMenu, ID_VIEW_FULL_SCREEN, "&Full Screen", "全屏(&F)"},
    {kMenuItem, kAnyMenu, ID_VIEW_SETTINGS_AREA, "S&ettings Area", "设置区(&E)"},
    {kMenuItem, kAnyMenu, ID_TOOL_SELECT, "Se&lect", "选择(&L)"},
    {kMenuItem, kAnyMenu, ID_TOOL_PAN, "P&an", "平移(&A)"},
    {kMenuItem, kAnyMenu, ID_TOOL_WINDOW_ZOOM, "&Window Zoom", "窗口放大(&W)"},
    {kMenuItem, kAnyMenu, ID_ZOOM_IN, "Zoom &In", "放大(&I)"},
    {kMenuItem, kAnyMenu, ID_ZOOM_OUT, "Zoom O&ut", "缩小(&U)"},
    {kMenuItem, kAnyMenu, ID_ZOOM_FIT, "&Zoom to Fit", "适合窗口(&Z)"},
    {kMenuItem, kAnyMenu, ID_LINK_CONNECT, "&Connect", "连接(&C)"},
    {kMenuItem, kAnyMenu, ID_LINK_DISCONNECT, "&Disconnect", "断开(&D)"},
    {kMenuItem, kAnyMenu, ID_ACQUIRE_RUN, "&Run", "运行(&R)"},
    {kMenuItem, kAnyMenu, ID_ACQUIRE_STOP, "S&top", "停止(&T)"},
    {kMenuItem, kAnyMenu, ID_TOOLS_OPTIONS, "&Options...", "选项(&O)..."},
    {kMenuItem, kAnyMenu, ID_WINDOW_CASCADE, "&Cascade", "层叠(&C)"},
    {kMenuItem, kAnyMenu, ID_WINDOW_TILE_HORZ, "&Tile", "平铺(&T)"},
    {kMenuItem, kAnyMenu, ID_WINDOW_ARRANGE, "&Arrange Icons", "排列图标(&A)"},
    {kMenuItem, kAnyMenu, ID_HELP_TOPICS, "&Help Topics", "帮助主题(&H)"},
    {kMenuItem, kAnyMenu, ID_APP_ABOUT, "&About Sorvalis...", "关于 Sorvalis(&A)..."},

    // Menu items of the virtual front panel's menu that differ from the shared ones.
    {kMenuItem, IDR_VIRTUAL_KEYBOARD_MENU, ID_FILE_EXPORT, "&Export", "导出(&E)"},
    {kMenuItem, IDR_VIRTUAL_KEYBOARD_MENU, ID_SCREEN_START, "Start Capture", "开始采集"},
    {kMenuItem, IDR_VIRTUAL_KEYBOARD_MENU, ID_SCREEN_STOP, "Stop Capture", "停止采集"},

    // Items of the waveform sheet's context menu that differ from the shared ones.
    {kMenuItem, IDR_SHEET_CONTEXT_MENU, ID_VIEW_PROPERTIES, "Properties...", "属性..."},
    {kMenuItem, IDR_SHEET_CONTEXT_MENU, ID_FILE_SAVE, "Save DataFile", "保存数据文件"},
    {kMenuItem, IDR_SHEET_CONTEXT_MENU, ID_VIEW_FULL_SCREEN, "Full Screen(&F)\tCtrl+F", "全屏(&F)\tCtrl+F"},

    // Items of the other analysis windows' context menus that differ from the shared ones.
    {kMenuItem, IDR_MEASUREMENT_CONTEXT_MENU, ID_FILE_SAVE, "Save DataFile", "保存数据文件"},
    {kMenuItem, IDR_TABULAR_CONTEXT_MENU, ID_FILE_SAVE, "Save DataFile", "保存数据文件"},
    {kMenuItem, IDR_SPECTRUM_CONTEXT_MENU, ID_FILE_SAVE, "Save DataFile", "保存数据文件"},
    {kMenuItem, IDR_ARITHMETIC_CONTEXT_MENU, ID_FILE_SAVE, "Save DataFile", "保存数据文件"},
    {kMenuItem, IDR_BUS_CONTEXT_MENU, ID_FILE_SAVE, "Save DataFile", "保存数据文件"},
    {kMenuItem, IDR_BUS_CONTEXT_MENU, ID_VIEW_PROPERTIES, "Properties...", "属性..."},
    {kMenuItem, IDR_SPECTRUM_CONTEXT_MENU, ID_HELP_TOPICS, "&Contents", "目录(&C)"},
    {kMenuItem, IDR_ARITHMETIC_CONTEXT_MENU, ID_HELP_TOPICS, "&Contents", "目录(&C)"},
    {kMenuItem, IDR_BUS_CONTEXT_MENU, ID_HELP_TOPICS, "&Contents", "目录(&C)"},

    // Dialogs.
    {kCaption, IDD_ABOUTBOX, 0, "About Sorvalis", "About Sorvalis"},
    {kControl, IDD_ABOUTBOX, IDOK, "OK", "确定"},
    {kCaption, IDD_PROPERTY, 0, "Property", "属性"},
    {kControl, IDD_PROPERTY, IDOK, "OK", "确定"},
    {kControl, IDD_PROPERTY, IDCANCEL, "Cancel", "取消"},
    {kControl, IDD_PROPERTY, PropertyDlg::IDC_REFRESH, "Refresh", "刷新"},
    {kControl, IDD_PROPERTY, PropertyDlg::IDC_SPIN, "Spin1", "Spin1"},
    {kControl, IDD_PROPERTY, PropertyDlg::IDC_APPLY, "Apply", "应用"},
    {kControl, IDD_PROPERTY, PropertyDlg::IDC_COARSE, "Corase", "粗调"},
    {kControl, IDD_PROPERTY, PropertyDlg::IDC_FINE, "Fine", "微调"},
    {kCaption, IDD_PROPERTIES, 0, "Properties", "属性"},
    {kControl, IDD_PROPERTIES, IDOK, "OK", "确定"},
    {kControl, IDD_PROPERTIES, IDCANCEL, "Cancel", "取消"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_APPLY, "Apply", "应用"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_GROUP_GRATICULE, "Graticule", "刻度"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_GROUP_WFM, "Wfm", "波形"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_GROUP_DISPLAY, "Display", "显示"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_GROUP_CURSOR, "Cursor", "光标"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LABEL_STYLE, "Style:", "样式:"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LABEL_GT, "Gt:", "Gt:"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LABEL_BG, "Bg:", "Bg:"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LABEL_COLOR, "Color:", "颜色:"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LABEL_SHOW, "Show:", "显示:"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LABEL_COLOR_MODE, "Color Mode:", "颜色模式:"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_GT_COLOR, "G", "G"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_BG_COLOR, "B", "B"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_CH1_COLOR, "Ch1", "Ch1"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_CH2_COLOR, "Ch2", "Ch2"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_MATH_COLOR, "Math", "Math"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_SHOW_CH1, "CH1", "CH1"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_SHOW_CH2, "CH2", "CH2"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_SHOW_MATH, "Math", "Math"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_SHOW_TRIGGER, "Show Trigger T", "显示触发T"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_LOCK_TRIGGER, "Lock Trigger Point", "锁定触发点"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_SHOW_SCALE, "Show Scale information", "显示刻度信息"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_PARAM_FONT, "Font...", "字体..."},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_TRACKING, "Tracking Cursor", "跟踪光标"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDC_INFO_FONT, "Font...", "字体..."},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_FULL, "Full", "全部"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_GRID, "Grid", "网格"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_CROSSHAIR, "Crosshair", "十字线"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_FRAME, "Frame", "边框"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_DOTS, "Dots", "点"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_VECTORS, "Vectors", "矢量"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_RGB, "RGB", "RGB"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_BW, "B&W", "黑白"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_NONE, "None", "无"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_HORIZONTAL, "Horizontal", "水平"},
    {kControl, IDD_PROPERTIES, PropertiesDlg::IDS_ITEM_VERTICAL, "Vertical", "垂直"},
    {kCaption, IDD_VIRTUAL_KEYBOARD, 0, "Virtual Keyboard", "虚拟键盘"},
    {kCaption, IDD_OPTIONS, 0, "Options", "选项"},
    {kControl, IDD_OPTIONS, IDC_GROUP_CONNECT_TYPE, "Connect Type", "连接方式"},
    {kControl, IDD_OPTIONS, IDC_CONNECT_USB, "USB", "USB"},
    {kControl, IDD_OPTIONS, IDC_CONNECT_LAN, "LAN", "LAN"},
    {kControl, IDD_OPTIONS, IDC_GROUP_TIME, "Time", "时间"},
    {kControl, IDD_OPTIONS, IDC_LABEL_INTERVAL, "Interval:", "间隔:"},
    {kControl, IDD_OPTIONS, IDC_LABEL_SECONDS, "s", "秒"},
    {kControl, IDD_OPTIONS, IDC_GROUP_STARTUP, "Startup", "启动"},
    {kControl, IDD_OPTIONS, IDC_HARDWARE_CHECK, "Hardware Check", "硬件检测"},
    {kControl, IDD_OPTIONS, IDC_GROUP_LANGUAGE, "Language", "语言"},
    {kControl, IDD_OPTIONS, IDC_GROUP_LAN_CONFIG, "LAN Config", "局域网配置"},
    {kControl, IDD_OPTIONS, IDC_LABEL_IP, "IP", "IP"},
    {kControl, IDD_OPTIONS, IDC_LABEL_PORT, "Port", "端口"},
    {kControl, IDD_OPTIONS, IDOK, "OK", "确定"},
    {kControl, IDD_OPTIONS, IDCANCEL, "Cancel", "取消"},
    {kCaption, IDD_BUS_PROPERTY, 0, "Proprety", "属性"},
    {kControl, IDD_BUS_PROPERTY, IDOK, "Ok", "确定"},
    {kControl, IDD_BUS_PROPERTY, IDCANCEL, "Cancel", "取消"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_APPLY, "Apply", "应用"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_GROUP_BACKGROUND, "Background Setup", "背景设置"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_GROUP_WAVE, "Wave Setup", "波形设置"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_LABEL_INPUT, "Input area color", "输入区颜色"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_LABEL_ANALYSE, "Analyse area color", "分析区颜色"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_LABEL_CH1, "CH1 color", "CH1颜色"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_LABEL_RES1, "Res1 color", "Res1颜色"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_LABEL_CH2, "CH2 color", "CH2颜色"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_LABEL_RES2, "Res2 color", "Res2颜色"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_INPUT_BACK, "B", "B"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_ANALYSE_BACK, "B", "B"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_CH1, "CH1", "CH1"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_RES1, "Res1", "Res1"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_CH2, "CH2", "CH2"},
    {kControl, IDD_BUS_PROPERTY, BusPropertyDlg::IDC_RES2, "Res2", "Res2"},
    // The parameter tree's context menu: Cut, Copy and Paste are the shared items.
    {kMenuItem, IDR_PART_TREE_CONTEXT_MENU, ID_FILE_SAVE_SETUP, "Save SetFile", "保存设置文件"},

    // The bus window's setup panel and its pages.
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_GROUP_USER_SETUP, "user setup", "用户设置"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_BUS_NAME, "Bus name:", "总线名:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_BITS, "Bits:", "位数:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_ADDRESS_BITS, "Address Bits:", "地址位数:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_HIGH_PULSE, "Hpulewidth:", "高电平宽度:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_LOW_PULSE, "LpuleWidth:", "低电平宽度:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_GROUP_TIME_SETUP, "time setup", "时间设置"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_START_TIME, "start-time:", "开始时间:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_STOP_TIME, "stop-time:", "结束时间:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_GROUP_CHANNELS_SETUP, "Channels setup", "通道设置"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_CH1, "CH1:", "CH1:"},
    {kControl, IDD_BUS_SETUP, BusSetupDlg::IDC_LABEL_CH2, "CH2:", "CH2:"},
    {kControl, IDD_BUS_START_PAGE, BusSetupDlg::IDC_LABEL_BUILD_TIME, "Bulid time：", "建立时间："},
    {kControl, IDD_BUS_START_PAGE, BusSetupDlg::IDC_LABEL_KEEP_TIME, "Keep time：", "保持时间："},
    {kControl, IDD_BUS_START_PAGE, BusSetupDlg::IDC_LABEL_CPOL, "CPOL：", "CPOL："},
    {kControl, IDD_BUS_START_PAGE, BusSetupDlg::IDC_LABEL_CPHA, "CPHA：", "CPHA："},
    {kControl, IDD_BUS_STOP_PAGE, BusSetupDlg::IDC_LABEL_STOP_CONDITION, "Stop time", "结束条件时间"},
    {kControl, IDD_BUS_DECODE_PAGE, BusSetupDlg::IDC_LABEL_DECODE_TYPE, "decode type:", "解码类型:"},
    {kControl, IDD_BUS_ADDRESS_PAGE, BusSetupDlg::IDC_LABEL_ADDRESS_TYPE, "AddressType:", "地址类型:"},
    {kControl, IDD_BUS_AREA_PAGE, BusSetupDlg::IDC_DEFAULT_AREA, "default area", "默认区间"},
    {kControl, IDD_BUS_AREA_PAGE, BusSetupDlg::IDC_CUSTOM_AREA, "custom area", "自定义区间"},
    {kControl, IDD_BUS_AREA_PAGE, BusSetupDlg::IDC_LABEL_POSITIVE, "positive", "正阈值"},
    {kControl, IDD_BUS_AREA_PAGE, BusSetupDlg::IDC_LABEL_NEGATIVE, "negative", "负阈值"},
};
// clang-format on

constexpr std::size_t kRowCount = std::size(kRows);

// Walks the rows until the first one that lacks a text in either language. It is constexpr so that
// the static_assert below can call it, which makes an incomplete row a build error and not a blank
// label in the running program.
constexpr bool EveryTextFilled() {
    // Goes over the array itself and not over a separate count, so a newly added row is covered
    // without any change here.
    for (const BilingualResource& row : kRows) {
        // The null tests have to come first: building a string_view from a null pointer is
        // undefined, and || stops before that happens. A null arises easily, because a row written
        // with only four values leaves the fifth, chinese, null. Only length is tested, so a text
        // that starts with a newline, such as the template strings, counts as filled, and so would
        // a single space.
        if (row.english == nullptr || row.chinese == nullptr ||
            std::string_view(row.english).empty() || std::string_view(row.chinese).empty()) {
            // One bad row settles the result. The assertion does not tell which row it was, so
            // look first at the rows added last.
            return false;
        }
    }
    // Reached when both columns of all rows hold at least one character. Equal texts in both
    // languages are accepted, as with "USB" or "CPOL：", so an untranslated copy passes this check.
    return true;
}

// Compares every pair of rows by key, because a key that occurs twice would leave it open which of
// the two texts a lookup should return. The texts take no part: two rows may carry the same words
// under different keys, as the many "OK" rows do.
constexpr bool EveryKeyUnique() {
    // The rows are grouped by topic and not sorted by key, so comparing neighbours would not be
    // enough and each row has to be held against all later ones. For n rows this makes n(n-1)/2
    // comparisons, 44,850 for 300 rows. Compilers limit the work of one constant evaluation, which
    // is worth knowing if the table grows a lot.
    for (std::size_t i = 0; i < kRowCount; ++i) {
        // Starting at i + 1 visits each pair once and never compares a row with itself, which
        // would always look like a duplicate. For the last row the inner loop has nothing to do.
        for (std::size_t j = i + 1; j < kRowCount; ++j) {
            // All three parts must match for a clash. {kControl, 186, 1} and {kControl, 244, 1}
            // differ in id, {kPopup, 129, 0} and {kPopup, 129, 1} in item, and {kString, 128, 0}
            // and {kPopup, 128, 0} in kind alone, so the last pair also relies on the kinds having
            // different values.
            if (kRows[i].kind == kRows[j].kind && kRows[i].id == kRows[j].id &&
                kRows[i].item == kRows[j].item) {
                // The first clash ends the search, so after one duplicate is removed the next
                // build may report another.
                return false;
            }
        }
    }
    // From here on a kind, id and item name at most one row, and since the language tables copy
    // the keys unchanged, the same holds in each of them.
    return true;
}

// Allows 1 to 65535 rows. Within that range the count always fits an unsigned int, which the
// language standard guarantees at least 16 bits, so the cast of the count in LanguageResources
// loses nothing.
static_assert(kRowCount > 0 && kRowCount < 65536, "resource table size out of range");
// Checked in every source file that includes this header, whether or not it uses a language table.
// A row therefore cannot be added in one language first and completed later: both texts have to go
// in together.
static_assert(EveryTextFilled(), "every resource needs both an English and a Chinese text");
// Catches rows copied without changing the ids, and also two constants in ResourceIds.h that were
// given the same number and are used with the same kind and owner.
static_assert(EveryKeyUnique(), "two resources with the same kind and ids");

} // namespace ResourceTextRows

// The table of one language, built at compile time from the column of that language.
template <unsigned int Language> struct LanguageResources {
    // Takes effect when the template is instantiated with a concrete language. Without it
    // LanguageResources<2> would compile, because the selection below treats every value other
    // than 1 as English, and the result would be English texts labelled as language 2. A third
    // language needs a new column in BilingualResource, a new case in the selection and a wider
    // limit here.
    static_assert(Language <= 1, "0 English, 1 Chinese");

    // The lambda is called on the spot, and as the member is constexpr its result is computed by
    // the compiler and stored as constant data. It needs no captures, since kRows has namespace
    // scope and Language is a template argument. This member must stay declared before table,
    // whose initializer uses its size and address.
    static constexpr std::array<KalvennResourceEntry, ResourceTextRows::kRowCount> entries = [] {
        // The braces set every entry to zeros and null pointers first. Before C++20 a variable in
        // a constant evaluation may not be left uninitialized, and the loop then overwrites every
        // element.
        std::array<KalvennResourceEntry, ResourceTextRows::kRowCount> selected{};
        // The array was sized with kRowCount, so this bound also keeps the index inside kRows. Row
        // i becomes entry i, so an entry has the same position and key in the English and the
        // Chinese table.
        for (std::size_t i = 0; i < selected.size(); ++i) {
            // A reference is enough, since the row is only read and lives in constant storage.
            const BilingualResource& row = ResourceTextRows::kRows[i];
            // The values are matched by position, so their order has to agree with the fields of
            // KalvennResourceEntry. Only the pointer to the text is passed on, not the characters.
            // The row for ID_EDIT_COPY, {kMenuItem, 0, 57634, "&Copy", "复制(&C)"}, becomes
            // {kMenuItem, 0, 57634, "复制(&C)"} for language 1 and {kMenuItem, 0, 57634, "&Copy"}
            // for language 0.
            selected[i] = {row.kind, row.id, row.item, Language == 1 ? row.chinese : row.english};
        }
        return selected;
    }();

    // Describes entries to code that has just this header: the size of one entry is the step from
    // one to the next, and the count says how many follow the pointer. Both are derived, so new
    // rows need no edit here. The values are positional and must follow the field order of
    // KalvennResourceTable. The pointer refers to static storage, so nobody frees it, and it stays
    // valid only while the module holding the table is loaded.
    static constexpr KalvennResourceTable table = {KALVENN_RESOURCE_MAGIC,
                                                   KALVENN_RESOURCE_VERSION,
                                                   sizeof(KalvennResourceEntry),
                                                   Language,
                                                   static_cast<unsigned int>(entries.size()),
                                                   entries.data()};
};
