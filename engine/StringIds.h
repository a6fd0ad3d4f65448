#pragma once
// Numbers of the interface texts in the string table (resources/strings/strings.txt), for
// LoadStr(). Each part of the program keeps its numbers in its own section.

namespace StrId {

// --- Shared: buttons and common texts (0-35, 100-104) ----------------------------------------
inline constexpr int ButtonNext = 0;          // "Next >>"
inline constexpr int ButtonBack = 1;          // "<< Back"
inline constexpr int ButtonAdvanced = 2;      // "&Advanced"
inline constexpr int ButtonFinish = 3;        // "&Finish"
inline constexpr int ButtonYes = 4;           // "&Yes"
inline constexpr int ButtonNo = 5;            // "&No"
inline constexpr int ButtonOk = 6;            // "&OK"
inline constexpr int ButtonCancel = 7;        // "&Cancel"
inline constexpr int ButtonHelp = 8;          // "&Help"
inline constexpr int ButtonDelete = 9;        // "&Delete"
inline constexpr int AlignLeft = 13;          // "Left"
inline constexpr int AlignCenter = 14;        // "Center"
inline constexpr int AlignRight = 15;         // "Right"
inline constexpr int DontShowAgain = 30;      // "Don't show this screen again."
inline constexpr int NoneStyle = 31;          // "[None]"
inline constexpr int DefaultFont = 32;        // "Arial"
inline constexpr int Untitled = 33;           // "Untitled"
inline constexpr int SaveBeforeUpload = 34;   // save the document before uploading
inline constexpr int ChooseServerFirst = 35;  // no Web Server chosen to upload to
inline constexpr int SaveBeforeSend = 100;    // save the file before continuing
inline constexpr int SaveChangesBeforeSend = 101;
inline constexpr int LoseHtmlChanges = 102;  // back to Build after hand edits
inline constexpr int SaveChangesQuestion = 103;
inline constexpr int DefaultPageTitle = 104;  // "Tarvik Velmora Version 1.0 Document"

// --- Main window: screens, toolbar, panels, chooser, preview, documents -----------------------
inline constexpr int SaveInfoCaption = 700;  // "File Save Information"
inline constexpr int SaveInfoMessage = 701;
inline constexpr int SaveInfoLink = 702;
inline constexpr int ViewToggleHint = 5059;    // the preview size button's hint
inline constexpr int VisitLogoCaption = 5077;  // "Click the logo to visit "
inline constexpr int ViewPageCaption = 5078;   // "Click the logo to view your Web Page"
inline constexpr int BrowserPreviewFailed = 5079;
inline constexpr int DeleteConfirm = 5080;     // followed by the page's name in quotes
inline constexpr int NameCharsRefused = 5082;  // a page name with \ / : * ? " < > |
inline constexpr int NameTaken = 5083;
inline constexpr int FileNotWritten = 5086;        // %1 file, %2 reason
inline constexpr int PictureUnreadable = 5090;     // %1 file
inline constexpr int PictureCopyFailed = 5091;     // %1 file, %2 reason
inline constexpr int PictureConvertFailed = 5092;  // %1 file, %2 reason
inline constexpr int PictureTooLarge = 5093;       // %1 file
inline constexpr int OpenRejected = 7100;
inline constexpr int OpenPartial = 7101;
inline constexpr int SaveFailed = 7102;
inline constexpr int ThumbnailFailed = 7103;
inline constexpr int PageFileFailed = 7104;
inline constexpr int DeleteFailed = 7105;
inline constexpr int RenameFailed = 7106;
inline constexpr int DocVersionNotNumber = 7107;
inline constexpr int DocNotAPage = 7108;
inline constexpr int DocNegativeCount = 7109;
inline constexpr int DocTooShort = 7110;
inline constexpr int DocDamagedAfter = 7111;  // %1 the number of blocks read
inline constexpr int DocUnreadable = 7112;
inline constexpr int DiskFull = 7113;
inline constexpr int PageNotDrawn = 7114;
// %1 the reason:
inline constexpr int SettingNotSaved = 7115;
// %1 the file:
inline constexpr int SettingsFileNotWritten = 7116;
inline constexpr int SettingsFileDamaged = 7117;
// A page name too long for the page's files:
inline constexpr int PageNameTooLong = 7118;
inline constexpr int SplashVersion = 7700;  // the splash's version label
inline constexpr int SplashCredit = 7701;   // the splash's credit line

// --- Send screen, upload and server list (200-212, 1000-1004, 5000-5005, 7200-7299) ----------
inline constexpr int RotateWeb = 5003;  // "Rotate Web"
// The upload form (200-212, 7200-7249).
inline constexpr int UploadCaption = 200;        // "Uploading Files to Web Server"
inline constexpr int UploadProgressLabel = 201;  // "Upload Progress:"
inline constexpr int UploadStatusLabel = 202;    // "FTP Status:"
inline constexpr int UploadCancelled = 203;
inline constexpr int UploadConnecting = 204;  // "Connecting to " and the address
inline constexpr int UploadNoDirectory = 205;
inline constexpr int UploadCheckDirectory = 206;
inline constexpr int UploadSending = 207;
inline constexpr int UploadFailed = 208;
inline constexpr int UploadDisconnecting = 209;
inline constexpr int UploadDisconnected = 210;
inline constexpr int UploadCompleted = 211;
inline constexpr int UploadLoginFailed = 212;
inline constexpr int UploadCertificateFailed = 7200;
inline constexpr int UploadFilesFailed = 7201;
inline constexpr int UploadFilesOutside = 7202;
inline constexpr int UploadBadAddress = 7203;
inline constexpr int UploadConnectionLost = 7204;
inline constexpr int UploadCannotRead = 7205;
inline constexpr int UploadBadName = 7206;
inline constexpr int UploadFlatCopyFailed = 7207;
inline constexpr int UploadLocalMissing = 7208;
inline constexpr int UploadNotAFile = 7215;  // a folder, a pipe or a device, not a file
inline constexpr int UploadUnreachable = 7220;
inline constexpr int UploadNoLongerSecure = 7221;
inline constexpr int UploadDataInClear = 7222;
inline constexpr int UploadSecureFailed = 7223;
inline constexpr int UploadStalled = 7224;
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
inline constexpr int ServerKept = 7264;        // follows ServerUnreadable
inline constexpr int UploadUnsendable = 7265;  // %1: the value's name, %2: the description
inline constexpr int ValueLoginName = 7266;    // names of the values of a server
inline constexpr int ValuePassword = 7267;
inline constexpr int ValueDirectory = 7268;
// The success form (1000-1004).
inline constexpr int SuccessCaption = 1000;  // "Upload Successful"
inline constexpr int SuccessCongratulations = 1001;
inline constexpr int SuccessViewPage = 1002;
inline constexpr int SuccessCannotView = 1003;
inline constexpr int SuccessContactIsp = 1004;

// --- Server Wizard (600-629, 699-702, 7300-7399) ---------------------------------------------
inline constexpr int WizIntro1 = 600;
inline constexpr int WizIntro2 = 601;
inline constexpr int WizIntro3 = 602;
inline constexpr int WizAddServer = 603;
inline constexpr int WizModifyServer = 604;
inline constexpr int WizDeleteServer = 605;
inline constexpr int WizServerAddressLabel = 606;
inline constexpr int WizDescriptionLabel = 607;
inline constexpr int WizPasswordLabel = 608;
inline constexpr int WizLoginLabel = 609;
inline constexpr int WizIspLabel = 610;         // "Select Internet Service Provider"
inline constexpr int WizAdvancedDetails = 611;  // "Advanced Server Details"
inline constexpr int WizDirectoryLabel = 612;
inline constexpr int WizUrlLabel = 613;  // "Full URL for your Web Site:"
inline constexpr int WizModifyHint = 614;
inline constexpr int WizDeleteHint = 615;
inline constexpr int WizFinishHint = 616;
inline constexpr int WizModifyAddressHint = 617;
inline constexpr int WizSaveChangesQuestion = 618;
inline constexpr int WizListChangedCaption = 619;  // "WWW Server List Changed"
inline constexpr int WizDescriptionMissing = 620;
inline constexpr int WizAddressMissing = 621;
inline constexpr int WizLoginMissing = 622;
// The login labels for the hosting service with member accounts.
inline constexpr int WizMemberNameLabel = 623;
inline constexpr int WizMemberPasswordLabel = 624;
inline constexpr int WizNeighbourhoodLabel = 625;
inline constexpr int WizMemberAddressLabel = 626;
inline constexpr int WizIspIntro = 627;
inline constexpr int WizIspCommonHint = 628;
inline constexpr int WizCommonIsp = 629;       // "Common"
inline constexpr int WizCaption = 699;         // "Edit WWW Server List Wizard"
inline constexpr int WizDuplicateName = 7300;  // %1: the description
inline constexpr int WizBadNameChars = 7301;   // %1: the description
inline constexpr int WizSaveFailed = 7302;     // followed by the reason
inline constexpr int WizChooseToModify = 7303;
inline constexpr int WizUnsendable = 7304;  // %1: the value's name, %2: the description

// --- Style Wizard (500-525, 1100-1103, 7400-7499) --------------------------------------------
inline constexpr int StyleWizCaption = 500;  // "Tarvik Velmora Style Wizard"
inline constexpr int StyleWizIntro1 = 501;
inline constexpr int StyleWizIntro2 = 502;
inline constexpr int StyleWizIntro3 = 503;
inline constexpr int StyleWizHelpHint = 504;
inline constexpr int StyleWizModify = 505;
inline constexpr int StyleWizAdd = 506;
inline constexpr int StyleWizDelete = 507;
inline constexpr int StyleWizNameLabel = 508;
inline constexpr int StyleWizBackground = 509;    // "Background Properties"
inline constexpr int StyleWizBackColour = 510;    // "Background Colour"
inline constexpr int StyleWizChooseImage = 511;   // "Choose a background image for your style."
inline constexpr int StyleWizClearImage = 512;    // "Clear Image"
inline constexpr int StyleWizDocumentText = 513;  // "Document Text"
inline constexpr int StyleWizActiveLink = 514;    // "Active Link"
inline constexpr int StyleWizVisitedLink = 515;   // "Visited Link"
inline constexpr int StyleWizStandardLink = 516;  // "Standard Link"
inline constexpr int StyleWizFinishHint = 517;
inline constexpr int StyleWizModifyHint = 518;
inline constexpr int StyleWizDeleteHint = 519;
inline constexpr int StyleWizListHint = 520;
inline constexpr int StyleWizSelectFirst = 521;
inline constexpr int StyleWizNameRequired = 522;
inline constexpr int StyleWizSaveChangesQuestion = 523;
inline constexpr int StyleWizListChangedCaption = 524;  // "Style List Changed"
inline constexpr int StyleWizColours = 525;             // "Text/Link Colours"
// The warning before hand edits of the HTML (1100-1103).
inline constexpr int HtmlWarnCaption = 1100;  // "HTML Change Alert"
inline constexpr int HtmlWarnChangesShown = 1101;
inline constexpr int HtmlWarnChangesLost = 1102;
inline constexpr int HtmlWarnDontShowAgain = 1103;
inline constexpr int StyleNameTaken = 7400;  // %1 the name
inline constexpr int StyleNameMissing = 7401;
inline constexpr int StyleListNotSaved = 7402;         // %1 the reason
inline constexpr int StyleBackgroundNotCopied = 7403;  // %1 the folder, %2 the reason
inline constexpr int StylePictureMissing = 7404;       // %1 the picture
inline constexpr int StyleFolderNotMade = 7405;
inline constexpr int StylePictureNamesUsed = 7406;

// --- Help and the About box (1200-1202, 5073, 7500-7599) -------------------------------------
inline constexpr int AboutCaption = 1200;
inline constexpr int AboutNotice = 1201;
inline constexpr int WhatsThis = 5073;  // "What's This?"
inline constexpr int HelpNoTopic = 7500;
inline constexpr int HelpCaption = 7501;
inline constexpr int HelpContents = 7502;
inline constexpr int HelpIndex = 7503;
inline constexpr int HelpBack = 7504;
inline constexpr int HelpForward = 7505;
inline constexpr int HelpFileMissing = 7506;

// --- Hand-over to the larger editor, rotating web (5077-5085, 7600-7699) ---------------------
inline constexpr int EditorUnreachable = 5084;
inline constexpr int AddressRefused = 7600;  // %1: the address
inline constexpr int NoTempFolder = 7601;
inline constexpr int RedirectNotWritten = 7602;    // FileProblemText
inline constexpr int HandOverCopiesFailed = 7603;  // followed by the failures, one a line
inline constexpr int HandOverPageFailed = 7604;    // followed by the failures, one a line
// %1 the folders:
inline constexpr int HandOverFolderNotMade = 7605;
inline constexpr int HandOverNoFileName = 7606;

}  // namespace StrId
