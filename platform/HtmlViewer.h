#pragma once
// The HTML viewer of the preview: a web view that shows a page from a file or from lines of
// text, with a default font and background, an optional single border and scroll bars.
// Link clicks never navigate away from the page shown. It can also render a page into an
// image of a given size without showing it (thumbnails).
//
// The web view inside is made on first need (a load, View(), the viewer being shown) or by
// CreateView(), so that a window holding a hidden viewer comes up without the web engine's
// start; the settings made before are kept and applied to it. Until then a hidden stand-in
// gives the window the kind of surface the web view composes into, so that the window is not
// made again when the view comes.

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QSize>
#include <QStringList>
#include <QUrl>
#include <memory>

class QWebEngineView;
class QWebEnginePage;
class QTemporaryFile;

class THtmlViewer : public QFrame {
    Q_OBJECT

public:
    explicit THtmlViewer(QWidget *parent = nullptr);
    ~THtmlViewer() override;

    // Shows the file (a native path or the program's "\" form).
    void LoadFromFile(const QString &FileName);
    // Shows Lines joined by CR LF; relative references ("graphics/x.jpg") resolve against
    // BaseFolder (a native path or the program's "\" form).
    void LoadStrings(const QStringList &Lines, const QString &BaseFolder);

    // Font of text the page does not style itself. A family that is not installed is
    // replaced by its metric equivalent (Arial -> Liberation Sans, ...).
    void SetDefaultFont(const QString &Family);
    void SetDefaultFixedFont(const QString &Family);
    QString DefaultFontFamily() const;
    // Colour behind the page where the page sets none.
    void SetDefaultBackground(const QColor &Color);
    // Single sunken border on or off.
    void SetBorder(bool Single);
    bool HasBorder() const;
    void SetScrollBars(bool On);

    // The page text shown last.
    QString CurrentHtml() const { return m_html; }
    // True from a load until the page (pictures included) has finished loading.
    bool IsLoading() const { return m_loading; }
    // Number of loads that have finished since the viewer was created.
    int LoadsFinished() const { return m_loadsFinished; }

    // Renders what the viewer shows last (the same text and base, the same default font and
    // background) into an image of Size, without showing anything on the screen: a hidden
    // view of that size loads the page, paints it and is grabbed. Scroll bars are off.
    // A null image when the page could not be loaded or painted within TimeoutMs.
    QImage RenderToImage(const QSize &Size, int TimeoutMs = 15000) const;

    // The same for any page text.
    static QImage RenderHtml(const QString &Html, const QUrl &Base, const QSize &Size,
                             const QString &FontFamily = QStringLiteral("Arial"),
                             const QColor &Background = Qt::white, int TimeoutMs = 15000);

    // Family actually used for Family: itself when installed, else its metric equivalent.
    static QString ResolveFontFamily(const QString &Family);

    // The web view; this call makes it when the viewer has none.
    QWebEngineView *View();
    // Makes the web view unless it is there; does nothing after the first call.
    void CreateView();
    bool HasView() const { return m_view != nullptr; }

protected:
    void showEvent(QShowEvent *Event) override;

private:
    void ApplySettings(QWebEnginePage *Page) const;
    void ApplySettings();  // to the view's page, when the view is there

    QWebEngineView *m_view = nullptr;
    QWidget *m_surface = nullptr;  // the hidden stand-in, until the view is there
    QString m_fontFamily;
    QString m_fixedFamily;
    QColor m_background = Qt::white;
    bool m_scrollBars = true;
    QString m_html;
    QUrl m_base;
    QUrl m_fileUrl;  // set when the last load was from a file
    bool m_loading = false;
    int m_loadsFinished = 0;
    std::unique_ptr<QTemporaryFile> m_spill;  // the page shown, when too large to hand over inline
};
