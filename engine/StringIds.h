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
inline constexpr int SplashVersion = 7700;  // the splash's version label
inline constexpr int SplashCredit = 7701;   // the splash's credit line

// --- Send screen, upload and server list (5000-5005, 7200-7299) ------------------------------
// The upload form (7200-7249).
inline constexpr int UploadCertificateFailed = 7200;
inline constexpr int UploadFilesFailed = 7201;
inline constexpr int UploadFilesOutside = 7202;
inline constexpr int UploadBadAddress = 7203;
inline constexpr int UploadConnectionLost = 7204;
inline constexpr int UploadCannotRead = 7205;
inline constexpr int UploadBadName = 7206;
inline constexpr int UploadFlatCopyFailed = 7207;
inline constexpr int UploadLocalMissing = 7208;
// Page resources: references left out of the upload, and the page file unread.
inline constexpr int ResourcesLeftOut = 7250;
inline constexpr int ResourceOutside = 7251;
inline constexpr int ResourceFileAddress = 7252;
inline constexpr int ResourceBadName = 7253;
inline constexpr int ResourcePageUnreadable = 7254;
// The server list's store.
inline constexpr int KeyringUnavailable = 7260;
inline constexpr int ServerUnreadable = 7261;
inline constexpr int ServerPasswordUnreadable = 7262;
inline constexpr int ServerListNotSaved = 7263;

// --- Server Wizard (600-629, 699-702, 7300-7399) ---------------------------------------------
inline constexpr int WizDuplicateName = 7300;    // %1: the description
inline constexpr int WizBadNameChars = 7301;     // %1: the description
inline constexpr int WizSaveFailed = 7302;       // followed by the reason
inline constexpr int WizChooseToModify = 7303;

// --- Style Wizard (1000-1004, 1100-1103, 7400-7499) ------------------------------------------
inline constexpr int StyleNameTaken = 7400;        // %1 the name
inline constexpr int StyleNameMissing = 7401;
inline constexpr int StyleListNotSaved = 7402;     // %1 the reason
inline constexpr int StyleBackgroundNotCopied = 7403;  // %1 the folder, %2 the reason
inline constexpr int StylePictureMissing = 7404;   // %1 the picture
inline constexpr int StyleFolderNotMade = 7405;
inline constexpr int StylePictureNamesUsed = 7406;

// --- Help and the About box (1200-1202, 7500-7599) -------------------------------------------
inline constexpr int AboutCaption = 1200;
inline constexpr int AboutNotice = 1201;
inline constexpr int HelpNoTopic = 7500;
inline constexpr int HelpCaption = 7501;
inline constexpr int HelpContents = 7502;
inline constexpr int HelpIndex = 7503;
inline constexpr int HelpBack = 7504;
inline constexpr int HelpForward = 7505;
inline constexpr int HelpFileMissing = 7506;

// --- Hand-over to the larger editor, rotating web (5077-5085, 7600-7699) ---------------------
inline constexpr int EditorUnreachable = 5084;
inline constexpr int AddressRefused = 7600;        // %1: the address
inline constexpr int NoTempFolder = 7601;
inline constexpr int RedirectNotWritten = 7602;    // FileProblemText
inline constexpr int HandOverCopiesFailed = 7603;  // followed by the failures, one a line
inline constexpr int HandOverPageFailed = 7604;    // followed by the failures, one a line

}  // namespace StrId
