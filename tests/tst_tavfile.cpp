// Document and template files: the byte layout, round trips, versions and damaged files.

#include <QtTest>

#include "engine/TavFile.h"
#include "tests/EngineEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

// Numbers in the file are little-endian, so the strings given here are in file order: "05000000"
// is 5, "FEFFFFFF" is -2 and "FFFFFFFF" is -1.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

using TestEnv::para;

// Records what the reader hands to the main window.
class FakeView : public IMainView {
public:
    // These lists keep the order and the number of calls, so a test can tell "called once with
    // this" from "called twice" or "not called". init() empties them by assigning a fresh
    // FakeView.
    QStringList styleNames, titles;
    QList<int> loaded;
    void ShowParaBlock() override { }
    void ShowLinkBlock() override { }
    void ShowImageBlock() override { }
    void ShowHeadingBlock() override { }
    void ShowEmailBlock() override { }
    void ShowLineBlock() override { }
    void ShowBlankPanel() override { }
    void DestroyTiles() override { }
    void ResetColumnScrollBar() override { }
    void LoadChunk(int index, bool) override { loaded << index; }
    void SelectStyleByName(const QString &name) override { styleNames << name; }
    QString SelectedStyleName() override { return style; }
    void SetTitleBox(const QString &text) override { titles << text; }
    bool MakePageThumbnail(const QString &) override { return thumbnailWorks; }
    // Set by a test to choose what SelectedStyleName() answers while a document is being saved. An
    // empty string stands for no selection.
    QString style;
    bool thumbnailWorks = true;
};

// The worked example: no Style, title "Hi", a centred paragraph "Yo" with a line break, an
// e-mail block to "x" with the link text "Mail".
QByteArray workedExample()
{
    // A string is stored as its length less one, then its bytes: "[None]" has 6 characters and
    // gets 5, and an empty string is -1 with no bytes. The parts are 23 bytes of marker and
    // version, 10 of style, 6 of title, 4 of block count, 15 for the paragraph, 30 for the e-mail
    // block and 38 for the ending, 126 in all. In the e-mail record the address comes before the
    // other texts, unlike the argument order of TestEnv::email.
    return QByteArray("Tarvik Velmora File1.50") + hex("05000000") + "[None]" + hex("01000000")
        + "Hi" + hex("02000000") + hex("00000000") + hex("01000000") + "Yo" + hex("02000000")
        + hex("01") + hex("04000000") + hex("00000000") + "x" + hex("FFFFFFFF") + hex("03000000")
        + "Mail" + hex("FFFFFFFF") + hex("00000000") + hex("00") + hex("04000000FFFFFFFF")
        + "End of Tarvik Velmora File >=)";
}

TChunkList workedExampleBlocks()
{
    // Must describe the same page as workedExample(), because one test compares the two byte by
    // byte. A change to either has to be made in both.
    TChunkList chunks;
    chunks.push_back(para("Yo", TAlign::Center, 1));
    chunks.push_back(TestEnv::email("", "x", "Mail", ""));
    return chunks;
}

// Every kind with every field set, texts chosen to catch swapped fields.
TChunkList everyKind()
{
    // Other tests count on this order and on there being six blocks: the link is second, the image
    // third and the line last. damaged_data() and goodFileAfterBadOneLoadsWhole() also search for
    // the bytes of the image and line records, so a new block or a changed text there means new
    // numbers in those tests.
    TChunkList chunks;
    chunks.push_back(para("Line one\r\nLine two \xE9\xFC", TAlign::Right, 1));
    chunks.push_back(
        TestEnv::link("pre", "http://example.org/a?b=1&c=2", "text", "post", TAlign::Left, 1));
    chunks.push_back(TestEnv::image("graphics\\sun.jpg", "40", "60", "Sun \u20AC", "home.html",
                                    TAlign::Center, 0));
    // beyond Windows-1252
    chunks.push_back(
        TestEnv::heading("2 (Larger)", QString::fromUtf8("Grüße \u4E16\u754C"), TAlign::Center));
    chunks.push_back(TestEnv::email("Write to", "me@example.org", "me", "today", TAlign::Right, 1));
    chunks.push_back(TestEnv::line("50", "2 (Thinner)"));
    return chunks;
}

