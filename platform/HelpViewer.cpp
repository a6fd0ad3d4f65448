/*
 * Presents the program's compiled help in a window of its own. The constructor opens the
 * collection first and then builds the page view, buttons and tabs to suit the outcome. Requests
 * from the contents tree, the index, ShowContents and ShowTopic meet in ShowPage, which brings the
 * window up and hands the address to the browser, and the browser reads qthelp pages through the
 * engine. m_ready gates the topic lookups: while it is false they return empty addresses, and the
 * no-topic page is shown instead. While a modal form is open the window can become its child, and
 * the event filter undoes this when the form hides.
 */
#include "platform/HelpViewer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexModel>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QRegularExpression>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/Dialogs.h"

namespace {

const QString HelpFileName = QStringLiteral("TarvikVelmora.qhc");

// The text is shown literally: "a < b" reaches the page as "a &lt; b".
QString Paragraph(const QString &Text)
{
    return QStringLiteral("<p>") + Text.toHtmlEscaped() + QStringLiteral("</p>");
}

}  // namespace

// ===== THelpBrowser ==========================================================================

THelpBrowser::THelpBrowser(QHelpEngine *Engine, QWidget *Parent)
    : QTextBrowser(Parent), m_engine(Engine)
{
    setOpenLinks(true);
    // With this on, QTextBrowser would send qthelp links to the desktop as well; off, each
    // followed link reaches doSetSource, which decides.
    setOpenExternalLinks(false);
}

QUrl THelpBrowser::NoTopicUrl() { return QUrl(QStringLiteral("about:notopic")); }

QVariant THelpBrowser::loadResource(int Type, const QUrl &Name)
{
    // Served from memory and tested before the engine, so the page also works when the engine is
    // null.
    if (Name == NoTopicUrl())
        return m_noTopicHtml;
    if (m_engine && Name.scheme() == QLatin1String("qthelp"))
        return m_engine->fileData(Name);
    return QTextBrowser::loadResource(Type, Name);
}

void THelpBrowser::doSetSource(const QUrl &Name, QTextDocument::ResourceType Type)
{
    // The no-topic address needs its own test because its scheme is "about", not "qthelp".
    if (Name.scheme() == QLatin1String("qthelp") || Name == NoTopicUrl()) {
        QTextBrowser::doSetSource(Name, Type);
        return;
    }
    // Web addresses and e-mail links are not part of the help.
    QDesktopServices::openUrl(Name);
}

// ===== THelpViewer ===========================================================================

