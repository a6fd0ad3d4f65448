// The rotating web: positions under the glass, the turn driven through its arrows, the page
// addresses, the redirect page and the browser launch (answered here in place of the
// desktop's opener, so no browser starts).

#include <QtTest>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QTimer>

#include "TestEnv.h"
#include "engine/SettingsKeys.h"
#include "engine/TextCodec.h"
#include "engine/VelmoraHtml.h"
#include "engine/uUtils.h"
#include "mainwin/RotatingWeb.h"

namespace {

// Takes over the opening of "file" addresses for as long as it lives. QDesktopServices calls the
// slot by its name, which is why the class needs Q_OBJECT. The destructor has to give the scheme
// back, or Qt would keep a handler that no longer exists.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    QStringList pages;  // the file's text at each opening
    UrlCatcher() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
public slots:
    void open(const QUrl &Url)
    {
        opened << Url;
        // The text is read at once because BrowseURL writes the same file each time; read later,
        // both entries would show the last page.
        pages << DecodeAnsi(TestEnv::readFile(Url.toLocalFile()));
    }
};

// A Send panel of its own with the web picture, as the Send screen makes it.
struct WebPanel {
    // Declared first, so it is destroyed last: web goes before the panel that holds its controls.
    // back is the panel's child and is deleted with it.
    QWidget panel;
    QLabel *back = new QLabel(&panel);
    std::unique_ptr<TRotatingWeb> web;
    QStringList browsed;
    WebPanel()
    {
        panel.resize(629, 294);
        back->setObjectName("imgWebBack");
        // The same place and size that the web gives to a picture it makes itself.
        back->setGeometry(192, 70, 420, 210);
        back->setPixmap(ResourcePixmap("Web_Back"));
        web = std::make_unique<TRotatingWeb>(&panel, back);
        // Page clicks are recorded here instead of reaching the browser. The function keeps this,
        // so a WebPanel must stay where it was made.
        web->Browse = [this](const QString &a) { browsed << a; };
        panel.show();
    }
    // The page pictures that show, by position.
    QList<int> shown() const
    {
        QList<int> out;
        // YourPageIndex is itself a valid position, so the loop includes it. isVisibleTo tells
        // whether a picture would show within the panel, whatever the state of the window.
        for (int i = 0; i <= YourPageIndex; ++i)
            if (web->PagePicture(i)->isVisibleTo(&panel))
                out << i;
        return out;
    }
    void click(QLabel *label)
    {
        QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
    }
    // Runs the turn's ticks until it ends; the number of ticks.
    int finishTurn()
    {
        int ticks = 0;
        // Calls the tick's handler directly instead of waiting for the timer. The turn ends when
        // the handler stops the timer; the limit of 20 keeps a turn that does not end from hanging
        // the test.
        while (web->timWebAn->isActive() && ticks < 20) {
            web->timWebAnTimer();
            ++ticks;
        }
        return ticks;
    }
};

}  // namespace