void compareChunks(const TChunkList &a, const TChunkList &b)
{
    // Equal sizes are checked first because the loop indexes b by a's size. A failing QCOMPARE
    // leaves only this function, so the calling test runs on after it, although it is reported as
    // failed.
    QCOMPARE(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const TWebChunk &x = *a[i], &y = *b[i];
        // The kinds have to match before the switch, since the cases pick the member to follow in
        // both blocks from x.Kind alone.
        QCOMPARE(x.Kind, y.Kind);
        switch (x.Kind) {
        case TBlockKind::Para:
            QCOMPARE(x.Para->Text, y.Para->Text);
            QCOMPARE(x.Para->Align, y.Para->Align);
            QCOMPARE(x.Para->LineBreak, y.Para->LineBreak);
            break;
        case TBlockKind::Link:
            QCOMPARE(x.Link->PreText, y.Link->PreText);
            QCOMPARE(x.Link->URL, y.Link->URL);
            QCOMPARE(x.Link->LinkText, y.Link->LinkText);
            QCOMPARE(x.Link->PostText, y.Link->PostText);
            QCOMPARE(x.Link->Align, y.Link->Align);
            QCOMPARE(x.Link->LineBreak, y.Link->LineBreak);
            break;
        case TBlockKind::Image:
            QCOMPARE(x.Image->FileName, y.Image->FileName);
            QCOMPARE(x.Image->Height, y.Image->Height);
            QCOMPARE(x.Image->Width, y.Image->Width);
            QCOMPARE(x.Image->AltText, y.Image->AltText);
            QCOMPARE(x.Image->LinkURL, y.Image->LinkURL);
            QCOMPARE(x.Image->Align, y.Image->Align);
            QCOMPARE(x.Image->LineBreak, y.Image->LineBreak);
            break;
        case TBlockKind::Heading:
            QCOMPARE(x.Heading->Size, y.Heading->Size);
            QCOMPARE(x.Heading->Text, y.Heading->Text);
            QCOMPARE(x.Heading->Align, y.Heading->Align);
            break;
        case TBlockKind::Email:
            QCOMPARE(x.Email->PreText, y.Email->PreText);
            QCOMPARE(x.Email->Address, y.Email->Address);
            QCOMPARE(x.Email->LinkText, y.Email->LinkText);
            QCOMPARE(x.Email->PostText, y.Email->PostText);
            QCOMPARE(x.Email->Align, y.Email->Align);
            QCOMPARE(x.Email->LineBreak, y.Email->LineBreak);
            break;
        case TBlockKind::Line:
            QCOMPARE(x.Line->Width, y.Line->Width);
            QCOMPARE(x.Line->Thickness, y.Line->Thickness);
            break;
        case TBlockKind::None:
            // A block with no kind has no fields to compare, so it counts as a failure and is not
            // passed over as equal.
            QFAIL("a block without a kind");
        }
    }
}

// The marker takes 19 bytes and the version 4, so whatever follows starts at offset 23. Nothing
// else is added, which lets a test go on with any bytes it likes.
QByteArray header(const char *version) { return QByteArray("Tarvik Velmora File") + version; }

}  // namespace

// Qt Test runs init() before and cleanup() after each test and each data row, and a slot ending in
// _data supplies the rows for the test of that name. The page itself is global (ChunkList,
// PageTitle, MainView), so tests stay independent only because init() resets it.
class TestTavFile : public QObject {
    Q_OBJECT

    FakeView view;
    // One folder serves the whole run and goes away with the test object. Some names, such as
    // page.tkv and bad.tkv, are used by more than one test, so a test writes its file before it
    // reads it. missing.tkv must not be created by any of them.
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.path() + "/" + name; }

