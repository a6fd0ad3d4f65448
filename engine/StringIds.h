#pragma once
// Numbers of the interface texts in the string table (resources/strings/strings.txt), for
// LoadStr(). Each part of the program keeps its numbers in its own section.

namespace StrId {

// --- Shared: buttons and common texts (0-35, 100-104) ----------------------------------------

// --- Main window: screens, toolbar, panels, chooser, preview, documents -----------------------

// --- Send screen, upload and server list (5000-5005, 7200-7299) ------------------------------

// --- Server Wizard (600-629, 699-702, 7300-7399) ---------------------------------------------

// --- Style Wizard (1000-1004, 1100-1103, 7400-7499) ------------------------------------------

// --- Help and the About box (1200-1202, 7500-7599) -------------------------------------------
constexpr int AboutCaption = 1200;
constexpr int AboutNotice = 1201;
constexpr int HelpNoTopic = 7500;
constexpr int HelpCaption = 7501;
constexpr int HelpContents = 7502;
constexpr int HelpIndex = 7503;
constexpr int HelpBack = 7504;
constexpr int HelpForward = 7505;
constexpr int HelpFileMissing = 7506;

// --- Hand-over to the larger editor, rotating web (5077-5085, 7600-7699) ---------------------

}  // namespace StrId
