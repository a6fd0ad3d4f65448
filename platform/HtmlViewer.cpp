#include "platform/HtmlViewer.h"
#include "platform/TermSignal.h"
#include "platform/ViewerSpill.h"

#include <QWebEngineLoadingInfo>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QWebEngineHistory>
#include <functional>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QQuickWidget>
#include <QPointer>
#include <QTemporaryFile>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <sys/stat.h>

namespace {

// True when Url names a regular file, or a link to one. The path is taken byte for byte from
// the address, as the engine takes it.
bool IsRegularLocalFile(const QUrl &Url)
{
    const QByteArray path =
        QByteArray::fromPercentEncoding(Url.path(QUrl::FullyEncoded).toLatin1());
    struct stat st = {};
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode);
}

// Lets the engine open no local file but a regular one: a pipe or device named by a page
// (the page itself, a picture, a style sheet, a frame) would block one of the engine's threads
// in open() or read() for good, the page would never finish loading, and the engine's shutdown
// waits for that thread. A folder is refused too. The engine asks on the GUI thread, for the
// page and for every request of it.
class TLocalFileGuard : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo &Info) override
    {
        if (Info.requestUrl().isLocalFile() && !IsRegularLocalFile(Info.requestUrl()))
            Info.block(true);
    }
};

// The profile of every page the viewer shows or renders, with the guard above.
QWebEngineProfile *ViewerProfile()
{
    static QWebEngineProfile *const profile = [] {
        QWebEngineProfile *p = QWebEngineProfile::defaultProfile();
        p->setUrlRequestInterceptor(new TLocalFileGuard(p));
        return p;
    }();
    return profile;
}

// A page that stays where it is when the user clicks a link.
class TViewerPage : public QWebEnginePage {
public:
    explicit TViewerPage(QObject *Parent) : QWebEnginePage(ViewerProfile(), Parent) { }

protected:
    bool acceptNavigationRequest(const QUrl &, NavigationType Type, bool) override
    {
        return Type != NavigationTypeLinkClicked;
    }
};

