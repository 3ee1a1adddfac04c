// Identifiers of the library's dialog templates and of their controls.
//
// The numbers are fixed: dialogs, games and tests refer to templates and
// controls by them. Several dialogs use the same control number for different
// controls, so each control has a name of its own dialog; IDOK (1) and
// IDCANCEL (2) are the framework's.
#pragma once

// Templates.
inline constexpr unsigned IDD_FEEDBACK = 104;            // "How would you rate this game?"
inline constexpr unsigned IDD_ADVERTISEMENT = 103;       // "Other QuillmarGames Titles"
inline constexpr unsigned IDD_NEWSLETTER = 105;          // "Quillmar Newsletter"
inline constexpr unsigned IDD_INTERNET_HIGHSCORES = 106; // "Internet Highscores"
inline constexpr unsigned IDD_OTHER_GAMES = 116;         // "Quillmar Games"
inline constexpr unsigned IDD_PLAYER_OPTIONS = 133;      // "Options" with the player group
inline constexpr unsigned IDD_QUESTION = 134;            // one line of text
inline constexpr unsigned IDD_MESSAGE = 136;             // "Message"
inline constexpr unsigned IDD_YESNO = 137;               // yes/no question
inline constexpr unsigned IDD_START = 138;               // the start dialog
inline constexpr unsigned IDD_KEYBOARD = 1001;           // "Keyboard Settings"
inline constexpr unsigned IDD_OPTIONS = 1002;            // "Options"

// Template 104: five radio buttons per rating row, ids first to first + 4.
inline constexpr int IDC_FEEDBACK_INTERFACE = 1013;
inline constexpr int IDC_FEEDBACK_GAMEPLAY = 1018;
inline constexpr int IDC_FEEDBACK_GRAPHICS = 1023;
inline constexpr int IDC_FEEDBACK_SOUND = 1028;
inline constexpr int IDC_FEEDBACK_MUSIC = 1033;
inline constexpr int IDC_FEEDBACK_OVERALL = 1038;
inline constexpr int IDC_FEEDBACK_PURCHASE_YES = 1043;
inline constexpr int IDC_FEEDBACK_PURCHASE_NO = 1044;
inline constexpr int IDC_FEEDBACK_SHAREWARE_YES = 1045;
inline constexpr int IDC_FEEDBACK_SHAREWARE_NO = 1046;
inline constexpr int IDC_FEEDBACK_PRICE_EXPENSIVE = 1047;
inline constexpr int IDC_FEEDBACK_PRICE_AVERAGE = 1048;
inline constexpr int IDC_FEEDBACK_PRICE_CHEAP = 1049;
inline constexpr int IDC_FEEDBACK_COMMENTS = 1050;
inline constexpr int IDC_FEEDBACK_SEND = 3;  // "Send feedback now!"; IDOK is "Dummy Button"

// Templates 103 and 105.
inline constexpr int IDC_AD_PICTURE = 1004;
inline constexpr int IDC_AD_TEXT = 1005;     // 103 only
inline constexpr int IDC_AD_RATE = 5;        // "Rate this game (send us your opinion)"

// Template 106.
inline constexpr int IDC_HISCORE_VIEW = 1053;
inline constexpr int IDC_HISCORE_STATUS = 1054;
inline constexpr int IDC_HISCORE_RETRY = 1055;

// Template 116.
inline constexpr int IDC_OTHER_GAMES_SITE_LINK = 1051;
inline constexpr int IDC_OTHER_GAMES_NEWS_LINK = 1052;

// Template 133 (the player group; the rest is template 1002 moved down).
inline constexpr int IDC_PLAYER_LIST = 1004;
inline constexpr int IDC_PLAYER_NEW = 1007;
inline constexpr int IDC_PLAYER_DELETE = 1008;
inline constexpr int IDC_PLAYER_RENAME = 1009;
inline constexpr int IDC_PLAYER_CLEAR = 1010;
// How far template 133 moves the controls of template 1002 down, in dialog units.
inline constexpr int PLAYER_GROUP_SHIFT = 46;

// Templates 134, 136 and 137.
inline constexpr int IDC_QUESTION_ANSWER = 1012;
inline constexpr int IDC_QUESTION_PROMPT = 1013;
inline constexpr int IDC_MESSAGE_TEXT = 1013;
inline constexpr int IDC_YESNO_TEXT = 1036;
inline constexpr int QUESTION_ANSWER_LIMIT = 40;  // characters

// Template 138.
inline constexpr int IDC_START_OPTIONS = 3;
inline constexpr int IDC_START_TELL_A_FRIEND = 4;
inline constexpr int IDC_START_OTHER_GAMES = 6;
inline constexpr int IDC_START_PLAY = 1001;
inline constexpr int IDC_START_HELP = 1002;
inline constexpr int IDC_START_LOGO = 1010;
inline constexpr int IDC_START_PLAYER = 1041;
inline constexpr int IDC_START_ENGINE = 1044;

// Template 1001.
inline constexpr int IDC_KEY_ACTIONS = 1007;
inline constexpr int IDC_KEY_CAPTURE = 1009;
inline constexpr int IDC_KEY_ASSIGN = 1012;
inline constexpr int IDC_KEY_RESTORE = 1014;
inline constexpr int IDC_KEY_CURRENT = 1016;

// Templates 1002 and 133.
inline constexpr int IDC_OPT_ADVANCED = 3;
inline constexpr int IDC_OPT_ENABLE_SOUNDS = 1042;
inline constexpr int IDC_OPT_ENABLE_MUSIC = 1043;
inline constexpr int IDC_OPT_FULL_SCREEN = 1046;
inline constexpr int IDC_OPT_MUSIC_VOLUME = 1047;
inline constexpr int IDC_OPT_WINDOWED = 1048;
inline constexpr int IDC_OPT_SOUND_VOLUME = 1049;
inline constexpr int IDC_OPT_AUTO_3D = 1050;
inline constexpr int IDC_OPT_DIRECT_DRAW = 1051;
inline constexpr int IDC_OPT_TECHNOLOGY = 1061;
inline constexpr int IDC_OPT_GRAPHICS = 1062;