THelpViewer::THelpViewer(const QString &HelpFile, const THelpTexts &Texts, QWidget *Parent)
    : QWidget(Parent, Qt::Window), m_texts(Texts), m_helpFile(HelpFile)
{
    setObjectName(QStringLiteral("frmHelp"));
    // A help window left open does not keep the program running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(m_texts.Caption);
    resize(760, 540);

    // Must come first: m_ready, m_engine and m_problem decide what is built below.
    OpenHelpFile();

    // m_engine can exist although opening failed, so m_ready, not the pointer, decides whether the
    // browser gets it.
    m_browser = new THelpBrowser(m_ready ? m_engine : nullptr, this);
    m_browser->setObjectName(QStringLiteral("brwHelp"));
    // One page serves both cases. Without a usable help file it names that file, or the bare
    // HelpFileName when the path is empty, and adds the engine's error if there is one.
    m_browser->SetNoTopicHtml(
        m_ready ? Paragraph(m_texts.NoTopic)
                : Paragraph(m_texts.NoHelpFile.arg(
                      m_helpFile.isEmpty() ? HelpFileName : QDir::toNativeSeparators(m_helpFile)))
                + (m_problem.isEmpty() ? QString() : Paragraph(m_problem)));

    m_back = new QToolButton(this);
    m_back->setObjectName(QStringLiteral("btnBack"));
    m_back->setText(m_texts.Back);
    m_back->setArrowType(Qt::LeftArrow);
    m_back->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_back->setEnabled(false);
    m_forward = new QToolButton(this);
    m_forward->setObjectName(QStringLiteral("btnForward"));
    m_forward->setText(m_texts.Forward);
    m_forward->setArrowType(Qt::RightArrow);
    m_forward->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_forward->setEnabled(false);
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabsHelp"));
    if (m_ready) {
        QHelpContentWidget *contents = m_engine->contentWidget();
        QHelpIndexWidget *index = m_engine->indexWidget();
        contents->setObjectName(QStringLiteral("treeContents"));
        index->setObjectName(QStringLiteral("lstIndex"));
        m_tabs->addTab(contents, m_texts.Contents);
        m_tabs->addTab(index, m_texts.Index);
        connect(contents, &QHelpContentWidget::linkActivated, this, &THelpViewer::ShowPage);
        connect(index, &QHelpIndexWidget::documentActivated, this,
                [this](const QHelpLink &Document, const QString &) { ShowPage(Document.url); });
        // A keyword with several pages opens the first of them; first() must not be called on an
        // empty list.
        connect(index, &QHelpIndexWidget::documentsActivated, this,
                [this](const QList<QHelpLink> &Documents, const QString &) {
                    if (!Documents.isEmpty())
                        ShowPage(Documents.first().url);
                });
        // The contents open at their first level and follow the page shown.
        connect(m_engine->contentModel(), &QHelpContentModel::contentsCreated, contents,
                [contents] { contents->expandToDepth(0); });
        // Links, back and forward move the tree's selection too. A page that is not in the
        // contents leaves the selection as it was.
        connect(m_browser, &QTextBrowser::sourceChanged, contents, [contents](const QUrl &Url) {
            const QModelIndex at = contents->indexOf(Url);
            if (at.isValid())
                contents->setCurrentIndex(at);
        });
        // Started after the connections above, because the model fills in the background and
        // reports through contentsCreated.
        m_engine->contentModel()->createContents(QString());
        m_engine->indexModel()->createIndex(QString());
    } else {
        m_tabs->hide();
    }

    auto *split = new QSplitter(this);
    split->addWidget(m_tabs);
    split->addWidget(m_browser);
    // Extra width goes to the page, while the tabs keep their size. The starting sizes 220 and 540
    // add up to the window's 760.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 540});

    // Esc closes the window, as it does the program's forms.
    auto *close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);

    auto *box = new QVBoxLayout(this);
    box->addLayout(bar);
    box->addWidget(split, 1);
}

THelpViewer::~THelpViewer()
{
    // Null when no form is being followed or the form has already gone.
    if (m_modalHost)
        m_modalHost->removeEventFilter(this);
}

QString THelpViewer::FindHelpFile()
{
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QStringList candidates = {
        exeDir + QStringLiteral("/help/") + HelpFileName,
        exeDir + QStringLiteral("/../help/") + HelpFileName,
        exeDir + QStringLiteral("/../share/tarvik-velmora/help/") + HelpFileName,
    };
    // The first existing file wins. With the program in /opt/x/bin, the second candidate is
    // returned as /opt/x/help/..., since the canonical path resolves ".." and links.
    for (const QString &c : candidates)
        if (QFileInfo(c).isFile())
            return QFileInfo(c).canonicalFilePath();
    return QString();
}

QString THelpViewer::ContextId(int Context) { return QStringLiteral("context-%1").arg(Context); }

// Each early return leaves m_ready false, but only a failed setupData() fills m_problem.
void THelpViewer::OpenHelpFile()
{
    if (m_helpFile.isEmpty() || !QFileInfo(m_helpFile).isFile())
        return;
    // The collection is read only: it may lie in a folder the user cannot write to.
    m_engine = new QHelpEngine(m_helpFile, this);
    // Has to be set before setupData(), which opens the collection.
    m_engine->setReadOnly(true);
    m_engine->setUsesFilterEngine(true);
    if (!m_engine->setupData()) {
        m_problem = m_engine->error();
        return;
    }
    const QStringList docs = m_engine->registeredDocumentations();
    if (docs.isEmpty())
        return;
    m_namespace = docs.first();
    // The collection only refers to the compiled help file, so it can open while that file is
    // absent. The first registered documentation is the one checked.
    if (!QFileInfo(m_engine->documentationFileName(m_namespace)).isFile())
        return;
    m_ready = true;
}

