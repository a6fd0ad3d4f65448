/*
 * Shows a web picture with a magnifying glass holding one page picture at a time, and opens that
 * page in the browser when it is clicked. An arrow click starts timWebAn, whose ticks draw four
 * turning pictures, then move PartnerIndex one step and let DisplayMagnifier show the new page and
 * caption. The user's own page joins the round only after UploadSucceeded has set Uploaded and its
 * address. Unless the Browse callback takes over, an address is checked, written into a small
 * redirect page in a file, and that file is handed to the desktop.
 */
#include "mainwin/RotatingWeb.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

#include "engine/SafeWrite.h"
#include "engine/StringIds.h"
#include "engine/TextCodec.h"
#include "engine/VelmoraHtml.h"
#include "engine/uUtils.h"
#include "mainwin/EventHook.h"
#include "platform/Dialogs.h"

// ----- Positions -------------------------------------------------------------------------------

int NormalisePartnerIndex(int Index, bool Uploaded)
{
    // An index below 0 wraps to the last page that can be shown: the user's page after an upload,
    // otherwise the maker's.
    if (Index < 0)
        return Uploaded ? YourPageIndex : MakerPageIndex;
    // Before an upload the user's page is skipped and the round starts again at 0, just as it does
    // for an index past the end.
    if (Index == YourPageIndex && !Uploaded)
        return 0;
    if (Index > YourPageIndex)
        return 0;
    return Index;
}

int TurnedPartnerIndex(int Index, bool RotateLeft, bool Uploaded)
{
    // A left turn from 0 gives -1 and so lands on the last page. With YourPageIndex at 4, a right
    // turn from 3 gives 4 after an upload and 0 before one.
    return NormalisePartnerIndex(Index + (RotateLeft ? -1 : 1), Uploaded);
}

// ----- Addresses -------------------------------------------------------------------------------

