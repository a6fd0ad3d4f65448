// The shared string, path, colour and file routines, sounds and pictures.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <optional>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <type_traits>
#include <unistd.h>

#include "tests/EngineEnv.h"
#include "engine/SafeWrite.h"
#include "engine/TextCodec.h"
#include "engine/uUtils.h"

// A success cannot stand for a failure: only TResult::Failure and Failed() make one.
static_assert(!std::is_constructible_v<TValueResult<int>, TResult>);
// Text alone does not turn into a failure. An error message returned by mistake as a bare QString
// has to be wrapped on purpose.
static_assert(!std::is_constructible_v<TFailure, QString>);
// The allowed way round: a TFailure builds a result of another value type, which failuresPassOn
// relies on when it carries a problem from int to QString.
static_assert(std::is_constructible_v<TValueResult<int>, TFailure>);

namespace {
// Named line end characters, so that the rows in replaceAll_data can put a lone CR and a CR LF
// together by concatenation.
const QString CR = QStringLiteral("\r");
const QString LF = QStringLiteral("\n");
}  // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row and reads its columns by name with QFETCH.
// The class has no fields, so what tests can pass to each other is process state: the settings,
// the sound hook and the temporary folder. Tests that change the settings or the hook reset them
// themselves.
class TestUtils : public QObject {
    Q_OBJECT

private slots:
    // One table serves four cutting functions. The column b is read for "mid" alone, where a is a
    // position counted from 1 and b a count; the other rows fill it with 0.
    void cutting_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("s");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mid inside") << "mid"
                                    << "abcdef" << 2 << 3 << "bcd";
        // A start below 1 is moved to 1 and the count stays whole: 0 with count 2 gives "ab", not
        // "a".
        QTest::newRow("mid start before 1") << "mid"
                                            << "abcdef" << 0 << 2 << "ab";
        // The same far below 1: start -5 with count 3 still gives three characters, so the count
        // is not reduced by the distance moved.
        QTest::newRow("mid negative start") << "mid"
                                            << "abcdef" << -5 << 3 << "abc";
        // Position 4 is the first one past a text of three characters; the result is empty rather
        // than an error.
        QTest::newRow("mid start past end") << "mid"
                                            << "abc" << 4 << 1 << "";
        QTest::newRow("mid negative count") << "mid"
                                            << "abc" << 1 << -1 << "";
        QTest::newRow("mid count past end") << "mid"
                                            << "abc" << 2 << 10 << "bc";
        QTest::newRow("left") << "left"
                              << "abc" << 2 << 0 << "ab";
        QTest::newRow("left too many") << "left"
                                       << "abc" << 9 << 0 << "abc";
        QTest::newRow("left negative") << "left"
                                       << "abc" << -1 << 0 << "";
        QTest::newRow("right") << "right"
                               << "abcdef" << 2 << 0 << "ef";
        QTest::newRow("right larger than text") << "right"
                                                << "abc" << 7 << 0 << "abc";
        QTest::newRow("right zero") << "right"
                                    << "abc" << 0 << 0 << "";
        // For this operation a is the number of characters to drop, not to keep: 4 takes ".tkv"
        // off "page.tkv".
        QTest::newRow("dropright") << "dropright"
                                   << "page.tkv" << 4 << 0 << "page";
        QTest::newRow("dropright equal length") << "dropright"
                                                << "abc" << 3 << 0 << "";
        // Dropping more than there is gives an empty text, so callers need not compare lengths
        // first.
        QTest::newRow("dropright longer") << "dropright"
                                          << "abc" << 5 << 0 << "";
        QTest::newRow("dropright zero") << "dropright"
                                        << "abc" << 0 << 0 << "abc";
    }
    void cutting()
    {
        QFETCH(QString, op);
        QFETCH(QString, s);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, expected);
        QString got;
        // The last branch takes whatever is not named before it. A new operation needs its own
        // branch above it, or its rows would test DropRight.
        if (op == "mid")
            got = MidStr(s, a, b);
        else if (op == "left")
            got = LeftStr(s, a);
        else if (op == "right")
            got = RightStr(s, a);
        else
            got = DropRight(s, a);
        QCOMPARE(got, expected);
    }

    // The text in front of the first mark is expected, without the mark itself.
    void beforeStr_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("expected");
        // The mark has no closing bracket, so it would also match a tag with attributes.
        QTest::newRow("found") << "<P>text<BODY>"
                               << "<BODY"
                               << "<P>text";
        // An absent mark returns the whole text, so the result alone does not tell a caller
        // whether the mark was there.
        QTest::newRow("absent gives all") << "abc"
                                          << "x"
                                          << "abc";
        QTest::newRow("mark at position 1 gives empty") << "<BODY>"
                                                        << "<BODY"
                                                        << "";
        QTest::newRow("case counts") << "a<body>"
                                     << "<BODY"
                                     << "a<body>";
        // An empty mark counts as absent. A plain indexOf would find it at 0 and cut the text down
        // to nothing.
        QTest::newRow("empty mark gives all") << "abc"
                                              << ""
                                              << "abc";
    }
    void beforeStr()
    {
        QFETCH(QString, s);
        QFETCH(QString, sub);
        QFETCH(QString, expected);
        QCOMPARE(BeforeStr(s, sub), expected);
    }

    // Positions count from 1 and 0 means not found. The search runs backwards from start, where
    // start 0 stands for the end of the text.
    void lastPos_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<int>("expected");
        // The text is seven characters long once the doubled backslashes of the literal are read
        // as one, so its final backslash is at 7.
        QTest::newRow("occurrence at the end is found") << 0 << "C:\\a\\b\\"
                                                        << "\\" << 7;
        QTest::newRow("last character") << 0 << "abc"
                                        << "c" << 3;
        QTest::newRow("inside") << 0 << "abcabc"
                                << "bc" << 5;
        // "bc" stands at 2 and at 5. The one at 5 lies behind the start of 4, so the answer is 2.
        QTest::newRow("from start") << 4 << "abcabc"
                                    << "bc" << 2;
        // A start beyond the text acts like the end of the text: the later "ab", at 4, is found.
        QTest::newRow("start past end") << 99 << "abcabc"
                                        << "ab" << 4;
        QTest::newRow("absent") << 0 << "abc"
                                << "x" << 0;
        QTest::newRow("longer than text") << 0 << "ab"
                                          << "abc" << 0;
        // An empty search text is not found, although Qt's own searches report a match for one.
        QTest::newRow("empty sub") << 0 << "abc"
                                   << "" << 0;
    }
    void lastPos()
    {
        QFETCH(int, start);
        QFETCH(QString, s);
        QFETCH(QString, sub);
        QFETCH(int, expected);
        QCOMPARE(LastPos(start, s, sub), expected);
    }

    // The rows cover both functions; noCase picks which. They share the rules for an empty search
    // text and for a replacement that holds the search text.
    void replaceAll_data()
    {
        QTest::addColumn<bool>("noCase");
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("repl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("every occurrence") << false << "a-b-c"
                                          << "-"
                                          << "+"
                                          << "a+b+c";
        QTest::newRow("case counts") << false << "aXbx"
                                     << "x"
                                     << "_"
                                     << "aXb_";
        // The replacement contains the CR it replaces. The search has to go on behind the inserted
        // text; going over it again would find the same CR without end.
        QTest::newRow("repl holds find, no loop")
            << false << "a" + CR + LF + "b" << CR << "<BR>" + CR << "a<BR>" + CR + LF + "b";
        // Three backslashes stand before the b. The first two become one, the third is left over,
        // and the resulting pair is not replaced again because there is a single pass.
        QTest::newRow("double backslash one pass") << false << "C:\\a\\\\\\b"
                                                   << "\\\\"
                                                   << "\\"
                                                   << "C:\\a\\\\b";
        // An empty search text leaves the text alone, where QString::replace would insert the
        // replacement between the characters.
        QTest::newRow("empty find") << false << "abc"
                                    << ""
                                    << "x"
                                    << "abc";
        QTest::newRow("empty text") << false << ""
                                    << "a"
                                    << "x"
                                    << "";
        QTest::newRow("no case") << true << "xx%LOGIN%yy%login%"
                                 << "%Login%"
                                 << "joe"
                                 << "xxjoeyyjoe";
        // Just the matches change; the remaining letters keep their case, so the search must not
        // return a lowered copy of the text.
        QTest::newRow("no case keeps rest") << true << "AbC abc"
                                            << "B"
                                            << "-"
                                            << "A-C a-c";
        // Letters are matched without case in ASCII alone. The capital letter with the accent
        // stays, and the small one at the end, an exact match, becomes "e".
        QTest::newRow("no case ascii only")
            << true << QString::fromUtf8("\xc3\x89t\xc3\xa9") << QString::fromUtf8("\xc3\xa9")
            << "e" << QString::fromUtf8("\xc3\x89te");
        // Three matches of either case, two characters each, make six. Inserted letters are not
        // matched again.
        QTest::newRow("no case repl holds find") << true << "aAa"
                                                 << "a"
                                                 << "aa"
                                                 << "aaaaaa";
    }
    void replaceAll()
    {
        QFETCH(bool, noCase);
        QFETCH(QString, s);
        QFETCH(QString, find);
        QFETCH(QString, repl);
        QFETCH(QString, expected);
        // Both functions take the text, the search text and the replacement in the same order.
        QCOMPARE(noCase ? ReplaceAllNoCase(s, find, repl) : ReplaceAll(s, find, repl), expected);
    }

    // The marks are replaced together with what lies between them, so a replacement that should
    // keep the tags has to bring them along, as the "title" row does.
    void replaceBetween_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("startMark");
        QTest::addColumn<QString>("endMark");
        QTest::addColumn<QString>("repl");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both marks") << "a<B>c</B>d"
                                    << "<B>"
                                    << "</B>"
                                    << "X"
                                    << "aXd";
        // With a start mark but no end mark nothing is changed, so an unfinished tag does not cost
        // the rest of the page.
        QTest::newRow("no end mark keeps the text") << "a<B>cd"
                                                    << "<B>"
                                                    << "</B>"
                                                    << "X"
                                                    << "a<B>cd";
        // The end mark is looked for behind the start mark. One that stands earlier in the text
        // does not count.
        QTest::newRow("end mark only before start") << "</B>a<B>cd"
                                                    << "<B>"
                                                    << "</B>"
                                                    << "X"
                                                    << "</B>a<B>cd";
        QTest::newRow("no start mark") << "abc"
                                       << "<B>"
                                       << "</B>"
                                       << "X"
                                       << "abc";
        // One replacement per call: the second pair stays.
        QTest::newRow("first marks only") << "<B>1</B><B>2</B>"
                                          << "<B>"
                                          << "</B>"
                                          << "X"
                                          << "X<B>2</B>";
        QTest::newRow("title") << "<HTML><TITLE>Old</TITLE><BODY>"
                               << "<TITLE>"
                               << "</TITLE>"
                               << "<TITLE>News</TITLE>"
                               << "<HTML><TITLE>News</TITLE><BODY>";
        // With "<BODY" and ">" as marks the whole opening tag is exchanged, whatever attributes it
        // had, and the line breaks around it stay.
        QTest::newRow("body tag") << "<HTML>\r\n<BODY BGCOLOR=#FFFFFF>\r\nx"
                                  << "<BODY"
                                  << ">"
                                  << "<BODY TEXT=#000000>"
                                  << "<HTML>\r\n<BODY TEXT=#000000>\r\nx";
        // An empty end mark means the end of the text: from "<B>" on, "ab<B>cd" becomes "abX".
        QTest::newRow("empty end mark") << "ab<B>cd"
                                        << "<B>"
                                        << ""
                                        << "X"
                                        << "abX";
        // With an empty end mark a missing start mark does not mean "no change", as it does above:
        // the replacement is added at the end.
        QTest::newRow("empty end mark, no start") << "abc"
                                                  << "<B>"
                                                  << ""
                                                  << "X"
                                                  << "abcX";
        // The start mark at the very beginning must not be taken for a missing one; otherwise the
        // result would be "<B>cdX".
        QTest::newRow("empty end mark, start at 1") << "<B>cd"
                                                    << "<B>"
                                                    << ""
                                                    << "X"
                                                    << "X";
    }
    void replaceBetween()
    {
        QFETCH(QString, s);
        QFETCH(QString, startMark);
        QFETCH(QString, endMark);
        QFETCH(QString, repl);
        QFETCH(QString, expected);
        QCOMPARE(ReplaceBetween(s, startMark, endMark, repl), expected);
    }

    // Blanks and control characters go first, then a double quote at either end.
    void stripQuotes_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted") << "\"sun.jpg\""
                                << "sun.jpg";
        // The quotes are not the outermost characters here. They can be recognised only after the
        // tab, the blank and the CR LF around them are gone.
        QTest::newRow("blanks and controls around") << " \t\"a b\"\r\n"
                                                    << "a b";
        QTest::newRow("no quotes") << "  plain "
                                   << "plain";
        // The last character is removed just when it is a quote; cutting one off blindly would
        // give "sun.jp".
        QTest::newRow("opening quote only keeps last") << "\"sun.jpg"
                                                       << "sun.jpg";
        QTest::newRow("single quotes stay") << "'x'"
                                            << "'x'";
        // One quote is the first and the last character at once. Removing it must not go on to
        // take a second character from an empty text.
        QTest::newRow("lone quote") << "\""
                                    << "";
        QTest::newRow("two quotes") << "\"\""
                                    << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void stripQuotes()
    {
        QFETCH(QString, s);
        QFETCH(QString, expected);
        QCOMPARE(StripQuotes(s), expected);
    }

    // The name is searched in any letter case, directly followed by "=". A value in double quotes
    // runs to the closing quote, another one to a blank, a line break or ">".
    void attributeValue_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("attr");
        QTest::addColumn<QString>("expected");
        QTest::newRow("quoted") << "<IMG SRC=\"graphics/sun.jpg\" ALT=\"x\">"
                                << "src"
                                << "graphics/sun.jpg";
        // Inside double quotes a blank belongs to the value, unlike in the unquoted row further
        // down.
        QTest::newRow("quoted with blank") << "<IMG SRC=\"my pics/a b.gif\">"
                                           << "SRC"
                                           << "my pics/a b.gif";
        QTest::newRow("unquoted to >") << "<BODY BACKGROUND=backgrnd/sea.jpg>"
                                       << "background"
                                       << "backgrnd/sea.jpg";
        QTest::newRow("unquoted to blank") << "<IMG SRC=a.gif WIDTH=3>"
                                           << "src"
                                           << "a.gif";
        // A CR ends an unquoted value as a blank does, so tags spread over several lines work.
        QTest::newRow("unquoted to CR") << "<IMG SRC=a.gif\r\nWIDTH=3>"
                                        << "src"
                                        << "a.gif";
        // Single quotes have no meaning here: the value is read as an unquoted one and keeps them.
        QTest::newRow("single quotes stay") << "<IMG SRC='a.gif'>"
                                            << "src"
                                            << "'a.gif'";
        // The search goes by text and takes the first match. "LOWSRC=" contains "SRC=", so its
        // value is returned and the later SRC is not reached.
        QTest::newRow("inside another name") << "<IMG LOWSRC=\"lo.gif\" SRC=\"hi.gif\">"
                                             << "src"
                                             << "lo.gif";
        QTest::newRow("blank before = is no match") << "<IMG SRC = \"a.gif\">"
                                                    << "src"
                                                    << "";
        // The value starts right behind "=" and an unquoted value ends at a blank, so it ends
        // before it has begun.
        QTest::newRow("blank after = gives nothing") << "<IMG SRC= \"a.gif\">"
                                                     << "src"
                                                     << "";
        QTest::newRow("absent") << "<P>"
                                << "src"
                                << "";
        // Without a closing quote the value goes to the end of the text, and its last character
        // must not be cut off as if it were the quote.
        QTest::newRow("open quote to end keeps last char") << "<IMG SRC=\"sun.jpg"
                                                           << "src"
                                                           << "sun.jpg";
        QTest::newRow("nothing after =") << "<IMG SRC="
                                         << "src"
                                         << "";
        // The search ignores case but the value comes from the original text, which matters for
        // file names on a system that tells case apart.
        QTest::newRow("keeps letter case") << "<img src=\"Graphics/Sun.JPG\">"
                                           << "SRC"
                                           << "Graphics/Sun.JPG";
    }
    void attributeValue()
    {
        QFETCH(QString, text);
        QFETCH(QString, attr);
        QFETCH(QString, expected);
        QCOMPARE(GetAttributeValue(text, attr), expected);
    }

    // One table for JoinPath, which joins with a backslash, and JoinURL, which joins with a slash.
    // They differ in how they treat a separator at the start of the second part.
    void joins_data()
    {
        QTest::addColumn<bool>("url");
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");
        // A separator on both sides still gives one backslash in the result.
        QTest::newRow("folder with backslash, name with backslash") << false << "C:\\App\\"
                                                                    << "\\HTMLFiles"
                                                                    << "C:\\App\\HTMLFiles";
        QTest::newRow("plain") << false << "C:\\App"
                               << "HTMLFiles"
                               << "C:\\App\\HTMLFiles";
        // An empty name gives the folder with a backslash at its end, the form in which folders
        // can be put in front of a name.
        QTest::newRow("empty name") << false << "C:\\App"
                                    << ""
                                    << "C:\\App\\";
        QTest::newRow("empty folder") << false << ""
                                      << "x.html"
                                      << "\\x.html";
        // One leading backslash of the name is dropped. Of the two here one is left, next to the
        // one that ends the folder.
        QTest::newRow("only one backslash dropped") << false << "C:\\App\\"
                                                    << "\\\\x"
                                                    << "C:\\App\\\\x";
        // JoinURL keeps a slash at the start of the second part: "pages/" and "/x.html" give two
        // slashes, where JoinPath would have merged them.
        QTest::newRow("url slash kept") << true << "pages/"
                                        << "/x.html"
                                        << "pages//x.html";
        QTest::newRow("url plain") << true << "http://h"
                                   << "x.html"
                                   << "http://h/x.html";
        // A slash at the end of the base is not doubled, so a base with and one without it give
        // the same address.
        QTest::newRow("url base slash") << true << "http://h/"
                                        << "x.html"
                                        << "http://h/x.html";
    }
    void joins()
    {
        QFETCH(bool, url);
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QCOMPARE(url ? JoinURL(a, b) : JoinPath(a, b), expected);
    }

    // A dot counts as the start of an extension only behind the last folder separator, whether
    // that is a backslash or a slash.
    void stripExtension_data()
    {
        QTest::addColumn<QString>("s");
        QTest::addColumn<QString>("expected");
        QTest::newRow("page") << "page.tkv"
                              << "page";
        // Just the last extension goes, so "a.b.c" keeps its inner dot.
        QTest::newRow("last only") << "a.b.c"
                                   << "a.b";
        // The only dot is in the folder name. Cutting there would leave "C:\my" and lose the page.
        QTest::newRow("dot in folder only") << "C:\\my.site\\page"
                                            << "C:\\my.site\\page";
        QTest::newRow("dot in native folder") << "/home/u/my.site/page"
                                              << "/home/u/my.site/page";
        QTest::newRow("folder and name") << "C:\\my.site\\page.tkv"
                                         << "C:\\my.site\\page";
        QTest::newRow("no extension stays") << "readme"
                                            << "readme";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("trailing dot") << "page."
                                      << "page";
    }
    void stripExtension()
    {
        QFETCH(QString, s);
        QFETCH(QString, expected);
        QCOMPARE(StripExtension(s), expected);
    }

    // The first path names a file, not a folder: its last part is left out, and the result leads
    // from its folder to the second path. Paths may mix native slashes with backslashes.
    void relativePaths_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("expected");
        QTest::newRow("below") << "C:\\Site\\HTMLFiles\\x"
                               << "C:\\Site\\HTMLFiles\\graphics\\sun.jpg"
                               << "graphics\\sun.jpg";
        // The common part is C:\Site. One folder, HTMLFiles, has to be left, which gives one "..\"
        // before the rest of the target.
        QTest::newRow("beside") << "C:\\Site\\HTMLFiles\\x"
                                << "C:\\Site\\backgrnd\\sea.jpg"
                                << "..\\backgrnd\\sea.jpg";
        // Drives are compared with their case, so c: and C: count as different and the target
        // comes back as it was given.
        QTest::newRow("drive case differs") << "c:\\site\\x"
                                            << "C:\\site\\y.gif"
                                            << "C:\\site\\y.gif";
        QTest::newRow("empty to") << "C:\\a\\x"
                                  << ""
                                  << "";
        // A first path without a folder gives nothing to start from; the target is returned whole.
        QTest::newRow("short from") << "x"
                                    << "C:\\a"
                                    << "C:\\a";
        // From C:\a\b\c two folders, c and b, are left to reach C:\a.
        QTest::newRow("two up") << "C:\\a\\b\\c\\x"
                                << "C:\\a\\y.gif"
                                << "..\\..\\y.gif";
        // Whole folder names are compared. Going by characters, "HTML" would look like a common
        // start and the result would be a broken "Files\y".
        QTest::newRow("common name prefix is not a folder") << "C:\\Site\\HTML\\x"
                                                            << "C:\\Site\\HTMLFiles\\y"
                                                            << "..\\HTMLFiles\\y";
        QTest::newRow("native program folder") << "/home/u/app\\HTMLFiles\\x"
                                               << "/home/u/app\\HTMLFiles\\graphics\\a.gif"
                                               << "graphics\\a.gif";
        // The folders app and HTMLFiles are left although one is followed by a slash and the other
        // by a backslash. The added steps use backslashes, and the rest of the target keeps its
        // own slash.
        QTest::newRow("native picture elsewhere") << "/home/u/app\\HTMLFiles\\x"
                                                  << "/home/u/Pictures/a.gif"
                                                  << "..\\..\\Pictures/a.gif";
    }
    void relativePaths()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, expected);
        QCOMPARE(MakeRelativePath(from, to), expected);
    }

    // The opposite way: a reference as a page holds it is resolved against the path of that page.
    // The page's own name is not part of the folder searched from.
    void resolvePaths_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ref");
        QTest::addColumn<QString>("expected");
        const QString page = "C:\\App\\HTMLFiles\\My Page.html";
        QTest::newRow("below") << page << "graphics/sun.jpg"
                               << "C:\\App\\HTMLFiles\\graphics\\sun.jpg";
        QTest::newRow("one up") << page << "../pics/a.gif"
                                << "C:\\App\\pics\\a.gif";
        // Two steps up from C:\App\HTMLFiles lead to the root of the drive, where the drive and
        // its backslash must remain.
        QTest::newRow("two up") << page << "../../a.gif"
                                << "C:\\a.gif";
        // A reference with a drive is complete already, so the page has no influence on it.
        QTest::newRow("drive") << page << "D:\\pics\\a.gif"
                               << "D:\\pics\\a.gif";
        QTest::newRow("bare name") << page << "sun.jpg"
                                   << "C:\\App\\HTMLFiles\\\\sun.jpg";
        // Quotes around a reference are removed before it is resolved, so a value taken from a tag
        // with its quotes can be passed on.
        QTest::newRow("quoted") << page << "\"graphics/sun.jpg\""
                                << "C:\\App\\HTMLFiles\\graphics\\sun.jpg";
        // Going up works over both separators: first HTMLFiles goes, then app. What is left of the
        // base keeps its slashes, while those of the reference become backslashes.
        QTest::newRow("native base two up") << "/home/u/app\\HTMLFiles\\p.html"
                                            << "../../x/a.gif"
                                            << "/home/u\\x\\a.gif";
    }
    void resolvePaths()
    {
        QFETCH(QString, base);
        QFETCH(QString, ref);
        QFETCH(QString, expected);
        QCOMPARE(ResolveRelativePath(base, ref), expected);
    }

    // Resolving must undo MakeRelativePath exactly, or a link would point elsewhere after a page
    // is saved and opened. One target lies below the page's folder, the other beside it.
    void relativeRoundTrip()
    {
        const QString page = "C:\\Site\\HTMLFiles\\index.html";
        for (const QString &target : {QString("C:\\Site\\HTMLFiles\\graphics\\sun.jpg"),
                                      QString("C:\\Site\\backgrnd\\sea.jpg")}) {
            const QString rel = MakeRelativePath(page, target);
            QCOMPARE(ResolveRelativePath(page, rel), target);
        }
    }

    // The number holds blue, green and red from high to low, and the HTML form is written red
    // first. With the highest bit set, the low part can be the index of a system colour instead.
    void colour_data()
    {
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<QString>("expected");
        QTest::newRow("black") << 0u << "000000";
        QTest::newRow("silver") << 0xC0C0C0u << "C0C0C0";
        QTest::newRow("red") << 0x0000FFu << "FF0000";
        // Three different bytes show the order: blue FF, green 80 and red 00 come out as 0080FF.
        QTest::newRow("byte order") << 0x00FF8000u << "0080FF";
        // The highest byte, here 1F, takes no part in the result as long as its top bit is clear.
        QTest::newRow("top byte dropped") << 0x1FFFFFFFu << "FFFFFF";
        // The index 0F gives a fixed colour, so pages come out the same whatever the desktop's own
        // colours are.
        QTest::newRow("system button face") << 0x8000000Fu << "C0C0C0";
        QTest::newRow("system window") << 0x80000005u << "FFFFFF";
        QTest::newRow("system highlight") << 0x8000000Du << "000080";
        QTest::newRow("system scroll bar") << 0x80000000u << "C0C0C0";
        QTest::newRow("system info background") << 0x80000018u << "FFFFE1";
        // Index 18 hexadecimal is the last system colour covered by the rows. At 19 the number is
        // read as a plain colour again: red 19, green and blue 0.
        QTest::newRow("past the system colours") << 0x80000019u << "190000";
    }
    void colour()
    {
        QFETCH(quint32, colour);
        QFETCH(QString, expected);
        // The function takes a signed number. The column is unsigned because values from
        // 0x80000000 up do not fit a signed one; the cast keeps the bits.
        QCOMPARE(ColorToHTMLHex(qint32(colour)), expected);
    }

    // Whatever line breaks a file has, the text in memory has CR LF, also behind its last line.
    // Bytes above ASCII are read as windows-1252, and decimal references above ASCII become
    // characters.
    void loadTextFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << "a\r\nb\r\n";
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a\r\nb\r\n";
        QTest::newRow("CR") << QByteArray("a\rb") << "a\r\nb\r\n";
        // Two CRs, like two LFs, are two breaks, so the empty line between them is kept.
        QTest::newRow("mixed and empty lines")
            << QByteArray("a\r\rb\n\nc") << "a\r\n\r\nb\r\n\r\nc\r\n";
        // CR LF is the one pair that counts as a single break. In the reverse order the two
        // characters break the line twice.
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << "a\r\n\r\nb\r\n";
        QTest::newRow("last line gets a break") << QByteArray("abc") << "abc\r\n";
        // The length is passed because a QByteArray made from a plain literal would stop at the
        // NUL, and the row would no longer test it.
        QTest::newRow("NUL ends the text") << QByteArray("ab\0cd\r\nef", 10) << "ab\r\n";
        // No line, no break: an empty file gives an empty text rather than a single CR LF.
        QTest::newRow("empty file") << QByteArray() << "";
        QTest::newRow("windows-1252")
            << QByteArray("caf\xe9\n") << QString::fromUtf8("caf\xc3\xa9\r\n");
        // The digit 5 is written as \x35 because a hex escape in C++ takes in further hex digits,
        // so "\xac5" would be one wrong escape. The last reference lies above 65535 and becomes
        // two QChars.
        QTest::newRow("references above ASCII")
            << QByteArray("caf&#233; &#8364;5 &#128512;")
            << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac\x35 \xf0\x9f\x98\x80\r\n");
        // Ten plain bytes come first, so a reader that takes plain text in blocks of eight meets
        // the special bytes after its first block.
        QTest::newRow("windows-1252 byte after eight plain ones")
            << QByteArray("abcdefghij\x80\x9f\xa0")
            << QString::fromUtf8("abcdefghij\xe2\x82\xac\xc5\xb8\xc2\xa0\r\n");
        // The reference begins at offset 16, right on the border of a block of eight or sixteen
        // bytes.
        QTest::newRow("reference after sixteen plain bytes")
            << QByteArray("0123456789abcdef&#8364;")
            << QString::fromUtf8("0123456789abcdef\xe2\x82\xac\r\n");
        // Forms the writer does not produce: an ASCII character, a leading zero, a hexadecimal
        // number, half of a surrogate pair (55296 is D800) and a missing semicolon. Changing them
        // would alter the page when it is saved.
        QTest::newRow("other references stay as typed")
            << QByteArray("&#65; &#0233; &#x20AC; &#55296; &#233")
            << "&#65; &#0233; &#x20AC; &#55296; &#233\r\n";
        QTest::newRow("windows-1252 and escapes in a script")
            << QByteArray("<script>t=\"\xe9 \\u20AC &#233;\"</script>\n")
            << QString::fromUtf8("<script>t=\"\u00e9 \u20ac &#233;\"</script>\r\n");
    }
    void loadTextFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        QFile f(dir.filePath("page.html"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Closing writes out what is buffered; otherwise LoadTextFile might read an empty file.
        f.close();
        // Old content makes it visible if loading adds to the text or leaves it alone, above all
        // in the row with the empty file.
        QString text = "old";
        // The path ends with a backslash and the name, the form the program uses; LoadTextFile has
        // to turn it into a native one.
        QVERIFY(LoadTextFile(dir.path() + "\\page.html", text));
        QCOMPARE(text, expected);
    }

    // Page files are ASCII: characters above it are references in the markup and the
    // language's own escapes in scripts and styles, where references are not read. Reading
    // gives the characters back for the forms the writer writes; any other form stays as
    // typed, and what is read is written again byte for byte.
    void pageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // Most rows read back what was written. ReadBack is given just where reading yields
        // another text than the one encoded. The literals are taken as UTF-8.
        const auto row = [](const char *Name, const char *Text, const char *Bytes,
                            const char *ReadBack = nullptr) {
            QTest::newRow(Name) << QString::fromUtf8(Text) << QByteArray(Bytes)
                                << QString::fromUtf8(ReadBack ? ReadBack : Text);
        };
        row("markup", "<p title=\"é\">Café € 😀</p>",
            "<p title=\"&#233;\">Caf&#233; &#8364; &#128512;</p>");
        row("script", "<script>document.title = \"Café € 😀\";</script>",
            R"(<script>document.title = "Caf\u00E9 \u20AC \uD83D\uDE00";</script>)");
        // A style escape has no fixed length. The blank behind the digits ends it and belongs to
        // the escape, so reading removes it.
        row("style", "<style>p::before { content: \"é€😀\" }</style>",
            R"(<style>p::before { content: "\E9 \20AC \1F600 " }</style>)");
        // Without the blank, \E91 would be one other character. Where a real blank follows, two
        // stand in the file: the first ends the escape, the second is the text's own.
        row("style escape before a hex digit and a blank", "<style>p{content:\"é1é b\"}</style>",
            R"(<style>p{content:"\E9 1\E9  b"}</style>)");
        // The ">" inside the quoted attribute does not end the start tag, and an end tag may have
        // a blank before its ">". The style has no end tag and reaches to the end of the page.
        row("start tag in any case, with attributes",
            "<SCRIPT type=\"text/javascript\" data-x='a>b'>t=\"é\"</SCRIPT ><StYlE media=all>é",
            R"(<SCRIPT type="text/javascript" data-x='a>b'>t="\u00E9"</SCRIPT ><StYlE media=all>\E9 )");
        // Script and style code in attributes is still markup: references are read there, so they
        // are used instead of the language's escapes.
        row("attributes and text around stay references",
            "é<p onclick=\"t='é'\" style=\"content:'é'\">é</p><script>t='é'</script>é",
            "&#233;<p onclick=\"t='&#233;'\" style=\"content:'&#233;'\">&#233;</p>"
            "<script>t='\\u00E9'</script>&#233;");
        row("tags that only look like scripts",
            "<scripts>é</scripts><!-- <script> -->é<title><script>é</title>"
            "<textarea><style>é</style></textarea><p title=\"<style>\">é",
            "<scripts>&#233;</scripts><!-- <script> -->&#233;<title><script>&#233;</title>"
            "<textarea><style>&#233;</style></textarea><p title=\"<style>\">&#233;");
        // Inside a script or style just its own end tag counts, with its full name. </scriptx> and
        // </styles> are content, and so is </style> within a script.
        row("a script ends at its own end tag",
            "<script>t=\"</scriptx></style>é\"</script>é<style>p{}</styles>é</style >é",
            "<script>t=\"</scriptx></style>\\u00E9\"</script>&#233;<style>p{}</styles>\\E9 "
            "</style >&#233;");
        // After "<!--" an inner <script> pairs with the next </script>, as HTML's rules for
        // scripts say. So the character behind the inner end tag still needs a JavaScript escape.
        row("a script written by a script",
            "<script><!--\ndocument.write(\"<script>t='é'</script>\");é\n--></script>é",
            "<script><!--\ndocument.write(\"<script>t='\\u00E9'</script>\");\\u00E9\n-->"
            "</script>&#233;");
        row("types of script",
            "<script type=module>é</script><script type=\" application/ld+json \">é</script>"
            "<script language=JavaScript1.2>é</script><script type=\"\">é</script>"
            "<script type=\"text/x-template\"><b>é</b></script><script language=vbscript>é"
            "</script><script type=\"text/javascript; charset=utf-8\">é</script>",
            "<script type=module>\\u00E9</script><script type=\" application/ld+json \">"
            "\\u00E9</script><script language=JavaScript1.2>\\u00E9</script><script type=\"\">"
            "\\u00E9</script><script type=\"text/x-template\"><b>&#233;</b></script>"
            "<script language=vbscript>&#233;</script>"
            "<script type=\"text/javascript; charset=utf-8\">&#233;</script>");
        row("a script to the end of the page", "<script>t=\"é", "<script>t=\"\\u00E9");
        // The start tag is not finished, so no script has begun and the character belongs to an
        // attribute.
        row("a tag cut off at the end of the page", "<script title=\"é", "<script title=\"&#233;");
        row("references in scripts and styles are text",
            "<script>t=\"&#233;\"</script><style>p{content:\"&#8364;\"}</style>",
            "<script>t=\"&#233;\"</script><style>p{content:\"&#8364;\"}</style>");
        // Near misses that reading leaves alone: small hex digits, ASCII characters, braces, an
        // escaped backslash, separated surrogates, too few digits, a missing end blank, leading
        // zeros and a number above 10FFFF.
        row("other escapes stay as typed",
            R"(<script>t="\u00e9 \u0041 \u{E9} \\u00E9 \uD83D \uDE00 \u00E"</script>)"
            R"(<style>p{content:"\e9 \E9\41 \0000E9 \7F \E9;\110000 \\E9 "}</style>)",
            R"(<script>t="\u00e9 \u0041 \u{E9} \\u00E9 \uD83D \uDE00 \u00E"</script>)"
            R"(<style>p{content:"\e9 \E9\41 \0000E9 \7F \E9;\110000 \\E9 "}</style>)");
        // Escapes typed in exactly the writer's form cannot be told from written ones. They read
        // as characters, and saving gives the same bytes again.
        row("the writer's escapes typed by hand are their characters",
            R"(<script>t="\u00E9"</script><style>p{content:"\20AC "}</style>)",
            R"(<script>t="\u00E9"</script><style>p{content:"\20AC "}</style>)",
            "<script>t=\"é\"</script><style>p{content:\"€\"}</style>");
        row("escapes outside scripts and styles are text", R"(<p>\u00E9 \E9 </p>)",
            R"(<p>\u00E9 \E9 </p>)");
        row("a backslash before a character above ASCII stands for it",
            "<script>t=\"\\é \\\\é\"</script><style>p{content:\"\\é\"}</style>",
            R"(<script>t="\u00E9 \\\u00E9"</script><style>p{content:"\E9 "}</style>)",
            "<script>t=\"é \\\\é\"</script><style>p{content:\"é\"}</style>");
        QTest::newRow("a lone surrogate is no character")
            << (QStringLiteral("<script>") + QChar(0xD800) + QStringLiteral("</script><style>")
                + QChar(0xDC00) + QStringLiteral("</style>") + QChar(0xD800))
            << QByteArray(R"(<script>\uFFFD</script><style>\FFFD </style>&#65533;)")
            << QString::fromUtf8("<script>\uFFFD</script><style>\uFFFD</style>\uFFFD");
    }
    void pageText()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        const QByteArray written = EncodePage(text);
        QCOMPARE(written, bytes);
        QCOMPARE(DecodePage(written), readBack);
        // What was read must be written as the same bytes, so opening and saving a page without an
        // edit leaves the file unchanged.
        QCOMPARE(EncodePage(readBack), bytes);
    }

    // A missing file counts as success and leaves the text alone. The caller's previous content
    // then serves as the default.
    void loadTextFileMissingKeepsText()
    {
        QTemporaryDir dir;
        QString text = "kept";
        QVERIFY(LoadTextFile(dir.path() + "\\none.html", text));
        QCOMPARE(text, QString("kept"));
    }

    // A file that is there but cannot be read fails, and leaves the text as it was, for root
    // too; a pipe fails at once instead of waiting for someone to write into it.
    void loadTextFileUnreadableFails_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder in its place") << "folder";
        QTest::newRow("pipe in its place") << "pipe";
        if (::geteuid() != 0)  // root reads every file
            QTest::newRow("no right to read") << "locked";
    }
    void loadTextFileUnreadableFails()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        // The name is the same for each kind, so the check that the problem names the file holds
        // for all three.
        const QString path = dir.filePath("locked.html");
        if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        } else if (kind == "pipe") {
            // Opening a pipe for reading normally blocks until a writer opens it, which is the
            // wait this row guards against.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            // The right to write alone remains, so the file exists and can be found but its
            // content cannot be opened for reading.
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        QString text = "kept";
        // The read runs in its own thread so that a blocked one can be timed. The lambda refers to
        // path and text, which must outlive it.
        auto reading = std::async(std::launch::async, [&] { return LoadTextFile(path, text); });
        if (reading.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Blocked in the pipe: a writer that comes and goes ends the read.
            ::close(::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK));
            // The thread has to be finished before QFAIL leaves the slot and destroys the text and
            // folder it works with.
            reading.wait();
            QFAIL("the read waits for the pipe");
        }
        const TResult read = reading.get();
        QVERIFY(!read);
        QVERIFY(read.Problem().contains("locked.html"));
        QCOMPARE(text, QString("kept"));
    }

    void tempFolderIsPrivate()
    {
        const QString dir = GetTempDir();
        // Names are appended directly to the folder, so it must end with its separator.
        QVERIFY(dir.endsWith('\\'));
        // The final backslash goes before the conversion, so that the path names the folder
        // itself.
        const QString native = NativePath(dir.chopped(1));
        struct stat st { };
        // lstat does not follow links, so a link to a folder, which someone else might have put
        // there, fails the next check.
        QCOMPARE(::lstat(QFile::encodeName(native).constData(), &st), 0);
        QVERIFY(S_ISDIR(st.st_mode));
        QCOMPARE(st.st_uid, ::geteuid());
        // Exactly the owner's rights: previews hold the user's pages, and the system's temporary
        // folder is usually shared with others.
        QCOMPARE(int(st.st_mode & 0777), 0700);
        QVERIFY(native != QDir::tempPath());
        QCOMPARE(GetPreviewFileName(), dir + "~tkqpreview.html");
        QCOMPARE(GetTempDir(), dir);  // the same folder for the whole run
        // The preview file can be written there.
        QFile f(NativePath(GetPreviewFileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The folder lives on for the whole run, so the trial file is taken away again.
        f.remove();
    }

    void resourcePictures()
    {
        // An unknown name gives a null pixmap here, while drawing it returns a failure that
        // contains the name.
        const QPixmap missing = ResourcePixmap("NoSuchPicture");
        QVERIFY(missing.isNull());
        QImage canvas(10, 10, QImage::Format_ARGB32);
        QPainter p(&canvas);
        const TResult drawn = DrawResourceBitmap(p, "NoSuchPicture", 0, 0);
        QVERIFY(!drawn);
        QVERIFY(drawn.Problem().contains("NoSuchPicture"));

        // A shipped picture comes at its own size, also when named in another case.
        const QPixmap para = ResourcePixmap("Para");
        QVERIFY(!para.isNull());
        QCOMPARE(para.size(), QSize(95, 22));
        QCOMPARE(ResourcePixmap("para").size(), QSize(95, 22));
        QImage target(200, 100, QImage::Format_ARGB32);
        // From a fully transparent image, a painted pixel can be told by its alpha value.
        target.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixels of the image are read.
            QPainter tp(&target);
            QVERIFY(DrawResourceBitmap(tp, "Para", 50, 40));
        }
        bool painted = false;
        // The area is where the picture must land: 50 + 95 = 145 across and 40 + 22 = 62 down. One
        // visible pixel is enough, since parts of the picture may be transparent.
        for (int y = 40; y < 62 && !painted; ++y)
            for (int x = 50; x < 145 && !painted; ++x)
                painted = qAlpha(target.pixel(x, y)) != 0;
        QVERIFY(painted);
        // A point outside that area stays untouched.
        QCOMPARE(qAlpha(target.pixel(10, 10)), 0);
    }

    // What is played, by the setting General/PlaySounds and the sound's name.
    void sounds_data()
    {
        QTest::addColumn<QString>("setting");  // "" leaves the value missing
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("played");  // the resource played; "" for none
        QTest::newRow("missing value") << ""
                                       << "wavClick1"
                                       << "";
        QTest::newRow("No") << "No"
                            << "wavClick1"
                            << "";
        // Just the exact word "Yes" turns sounds on; the value is compared with its case.
        QTest::newRow("other case than Yes") << "yes"
                                             << "wavClick1"
                                             << "";
        QTest::newRow("Yes") << "Yes"
                             << "wavClick1"
                             << ":/sounds/wavClick1.wav";
        // The path reported has the spelling of the resource, not that of the call, because
        // resource paths tell case apart.
        QTest::newRow("name in another case") << "Yes"
                                              << "WAVSHRED"
                                              << ":/sounds/wavShred.wav";
        QTest::newRow("missing sound") << "Yes"
                                       << "NoSuchSound"
                                       << "";
    }
    void sounds()
    {
        QFETCH(QString, setting);
        QFETCH(QString, name);
        QFETCH(QString, played);
        // Settings left by an earlier row would otherwise supply a value in the row where it must
        // be missing.
        TestEnv::resetUserData();
        if (!setting.isEmpty())
            QVERIFY(WriteSetting("General", "PlaySounds", setting));
        QStringList started;
        // The hook receives the path of a sound as it starts, which makes the result visible
        // without an audio device.
        SetSoundHook([&started](const QString &path) { started << path; });
        // A failing check returns from the slot at once. The guard still removes the hook, which
        // would otherwise keep a reference to the destroyed list.
        const auto unhook = qScopeGuard([] { SetSoundHook({}); });
        PlaySoundRes(name);
        // Comparing whole lists also catches a sound started twice, or one started when none
        // should be.
        QCOMPARE(started, played.isEmpty() ? QStringList() : QStringList{played});
        if (!played.isEmpty()) {
            // A real sound: a WAVE file among the resources.
            const QByteArray wav = TestEnv::readFile(played);
            QVERIFY(wav.startsWith("RIFF"));
            // In a WAVE file the four bytes between "RIFF" and "WAVE" hold a size, so the second
            // word begins at offset 8.
            QCOMPARE(wav.mid(8, 4), QByteArray("WAVE"));
        }
    }

    // Sounds in quick succession, also without an audio device: each one that exists starts,
    // cutting off the one before.
    void soundsInSuccession()
    {
        TestEnv::resetUserData();
        QVERIFY(WriteSetting("General", "PlaySounds", "Yes"));
        QStringList started;
        SetSoundHook([&started](const QString &path) { started << path; });
        const auto unhook = qScopeGuard([] { SetSoundHook({}); });
        // The unknown name comes in the middle to show that it does not stop the sounds after it,
        // and wavClick1 comes again to show that a repeated sound starts anew.
        for (const char *sound : {"wavClick1", "wavShred", "NoSuchSound", "wavClick1"})
            PlaySoundRes(sound);
        QCOMPARE(started,
                 QStringList({":/sounds/wavClick1.wav", ":/sounds/wavShred.wav",
                              ":/sounds/wavClick1.wav"}));
    }

    // A failure passes from one result form to another unchanged; a value is no failure.
    void failuresPassOn()
    {
        const TResult failed = TResult::Failure("the disk is full");
        // Failed() hands on the problem without a value, so it fits a result of another type;
        // Outcome() below turns a value result into a plain one.
        const TValueResult<int> value = failed.Failed();
        QVERIFY(!value);
        QCOMPARE(value.Problem(), QString("the disk is full"));
        const TValueResult<QString> chained = value.Failed();
        QVERIFY(!chained);
        QCOMPARE(chained.Problem(), QString("the disk is full"));
        const TResult outcome = value.Outcome();
        QVERIFY(!outcome);
        QCOMPARE(outcome.Problem(), QString("the disk is full"));
        // A bare value makes a successful result, so functions can simply return it.
        const TValueResult<int> three = 3;
        QVERIFY(three.Outcome());
        QVERIFY(three.Problem().isEmpty());
    }

    // A write replaces the file whole, keeping its permissions, or fails, leaving the old
    // file as it was, and says why; no temporary file is left either way. Any name the
    // folder takes can be written again.
    void writeFileAtomic_data()
    {
        QTest::addColumn<QString>("target");   // below the temporary folder
        QTest::addColumn<QString>("before");   // "", "file", "folder" or "link" (to "real.html")
        QTest::addColumn<int>("mode");         // permissions of the file there before
        QTest::addColumn<qint64>("limit");     // file size limit; 0 for none
        QTest::addColumn<QString>("problem");  // "" for success
        // The limit depends on the file system. It is asked for the folder in which QTemporaryDir
        // creates the test folders.
        const qsizetype longest = LongestFileName(QDir::tempPath());
        const QString ok;
        QTest::newRow("new file") << "page.html"
                                  << "" << 0 << qint64(0) << ok;
        QTest::newRow("replaces, keeps its permissions") << "page.html"
                                                         << "file" << 0640 << qint64(0) << ok;
        QTest::newRow("replaces a private file") << "page.html"
                                                 << "file" << 0600 << qint64(0) << ok;
        QTest::newRow("through a link") << "page.html"
                                        << "link" << 0644 << qint64(0) << ok;
        QTest::newRow("no such folder") << "missing/page.html"
                                        << "" << 0 << qint64(0) << qt_error_string(ENOENT);
        QTest::newRow("folder in its place")
            << "page.html"
            << "folder" << 0 << qint64(0) << qt_error_string(EISDIR);
        // The limit of 1000 bytes stops the write of 4000 part way, which stands in for a disk
        // that fills up.
        QTest::newRow("full disk") << "page.html"
                                   << "file" << 0644 << qint64(1000) << LoadStr(7113);
        // 248 + 4 = 252 bytes. A temporary name made by adding a longer suffix to this one would
        // pass the 255 bytes many file systems allow.
        QTest::newRow("252 bytes, replaced") << QString(248, 'a') + ".tkv"
                                             << "file" << 0644 << qint64(0) << ok;
        QTest::newRow("longest name, replaced") << QString(longest - 4, 'b') + ".tkv"
                                                << "file" << 0644 << qint64(0) << ok;
        QTest::newRow("longest name, new") << QString(longest - 4, 'c') + ".tkv"
                                           << "" << 0 << qint64(0) << ok;
        const QString e = QString::fromUtf8("\xc3\xa9");
        // The limit counts bytes, not letters. With 255, (255 - 5) / 2 = 125 letters take 250
        // bytes and ".html" the other 5; an odd remainder is filled with one "d".
        QTest::newRow("longest name in two-byte letters, replaced")
            << e.repeated((longest - 5) / 2) + QString((longest - 5) % 2, 'd') + ".html"
            << "file" << 0644 << qint64(0) << ok;
        // One byte over the limit: longest - 3 + 4 = longest + 1. The system's own error text is
        // expected.
        QTest::newRow("name too long") << QString(longest - 3, 'f') + ".tkv"
                                       << "" << 0 << qint64(0) << qt_error_string(ENAMETOOLONG);
    }
    void writeFileAtomic()
    {
        QFETCH(QString, target);
        QFETCH(QString, before);
        QFETCH(int, mode);
        QFETCH(qint64, limit);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.path() + "/" + target;
        // What the target names: the file itself, or the file behind the link.
        const QString file = before == "link" ? dir.path() + "/real.html" : path;
        if (before == "folder")
            QVERIFY(QDir().mkdir(path));
        if (before == "file" || before == "link") {
            QVERIFY(TestEnv::writeFile(file, "old"));
            // Set explicitly, because the permissions at creation depend on the umask of the
            // process.
            QVERIFY(::chmod(QFile::encodeName(file).constData(), mode_t(mode)) == 0);
        }
        if (before == "link")
            QVERIFY(QFile::link("real.html", path));
        // The permissions any new file gets here.
        const QString fresh = dir.path() + "/fresh";
        QVERIFY(TestEnv::writeFile(fresh, ""));
        // Gives the mode with the file type, or -1 if there is nothing. It looks at a link itself,
        // not at its target.
        const auto modeOf = [](const QString &F) {
            struct stat st { };
            return ::lstat(QFile::encodeName(F).constData(), &st) == 0 ? int(st.st_mode) : -1;
        };
        // Taken before the write, with hidden and system entries, so a leftover temporary file
        // shows up even if its name begins with a dot.
        const QStringList entries =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);

        const QByteArray bytes(4000, 'x');
        TResult written;
        {
            // The limit is set only for rows that have one and ends with this block, so it does
            // not touch the checks that follow.
            std::optional<TestEnv::FileSizeLimit> full;
            if (limit)
                full.emplace(rlim_t(limit));
            written = WriteFileAtomic(path, bytes);
        }
        QCOMPARE(written.Ok(), problem.isEmpty());
        QCOMPARE(written.Problem(), problem);
        // A folder has no content to compare. Otherwise a failure must leave "old", or nothing
        // where no file was before.
        if (before != "folder")
            QCOMPARE(TestEnv::readFile(file),
                     problem.isEmpty()      ? bytes
                         : before.isEmpty() ? QByteArray()
                                            : QByteArray("old"));
        // No temporary file left; a link stays a link.
        QStringList after = entries;
        // Just a successful write to a new name may add an entry, and it must be that name.
        if (problem.isEmpty() && before.isEmpty())
            after << target;
        // Appending broke the order, and the list it is compared with is sorted by name.
        after.sort();
        QCOMPARE(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Name),
            after);
        // Replacing the link itself with a new file would also give the right content through this
        // path, so the link is checked separately.
        QCOMPARE(QFileInfo(path).isSymLink(), before == "link");
        // A replaced file keeps its mode. A new one gets what the umask gave the file "fresh", not
        // the tighter rights a temporary file often has.
        if (problem.isEmpty())
            QCOMPARE(modeOf(file) & 0777, before.isEmpty() ? modeOf(fresh) & 0777 : mode);
    }
};

// The generated moc file is included below because the class with Q_OBJECT is defined in this
// source file rather than in a header.
TV_ENGINE_TEST_MAIN(TestUtils)
#include "tst_utils.moc"