QUrl THelpViewer::TopicUrl(int Context) const
{
    if (!m_ready)
        return QUrl();
    // Context 12 is looked up as "context-12"; if several pages carry that id, the first is used.
    const QList<QHelpLink> docs = m_engine->documentsForIdentifier(ContextId(Context));
    return docs.isEmpty() ? QUrl() : docs.first().url;
}

QUrl THelpViewer::ContentsUrl() const
{
    if (!m_ready)
        return QUrl();
    // Found by the keyword id "contents", not through the tree, so it does not depend on the
    // contents model having been filled.
    const QList<QHelpLink> docs = m_engine->documentsForIdentifier(QStringLiteral("contents"));
    return docs.isEmpty() ? QUrl() : docs.first().url;
}

QString THelpViewer::PopupText(int Context) const
{
    const QUrl url = TopicUrl(Context);
    if (url.isEmpty())
        return Paragraph(m_texts.NoTopic);
    // The lazy group stops at the first closing tag, and the option lets the paragraph run over
    // several lines. The opening tag must be written exactly like this in the page.
    static const QRegularExpression popup(QStringLiteral("<p class=\"popup\">(.*?)</p>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = popup.match(QString::fromUtf8(m_engine->fileData(url)));
    if (!m.hasMatch() || m.captured(1).trimmed().isEmpty())
        return Paragraph(m_texts.NoTopic);
    // Not escaped, unlike Paragraph(): the captured text is already HTML and keeps its inner
    // markup.
    return QStringLiteral("<p>") + m.captured(1).trimmed() + QStringLiteral("</p>");
}

void THelpViewer::ShowContents()
{
    const QUrl url = ContentsUrl();
    ShowPage(url.isEmpty() ? THelpBrowser::NoTopicUrl() : url);
}

void THelpViewer::ShowTopic(int Context)
{
    const QUrl url = TopicUrl(Context);
    ShowPage(url.isEmpty() ? THelpBrowser::NoTopicUrl() : url);
}

void THelpViewer::ShowPage(const QUrl &Url)
{
    PresentWindow();
    // A repeated miss leaves the no-topic page alone, whereas a real page asked for again still
    // goes to setSource().
    if (m_browser->source() == Url && Url == THelpBrowser::NoTopicUrl())
        return;
    m_browser->setSource(Url);
}

QUrl THelpViewer::CurrentUrl() const { return m_browser->source(); }

void THelpViewer::PresentWindow()
{
    // Comes before the visibility test because changing the parent hides the window. Centring
    // applies only to a hidden window, so an open one stays where the user put it.
    FollowModalForm();
    if (!isVisible()) {
        Dialogs::CentreOnScreen(this);
        show();
    }
    raise();
    activateWindow();
}

void THelpViewer::FollowModalForm()
{
    QWidget *modal = QApplication::activeModalWidget();
    // The second test also covers both being null, when there is nothing to follow or to leave.
    if (modal == this || modal == m_modalHost)
        return;
    // Taken before setParent(), which hides the window and can lose its place.
    const QRect place = geometry();
    const bool shown = isVisible();
    if (m_modalHost)
        m_modalHost->removeEventFilter(this);
    m_modalHost = modal;
    // A child window of the modal form is not blocked by it. The form also owns the window until
    // eventFilter() detaches it.
    setParent(modal, Qt::Window);
    setAttribute(Qt::WA_QuitOnClose, false);
    if (modal)
        modal->installEventFilter(this);
    setGeometry(place);
    if (shown)
        show();
}

bool THelpViewer::eventFilter(QObject *Watched, QEvent *Event)
{
    // The modal form closes: the window stays, on its own again.
    if (Watched == m_modalHost && Event->type() == QEvent::Hide) {
        const QRect place = geometry();
        const bool shown = isVisible();
        // The filter comes off before the pointer is cleared, as the pointer is the way to reach
        // the form.
        m_modalHost->removeEventFilter(this);
        m_modalHost = nullptr;
        // The window ends up without a parent, whatever the constructor was given, so deleting the
        // form afterwards does not take it along.
        setParent(nullptr, Qt::Window);
        setAttribute(Qt::WA_QuitOnClose, false);
        setGeometry(place);
        if (shown)
            show();
    }
    // The event is passed on, so the form still handles its own Hide.
    return QWidget::eventFilter(Watched, Event);
}
