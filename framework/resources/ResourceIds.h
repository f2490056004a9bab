// Ids of the menus, toolbars, dialogs, commands, controls and strings that the
// language libraries carry texts for. Constants only; any thread.
#pragma once

namespace ResourceIds {

// Menus, toolbars, accelerators and the title string of the main frame.
constexpr int IDR_MAINFRAME = 128;
// Menus, icons and template strings of the six analysis-window kinds.
constexpr int IDR_ANALYSE_BUS = 129;
constexpr int IDR_ARITHMETIC = 130;
constexpr int IDR_POWER_SPECTRUM = 131;
constexpr int IDR_MEASUREMENT = 132;
constexpr int IDR_TABULAR = 133;
constexpr int IDR_YT_SHEET = 134;
// Menu of the virtual front panel.
constexpr int IDR_VIRTUAL_KEYBOARD_MENU = 287;
// Context menus of the waveform sheet and the other analysis windows.
constexpr int IDR_SHEET_CONTEXT_MENU = 102;
constexpr int IDR_MEASUREMENT_CONTEXT_MENU = 103;
constexpr int IDR_TABULAR_CONTEXT_MENU = 104;
constexpr int IDR_SPECTRUM_CONTEXT_MENU = 308;
constexpr int IDR_ARITHMETIC_CONTEXT_MENU = 309;
constexpr int IDR_BUS_CONTEXT_MENU = 310;

// Toolbars of the analysis windows.
constexpr int IDR_TOOLBAR_MEASUREMENT = 209;
constexpr int IDR_TOOLBAR_TABULAR = 211;
constexpr int IDR_TOOLBAR_YT_SHEET = 213;
constexpr int IDR_TOOLBAR_POWER_SPECTRUM = 315;
constexpr int IDR_TOOLBAR_ANALYSE_BUS = 318;
constexpr int IDR_TOOLBAR_ARITHMETIC = 323;

// Dialogs.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_PROPERTY = 186;
constexpr int IDD_PROPERTIES = 244;
constexpr int IDD_OPTIONS = 246;
constexpr int IDD_VIRTUAL_KEYBOARD = 273;
constexpr int IDD_BUS_PROPERTY = 310;

// Controls shared by dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Controls of the Options dialog.
constexpr int IDC_INTERVAL = 1020;
constexpr int IDC_LANGUAGE = 1021;
constexpr int IDC_HARDWARE_CHECK = 1040;
constexpr int IDC_CONNECT_USB = 1097;
constexpr int IDC_CONNECT_LAN = 1098;
constexpr int IDC_LAN_IP = 1099;
constexpr int IDC_LAN_PORT = 1100;
// Group boxes and labels of the Options dialog.
constexpr int IDC_GROUP_CONNECT_TYPE = 1201;
constexpr int IDC_GROUP_TIME = 1202;
constexpr int IDC_LABEL_INTERVAL = 1203;
constexpr int IDC_LABEL_SECONDS = 1204;
constexpr int IDC_GROUP_STARTUP = 1205;
constexpr int IDC_GROUP_LANGUAGE = 1206;
constexpr int IDC_GROUP_LAN_CONFIG = 1207;
constexpr int IDC_LABEL_IP = 1208;
constexpr int IDC_LABEL_PORT = 1209;

// Commands of the program.
constexpr int ID_ACQUIRE_RUN = 32300;
constexpr int ID_ACQUIRE_STOP = 32301;
constexpr int ID_ZOOM_RATIO = 32302;
constexpr int ID_ZOOM_IN = 32303;
constexpr int ID_ZOOM_OUT = 32304;
constexpr int ID_ZOOM_FIT = 32305;
constexpr int ID_VOLT_SCALE = 32306;
constexpr int ID_TIME_SCALE = 32307;
constexpr int ID_SCREEN_STOP = 32773;
constexpr int ID_FILE_SAVE_SETUP = 32801;
constexpr int ID_FILE_OPEN_SETUP = 32804;
constexpr int ID_FILE_EXPORT = 32805;
constexpr int ID_LINK_CONNECT = 32806;
constexpr int ID_LINK_DISCONNECT = 32807;
constexpr int ID_VIEW_CONTROL_WINDOW = 32818;
constexpr int ID_VIEW_OUTPUT_WINDOW = 32819;
constexpr int ID_SOURCE_CH1 = 32821;
constexpr int ID_SOURCE_CH2 = 32822;
constexpr int ID_VIEW_PROPERTIES = 32823;
constexpr int ID_TOOLS_OPTIONS = 32825;
constexpr int ID_TOOL_SELECT = 32826;
constexpr int ID_VIEW_FULL_SCREEN = 32829;
constexpr int ID_TOOL_WINDOW_ZOOM = 32839;
constexpr int ID_TOOL_PAN = 32840;
constexpr int ID_SCREEN_START = 32841;
constexpr int ID_LINK_ICON = 32862;
constexpr int ID_SOURCE_FFT = 32863;
constexpr int ID_HELP_TOPICS = 32865;
constexpr int ID_FILE_SAVE_WORKSPACE = 32866;
constexpr int ID_FILE_OPEN_WORKSPACE = 32867;
constexpr int ID_FILE_SAVE_WORKSPACE_AS = 32868;
constexpr int ID_FILE_CLOSE_WORKSPACE = 32869;
constexpr int ID_FILE_PRINT_BW = 32871;
constexpr int ID_VIEW_SETTINGS_AREA = 32878;

// Commands with the framework's standard ids.
constexpr int ID_FILE_NEW = 57600;
constexpr int ID_FILE_OPEN = 57601;
constexpr int ID_FILE_CLOSE = 57602;
constexpr int ID_FILE_SAVE = 57603;
constexpr int ID_FILE_SAVE_AS = 57604;
constexpr int ID_FILE_PRINT_SETUP = 57606;
constexpr int ID_FILE_PRINT = 57607;
constexpr int ID_FILE_PRINT_PREVIEW = 57609;
constexpr int ID_FILE_MRU_FILE1 = 57616;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_WINDOW_ARRANGE = 57649;
constexpr int ID_WINDOW_CASCADE = 57650;
constexpr int ID_WINDOW_TILE_HORZ = 57651;
constexpr int ID_APP_ABOUT = 57664;
constexpr int ID_APP_EXIT = 57665;
constexpr int ID_NEXT_PANE = 57680;
constexpr int ID_PREV_PANE = 57681;
constexpr int ID_VIEW_TOOLBAR = 59392;
constexpr int ID_VIEW_STATUS_BAR = 59393;

// Status-bar panes.
constexpr int AFX_IDS_IDLEMESSAGE = 57345;
constexpr int ID_INDICATOR_CAPS = 59137;
constexpr int ID_INDICATOR_NUM = 59138;
constexpr int ID_INDICATOR_SCRL = 59139;
constexpr int ID_INDICATOR_READ_COUNT = 59143;
constexpr int ID_INDICATOR_RUN_STATE = 59144;
constexpr int ID_INDICATOR_COLOR_MODE = 59145;
constexpr int ID_INDICATOR_DISPLAY_TYPE = 59146;

// Page controls of the tabular window's toolbar.
constexpr int ID_PAGE_PREV = 59147;
constexpr int ID_PAGE_NEXT = 59148;
constexpr int ID_PAGE_GOTO = 59149;
constexpr int ID_PAGE_EDIT = 59150;
constexpr int ID_PAGE_COUNT = 59151;

// Messages of the main frame and the child frame.
constexpr int IDS_CONFIG_TIMEOUT = 34001;
constexpr int IDS_CONFIG_RECEIVE_ERROR = 34002;
constexpr int IDS_CONFIG_FAILED = 34003;
constexpr int IDS_RUN_OSCILLOGRAPH = 34004;

// Dialog 244, the waveform sheet's Properties: controls, then the group boxes, labels and
// list entries, which the dialog names by their texts only.
namespace PropertiesDlg {
constexpr int IDC_APPLY = 1019;
constexpr int IDC_GRATICULE_STYLE = 1020;
constexpr int IDC_COLOR_MODE = 1021;
constexpr int IDC_GT_COLOR = 1029;
constexpr int IDC_BG_COLOR = 1030;
constexpr int IDC_SHOW_TRIGGER = 1031;
constexpr int IDC_LOCK_TRIGGER = 1032;
constexpr int IDC_TRACKING = 1033;
constexpr int IDC_INFO_FONT = 1034;
constexpr int IDC_CH1_COLOR = 1035;
constexpr int IDC_SHOW_SCALE = 1036;
constexpr int IDC_PARAM_FONT = 1037;
constexpr int IDC_CH2_COLOR = 1038;
constexpr int IDC_WFM_STYLE = 1039;
constexpr int IDC_MATH_COLOR = 1040;
constexpr int IDC_CURSOR_STYLE = 1041;
constexpr int IDC_SHOW_CH1 = 1075;
constexpr int IDC_SHOW_CH2 = 1076;
constexpr int IDC_SHOW_MATH = 1077;
constexpr int IDC_GROUP_GRATICULE = 1301;
constexpr int IDC_GROUP_WFM = 1302;
constexpr int IDC_GROUP_DISPLAY = 1303;
constexpr int IDC_GROUP_CURSOR = 1304;
constexpr int IDC_LABEL_STYLE = 1305;
constexpr int IDC_LABEL_GT = 1306;
constexpr int IDC_LABEL_BG = 1307;
constexpr int IDC_LABEL_COLOR = 1308;
constexpr int IDC_LABEL_SHOW = 1309;
constexpr int IDC_LABEL_COLOR_MODE = 1310;
constexpr int IDS_ITEM_FULL = 1401;
constexpr int IDS_ITEM_GRID = 1402;
constexpr int IDS_ITEM_CROSSHAIR = 1403;
constexpr int IDS_ITEM_FRAME = 1404;
constexpr int IDS_ITEM_DOTS = 1405;
constexpr int IDS_ITEM_VECTORS = 1406;
constexpr int IDS_ITEM_RGB = 1407;
constexpr int IDS_ITEM_BW = 1408;
constexpr int IDS_ITEM_NONE = 1409;
constexpr int IDS_ITEM_HORIZONTAL = 1410;
constexpr int IDS_ITEM_VERTICAL = 1411;
} // namespace PropertiesDlg

// Controls of the parameter tree's property dialog (186).
namespace PropertyDlg {
constexpr int IDC_COMBO = 1010;
constexpr int IDC_FRAME = 1013;
constexpr int IDC_REFRESH = 1014;
constexpr int IDC_EDIT = 1015;
constexpr int IDC_GROUP = 1018;
constexpr int IDC_APPLY = 1019;
constexpr int IDC_SPIN = 1024;
constexpr int IDC_COARSE = 1025;
constexpr int IDC_FINE = 1026;
} // namespace PropertyDlg

// Controls of the bus window's colour dialog (310). The group boxes and labels have ids
// of our own.
namespace BusPropertyDlg {
constexpr int IDC_APPLY = 1093;
constexpr int IDC_INPUT_BACK = 1094;
constexpr int IDC_ANALYSE_BACK = 1095;
constexpr int IDC_CH1 = 1096;
constexpr int IDC_RES1 = 1097;
constexpr int IDC_CH2 = 1098;
constexpr int IDC_RES2 = 1099;
constexpr int IDC_GROUP_BACKGROUND = 1601;
constexpr int IDC_GROUP_WAVE = 1602;
constexpr int IDC_LABEL_INPUT = 1603;
constexpr int IDC_LABEL_ANALYSE = 1604;
constexpr int IDC_LABEL_CH1 = 1605;
constexpr int IDC_LABEL_RES1 = 1606;
constexpr int IDC_LABEL_CH2 = 1607;
constexpr int IDC_LABEL_RES2 = 1608;
} // namespace BusPropertyDlg

// The parameter tree's context menu.
constexpr int IDR_PART_TREE_CONTEXT_MENU = 105;

// The bus window's setup panel (312) and its pages: start condition (313), stop time
// (308), decode type (311), address type (307) and threshold area (345). The radio buttons
// of the area page keep their ids; the group boxes and labels have ids of our own.
constexpr int IDD_BUS_SETUP = 312;
constexpr int IDD_BUS_START_PAGE = 313;
constexpr int IDD_BUS_STOP_PAGE = 308;
constexpr int IDD_BUS_DECODE_PAGE = 311;
constexpr int IDD_BUS_ADDRESS_PAGE = 307;
constexpr int IDD_BUS_AREA_PAGE = 345;
namespace BusSetupDlg {
constexpr int IDC_GROUP_USER_SETUP = 1701;
constexpr int IDC_GROUP_TIME_SETUP = 1702;
constexpr int IDC_GROUP_CHANNELS_SETUP = 1703;
constexpr int IDC_LABEL_BUS_NAME = 1704;
constexpr int IDC_LABEL_BITS = 1705;
constexpr int IDC_LABEL_ADDRESS_BITS = 1706;
constexpr int IDC_LABEL_HIGH_PULSE = 1707;
constexpr int IDC_LABEL_LOW_PULSE = 1708;
constexpr int IDC_LABEL_START_TIME = 1709;
constexpr int IDC_LABEL_STOP_TIME = 1710;
constexpr int IDC_LABEL_CH1 = 1711;
constexpr int IDC_LABEL_CH2 = 1712;
constexpr int IDC_LABEL_BUILD_TIME = 1713;
constexpr int IDC_LABEL_KEEP_TIME = 1714;
constexpr int IDC_LABEL_CPOL = 1715;
constexpr int IDC_LABEL_CPHA = 1716;
constexpr int IDC_LABEL_STOP_CONDITION = 1717;
constexpr int IDC_LABEL_DECODE_TYPE = 1718;
constexpr int IDC_LABEL_ADDRESS_TYPE = 1719;
constexpr int IDC_DEFAULT_AREA = 1085;
constexpr int IDC_CUSTOM_AREA = 1086;
constexpr int IDC_LABEL_POSITIVE = 1720;
constexpr int IDC_LABEL_NEGATIVE = 1721;
} // namespace BusSetupDlg

} // namespace ResourceIds