namespace {

QString addressSetting(const char *Key, const QString &Default)
{
    // A setting that is blank, or not a complete web address, falls back to the default.
    const QString value = ReadSetting(QStringLiteral("General"), QLatin1String(Key)).trimmed();
    return IsBrowsableAddress(value) ? value : Default;
}

QString htmlEscaped(const QString &Text)
{
    // Each character is looked at once, so the ampersand of an entity just added is not escaped
    // again.
    QString out;
    out.reserve(Text.size());
    for (QChar c : Text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

}  // namespace

QString PalvaneAddress()
{
    return addressSetting("PalvaneAddress", QLatin1String(DefaultPalvaneAddress));
}

QString OrletAddress()
{
    return addressSetting("OrletAddress", QLatin1String(DefaultOrletAddress));
}

QString VenmireAddress()
{
    return addressSetting("VenmireAddress", QLatin1String(DefaultVenmireAddress));
}

QString EditorPageAddress()
{
    // The default is built from the maker's site address, so it follows that address when it
    // changes.
    return addressSetting("EditorPageAddress", MakerSiteAddress() + QStringLiteral("/tarvik"));
}

QString UserPageAddress(const QString &ServerURL, const QString &DocumentFileName)
{
    // Only the bare name of the document counts, without folder or extension. The result is empty
    // when the server or the name is missing, and imgYourPageClick then opens nothing.
    const QString page = StripExtension(NameOnly(DocumentFileName));
    if (ServerURL.trimmed().isEmpty() || page.isEmpty())
        return QString();
    QString address = JoinURL(ServerURL.trimmed(), page + QStringLiteral(".html"));
    // Blanks are taken out, not encoded: a document named My Page leads to an address ending in
    // MyPage.html.
    address.remove(QLatin1Char(' '));
    return address;
}

bool IsBrowsableAddress(const QString &Address)
{
    const QString text = Address.trimmed();
    if (text.isEmpty())
        return false;
    const QUrl url(text, QUrl::TolerantMode);
    // Text without a scheme, such as a bare host name, parses as a relative URL and is refused.
    if (!url.isValid() || url.isRelative())
        return false;
    // Only http and https with a host pass, so a file or mail address is refused even though QUrl
    // accepts it.
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

QString RedirectPageText(const QString &Address)
{
    // The address is percent-encoded first, which leaves plain ASCII, and then escaped for HTML.
    // Without the escaping, an ampersand in a query could be read as the start of an entity inside
    // the quoted attribute.
    const QUrl url(Address.trimmed(), QUrl::TolerantMode);
    const QString encoded = htmlEscaped(QString::fromLatin1(url.toEncoded()));
    return QStringLiteral("<html>") + CRLF
        + QStringLiteral("<head><meta http-equiv=\"refresh\" content=\"0; URL=") + encoded
        + QStringLiteral("\">") + CRLF + QStringLiteral("<title>Preview</title>") + CRLF
        + QStringLiteral("</head>") + CRLF + QStringLiteral("<BODY>") + CRLF
        + QStringLiteral("</body>") + CRLF + QStringLiteral("</html>") + CRLF + CRLF;
}

TResult OpenInBrowser(const QString &Address)
{
    // The address and the temporary folder are checked before anything is written, so a refusal
    // leaves no new file behind.
    if (!IsBrowsableAddress(Address))
        return TResult::Failure(LoadStr(StrId::AddressRefused).arg(Address));
    if (GetTempDir().isEmpty())
        return TResult::Failure(LoadStr(StrId::NoTempFolder));
    const QString file = NativePath(GetPreviewFileName());
    if (const TResult written = WriteFileAtomic(file, EncodeAnsi(RedirectPageText(Address)));
        !written)
        return TResult::Failure(
            FileProblemText(StrId::RedirectNotWritten, file, written.Problem()));
    // Success means that the desktop accepted the request, not that the page has loaded.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file)))
        return TResult::Failure(LoadStr(StrId::BrowserPreviewFailed));
    return TResult::Success();
}

void BrowseURL(const QString &Address, QWidget *Parent)
{
    // Success stays silent, and each kind of failure arrives as a text ready to show.
    const TResult opened = OpenInBrowser(Address);
    if (!opened)
        Dialogs::MessageDlg(opened.Problem(), Dialogs::MsgKind::Information, QMessageBox::Ok,
                            Parent);
}

// ----- The web ---------------------------------------------------------------------------------

namespace {

// The web picture's place on the panel and the middle of its glass, in the picture.
constexpr int WebLeft = 192, WebTop = 70;
// These are relative to the picture, so on the panel the middle of the glass is at 192 + 210 = 402
// and 70 + 102 = 172.
constexpr int GlassX = 210, GlassY = 102, GlassRadius = 50;
constexpr int TurnX = 72;  // the turning pictures cover the web from here

struct TPageRow {
    const char *Control;
    const char *Picture;
    const char *Name;  // follows the "visit" text; nullptr: the user's page
};
// The row order is the meaning of PartnerIndex. PagePicture and the members and clicks arrays in
// the constructor must keep the same order, or a picture would get another page's caption or
// click.
constexpr std::array<TPageRow, 5> Pages = {{
    {"imgPalvPage", "Web_Palv", " Palvane"},
    {"imgOrletPage", "Web_Orlet", " Orlet"},
    {"imgVenmPage", "Web_Venm", " Venmire"},
    {"imgQuorPage", "Web_Quor", " Quorvin"},
    {"imgYourPage", "Web_Your", nullptr},
}};

constexpr std::array<const char *, 4> RightTurn = {"Web_Rotate1", "Web_Rotate2", "Web_Rotate3",
                                                   "Web_Rotate4"};
// The same four pictures in reverse order make the web turn the other way.
constexpr std::array<const char *, 4> LeftTurn = {"Web_Rotate4", "Web_Rotate3", "Web_Rotate2",
                                                  "Web_Rotate1"};

}  // namespace

QLabel *TRotatingWeb::webPicture(QWidget *Panel, QLabel *Given)
{
    // The label is the one passed in, else a direct child of the panel with this name, else a new
    // one.
    if (Given)
        return Given;
    if (auto *back =
            Panel->findChild<QLabel *>(QStringLiteral("imgWebBack"), Qt::FindDirectChildrenOnly))
        return back;
    auto *back = new QLabel(Panel);
    back->setObjectName(QStringLiteral("imgWebBack"));
    back->setGeometry(WebLeft, WebTop, 420, 210);
    back->show();
    return back;
}

TRotatingWeb::TRotatingWeb(QWidget *Panel, QLabel *WebBack)
    : QObject(Panel), imgWebBack(webPicture(Panel, WebBack)), m_panel(Panel)
{
    // A picture already on the label is kept.
    if (imgWebBack->pixmap().isNull())
        imgWebBack->setPixmap(ResourcePixmap(QStringLiteral("Web_Back")));

    imgUploadLeft = makeLabel("imgUploadLeft", QStringLiteral("Web_LeftUp"), WebLeft, WebTop);
    imgUploadRight = makeLabel("imgUploadRight", QStringLiteral("Web_RightUp"), 548, WebTop);
    hookClicks(
        imgUploadLeft, [this] { imgUploadLeftClick(); }, "Web_LeftDn", "Web_LeftUp");
    hookClicks(
        imgUploadRight, [this] { imgUploadRightClick(); }, "Web_RightDn", "Web_RightUp");

    // "Rotate Web" under each arrow.
    lblUpRotate1 = makeLabel("lblUpRotate1", QString(), WebLeft - 10, WebTop + 56);
    lblUpRotate2 = makeLabel("lblUpRotate2", QString(), 538, WebTop + 56);
    for (QLabel *label : {lblUpRotate1, lblUpRotate2}) {
        // A label that was already on the panel keeps its own text.
        if (label->text().isEmpty())
            label->setText(LoadStr(StrId::RotateWeb));
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->resize(71, label->sizeHint().height());
    }

    const std::array<QLabel **, 5> members = {&imgPalvPage, &imgOrletPage, &imgVenmPage,
                                              &imgQuorPage, &imgYourPage};
    const std::array<void (TRotatingWeb::*)(), 5> clicks = {
        &TRotatingWeb::imgPalvPageClick, &TRotatingWeb::imgOrletPageClick,
        &TRotatingWeb::imgVenmPageClick, &TRotatingWeb::imgQuorPageClick,
        &TRotatingWeb::imgYourPageClick};
    for (size_t i = 0; i < Pages.size(); ++i) {
        QLabel *page = makeLabel(Pages[i].Control, QLatin1String(Pages[i].Picture), 0, 0);
        // Centred on the glass.
        const QSize size = page->pixmap().isNull() ? page->size() : page->pixmap().size();
        page->setGeometry(WebLeft + GlassX - size.width() / 2, WebTop + GlassY - size.height() / 2,
                          size.width(), size.height());
        page->setCursor(Qt::PointingHandCursor);
        const auto click = clicks[i];
        hookClicks(page, [this, click] { (this->*click)(); });
        *members[i] = page;
    }

    // Below the glass's handle and the spider of the web picture, inside the picture.
    lblMag =
        makeLabel("lblMag", QString(), WebLeft + GlassX - 150, WebTop + GlassY + GlassRadius + 26);
    // The label starts at 402 - 150 = 252 and is 300 wide, so its centred text lies under the
    // middle of the glass. Its top is 172 + 50 + 26 = 248.
    lblMag->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // The label may have no text yet, so a height of at least 16 is ensured.
    lblMag->resize(300, std::max(16, lblMag->sizeHint().height()));

    timWebAn = new QTimer(this);
    timWebAn->setObjectName(QStringLiteral("timWebAn"));
    // A turn takes five ticks, four pictures and the closing step, so about 1.25 seconds.
    timWebAn->setInterval(250);
    connect(timWebAn, &QTimer::timeout, this, [this] {
        // Qt does not support exceptions leaving a slot, so they are caught and logged here.
        try {
            timWebAnTimer();
        } catch (const std::exception &e) {
            qWarning("rotating web: %s", e.what());
        }
    });

    // Reset uses the timer, the page labels and the caption, so it comes last.
    Reset();
}

TRotatingWeb::~TRotatingWeb() = default;

QLabel *TRotatingWeb::makeLabel(const char *Name, const QString &Picture, int Left, int Top)
{
    // A label already on the panel is returned as it is: its place, size and picture are not
    // touched.
    auto *label = m_panel->findChild<QLabel *>(QLatin1String(Name), Qt::FindDirectChildrenOnly);
    if (label)
        return label;
    label = new QLabel(m_panel);
    label->setObjectName(QLatin1String(Name));
    if (!Picture.isEmpty()) {
        const QPixmap pm = ResourcePixmap(Picture);
        if (pm.isNull())
            qWarning("rotating web: no picture %s", qPrintable(Picture));
        label->setPixmap(pm);
        // Without a picture the label keeps its default size, and the problem is only logged.
        if (!pm.isNull())
            label->resize(pm.size());
    }
    label->move(Left, Top);
    label->show();
    return label;
}

void TRotatingWeb::hookClicks(QLabel *Label, std::function<void()> Click, const char *DownPicture,
                              const char *UpPicture)
{
    // The state is shared through a pointer because it must outlive this call, and the handler's
    // captured copies are constant.
    auto pressed = std::make_shared<bool>(false);
    new TEventHook(Label, [=](QEvent *Event) {
        const auto type = Event->type();
        // Qt sends a double-click event in place of the second press. Treating it as a press lets
        // two quick clicks on an arrow or page both count.
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease
            && type != QEvent::MouseButtonDblClick)
            return false;
        auto *mouse = static_cast<QMouseEvent *>(Event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        try {
            if (type == QEvent::MouseButtonRelease) {
                // The raised picture is set before Click runs, because Click may open a message
                // box and the button would look pressed until that closes.
                if (UpPicture)
                    Label->setPixmap(ResourcePixmap(QLatin1String(UpPicture)));
                const bool inside = Label->rect().contains(mouse->position().toPoint());
                // A click needs both the press and the release on the label. The flag is cleared
                // before Click, so events handled while a dialog is open do not find it still set.
                if (*pressed && inside) {
                    *pressed = false;
                    Click();
                }
                *pressed = false;
            } else {
                *pressed = true;
                if (DownPicture)
                    Label->setPixmap(ResourcePixmap(QLatin1String(DownPicture)));
            }
        } catch (const std::exception &e) {
            qWarning("rotating web: %s", e.what());
        }
        return true;
    });
}

QLabel *TRotatingWeb::PagePicture(int Index) const
{
    // An index outside 0 to 4 gives nullptr, so callers that use the result untested must pass a
    // valid one.
    switch (Index) {
    case 0:
        return imgPalvPage;
    case 1:
        return imgOrletPage;
    case 2:
        return imgVenmPage;
    case 3:
        return imgQuorPage;
    case 4:
        return imgYourPage;
    default:
        return nullptr;
    }
}

QString TRotatingWeb::MagnifierCaption(int Index) const
{
    if (Index < 0 || Index >= int(Pages.size()))
        return QString();
    // The row without a name is the user's page, which has a caption of its own. The other names
    // begin with a blank, so they can be joined directly to the visit text.
    if (!Pages[Index].Name)
        return LoadStr(StrId::ViewPageCaption);
    return LoadStr(StrId::VisitLogoCaption) + QLatin1String(Pages[Index].Name);
}

void TRotatingWeb::Reset()
{
    // The timer is stopped and WebFrame set to 0, so a turn cut short here does not go on and the
    // next one begins with its first picture.
    timWebAn->stop();
    PartnerIndex = 0;
    Uploaded = false;
    WebFrame = 0;
    YourPageAddress.clear();
    hidePages();
    imgQuorPage->show();
    lblMag->setText(MagnifierCaption(MakerPageIndex));
}

void TRotatingWeb::hidePages()
{
    for (int i = 0; i <= YourPageIndex; ++i)
        PagePicture(i)->hide();
}

void TRotatingWeb::DisplayMagnifier()
{
    // The index may be -1 after EnterSendScreen, for which PagePicture has no label, so it is put
    // in range before use.
    PartnerIndex = NormalisePartnerIndex(PartnerIndex, Uploaded);
    hidePages();
    QLabel *page = PagePicture(PartnerIndex);
    page->show();
    page->raise();
    lblMag->setText(MagnifierCaption(PartnerIndex));
}

// Only the user's page is hidden; PartnerIndex, the caption and the other pages stay as they are.
void TRotatingWeb::ScreenChanged() { imgYourPage->hide(); }

// From -1 a right turn leads to page 0, and a left turn gives -2, which wraps to the last page.
void TRotatingWeb::EnterSendScreen() { PartnerIndex = -1; }

void TRotatingWeb::UploadSucceeded(const QString &ServerURL, const QString &DocumentFileName)
{
    // Uploaded must be set before DisplayMagnifier, which would otherwise turn YourPageIndex back
    // into 0.
    Uploaded = true;
    YourPageAddress = UserPageAddress(ServerURL, DocumentFileName);
    PartnerIndex = YourPageIndex;
    DisplayMagnifier();
}

// ----- The turn --------------------------------------------------------------------------------

void TRotatingWeb::startTurn(bool Left)
{
    // The callback is optional. While it reports a running upload animation, the arrows neither
    // turn the web nor play the sound.
    if (UploadAnimating && UploadAnimating())
        return;
    // The direction is read again at each tick, so the other arrow pressed during a turn changes
    // the remaining pictures and the final step.
    RotateLeft = Left;
    // Starting a running QTimer again would begin its interval anew and delay the next picture.
    if (!timWebAn->isActive())
        timWebAn->start();
    PlaySoundRes(QStringLiteral("wavWebTurn"));
}

void TRotatingWeb::imgUploadLeftClick() { startTurn(true); }

void TRotatingWeb::imgUploadRightClick() { startTurn(false); }

void TRotatingWeb::timWebAnTimer()
{
    if (RotateLeft)
        MoveWebLeft();
    else
        MoveWebRight();
}

void TRotatingWeb::MoveWebLeft() { frame(LeftTurn); }

void TRotatingWeb::MoveWebRight() { frame(RightTurn); }

void TRotatingWeb::frame(const std::array<const char *, 4> &Pictures)
{
    // The lock object, if a callback supplies one, is held until this method returns.
    const std::shared_ptr<void> lock = LockPainting ? LockPainting() : nullptr;
    // Ticks 1 to 4 draw pictures 0 to 3, and the first also hides the pages. Tick 5 ends the turn
    // and sets the count back to 0.
    ++WebFrame;
    if (WebFrame <= 4) {
        if (WebFrame == 1)
            hidePages();
        drawOnWeb(QLatin1String(Pictures[WebFrame - 1]), TurnX, 0);
        return;
    }
    WebFrame = 0;
    timWebAn->stop();
    PartnerIndex = TurnedPartnerIndex(PartnerIndex, RotateLeft, Uploaded);
    // The turning pictures were painted into the label's own pixmap, so the full web is drawn over
    // them before the page is shown.
    drawOnWeb(QStringLiteral("Web_Back"), 0, 0);
    DisplayMagnifier();
}

void TRotatingWeb::drawOnWeb(const QString &Picture, int X, int Y)
{
    // Drawing goes onto a copy of what the label shows now, so parts outside the new picture stay.
    // Without a picture the copy starts as a white area of at least 420 by 210.
    QPixmap canvas = imgWebBack->pixmap();
    if (canvas.isNull()) {
        canvas = QPixmap(imgWebBack->size().expandedTo(QSize(420, 210)));
        canvas.fill(Qt::white);
    }
    {
        QPainter painter(&canvas);
        // On failure the label keeps its previous picture, as only the copy was touched.
        if (const TResult drawn = DrawResourceBitmap(painter, Picture, X, Y); !drawn) {
            qWarning("rotating web: %s", qPrintable(drawn.Problem()));
            return;
        }
    }
    imgWebBack->setPixmap(canvas);
    // repaint draws at once instead of waiting for the event loop, as update would.
    imgWebBack->repaint();
}

// ----- Clicks on the pages ---------------------------------------------------------------------

void TRotatingWeb::browse(const QString &Address)
{
    // A Browse callback replaces the normal opening entirely, including its error message.
    if (Browse)
        Browse(Address);
    else
        BrowseURL(Address, m_panel->window());
}

void TRotatingWeb::imgPalvPageClick() { browse(PalvaneAddress()); }

void TRotatingWeb::imgOrletPageClick() { browse(OrletAddress()); }

void TRotatingWeb::imgVenmPageClick() { browse(VenmireAddress()); }

void TRotatingWeb::imgQuorPageClick() { browse(MakerSiteAddress()); }

void TRotatingWeb::imgYourPageClick()
{
    // The address can be empty even after an upload, when UserPageAddress had no server or page
    // name to work with.
    if (!Uploaded || YourPageAddress.isEmpty())
        return;
    browse(YourPageAddress);
}