QString NativeFolder(const QString &Path)
{
    QString p = Path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QUrl FolderUrl(const QString &Folder)
{
    QString p = QDir::cleanPath(QDir(NativeFolder(Folder)).absolutePath());
    if (!p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return QUrl::fromLocalFile(p);
}

void ApplyPageSettings(QWebEnginePage *Page, const QString &Family, const QString &Fixed,
                       const QColor &Background, bool ScrollBars)
{
    QWebEngineSettings *s = Page->settings();
    s->setFontFamily(QWebEngineSettings::StandardFont, Family);
    s->setFontFamily(QWebEngineSettings::SansSerifFont, Family);
    s->setFontFamily(QWebEngineSettings::FixedFont, Fixed);
    s->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    s->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::ShowScrollBars, ScrollBars);
    s->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    Page->setBackgroundColor(Background);
}

// Spins the event loop until Done() holds or Ms have passed; returns Done(). The user's input
// (and the window's close) waits meanwhile, so nothing the caller is in the middle of can
// start again underneath it. The wait ends at once when the program is asked to quit.
template <typename Pred>
bool WaitUntil(Pred Done, int Ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!Done()) {
        const qint64 left = Ms - clock.elapsed();
        if (left <= 0 || TermRequested())
            return Done();
        QEventLoop loop;
        QTimer::singleShot(int(qMin<qint64>(left, 20)), &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

// setHtml() hands the page to the engine as a percent-encoded data: URL, which it refuses
// beyond 2 MB. A larger page goes through a hidden file in its base folder, so that its
// relative references still resolve; the file lives as long as the returned object. It is
// UTF-8 with a byte-order mark, which takes precedence over any charset the page declares.
std::unique_ptr<QTemporaryFile> SetPageHtml(QWebEnginePage *Page, const QString &Html,
                                            const QUrl &Base)
{
    constexpr qsizetype InlineLimit = 512 * 1024;  // bytes; at most three times that encoded
    const QByteArray bytes = "\xEF\xBB\xBF" + Html.toUtf8();
    if (bytes.size() <= InlineLimit || !Base.isLocalFile()) {
        Page->setHtml(Html, Base);
        return nullptr;
    }
    auto file = std::make_unique<QTemporaryFile>(ViewerSpillTemplate(Base.toLocalFile()));
    if (!file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
        Page->setHtml(Html, Base);
        return nullptr;
    }
    Page->load(QUrl::fromLocalFile(file->fileName()));
    return file;
}

}  // namespace

THtmlViewer::THtmlViewer(QWidget *parent)
    : QFrame(parent),
      m_fontFamily(ResolveFontFamily(QStringLiteral("Arial"))),
      m_fixedFamily(ResolveFontFamily(QStringLiteral("Courier New")))
{
    new QHBoxLayout(this);
    SetBorder(true);
    m_surface = new QQuickWidget(this);
    m_surface->hide();
}

THtmlViewer::~THtmlViewer() = default;

QWebEngineView *THtmlViewer::View()
{
    CreateView();
    return m_view;
}

void THtmlViewer::showEvent(QShowEvent *Event)
{
    CreateView();
    QFrame::showEvent(Event);
}

void THtmlViewer::CreateView()
{
    if (m_view)
        return;
    m_view = new QWebEngineView(this);
    auto *page = new TViewerPage(m_view);
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    layout()->addWidget(m_view);
    ApplySettings(page);
    page->history()->clear();
    if (isVisible())
        m_view->show();
    delete m_surface;
    m_surface = nullptr;

    // A refused link click also starts and stops a load; only loads that end in the page
    // (or its failure) count.
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &Info) {
        const auto status = Info.status();
        if (status != QWebEngineLoadingInfo::LoadSucceededStatus
            && status != QWebEngineLoadingInfo::LoadFailedStatus)
            return;
        m_loading = false;
        ++m_loadsFinished;
        // The viewer keeps no history.
        m_view->page()->history()->clear();
    });
}

void THtmlViewer::ApplySettings(QWebEnginePage *Page) const
{
    ApplyPageSettings(Page, m_fontFamily, m_fixedFamily, m_background, m_scrollBars);
}

void THtmlViewer::ApplySettings()
{
    if (m_view)
        ApplySettings(m_view->page());
}

void THtmlViewer::LoadFromFile(const QString &FileName)
{
    const QString path = QDir(NativeFolder(FileName)).absolutePath();
    m_fileUrl = QUrl::fromLocalFile(path);
    m_html.clear();
    m_spill.reset();
    m_base = FolderUrl(QFileInfo(path).absolutePath());
    m_loading = true;
    View()->load(m_fileUrl);
}

void THtmlViewer::LoadStrings(const QStringList &Lines, const QString &BaseFolder)
{
    m_fileUrl.clear();
    m_html = Lines.join(QStringLiteral("\r\n"));
    m_base = FolderUrl(BaseFolder);
    m_loading = true;
    m_spill = SetPageHtml(View()->page(), m_html, m_base);
}

void THtmlViewer::SetDefaultFont(const QString &Family)
{
    m_fontFamily = ResolveFontFamily(Family);
    ApplySettings();
}

void THtmlViewer::SetDefaultFixedFont(const QString &Family)
{
    m_fixedFamily = ResolveFontFamily(Family);
    ApplySettings();
}

QString THtmlViewer::DefaultFontFamily() const { return m_fontFamily; }

void THtmlViewer::SetDefaultBackground(const QColor &Color)
{
    m_background = Color;
    ApplySettings();
}

void THtmlViewer::SetBorder(bool Single)
{
    setFrameShape(Single ? QFrame::Panel : QFrame::NoFrame);
    setFrameShadow(QFrame::Sunken);
    setLineWidth(1);
    const int m = Single ? frameWidth() : 0;
    layout()->setContentsMargins(m, m, m, m);
}

