#pragma once
// Numbers of the interface texts in the string table (resources/strings/strings.txt), for
// LoadStr(). Each part of the program keeps its numbers in its own section.

namespace StrId {

// --- Shared: buttons and common texts (0-35, 100-104) ----------------------------------------

// --- Main window: screens, toolbar, panels, chooser, preview, documents -----------------------

// --- Send screen, upload and server list (5000-5005, 7200-7299) ------------------------------

// --- Server Wizard (600-629, 699-702, 7300-7399) ---------------------------------------------

// --- Style Wizard (1000-1004, 1100-1103, 7400-7499) ------------------------------------------
inline constexpr int StyleNameTaken = 7400;        // %1 the name
inline constexpr int StyleNameMissing = 7401;
inline constexpr int StyleListNotSaved = 7402;     // %1 the reason
inline constexpr int StyleBackgroundNotCopied = 7403;  // %1 the folder, %2 the reason
inline constexpr int StylePictureMissing = 7404;   // %1 the picture
inline constexpr int StyleFolderNotMade = 7405;
inline constexpr int StylePictureNamesUsed = 7406;

// --- Help and the About box (1200-1202, 7500-7599) -------------------------------------------

// --- Hand-over to the larger editor, rotating web (5077-5085, 7600-7699) ---------------------

}  // namespace StrId
