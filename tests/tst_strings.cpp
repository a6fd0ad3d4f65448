// The string table: every number the program uses is there, texts exact to the character.

#include <QtTest>

#include "tests/EngineEnv.h"
#include "engine/uUtils.h"

// Checks the numbered texts from both ends: what LoadStr returns for a number, and how
// ParseStringTable turns the table's raw lines into those texts. The early tests ask LoadStr for
// whole ranges and for exact wordings, while a small table written in the code pins down the
// parsing rules one by one. The last test joins the two by parsing the built-in table itself and
// comparing each entry with LoadStr. The tests share no state, so they can run in any order.
class TestStrings : public QObject {
    Q_OBJECT

private slots:
    // Gaps are gathered first and reported together, so one run names every missing number instead
    // of stopping at the first. LoadStr gives an empty string for an unknown number, so an entry
    // with an empty text counts as missing here too.
    void everyNumberPresent()
    {
        // Both ends are included: {100, 104} checks five numbers. The ranges add up to 212
        // numbers, fewer than the 250 the table must exceed below, so a number outside them can
        // vanish without failing this test.
        const QList<QPair<int, int>> ranges = {
            {0, 35},    {100, 104},   {200, 212},   {500, 525},   {600, 629},
            {699, 702}, {1000, 1004}, {1100, 1103}, {1200, 1202}, {5000, 5085}};
        QStringList missing;
        for (const auto &r : ranges)
            for (int n = r.first; n <= r.second; ++n)
                if (LoadStr(n).isEmpty())
                    missing << QString::number(n);
        QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(' ')));
        // An unknown number is not an error but an empty string: 36 lies one past the first range,
        // -1 below the table and 99999 far above it.
        QCOMPARE(LoadStr(36), QString());
        QCOMPARE(LoadStr(-1), QString());
        QCOMPARE(LoadStr(99999), QString());
    }

    // QtTest pairs this with exactTexts() by the _data suffix and runs that test once per row. The
    // rows favour texts with details that are easily lost: blanks at either end, double blanks,
    // apostrophes, quotes and backslashes.
    void exactTexts_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("next") << 0 << "Next >&>";
        QTest::newRow("back") << 1 << "&<< Back";
        QTest::newRow("left") << 13 << "Left";
        QTest::newRow("thickest") << 17 << "6 (Thickest)";
        QTest::newRow("largest") << 23 << "1 (Largest)";
        QTest::newRow("smallest") << 28 << "6 (Smallest)";
        QTest::newRow("apostrophe") << 30 << "Don't show this screen again.";
        QTest::newRow("none") << 31 << "[None]";
        QTest::newRow("font") << 32 << "Arial";
        QTest::newRow("untitled") << 33 << "Untitled";
        QTest::newRow("page title") << 104 << "Tarvik Velmora Version 1.0 Document";
        // The closing blank belongs to the text, so this row fails if the parser or LoadStr ever
        // trims.
        QTest::newRow("trailing blank 204") << 204 << "Connecting to ";
        QTest::newRow("apostrophe 205") << 205 << "Couldn't change to the specified directory.";
        QTest::newRow("two blanks 212")
            << 212 << "Couldn't log in.  Please check that the Login and Password are correct.";
        QTest::newRow("two blanks 503") << 503 << "To add a style to your list, click  NEXT.";
        // Neighbouring literals are joined without a separator, so the blank that ends each piece
        // is part of the expected text.
        QTest::newRow("trailing blank 601")
            << 601
            << "A Server is a computer that is connected to the internet. This is the computer "
               "that you 'Logon' to when you are surfing. Apart from this, there is nothing all "
               "that special about a Server. ";
        QTest::newRow("server address example")
            << 606
            << "Enter the Server address. Usually this address is of the form:   ftp.example.net";
        QTest::newRow("quotes inside 614")
            << 614
            << "To edit a server in the list below, select  the server and then click the Next "
               "button. The order of the servers in the list below, will be the same in as the "
               "Server List in \"Upload to Host\"";
        QTest::newRow("leading apostrophe 625")
            << 625 << "'Please enter the name of your GeoCities neighbourhood: (e.g. SoHo/Studios)";
        QTest::newRow("quoted names 701")
            << 701
            << "If this is your first Web Page, and you want it to be the default page that "
               "people see when they visit your Web Site, you should save this file under the "
               "name 'Index'. This will create a file called 'Index.html' on your Web "
               "Server.";
        QTest::newRow("leading blank 5002") << 5002 << " WWW Server to Upload to:";
        QTest::newRow("two blanks 5004")
            << 5004
            << "Now that you have completed your Web Page, you can upload it to your Web "
               "Server.  Once you have chosen your WWW server to upload to, simply click on the "
               "flashing Web Page and your page will be transferred to the internet.";
        QTest::newRow("trailing blank 5019")
            << 5019
            << "You can align this block of text to the left, center or right of the page. Just "
               "enter your paragraph text in the field below. ";
        QTest::newRow("two blanks 5043")
            << 5043
            << "People often use H1 (the biggest size) headings at the start, then smaller ones "
               "for the rest.  But you can use different sizes for any effects you want, "
               "anywhere you want.";
        QTest::newRow("apostrophe and trailing blank 602")
            << 602
            << "If you don't know the address of your server, or are confused by all this "
               "terminology, then press the HELP button. ";
        QTest::newRow("two blanks and single quotes 628")
            << 628
            << "If you can't see your  ISP in the list below, choose 'Common' (the first item in "
               "the list).  Tarvik Velmora will try to configure your details to work with most "
               "common ISP configurations.";
        QTest::newRow("quoted words 1101")
            << 1101
            << "If you make changes to your HTML directly, they will appear in your Web Page. "
               "However, if you move back to 'Build Your Page', these changes will be lost.";
        QTest::newRow("leading blank 5051")
            << 5051
            << " When readers of your page click on this link, it pops up an e-mail screen "
               "pre-addressed to you or anyone you choose.";
        QTest::newRow("trailing blank 5077") << 5077 << "Click the logo to visit ";
        QTest::newRow("no trailing blank 5080")
            << 5080 << "Are you sure you want to delete the Tarvik Velmora file";
        // After C++ escaping, the list at the end is nine characters, starting with a single
        // backslash and holding a single double quote.
        QTest::newRow("backslash and quote 5082")
            << 5082
            << "A Web Page name cannot contain any of the following characters : \\/:*?\"<>|";
        QTest::newRow("hand-over 5084")
            << 5084
            << "Tarvik Velmora was unable to communicate with Tarvik Professional 4. Please "
               "re-start both programs.";
    }
    void exactTexts()
    {
        QFETCH(int, number);
        QFETCH(QString, text);
        QCOMPARE(LoadStr(number), text);
    }

    // Each line of the sample stands for one rule. In the C++ source "\\n" puts a backslash and an
    // n into the table, while "\n" really ends the line.
    void tableFormat()
    {
        const auto table = ParseStringTable("# comment\r\n"
                                            "\n"
                                            "1\tline\\none\\ntwo\r\n"
                                            "2\ta\\tb\\\\c\\q \n"
                                            "3\t  blanks  \n"
                                            "4\t\n"
                                            "x\tnot a number\n"
                                            "5 no tab\n"
                                            "6\tfirst\n"
                                            "6\tsecond\n"
                                            "7\t''Index'' isn't '''''' or '''\n");
        // The written escape becomes a carriage return plus line feed, while the real carriage
        // return before the line end is dropped: the text stops at "two".
        QCOMPARE(table.value(1), QString("line\r\none\r\ntwo"));
        // An unknown escape such as \q keeps its backslash, and the blank before the line end
        // stays.
        QCOMPARE(table.value(2), QString("a\tb\\c\\q "));
        QCOMPARE(table.value(3), QString("  blanks  "));
        // Number 4 exists with an empty text. Only contains() can tell that from a missing number,
        // as value() is empty for both.
        QVERIFY(table.contains(4) && table.value(4).isEmpty());
        QVERIFY(!table.contains(5));
        // When a number appears twice, the first line wins.
        QCOMPARE(table.value(6), QString("first"));
        // Pairs are halved from left to right and a single apostrophe stays: six become three, and
        // three become two, one from the pair and one left over.
        QCOMPARE(table.value(7), QString("'Index' isn't ''' or ''"));
        // Entries 1, 2, 3, 4, 6 and 7 remain. The comment, the blank line, the "x" line, the line
        // without a tab and the second 6 add nothing.
        QCOMPARE(table.size(), 6);
    }

    // Two apostrophes in the table are one in the text: no text the program shows holds two.
    void noTextHoldsADoubledApostrophe()
    {
        QFile file(":/strings/strings.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QHash<int, QString> table = ParseStringTable(QString::fromUtf8(file.readAll()));
        // Without a lower bound, an empty table would skip the loop and pass.
        QVERIFY(table.size() > 250);
        QStringList doubled;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            QCOMPARE(LoadStr(it.key()), it.value());
            // Because pairs are halved, a doubled apostrophe in a parsed text means three or more
            // in a row in the table.
            if (it.value().contains("''"))
                doubled << QString::number(it.key()) + ": " + it.value();
        }
        QVERIFY2(doubled.isEmpty(), qPrintable(doubled.join('\n')));
    }
};

// Q_OBJECT in a .cpp file needs its generated .moc included after the class, or the test does not
// link.
TV_ENGINE_TEST_MAIN(TestStrings)
#include "tst_strings.moc"