// The first tests check the position rules as plain functions; the next drive a WebPanel by mouse
// clicks and direct ticks. The rest cover the addresses, the redirect page and BrowseURL.
// Positions 0 to 2 are the partners, 3 is the maker and 4 the user's own page, while -1 means that
// the web has not been turned yet.
class TestRotatingWeb : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function and each data row, so addresses saved by one test do not
    // reach the next, which may expect the defaults.
    void init() { TestEnv::resetUserData(); }

    void positions_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("uploaded");
        QTest::addColumn<int>("shown");
        // Not turned shows the maker's page, or the user's own once there is one.
        QTest::newRow("not turned, before upload") << -1 << false << 3;
        QTest::newRow("not turned, after upload") << -1 << true << 4;
        QTest::newRow("far below") << -7 << false << 3;
        // Position 4 does not exist before an upload, so it wraps to the first partner just as 5
        // does afterwards.
        QTest::newRow("user's page before upload") << 4 << false << 0;
        QTest::newRow("user's page after upload") << 4 << true << 4;
        QTest::newRow("past the last") << 5 << true << 0;
        QTest::newRow("partner B") << 1 << false << 1;
        QTest::newRow("maker") << 3 << true << 3;
    }

    void positions()
    {
        QFETCH(int, index);
        QFETCH(bool, uploaded);
        QFETCH(int, shown);
        QCOMPARE(NormalisePartnerIndex(index, uploaded), shown);
    }

    void turnSequences_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("uploaded");
        QTest::addColumn<QString>("turns");  // R and L
        QTest::addColumn<QList<int>>("seen");
        // From -1 a right turn goes to 0. After 3 the next position would be 4, which is not there
        // yet, so the web goes on with 0.
        QTest::newRow("right round before upload")
            << -1 << false << "RRRRR" << QList<int>{0, 1, 2, 3, 0};
        // Going below 0 comes round to the last page there is, 3 before an upload.
        QTest::newRow("left from partner A") << 0 << false << "L" << QList<int>{3};
        // The maker's page already shows at -1, and the first left turn lands on it again; the
        // second one moves on to 2.
        QTest::newRow("left from the start before upload")
            << -1 << false << "LL" << QList<int>{3, 2};
        // With the user's page in place, the last position is 4, so both turns end one higher than
        // in the row before.
        QTest::newRow("left from the start after upload") << -1 << true << "LL" << QList<int>{4, 3};
        QTest::newRow("right round after upload")
            << 4 << true << "RRRRRR" << QList<int>{0, 1, 2, 3, 4, 0};
        QTest::newRow("left from the user's page") << 4 << true << "L" << QList<int>{3};
    }

    void turnSequences()
    {
        QFETCH(int, start);
        QFETCH(bool, uploaded);
        QFETCH(QString, turns);
        QFETCH(QList<int>, seen);
        QList<int> got;
        int at = start;
        // Each result is the start of the next turn, as it is when the arrows are clicked one
        // after the other.
        for (QChar t : turns)
            got << (at = TurnedPartnerIndex(at, t == 'L', uploaded));
        QCOMPARE(got, seen);
    }

    void startsWithMakerPage()
    {
        WebPanel p;
        QCOMPARE(p.shown(), QList<int>{3});
        QCOMPARE(p.web->lblMag->text(), LoadStr(5077) + " Quorvin");
        // String 5077 ends in a blank of its own and the caption adds another. Trimming either
        // would change the text.
        QVERIFY(p.web->lblMag->text().contains("visit  Quorvin"));  // two blanks
        QCOMPARE(p.web->lblUpRotate1->text(), LoadStr(5003));
        // A turn takes five ticks, so it lasts about 1.25 seconds.
        QCOMPARE(p.web->timWebAn->interval(), 250);
        QVERIFY(!p.web->timWebAn->isActive());
        // The controls are the panel's, under their names.
        for (const char *name : {"imgUploadLeft", "imgUploadRight", "lblMag", "imgPalvPage",
                                 "imgOrletPage", "imgVenmPage", "imgQuorPage", "imgYourPage"})
            QVERIFY2(p.panel.findChild<QLabel *>(name), name);
    }

    // Without a web picture of the Send screen's, the web makes its own on the panel.
    void makesItsWebPicture()
    {
        QWidget panel;
        TRotatingWeb web(&panel);
        QCOMPARE(panel.findChildren<QLabel *>("imgWebBack").size(), 1);
        QCOMPARE(web.imgWebBack->geometry(), QRect(192, 70, 420, 210));
        // QPixmap has no comparison of its own, so the pictures are compared as images.
        QCOMPARE(web.imgWebBack->pixmap().toImage(), ResourcePixmap("Web_Back").toImage());
        // The arrows and pages lie over it.
        QVERIFY(panel.children().indexOf(web.imgWebBack)
                < panel.children().indexOf(web.imgQuorPage));
    }

    // Arrow clicks turn the web in five ticks; before an upload the user's page is skipped.
    void arrowsTurnTheWeb()
    {
        WebPanel p;
        // Sets the position back to -1, so the first right turn below shows position 0, Palvane.
        p.web->EnterSendScreen();
        QStringList captions;
        for (int i = 0; i < 5; ++i) {
            p.click(p.web->imgUploadRight);
            QVERIFY(p.web->timWebAn->isActive());
            p.web->timWebAnTimer();
            QVERIFY(p.shown().isEmpty());  // hidden while it turns
            // WebFrame counts the ticks of the running turn and is 0 when the web is at rest.
            QCOMPARE(p.web->WebFrame, 1);
            // One tick was given above, so four more complete the five.
            QCOMPARE(p.finishTurn(), 4);
            QCOMPARE(p.web->WebFrame, 0);
            QCOMPARE(p.shown().size(), 1);
            captions << p.web->lblMag->text();
        }
        const QString visit = LoadStr(5077);
        // The fifth turn goes from Quorvin at 3 straight to Palvane at 0, which shows that
        // position 4 was skipped.
        QCOMPARE(captions,
                 (QStringList{visit + " Palvane", visit + " Orlet", visit + " Venmire",
                              visit + " Quorvin", visit + " Palvane"}));
        p.click(p.web->imgUploadLeft);
        p.finishTurn();
        // A left turn from 0 comes round to 3 for the same reason.
        QCOMPARE(p.web->PartnerIndex, 3);
        QCOMPARE(p.shown(), QList<int>{3});
    }

    void turnPictures()
    {
        WebPanel p;
        // Each turning frame covers the middle of the web; the last brings the web back.
        const QImage back = p.back->pixmap().toImage();
        p.click(p.web->imgUploadRight);
        p.web->timWebAnTimer();
        const QImage frame1 = p.back->pixmap().toImage();
        QVERIFY(frame1 != back);
        // The strip of 72 pixels at the left edge stays as it was, so the frame is drawn over the
        // web and does not replace the whole picture.
        QCOMPARE(frame1.copy(0, 0, 72, 210), back.copy(0, 0, 72, 210));
        p.finishTurn();
        QCOMPARE(p.back->pixmap().toImage(), back);
    }

    // A left click in the middle of a right turn finishes it to the left, without a restart.
    void directionChangeMidTurn()
    {
        WebPanel p;
        // Set directly to have pages on both sides: a right turn would end at 2, a left turn at 0.
        p.web->PartnerIndex = 1;
        p.click(p.web->imgUploadRight);
        p.web->timWebAnTimer();
        p.web->timWebAnTimer();
        p.click(p.web->imgUploadLeft);
        // The second click changes the direction and leaves the frame count alone.
        QCOMPARE(p.web->WebFrame, 2);
        // Two ticks have passed, so three are left; a restart would need five.
        QCOMPARE(p.finishTurn(), 3);
        // The new position is 1 - 1 = 0, so the direction of the last click decides and the right
        // turn leaves no trace.
        QCOMPARE(p.web->PartnerIndex, 0);
        QVERIFY(!p.web->timWebAn->isActive());
    }

    void arrowPictures()
    {
        WebPanel p;
        const QImage up = ResourcePixmap("Web_LeftUp").toImage();
        const QImage down = ResourcePixmap("Web_LeftDn").toImage();
        QLabel *left = p.web->imgUploadLeft;
        // The other mouse button must not press the arrow down.
        QTest::mousePress(left, Qt::RightButton, {}, QPoint(5, 5));
        QCOMPARE(left->pixmap().toImage(), up);
        QTest::mousePress(left, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(left->pixmap().toImage(), down);
        // Pressing changes the picture only; the turn waits for the release.
        QVERIFY(!p.web->timWebAn->isActive());
        // Released outside: the picture comes back up, and no turn starts.
        QTest::mouseRelease(left, Qt::LeftButton, {}, QPoint(-20, 5));
        // The release has to restore the picture wherever it happens, or the arrow would stay down
        // after the mouse is dragged away.
        QCOMPARE(left->pixmap().toImage(), up);
        QVERIFY(!p.web->timWebAn->isActive());
    }

    void arrowsIdleDuringUploadAnimation()
    {
        WebPanel p;
        bool animating = true;
        // The web asks this at the time of a click, so changing the variable below is enough to
        // free the arrows.
        p.web->UploadAnimating = [&] { return animating; };
        p.click(p.web->imgUploadRight);
        p.click(p.web->imgUploadLeft);
        QVERIFY(!p.web->timWebAn->isActive());
        animating = false;
        p.click(p.web->imgUploadRight);
        QVERIFY(p.web->timWebAn->isActive());
    }

    void screenChanges()
    {
        WebPanel p;
        p.web->UploadSucceeded("http://www.host.example/~me", "/home/u/save/My Page.tkv");
        // The user's page shows at once, without a turn.
        QCOMPARE(p.shown(), QList<int>{4});
        // The user's page has a caption of its own, without a partner's name.
        QCOMPARE(p.web->lblMag->text(), LoadStr(5078));
        // The blank in the document's name is dropped and .tkv becomes .html, which must match the
        // name the page has on the server.
        QCOMPARE(p.web->YourPageAddress, QString("http://www.host.example/~me/MyPage.html"));
        // Leaving hides the user's page; coming back to Send forgets the position, and the
        // first left turn shows the user's page again.
        p.web->ScreenChanged();
        QVERIFY(p.shown().isEmpty());
        p.web->EnterSendScreen();
        QCOMPARE(p.web->PartnerIndex, -1);
        p.click(p.web->imgUploadRight);
        p.finishTurn();
        QCOMPARE(p.shown(), QList<int>{0});
        // Back to -1 once more. That the left turn then reaches 4 shows that the upload is still
        // remembered when the screen is entered again.
        p.web->EnterSendScreen();
        p.click(p.web->imgUploadLeft);
        p.finishTurn();
        QCOMPARE(p.shown(), QList<int>{4});
    }

    void pageClicks()
    {
        WebPanel p;
        // Written after the web was made, so the click below gets this address only if the setting
        // is read at the time of the click.
        QVERIFY(WriteSetting(SettingKey::General, SettingKey::PalvaneAddress,
                             "https://palv.example/x"));
        QVERIFY(
            WriteSetting(SettingKey::General, SettingKey::OrletAddress, "ftp://orlet.example/"));
        // At rest the web shows one page; showing all by hand lets each be clicked without turning
        // to it.
        for (int i = 0; i <= YourPageIndex; ++i)
            p.web->PagePicture(i)->show();
        // The user's page opens nothing before an upload.
        p.click(p.web->imgYourPage);
        QVERIFY(p.browsed.isEmpty());
        p.click(p.web->imgPalvPage);
        p.click(p.web->imgOrletPage);  // not an http address: the default is used
        p.click(p.web->imgVenmPage);
        p.click(p.web->imgQuorPage);
        QCOMPARE(p.browsed,
                 (QStringList{"https://palv.example/x", DefaultOrletAddress, DefaultVenmireAddress,
                              MakerSiteAddress()}));
        p.browsed.clear();
        p.web->UploadSucceeded("http://www.host.example", "/save/Club.tkv");
        p.click(p.web->imgYourPage);
        QCOMPARE(p.browsed, QStringList{"http://www.host.example/Club.html"});
    }

    void addresses()
    {
        QCOMPARE(PalvaneAddress(), QString(DefaultPalvaneAddress));
        QVERIFY(PalvaneAddress().endsWith(".example/r?comefrom=quorvin"));
        QVERIFY(OrletAddress().endsWith(".example/"));
        // Without a setting the address is built from the maker's site.
        QCOMPARE(EditorPageAddress(), MakerSiteAddress() + "/tarvik");
        QVERIFY(WriteSetting(SettingKey::General, SettingKey::EditorPageAddress,
                             "http://up.example/g"));
        // A saved address replaces the whole default, its path included.
        QCOMPARE(EditorPageAddress(), QString("http://up.example/g"));
    }

    void userPageAddress_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QString>("address");
        QTest::newRow("blanks in the name") << "http://h.example/u"
                                            << "/s/My Page.tkv"
                                            << "http://h.example/u/MyPage.html";
        // The slash is not doubled when the URL already ends in one.
        QTest::newRow("slash at the URL's end") << "http://h.example/u/"
                                                << "/s/a.tkv"
                                                << "http://h.example/u/a.html";
        // Of my.site.tkv just .tkv goes; cutting at the first dot would give my.html.
        QTest::newRow("only the last extension") << "http://h.example"
                                                 << "/s/my.site.tkv"
                                                 << "http://h.example/my.site.html";
        // No extension: the dots of the host stay.
        QTest::newRow("no extension") << "http://h.example"
                                      << "/s/Page"
                                      << "http://h.example/Page.html";
        // Blanks are removed inside the URL as well as at its ends, and a document path with
        // backslashes still yields its file name.
        QTest::newRow("blanks in the URL") << " http://h.example/my site "
                                           << "C:\\s\\x.tkv"
                                           << "http://h.example/mysite/x.html";
        // When either part is missing the result is empty, not half an address.
        QTest::newRow("no URL") << ""
                                << "/s/a.tkv"
                                << "";
        QTest::newRow("no document") << "http://h.example"
                                     << ""
                                     << "";
    }

    void userPageAddress()
    {
        QFETCH(QString, url);
        QFETCH(QString, document);
        QFETCH(QString, address);
        QCOMPARE(UserPageAddress(url, document), address);
    }

    void browsable_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("ok");
        QTest::newRow("http") << "http://www.quorvin.example" << true;
        QTest::newRow("https with path") << "https://a.example/p?q=1" << true;
        QTest::newRow("upper-case scheme") << "HTTP://a.example/" << true;
        // Refused because it would open a file on the user's own machine.
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        // This is why the ftp address saved for Orlet in pageClicks gives way to the default.
        QTest::newRow("ftp") << "ftp://a.example/" << false;
        QTest::newRow("no scheme") << "www.a.example" << false;
        // The scheme alone is not enough; there has to be a host.
        QTest::newRow("no host") << "http://" << false;
        QTest::newRow("empty") << "" << false;
    }

    void browsable()
    {
        QFETCH(QString, address);
        QFETCH(bool, ok);
        QCOMPARE(IsBrowsableAddress(address), ok);
    }

    void redirectPage_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "http://www.quorvin.example"
                               << "http://www.quorvin.example";
        // The address stands inside an attribute, where an ampersand is written as an entity; the
        // browser turns it back before following it.
        QTest::newRow("query") << "http://p.example/r?comefrom=quorvin&a=1"
                               << "http://p.example/r?comefrom=quorvin&amp;a=1";
        // A quote or bracket cannot end the attribute or the tag.
        QTest::newRow("quote and brackets") << "http://a.example/x\"><script>"
                                            << "http://a.example/x%22%3E%3Cscript%3E";
        QTest::newRow("blank") << "http://a.example/my page"
                               << "http://a.example/my%20page";
    }

    void redirectPage()
    {
        QFETCH(QString, address);
        QFETCH(QString, written);
        // Compares the whole page, line ends included. The 0 makes the browser go on at once, and
        // the address runs up to the quote that closes the content attribute.
        QCOMPARE(RedirectPageText(address),
                 "<html>\r\n<head><meta http-equiv=\"refresh\" content=\"0; URL=" + written
                     + "\">\r\n<title>Preview</title>\r\n</head>\r\n<BODY>\r\n</body>\r\n"
                       "</html>\r\n\r\n");
    }

    // The redirect page goes into the private temporary folder, is rewritten each time and
    // opened through the desktop's opener.
    void browseOpensRedirectPage()
    {
        // Has to exist before the first BrowseURL, or the page would go to the real opener.
        UrlCatcher urls;
        BrowseURL("http://one.example/");
        BrowseURL("https://two.example/");
        QCOMPARE(urls.opened.size(), 2);
        const QString file = NativePath(GetPreviewFileName());
        QVERIFY(file.startsWith(NativePath(GetTempDir())));
        QCOMPARE(urls.opened[0].toLocalFile(), file);
        QCOMPARE(urls.opened[1].toLocalFile(), file);
        // The closing quote belongs to the check: it shows that nothing follows the address.
        QVERIFY(urls.pages[0].contains("URL=http://one.example/\""));
        QVERIFY(urls.pages[1].contains("URL=https://two.example/\""));
        QCOMPARE(DecodeAnsi(TestEnv::readFile(file)), RedirectPageText("https://two.example/"));
        // In Qt's permission flags 0x0077 covers read, write and execute for the group and for
        // others. None may be set, since the page tells where the user is going.
        QCOMPARE(QFileInfo(NativePath(GetTempDir())).permissions() & 0x0077, 0);
    }

    void browseRefusals()
    {
        UrlCatcher urls;
        {
            // Not a web address: said so, nothing opened.
            TestEnv::MessageAnswers messages({QMessageBox::Ok});
            BrowseURL("file:///etc/passwd");
            QCOMPARE(messages.texts(), QStringList{LoadStr(7600).arg("file:///etc/passwd")});
        }
        {
            // The redirect page cannot be written: said so, nothing opened.
            const QString file = NativePath(GetPreviewFileName());
            // A folder cannot be made where a file of that name lies. The result is not checked,
            // as there may be no file yet.
            QFile::remove(file);
            QVERIFY(QDir().mkpath(file));
            TestEnv::MessageAnswers messages({QMessageBox::Ok});
            BrowseURL("http://a.example/");
            QCOMPARE(messages.texts().size(), 1);
            // Compares just the beginning, because the message goes on after the string.
            QVERIFY(messages.texts().first().startsWith(LoadStr(7602)));
            // Frees the name so that later redirect pages can be written again.
            QVERIFY(QDir().rmdir(file));
        }
        // Covers both cases above, as the catcher lives through the two blocks.
        QVERIFY(urls.opened.isEmpty());
    }

    // Nothing can be started for the page: string 5079.
    void browseWithoutOpener()
    {
        const QByteArray path = qgetenv("PATH");
        // With an empty PATH the desktop's opener program is not found. There is no UrlCatcher
        // here, since it would take the address and the launch would succeed.
        qputenv("PATH", "");
        TestEnv::MessageAnswers messages({QMessageBox::Ok});
        BrowseURL("http://a.example/");
        // Restored before the comparison, because a failing QCOMPARE leaves the function at once
        // and later tests would run without a PATH.
        qputenv("PATH", path);
        QCOMPARE(messages.texts(), QStringList{LoadStr(5079)});
    }
};

// The moc include below serves both UrlCatcher and the test class, since both have Q_OBJECT in
// this .cpp file.
TV_TEST_MAIN(TestRotatingWeb)
#include "tst_rotatingweb.moc"