private slots:
    void init()
    {
        // Assigning a new FakeView replaces the contents of view and not its address, so the
        // pointer set here stays right. It also turns thumbnailWorks back on after a test that
        // switched it off.
        MainView = &view;
        view = FakeView();
        ChunkList.clear();
        // A title that no test file contains, so that a test can see whether a load left PageTitle
        // alone.
        PageTitle = "Default";
    }
    void cleanup() { MainView = nullptr; }

    void primitives()
    {
        // Fourteen bytes are expected: -1 for the empty string, 0 and one character for "a", four
        // for -2 and one for 0xAB.
        TavWriter w;
        w.WriteLenStr("");
        w.WriteLenStr("a");
        w.WriteInt32(-2);
        w.WriteByte(0xAB);
        QCOMPARE(w.bytes(), hex("FFFFFFFF") + hex("00000000") + "a" + hex("FEFFFFFF") + hex("AB"));

        TavReader r(w.bytes());
        QCOMPARE(r.ReadLenStr(), QString());
        QCOMPARE(r.ReadLenStr(), QString("a"));
        QCOMPARE(r.ReadInt32(), -2);
        QCOMPARE(r.ReadByte(), quint8(0xAB));
        QVERIFY(!r.failed());
        // Reading the last byte is no failure, as the check above shows. Only this further read,
        // past the end, sets failed().
        r.ReadByte();
        QVERIFY(r.failed());
    }

    void lengthPastTheEndFails()
    {
        // The stored length is 0x7FFFFFFF. Adding the one that the format leaves out gives a
        // number too large for a signed 32-bit integer, so this covers overflow as well as a
        // length beyond the data.
        TavReader r(hex("FFFFFF7F") + "abc");  // claims 2^31 characters
        QCOMPARE(r.ReadLenStr(), QString());
        QVERIFY(r.failed());
        QCOMPARE(r.ReadInt32(), 0);  // nothing more is read once failed
    }

    void workedExampleToTheByte()
    {
        const TChunkList chunks = workedExampleBlocks();
        const QByteArray bytes = EncodeDocument("[None]", "Hi", chunks);
        // The size is compared first because a wrong total points to a missing or extra field more
        // plainly than a difference somewhere in the bytes.
        QCOMPARE(bytes.size(), 126);
        QCOMPARE(bytes, workedExample());
    }

    void emptyPageLayout()
    {
        const QByteArray bytes = EncodeDocument("[None]", "Hi", TChunkList());
        // The 73 bytes are those that do not depend on the texts: 23 of marker and version, 4 each
        // for the style length, title length and block count, and 38 of ending. "[None]" adds 6
        // and "Hi" adds 2.
        QCOMPARE(bytes.size(), 73 + 6 + 2);
        QVERIFY(bytes.endsWith(hex("00000000") + hex("04000000FFFFFFFF")
                               + "End of Tarvik Velmora File >=)"));
    }

    void alignIsWidenedToInt32()
    {
        TChunkList chunks;
        chunks.push_back(para("", TAlign::Right, 0));
        const QByteArray bytes = EncodeDocument("[None]", "", chunks);
        // The run is kind 0, the length -1 of the empty text, alignment 3 in four bytes and the
        // line break in a single byte. An alignment written as one byte would move everything
        // behind it by three.
        QVERIFY(bytes.contains(hex("00000000") + hex("FFFFFFFF") + hex("03000000") + hex("00")));
    }

    // A stored alignment that names none is read as its low byte, as it always was, and
    // written back as read.
    void alignNamingNoneIsKept_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("read");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("7") << hex("07000000") << 7 << hex("07000000");
        QTest::newRow("255") << hex("FF000000") << 255 << hex("FF000000");
        QTest::newRow("0x102: the low byte") << hex("02010000") << 2 << hex("02000000");
    }
    void alignNamingNoneIsKept()
    {
        QFETCH(QByteArray, stored);
        QFETCH(int, read);
        QFETCH(QByteArray, written);
        TChunkList chunks;
        chunks.push_back(para("x", TAlign::Right, 1));
        // This is the paragraph from its text onward: length 0 for the one character "x",
        // alignment 3 and line break 1. The check that it occurs keeps the replacement below from
        // silently doing nothing if the layout changes.
        const QByteArray record = hex("00000000") + "x" + hex("03000000") + hex("01");
        QByteArray bytes = EncodeDocument("[None]", "", chunks);
        QVERIFY(bytes.contains(record));
        bytes.replace(record, hex("00000000") + "x" + stored + hex("01"));

        const TDocumentContent back = DecodeDocument(bytes);
        QCOMPARE(back.status, TDocumentContent::Loaded);
        QCOMPARE(back.Chunks.size(), size_t(1));
        QCOMPARE(int(back.Chunks[0]->Para->Align), read);
        // The line break follows the alignment directly, so a right value here shows that the
        // reader took all four bytes even though it keeps only the lowest.
        QCOMPARE(back.Chunks[0]->Para->LineBreak, quint8(1));
        QByteArray again = bytes;
        // The expected output differs from the input only in the upper bytes of the alignment: 02
        // 01 00 00 is read as 2 and comes back as 02 00 00 00. In the other rows stored and
        // written are equal and this changes nothing.
        again.replace(stored, written);
        QCOMPARE(EncodeDocument("[None]", "", back.Chunks), again);
    }

    void roundTripEveryKind()
    {
        const TChunkList chunks = everyKind();
        const TDocumentContent back =
            DecodeDocument(EncodeDocument("Sea \xA9", "T\xEDtulo", chunks));
        QCOMPARE(back.status, TDocumentContent::Loaded);
        QCOMPARE(back.StyleName, QString("Sea \xA9"));
        QCOMPARE(back.Title, QString("T\xEDtulo"));
        compareChunks(back.Chunks, chunks);
    }

    void bytesAbove127AreOneByteEach()
    {
        TChunkList chunks;
        chunks.push_back(para(QString::fromUtf8("é€")));
        const QByteArray bytes = EncodeDocument("[None]", "", chunks);
        // Two characters give the stored length 1, followed by E9 and 80, their Windows-1252
        // codes. In UTF-8 the same text would take five bytes.
        QVERIFY(bytes.contains(hex("01000000") + hex("E980")));
    }

    void versions_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("hasStyle");
        QTest::addColumn<bool>("hasTitle");
        // A count of one, then a line block (kind 5) with the texts "5" and "6". Eight filler
        // bytes stand where the ending would be, and the rows still expect Loaded, so the reader
        // does not insist on the closing text.
        const QByteArray oneBlock = hex("01000000") + hex("05000000") + hex("00000000") + "5"
            + hex("00000000") + "6" + QByteArray(8, 'x');
        QTest::newRow("1.00: blocks only")
            << header("1.00") + oneBlock << int(TDocumentContent::Loaded) << false << false;
        QTest::newRow("1.02: style, no title") << header("1.02") + hex("00000000") + "S" + oneBlock
                                               << int(TDocumentContent::Loaded) << true << false;
        QTest::newRow("1.03: style and title")
            << header("1.03") + hex("00000000") + "S" + hex("00000000") + "T" + oneBlock
            << int(TDocumentContent::Loaded) << true << true;
        QTest::newRow("1x99: second character not examined")
            << header("1x99") + hex("00000000") + "S" + hex("00000000") + "T" + oneBlock
            << int(TDocumentContent::Loaded) << true << true;
        QTest::newRow("2.50: other major")
            << header("2.50") + oneBlock << int(TDocumentContent::NotAccepted) << false << false;
        QTest::newRow("marker case differs")
            << QByteArray("Tarvik velmora File1.50") + oneBlock
            << int(TDocumentContent::NotAccepted) << false << false;
        QTest::newRow("version not a number")
            << header("1.5x") + oneBlock << int(TDocumentContent::Damaged) << false << false;
        QTest::newRow("too short for a header")
            << QByteArray("Tarvik") << int(TDocumentContent::NotAccepted) << false << false;
        QTest::newRow("empty file")
            << QByteArray() << int(TDocumentContent::NotAccepted) << false << false;
    }
    void versions()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, status);
        QFETCH(bool, hasStyle);
        QFETCH(bool, hasTitle);
        const TDocumentContent content = DecodeDocument(data);
        QCOMPARE(int(content.status), status);
        QCOMPARE(content.hasStyleName, hasStyle);
        QCOMPARE(content.hasTitle, hasTitle);
        if (status == TDocumentContent::Loaded) {
            QCOMPARE(content.Chunks.size(), size_t(1));
            QCOMPARE(content.Chunks[0]->Line->Width, QString("5"));
        } else {
            // NotAccepted and Damaged both leave no blocks and give a reason in problem. Partial,
            // which keeps blocks, does not occur in these rows.
            QVERIFY(content.Chunks.empty());
            QVERIFY(!content.problem.isEmpty());
        }
    }

    void damaged_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("blocks");
        // Up to its first block this file takes 43 bytes: 23 of marker and version, 10 of style, 6
        // of title and 4 of count. The offsets in the rows below rest on that.
        const QByteArray good = EncodeDocument("[None]", "Hi", everyKind());
        // Marker, version and two empty strings, 31 bytes, so that the next four bytes a row adds
        // are the block count.
        const QByteArray start = header("1.50") + hex("FFFFFFFF") + hex("FFFFFFFF");
        // Taking off 38 bytes removes the ending. The next 12 are the text "2 (Thinner)", 11
        // bytes, and the last byte of its length, so the line block breaks off and the five before
        // it are kept.
        QTest::newRow("truncated in the last block")
            << good.left(good.size() - 38 - 12) << int(TDocumentContent::Partial) << 5;
        // The title's length occupies bytes 33 to 36. Keeping 36 bytes leaves three of its four,
        // so reading stops before any block and the file is Damaged, not Partial.
        QTest::newRow("truncated in the title")
            << good.left(36) << int(TDocumentContent::Damaged) << 0;
        QTest::newRow("huge style length")
            << header("1.50") + hex("FFFFFF7F") + "abc" << int(TDocumentContent::Damaged) << 0;
        // The 64 zero bytes would make four complete paragraphs of 14 bytes each. Expecting no
        // blocks therefore shows that the count is refused before any record is read.
        QTest::newRow("huge block count")
            << start + hex("FFFFFF7F") + QByteArray(64, 0) << int(TDocumentContent::Damaged) << 0;
        QTest::newRow("negative block count")
            << start + hex("00000080") << int(TDocumentContent::Damaged) << 0;
        // good.mid(43) starts exactly at the first block record. Sound blocks do not make up for a
        // bad count: none of them is taken.
        QTest::newRow("block count -1 before good blocks")
            << start + hex("FFFFFFFF") + good.mid(43) << int(TDocumentContent::Damaged) << 0;
        // The file ends right after the count and is still Loaded, so an absent ending is no
        // damage.
        QTest::newRow("no blocks") << start + hex("00000000") << int(TDocumentContent::Loaded) << 0;
        QByteArray badKind = EncodeDocument("[None]", "", everyKind());
        // The third block's kind (an image) becomes 9.
        const QByteArray imageKind = hex("02000000") + hex("0F000000") + "graphics\\sun.jpg";
        // The search takes in the length and the file name because the four kind bytes alone could
        // match elsewhere, for instance in an alignment of 2. Only those four bytes are then
        // replaced.
        const qsizetype at = badKind.indexOf(imageKind);
        badKind.replace(at, 4, hex("09000000"));
        // Two blocks survive, the paragraph and the link. A record does not store its own size, so
        // there is no way to find where the next one begins after an unknown kind, and the sound
        // blocks behind it are lost.
        QTest::newRow("bad kind in the middle") << badKind << int(TDocumentContent::Partial) << 2;
        // The first block is a line with two empty texts, twelve bytes in all. The zeros at the
        // end leave plenty to read after the kind -1, so it is the kind that stops the reader and
        // not the end of the data.
        QTest::newRow("kind -1") << start + hex("02000000") + hex("05000000FFFFFFFFFFFFFFFF")
                + hex("FFFFFFFF") + QByteArray(20, 0)
                                 << int(TDocumentContent::Partial) << 1;
    }
    void damaged()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, status);
        QFETCH(int, blocks);
        const TDocumentContent content = DecodeDocument(data);
        QCOMPARE(int(content.status), status);
        QCOMPARE(int(content.Chunks.size()), blocks);
        // A Partial file also has to give a reason, even though it brings blocks with it.
        QCOMPARE(content.problem.isEmpty(), status == TDocumentContent::Loaded);
    }

    void loadAppliesToThePage()
    {
        QFile f(path("page.tkv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(workedExample());
        f.close();
        // With one block already on the page, the two loaded ones get the indexes 1 and 2. A load
        // that replaced the list, or counted from 0, would show up in view.loaded.
        ChunkList.push_back(para("already there"));
        const TDocumentContent content = LoadDocumentFile(path("page.tkv"));
        QCOMPARE(content.status, TDocumentContent::Loaded);
        QCOMPARE(ChunkList.size(), size_t(3));  // appended
        QCOMPARE(ChunkList[2]->Email->Address, QString("x"));
        QCOMPARE(view.loaded, (QList<int>{1, 2}));
        QCOMPARE(view.styleNames, QStringList{"[None]"});
        QCOMPARE(view.titles, QStringList{"Hi"});
        QCOMPARE(PageTitle, QString("Hi"));
    }

    void loadOldVersionKeepsTitle()
    {
        QFile f(path("old.tkv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Version 1.00 has neither style nor title, so the count follows the version at once. The
        // load then has nothing to select or show, and must not put empty strings in their place.
        f.write(header("1.00") + hex("00000000"));
        f.close();
        QCOMPARE(LoadDocumentFile(path("old.tkv")).status, TDocumentContent::Loaded);
        QCOMPARE(PageTitle, QString("Default"));
        QVERIFY(view.titles.isEmpty() && view.styleNames.isEmpty());
    }

    void rejectedFileAppliesNothing()
    {
        QFile f(path("bad.tkv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The style length is the huge one, so the header passes and the first field fails. This
        // tells Damaged apart from the NotAccepted that a file which cannot be opened gets.
        f.write(header("1.50") + hex("FFFFFF7F"));
        f.close();
        QCOMPARE(LoadDocumentFile(path("bad.tkv")).status, TDocumentContent::Damaged);
        QVERIFY(ChunkList.empty());
        QVERIFY(view.styleNames.isEmpty() && view.titles.isEmpty());
        QCOMPARE(LoadDocumentFile(path("missing.tkv")).status, TDocumentContent::NotAccepted);
        QVERIFY(!DocumentHeaderAccepted(path("missing.tkv")));
        QVERIFY(DocumentHeaderAccepted(path("bad.tkv")));  // its header alone is sound
    }

    // Reading touches nothing of the page; applying then does what a load does.
    void readThenApply()
    {
        QVERIFY(TestEnv::writeFile(path("page.tkv"), EncodeDocument("[None]", "Hi", everyKind())));
        ChunkList.push_back(TWebChunk::ofKind(TBlockKind::Para));
        PageTitle = "Old";
        TDocumentContent content = ReadDocumentFile(path("page.tkv"));
        QCOMPARE(content.status, TDocumentContent::Loaded);
        QCOMPARE(content.Chunks.size(), size_t(6));
        QCOMPARE(ChunkList.size(), size_t(1));
        QCOMPARE(PageTitle, QString("Old"));
        QVERIFY(view.loaded.isEmpty() && view.styleNames.isEmpty() && view.titles.isEmpty());
        ApplyDocumentContent(content);
        // Applying hands the blocks over to ChunkList and leaves the content without any, so the
        // same content cannot put its blocks on the page twice.
        QVERIFY(content.Chunks.empty());
        QCOMPARE(ChunkList.size(), size_t(7));
        QCOMPARE(view.loaded, (QList<int>{1, 2, 3, 4, 5, 6}));
        QCOMPARE(PageTitle, QString("Hi"));
        // A refused file applies nothing.
        QVERIFY(TestEnv::writeFile(
            path("bad.tkv"), header("1.50") + hex("FFFFFFFF") + hex("FFFFFFFF") + hex("FFFFFFFF")));
        TDocumentContent bad = ReadDocumentFile(path("bad.tkv"));
        QCOMPARE(bad.status, TDocumentContent::Damaged);
        ApplyDocumentContent(bad);
        QCOMPARE(ChunkList.size(), size_t(7));
        QCOMPARE(view.loaded.size(), 6);
    }

    // A file of another kind is refused by its header alone; an endless one would never
    // finish reading.
    void otherFileIsNotReadWhole()
    {
        QVERIFY2(QFileInfo::exists("/dev/zero"), "no /dev/zero");
        const TDocumentContent content = LoadDocumentFile("/dev/zero");
        QCOMPARE(content.status, TDocumentContent::NotAccepted);
        QVERIFY(!content.problem.isEmpty());
        QVERIFY(ChunkList.empty());
        QVERIFY(!DocumentHeaderAccepted("/dev/zero"));
    }

    void goodFileAfterBadOneLoadsWhole()
    {
        QByteArray badKind = EncodeDocument("[None]", "", everyKind());
        // The search finds the line block by its kind 5, the length 1 and the text "50". It is the
        // last of six, so five are kept.
        badKind.replace(badKind.indexOf(hex("05000000") + hex("01000000") + "50"), 4,
                        hex("09000000"));
        QFile f(path("badkind.tkv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(badKind);
        f.close();
        QCOMPARE(LoadDocumentFile(path("badkind.tkv")).status, TDocumentContent::Partial);
        QCOMPARE(ChunkList.size(), size_t(5));
        // Loading appends, so without this the list would hold 5 + 6 = 11 blocks. What is being
        // tested is that the failure of the first load does not carry over to the second.
        ChunkList.clear();
        QFile g(path("good.tkv"));
        QVERIFY(g.open(QIODevice::WriteOnly));
        g.write(EncodeDocument("[None]", "", everyKind()));
        g.close();
        QCOMPARE(LoadDocumentFile(path("good.tkv")).status, TDocumentContent::Loaded);
        QCOMPARE(ChunkList.size(), size_t(6));
    }

    void saveWritesPageAndStyle()
    {
        ChunkList = workedExampleBlocks();
        PageTitle = "Hi";
        view.style = "";  // nothing selected: entry 0
        QVERIFY(SaveDocumentFile(path("saved.tkv")));
        QFile f(path("saved.tkv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The style text begins at 27, after 23 bytes of marker and version and 4 of length. The
        // comparison covers six bytes and so relies on string 31 being that long.
        QCOMPARE(bytes.mid(27, 6), LoadStr(31).toLatin1());
        view.style = "Sea";
        QVERIFY(SaveDocumentFile(path("saved.tkv")));
        QVERIFY(DecodeDocument([&] {
                    QFile g(path("saved.tkv"));
                    g.open(QIODevice::ReadOnly);
                    return g.readAll();
                }())
                    .StyleName
                == "Sea");
    }

    void failedThumbnailDoesNotStopTheDocument()
    {
        // The fake reports that no thumbnail could be made. Saving still has to return success and
        // leave a file with contents.
        view.thumbnailWorks = false;
        ChunkList = workedExampleBlocks();
        QVERIFY(SaveDocumentFile(path("nothumb.tkv")));
        QVERIFY(QFileInfo(path("nothumb.tkv")).size() > 0);
    }

    void failedWriteKeepsOldFile()
    {
        QFile old(path("full.tkv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        ChunkList = workedExampleBlocks();
        QString error;
        {
            // A disk that fills up after 20 bytes.
            TestEnv::FileSizeLimit limit(20);
            // The page needs 126 bytes, so the limit of 20 is reached before even the 23 bytes of
            // marker and version are out. The problem text is copied out of the inner block
            // because the limit ends there, and the checks that follow run without it.
            const TResult saved = SaveDocumentFile(path("full.tkv"));
            QVERIFY(!saved);
            error = saved.Problem();
        }
        QVERIFY(!error.isEmpty());
        QFile again(path("full.tkv"));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("old contents"));
        // The pattern also matches names that go on after ".tkv", so a half-written file left
        // beside the old one under such a name would fail here.
        QCOMPARE(QDir(dir.path()).entryList({"full.tkv*"}, QDir::Files), QStringList{"full.tkv"});
    }
};

// The test class is declared in a .cpp file, so the .moc file included after this line has to
// bring in the code that Qt generates for Q_OBJECT. Without it the program does not link.
TV_ENGINE_TEST_MAIN(TestTavFile)
#include "tst_tavfile.moc"
