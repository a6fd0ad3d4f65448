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

// --- Hand-over to the larger editor, rotating web (5077-5085, 7600-7699) ---------------------
inline constexpr int VisitLogoText = 5077;
inline constexpr int ViewPageText = 5078;
inline constexpr int PreviewErrorText = 5079;
inline constexpr int EditorUnreachable = 5084;
inline constexpr int AddressRefused = 7600;        // %1: the address
inline constexpr int NoTempFolder = 7601;
inline constexpr int RedirectNotWritten = 7602;    // FileProblemText
inline constexpr int HandOverCopiesFailed = 7603;  // followed by the failures, one a line
inline constexpr int HandOverPageFailed = 7604;    // followed by the failures, one a line

}  // namespace StrId
