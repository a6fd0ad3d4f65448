#pragma once
// The program's help: the compiled help (a Qt help collection naming the help file beside
// it) and the window that shows it, with
// its contents, index, links, back and forward. A topic is found by its context number (the
// keyword id "context-<n>" of the help project); each topic starts with a short paragraph
// that doubles as its pop-up text.

#include <QPointer>
#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

class QHelpEngine;
class QTabWidget;
class QToolButton;

// The window's texts (the caller takes them from its string table).
struct THelpTexts {
    QString Caption;     // window title
    QString Contents;    // tab of the contents
    QString Index;       // tab of the index
    QString Back;        // button
    QString Forward;     // button
    QString NoTopic;     // shown for a context without a topic
    QString NoHelpFile;  // shown when the help file cannot be opened; %1 is the file
};

// The page view: reads the help file's pages through the engine; links that leave the help
// (web addresses, e-mail) open in the user's own programs instead.
class THelpBrowser : public QTextBrowser {
    Q_OBJECT

public:
    THelpBrowser(QHelpEngine *Engine, QWidget *Parent = nullptr);
    QVariant loadResource(int Type, const QUrl &Name) override;
    // The address of the page shown for a context without a topic.
    static QUrl NoTopicUrl();
    void SetNoTopicHtml(const QString &Html) { m_noTopicHtml = Html; }

protected:
    void doSetSource(const QUrl &Name, QTextDocument::ResourceType Type) override;

private:
    QHelpEngine *m_engine;
    QString m_noTopicHtml;
};

class THelpViewer : public QWidget {
    Q_OBJECT

public:
    // HelpFile: the help collection (FindHelpFile()).
    THelpViewer(const QString &HelpFile, const THelpTexts &Texts, QWidget *Parent = nullptr);
    ~THelpViewer() override;

    // The help collection beside the program: "help" in the program's folder or the one
    // above it (the build tree), else the installed data folder. "" when there is none.
    static QString FindHelpFile();
    // The keyword id of a context in the help project.
    static QString ContextId(int Context);

    // True when the help file was opened; otherwise ProblemText() says why.
    bool IsReady() const { return m_ready; }
    QString ProblemText() const { return m_problem; }
    QString HelpFile() const { return m_helpFile; }

    // The page of a context; empty when the help has no topic for it.
    QUrl TopicUrl(int Context) const;
    bool HasTopic(int Context) const { return !TopicUrl(Context).isEmpty(); }
    // The short text of a context's topic as rich text; the "no topic" text when it has none.
    QString PopupText(int Context) const;
    // The contents page (the first entry of the contents).
    QUrl ContentsUrl() const;

    // Shows the window with the contents page, or with a context's topic.
    void ShowContents();
    void ShowTopic(int Context);
    // Shows the window with a page of the help.
    void ShowPage(const QUrl &Url);

    QUrl CurrentUrl() const;
    THelpBrowser *Browser() const { return m_browser; }
    QHelpEngine *Engine() const { return m_engine; }
    QToolButton *BackButton() const { return m_back; }
    QToolButton *ForwardButton() const { return m_forward; }

private:
    void OpenHelpFile();
    void PresentWindow();
    // Keeps the window usable over a modal form: it becomes that form's child window until
    // the form closes.
    void FollowModalForm();
    bool eventFilter(QObject *Watched, QEvent *Event) override;

    THelpTexts m_texts;
    QString m_helpFile;
    QString m_namespace;
    QString m_problem;
    bool m_ready = false;
    QHelpEngine *m_engine = nullptr;
    THelpBrowser *m_browser = nullptr;
    QTabWidget *m_tabs = nullptr;
    QToolButton *m_back = nullptr;
    QToolButton *m_forward = nullptr;
    QPointer<QWidget> m_modalHost;
};