bool THtmlViewer::HasBorder() const { return frameShape() != QFrame::NoFrame; }

void THtmlViewer::SetScrollBars(bool On)
{
    m_scrollBars = On;
    ApplySettings();
}

QString THtmlViewer::ResolveFontFamily(const QString &Family)
{
    if (QFontDatabase::hasFamily(Family))
        return Family;
    static const struct {
        const char *family;
        const char *equivalent;
    } equivalents[] = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
    };
    const QString key = Family.trimmed().toLower();
    for (const auto &e : equivalents) {
        if (key == QLatin1String(e.family)) {
            const QString eq = QString::fromLatin1(e.equivalent);
            if (QFontDatabase::hasFamily(eq))
                return eq;
        }
    }
    return Family;
}

namespace {

// Loads a page with Load into a hidden view of Size and grabs it once painted.
QImage RenderPage(const std::function<void(QWebEnginePage *)> &Load, const QSize &Size,
                  const QString &FontFamily, const QString &FixedFamily, const QColor &Background,
                  int TimeoutMs)
{
    if (Size.isEmpty())
        return {};
    QElapsedTimer clock;
    clock.start();
    // No time is left once the program is asked to quit.
    auto left = [&] {
        return TermRequested() ? 0 : int(qMax<qint64>(0, TimeoutMs - clock.elapsed()));
    };

    // Declared before the view, so that signals of its page during teardown find them alive.
    bool finished = false;
    bool ok = false;
    bool painted = false;

    // A top-level view that is painted but never mapped on the screen.
    QWebEngineView view;
    view.setAttribute(Qt::WA_DontShowOnScreen);
    view.setAttribute(Qt::WA_ShowWithoutActivating);
    auto *page = new TViewerPage(&view);
    view.setPage(page);
    ApplyPageSettings(page, FontFamily, FixedFamily, Background, false);
    view.resize(Size);
    view.show();

    QObject::connect(page, &QWebEnginePage::loadFinished, &view, [&](bool result) {
        finished = true;
        ok = result;
    });
    Load(page);
    if (!WaitUntil([&] { return finished; }, left()) || !ok)
        return {};

    // The engine paints asynchronously: wait for two animation frames after loading, then
    // until two grabs in a row agree.
    page->runJavaScript(
        QStringLiteral("requestAnimationFrame(function(){requestAnimationFrame(function(){"
                       "document.title = document.title;});}); true"),
        [&](const QVariant &) { painted = true; });
    WaitUntil([&] { return painted; }, left());

    QImage last;
    while (true) {
        QImage now = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
        if (!now.isNull() && now.size() != Size)
            now = now.scaled(Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (!last.isNull() && now == last)
            return now;
        if (left() == 0)
            return QImage();
        last = now;
        WaitUntil([] { return false; }, qMin(60, left()));
    }
}

}  // namespace

QImage THtmlViewer::RenderToImage(const QSize &Size, int TimeoutMs) const
{
    if (!m_fileUrl.isEmpty()) {
        const QUrl url = m_fileUrl;
        return RenderPage([url](QWebEnginePage *Page) { Page->load(url); }, Size, m_fontFamily,
                          m_fixedFamily, m_background, TimeoutMs);
    }
    return RenderHtml(m_html, m_base, Size, m_fontFamily, m_background, TimeoutMs);
}

QImage THtmlViewer::RenderHtml(const QString &Html, const QUrl &Base, const QSize &Size,
                               const QString &FontFamily, const QColor &Background, int TimeoutMs)
{
    std::unique_ptr<QTemporaryFile> spill;
    return RenderPage([&](QWebEnginePage *Page) { spill = SetPageHtml(Page, Html, Base); }, Size,
                      ResolveFontFamily(FontFamily),
                      ResolveFontFamily(QStringLiteral("Courier New")), Background, TimeoutMs);
}
