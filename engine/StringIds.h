#pragma once
// Numbers of the interface texts in the string table (resources/strings/strings.txt), for
// LoadStr(). Each part of the program keeps its numbers in its own section.

namespace StrId {

// --- Shared: buttons and common texts (0-35, 100-104) ----------------------------------------
inline constexpr int DontShowAgain = 30;       // "Don't show this screen again."
inline constexpr int NoneStyle = 31;           // "[None]"
inline constexpr int DefaultFont = 32;         // "Arial"
inline constexpr int Untitled = 33;            // "Untitled"
inline constexpr int SaveBeforeSend = 100;     // save the file before continuing
inline constexpr int SaveChangesBeforeSend = 101;
inline constexpr int LoseHtmlChanges = 102;    // back to Build after hand edits
inline constexpr int SaveChangesQuestion = 103;
inline constexpr int DefaultPageTitle = 104;   // "Tarvik Velmora Version 1.0 Document"

// --- Main window: screens, toolbar, panels, chooser, preview, documents -----------------------
inline constexpr int SaveInfoCaption = 700;    // "File Save Information"
inline constexpr int SaveInfoMessage = 701;
inline constexpr int SaveInfoLink = 702;
inline constexpr int ViewToggleHint = 5059;    // the preview size button's hint
inline constexpr int VisitLogoCaption = 5077;  // "Click the logo to visit "
inline constexpr int ViewPageCaption = 5078;   // "Click the logo to view your Web Page"
inline constexpr int BrowserPreviewFailed = 5079;
inline constexpr int DeleteConfirm = 5080;     // followed by the page's name in quotes
inline constexpr int NameCharsRefused = 5082;  // a page name with \ / : * ? " < > |
inline constexpr int NameTaken = 5083;
inline constexpr int FileNotWritten = 5086;    // %1 file, %2 reason
inline constexpr int PictureUnreadable = 5090;       // %1 file
inline constexpr int PictureCopyFailed = 5091;       // %1 file, %2 reason
inline constexpr int PictureConvertFailed = 5092;    // %1 file, %2 reason
inline constexpr int OpenRejected = 7100;
inline constexpr int OpenPartial = 7101;
inline constexpr int SaveFailed = 7102;
inline constexpr int ThumbnailFailed = 7103;
inline constexpr int PageFileFailed = 7104;
inline constexpr int DeleteFailed = 7105;
inline constexpr int RenameFailed = 7106;

// --- Send screen, upload and server list (5000-5005, 7200-7299) ------------------------------

// --- Server Wizard (600-629, 699-702, 7300-7399) ---------------------------------------------

// --- Style Wizard (1000-1004, 1100-1103, 7400-7499) ------------------------------------------

// --- Help and the About box (1200-1202, 7500-7599) -------------------------------------------

// --- Hand-over to the larger editor, rotating web (5077-5085, 7600-7699) ---------------------

}  // namespace StrId
