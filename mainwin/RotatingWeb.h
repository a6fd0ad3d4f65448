#pragma once
// The rotating web of the Send and Done screens: a web picture with a magnifying glass under
// which one page is shown at a time (three partners, the maker, and once a page was uploaded
// the user's own); two arrows turn it with a short animation. A click on the page under the
// glass opens its address in the browser, through a small page that redirects there.

#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>
#include <functional>
#include <memory>

#include "base/Result.h"

class QLabel;
class QTimer;
class QWidget;

// ----- Positions under the glass ---------------------------------------------------------------
// 0 partner A, 1 partner B, 2 partner C, 3 the maker, 4 the user's page (only once a page
// was uploaded). -1: not turned since the Send screen was entered.
inline constexpr int YourPageIndex = 4;
inline constexpr int MakerPageIndex = 3;
// The position shown for Index: below 0 the last one; the user's page only after an upload;
// past the last one the first.
int NormalisePartnerIndex(int Index, bool Uploaded);
// The position after a turn from Index.
int TurnedPartnerIndex(int Index, bool RotateLeft, bool Uploaded);

// ----- Web addresses ---------------------------------------------------------------------------
// Each is its setting in "General" when that holds an http or https address, else the
// default below.
inline constexpr const char *DefaultPalvaneAddress =
    "http://www.palvane.example/r?comefrom=quorvin";
inline constexpr const char *DefaultOrletAddress = "http://www.orlet.example/";
inline constexpr const char *DefaultVenmireAddress = "http://www.venmire.example";
QString PalvaneAddress();
QString OrletAddress();
QString VenmireAddress();
// Default: the maker's site followed by "/tarvik".
QString EditorPageAddress();

// The address of an uploaded page: the server's URL, one "/", and the page's name as the
// upload sends it (the document's name without folder and last extension, blanks removed,
// plus ".html"); blanks anywhere are dropped. "" when the URL or document is empty.
QString UserPageAddress(const QString &ServerURL, const QString &DocumentFileName);

// Whether the browser may be sent to Address: an absolute http or https address with a host.
bool IsBrowsableAddress(const QString &Address);

// The redirect page for a browsable address: each line ends with CR LF, and one more CR LF
// ends the file. The address is written encoded and escaped for its attribute.
QString RedirectPageText(const QString &Address);

// Writes the redirect page into the private temporary folder and has the system open it.
// Refused addresses and unwritable files are failures with a text for the user; a system
// that cannot start anything for the file is one with string 5079.
TResult OpenInBrowser(const QString &Address);

// OpenInBrowser, telling the user when it failed.
void BrowseURL(const QString &Address, QWidget *Parent = nullptr);

// ----- The web's controls and its turn ---------------------------------------------------------
class TRotatingWeb : public QObject {
    Q_OBJECT

public:
    // Makes the web's controls on Panel, over WebBack (the web picture, which the Send
    // screen's upload animation draws on as well; nullptr: Panel's "imgWebBack", made when
    // it has none). Controls that Panel already holds under their names are used as they are.
    explicit TRotatingWeb(QWidget *Panel, QLabel *WebBack = nullptr);
    ~TRotatingWeb() override;

    // State: the position under the glass, a page was uploaded since the start, the frame of
    // the running turn (0: none) and its direction.
    int PartnerIndex = 0;
    bool Uploaded = false;
    int WebFrame = 0;
    bool RotateLeft = false;
    // The address of the page uploaded last ("" before an upload).
    QString YourPageAddress;

    QLabel *const imgWebBack;
    QLabel *imgUploadLeft = nullptr;
    QLabel *imgUploadRight = nullptr;
    QLabel *lblUpRotate1 = nullptr;
    QLabel *lblUpRotate2 = nullptr;
    QLabel *lblMag = nullptr;
    QLabel *imgPalvPage = nullptr;
    QLabel *imgOrletPage = nullptr;
    QLabel *imgVenmPage = nullptr;
    QLabel *imgQuorPage = nullptr;
    QLabel *imgYourPage = nullptr;
    QTimer *timWebAn = nullptr;

    // While it answers true the Send screen's upload animation runs: the arrows do nothing.
    std::function<bool()> UploadAnimating;
    // Freezes the window's painting while the returned guard lives (default: nothing).
    std::function<std::shared_ptr<void>()> LockPainting;
    // Opens an address (default: BrowseURL with the panel's window).
    std::function<void(const QString &)> Browse;

    // The page picture of a position (0 to 4); nullptr for any other.
    QLabel *PagePicture(int Index) const;
    // The caption under the glass for a position.
    QString MagnifierCaption(int Index) const;

    // Program start: the maker's page under the glass, the others hidden.
    void Reset();
    // Normalises PartnerIndex and shows its page and caption.
    void DisplayMagnifier();
    // Every screen change hides the user's page; entering Send also forgets the position.
    void ScreenChanged();
    void EnterSendScreen();
    // A page was uploaded to the server with this URL from this document: it is shown under
    // the glass and its address kept.
    void UploadSucceeded(const QString &ServerURL, const QString &DocumentFileName);

    void imgUploadLeftClick();
    void imgUploadRightClick();
    void timWebAnTimer();
    void MoveWebLeft();
    void MoveWebRight();
    void imgPalvPageClick();
    void imgOrletPageClick();
    void imgVenmPageClick();
    void imgQuorPageClick();
    void imgYourPageClick();

private:
    QWidget *m_panel;
    static QLabel *webPicture(QWidget *Panel, QLabel *Given);
    QLabel *makeLabel(const char *Name, const QString &Picture, int Left, int Top);
    void hookClicks(QLabel *Label, std::function<void()> Click, const char *DownPicture = nullptr,
                    const char *UpPicture = nullptr);
    void startTurn(bool Left);
    void frame(const std::array<const char *, 4> &Pictures);
    void drawOnWeb(const QString &Picture, int X, int Y);
    void hidePages();
    void browse(const QString &Address);
};
