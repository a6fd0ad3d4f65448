// The template pages that come with the program: what they hold, and how they are made.
//
// They are written by the program itself: with TV_WRITE_TEMPLATES=1 in the environment,
// writeShippedTemplates saves each page below through the main window's Make Template path
// (the document writer and the off-screen thumbnail) into resources/data/template of the
// source tree. Run tools/make-template-pictures.sh first when the pictures change, then
// rebuild (the pictures are resources) and run this suite with the variable set.

#include <QtTest>
#include <QDir>
#include <QFile>
#include <QImage>

#include "mainwin/Grab.h"
#include "mainwin/Main.h"
#include "mainwin/ChooseScreen.h"
#include "engine/TavFile.h"
#include "tests/TestEnv.h"
#include "engine/Velmora.h"
#include "engine/uUtils.h"

namespace {

using Blocks = std::vector<std::unique_ptr<TWebChunk>>;

// The shipped pages' layout, over the test set-up's block builders: every block but a
// heading or a line ends with a line break, headings are centred, images in "graphics" have
// no link, paragraphs are written with "\n" for their line ends.
std::unique_ptr<TWebChunk> H(const QString &Text, int Level = 1, TAlign Align = TAlign::Center)
{
    // Level counts from 1 and is held within 1 to 6 before it becomes an index: 3 gives "3
    // (Large)", 0 would give the largest and 9 the smallest.
    static const char *sizes[] = {"1 (Largest)", "2 (Larger)",  "3 (Large)",
                                  "4 (Small)",   "5 (Smaller)", "6 (Smallest)"};
    return TestEnv::heading(QString::fromLatin1(sizes[qBound(1, Level, 6) - 1]), Text, Align);
}

std::unique_ptr<TWebChunk> P(const QString &Text, TAlign Align = TAlign::None, quint8 LineBreak = 1)
{
    // The text is copied first because replace() changes the string it is called on. Pass plain
    // "\n" only: a text that already had "\r\n" would end up with "\r\r\n".
    return TestEnv::para(QString(Text).replace(QLatin1String("\n"), QLatin1String("\r\n")), Align,
                         LineBreak);
}

std::unique_ptr<TWebChunk> Img(const QString &File, int W, int Ht, const QString &Alt,
                               TAlign Align = TAlign::Center)
{
    return TestEnv::image(QStringLiteral("graphics\\") + File, QString::number(Ht),
                          QString::number(W), Alt, QStringLiteral("http://"), Align, 1);
}

std::unique_ptr<TWebChunk> Link(const QString &Pre, const QString &Url, const QString &Text,
                                const QString &Post, TAlign Align = TAlign::None)
{
    // The spaces around the link are part of Pre and Post, as in "Find out what is on at ", so a
    // Post such as "." can follow the link text directly.
    return TestEnv::link(Pre, Url, Text, Post, Align, 1);
}

std::unique_ptr<TWebChunk> Mail(const QString &Pre, const QString &Address, const QString &Text,
                                const QString &Post, TAlign Align = TAlign::None)
{
    return TestEnv::email(Pre, Address, Text, Post, Align, 1);
}

std::unique_ptr<TWebChunk> Line(const QString &Width = QStringLiteral("80"))
{
    return TestEnv::line(Width, QStringLiteral("2 (Thinner)"));
}

// The name becomes the file name, with ".tkt" added, and the title becomes PageTitle. The blocks
// are unique_ptrs, so a page can be moved but not copied.
struct TemplatePage {
    QString name;
    QString title;
    Blocks blocks;
};

// The pages are built anew at each call, so writeShippedTemplates may move the blocks out without
// spoiling them for the other tests. The stored templates are compared with this text byte by
// byte: any change here, even to one word, needs them written again. Names have to be unique, as
// two pages of one name would share a file.
std::vector<TemplatePage> ShippedPages()
{
    std::vector<TemplatePage> pages;
    auto add = [&](const QString &name, const QString &title, auto &&...blocks) {
        // The blocks are pushed one by one through a fold over the comma operator, which runs from
        // left to right and so keeps the order of the arguments on the page. An initializer list
        // would not do, since its elements can only be copied and unique_ptr cannot be.
        TemplatePage page{name, title, {}};
        (page.blocks.push_back(std::move(blocks)), ...);
        pages.push_back(std::move(page));
    };

    add("Home Page", "Welcome to My Home Page", Img("welcome_banner.jpg", 560, 110, "Welcome"),
        H("Welcome to My Home Page"),
        P("Thank you for stopping by! This is my own little corner of the Web. Have a look "
          "around, and come back soon: I add something new every week.",
          TAlign::Center),
        Line(), H("What you will find here", 3, TAlign::None),
        P("My favourite pictures, a few words about me, and links to the sites I visit most."),
        Img("sunset.jpg", 400, 260, "A sunset over the hills"),
        H("My favourite links", 3, TAlign::None),
        Link("Find out what is on at ", "http://www.example.com", "the local library", "."),
        Link("Check the sky before you go out: ", "http://www.example.org/weather",
             "the weather forecast", "."),
        Line(),
        Mail("Write to me at ", "me@example.com", "me@example.com", " - I read every message.",
             TAlign::Center));

    // The favourite things are one paragraph block of three lines, not three blocks: P() turns
    // each "\n" into a line end within the text.
    add("About Me", "All About Me", H("All About Me"), Img("portrait.jpg", 180, 220, "That's me!"),
        P("Hello! My name is Sam. I live in a small town by the river, and this page tells "
          "you a little about me.",
          TAlign::Center),
        Line("60"), H("My hobbies", 3, TAlign::None),
        P("In my spare time I love walking, cooking for friends and taking photographs of "
          "everything I see."),
        H("My favourite things", 3, TAlign::None),
        P("Books: anything with a good mystery.\nMusic: old songs I can sing along to.\n"
          "Food: fresh bread, still warm from the oven."),
        Line("60"),
        Mail("Say hello: ", "sam@example.com", "send me an e-mail", "", TAlign::Center));

    add("Club", "Riverside Walking Club",
        Img("club_banner.jpg", 520, 120, "Riverside Walking Club"), H("Riverside Walking Club"),
        P("Friendly walks for everyone, every Saturday morning. New members are always "
          "welcome!",
          TAlign::Center),
        Line(), H("When and where", 2, TAlign::None),
        P("We meet at 9 o'clock by the old bridge and walk for about two hours, with a stop "
          "for tea on the way."),
        H("Coming up", 2, TAlign::None),
        P("Saturday 4th: along the river to the mill.\nSaturday 11th: the forest trail.\n"
          "Saturday 18th: the hill walk (bring good shoes!)."),
        H("Join us", 2, TAlign::None),
        P("Membership is free. Just come along, or drop us a line first."),
        Mail("Our secretary: ", "club@example.org", "club@example.org", ""),
        Link("Maps of all our walks are on ", "http://www.example.org/maps", "our maps page", "."));

    add("Family News", "The Family News", H("The Family News"),
        P("News from our house to yours.", TAlign::Center),
        Img("family_house.jpg", 400, 250, "Our house"), Line(), H("A busy spring", 3, TAlign::None),
        P("The garden is finally in bloom, and the new fence is up at last. Grandpa says it "
          "is the straightest fence in the street."),
        H("Birthdays", 3, TAlign::None),
        P("Emma turned seven in April and had a picnic party in the park. Next up: Dad, in "
          "June!"),
        H("Holiday plans", 3, TAlign::None),
        P("This summer we are off to the seaside for a week. Postcards will follow."), Line(),
        Mail("Send us your news: ", "family@example.com", "write to us", "", TAlign::Center));

    // sunset.jpg is also on the Home Page, at the same 400 by 260, so a new picture under that
    // name changes both pages and both thumbnails.
    add("Photo Page", "My Photo Album", H("My Photo Album"),
        P("A few of my favourite pictures. Come back soon for more!", TAlign::Center), Line(),
        Img("beach.jpg", 240, 160, "At the beach"), P("A sunny day at the beach.", TAlign::Center),
        Img("mountains.jpg", 240, 160, "In the mountains"),
        P("Snow on the mountain tops.", TAlign::Center),
        Img("flowers.jpg", 240, 160, "Flowers in the garden"),
        P("The first flowers of spring.", TAlign::Center),
        Img("sunset.jpg", 400, 260, "Sunset over the hills"),
        P("Sunset over the hills.", TAlign::Center), Line());

    add("Small Business", "Hilltop Bakery", Img("shop_banner.jpg", 540, 120, "Hilltop Bakery"),
        H("Hilltop Bakery"),
        P("Fresh bread, cakes and pastries, baked every morning since 1985.", TAlign::Center),
        Line(), H("What we offer", 2, TAlign::None),
        P("Crusty loaves and rolls\nCelebration cakes made to order\n"
          "Coffee and a warm welcome"),
        H("Opening hours", 2, TAlign::None),
        P("Monday to Friday: 7 am to 6 pm\nSaturday: 8 am to 4 pm\nSunday: closed"),
        H("Find us", 2, TAlign::None),
        P("12 High Street, Hilltop. Parking is free behind the shop."),
        Mail("Orders and questions: ", "orders@example.com", "orders@example.com", ""),
        Link("See our cakes in ", "http://www.example.com/cakes", "our cake gallery", "."));
    return pages;
}

}  // namespace

class TestTemplates : public QObject {
    Q_OBJECT

    TfrmMain *w = nullptr;

private slots:
    // One window serves all the tests, and the test object owns it until cleanupTestCase(). If it
    // cannot be made, the failure here keeps Qt Test from running the other tests.
    void initTestCase()
    {
        w = TestEnv::shownMainWindow();
        QVERIFY(w);
    }
    void cleanupTestCase() { delete w; }

    // The files go into the source tree, while shippedTemplates reads the resources built into the
    // program. After a changed page is written, that test therefore goes on comparing the former
    // files until the next build.
    void writeShippedTemplates()
    {
        if (qEnvironmentVariable("TV_WRITE_TEMPLATES") != QLatin1String("1"))
            QSKIP("set TV_WRITE_TEMPLATES=1 to write the shipped templates");
        const QString folder = QStringLiteral(TV_SOURCE_DIR) + "/resources/data/template";
        QDir().mkpath(folder);
        for (TemplatePage &page : ShippedPages()) {
            // Saving takes the whole page, so without a new page before each template the blocks
            // of the earlier ones would be saved along with it.
            w->FileNew();
            for (auto &chunk : page.blocks) {
                // The block has to be in ChunkList before LoadChunk is called, because LoadChunk
                // is given only its index, here that of the last entry.
                ChunkList.push_back(std::move(chunk));
                w->LoadChunk(int(ChunkList.size()) - 1, false);
            }
            PageTitle = page.title;
            QVERIFY(w->SaveBuilder(folder + "/" + page.name + ".tkt"));
        }
        // Leaves an empty page behind, so the last template does not stay open for the tests that
        // follow.
        w->FileNew();
    }

    // What a user gets on first start: the pages, their thumbnails and their pictures.
    void shippedTemplates()
    {
        const std::vector<TemplatePage> expected = ShippedPages();
        const QString templates = NativePath(JoinPath(AppDir, "template"));
        const QStringList names = QDir(":/data/template").entryList({"*.tkt"});
        // The equal count, together with finding each expected name below, rules out left-over
        // templates as well as missing ones.
        QCOMPARE(names.size(), int(expected.size()));
        for (const TemplatePage &page : expected) {
            const QString path = ":/data/template/" + page.name + ".tkt";
            const QByteArray bytes = TestEnv::readFile(path);
            // The expected bytes come from the current document writer with the style "[None]", so
            // a change in the file format fails here too, even when the page texts are the same.
            QCOMPARE(bytes, EncodeDocument("[None]", page.title, page.blocks));
            QImage thumb;
            // The thumbnail's name adds to the full file name and does not replace its ending:
            // "Club.tkt" goes with "Club.tkt.bmp".
            QVERIFY2(thumb.load(path + ".bmp", "bmp"), qPrintable(page.name));
            QCOMPARE(thumb.size(), QSize(ThumbWidth, ThumbHeight));
            for (const auto &chunk : page.blocks)
                if (chunk->Kind == TBlockKind::Image) {
                    const QString pic = chunk->Image->FileName;
                    // On a file system that tells upper from lower case, "Sunset.jpg" and
                    // "sunset.jpg" are different files, so the stored names keep to lower case.
                    QCOMPARE(pic, pic.toLower());
                    // The stored name has a backslash, as in "graphics\sunset.jpg", so the joined
                    // path goes through NativePath before the file is looked up.
                    QVERIFY2(QFile::exists(NativePath(JoinPath(HtmlDir, pic))), qPrintable(pic));
                }
            // The copy in the template folder under AppDir must hold the same bytes as the
            // built-in resource.
            QCOMPARE(TestEnv::readFile(templates + "/" + page.name + ".tkt"), bytes);
        }
    }

    void templatesOpenAsUntitledPages()
    {
        w->ShowRedPill(TScreen::Choose);
        QListWidget *list = w->Choose->ui.lvTemplates;
        QCOMPARE(list->count(), int(ShippedPages().size()));
        for (int i = 0; i < list->count(); ++i) {
            // The template is opened by the string kept in the item's user data, not by the text
            // on show. The page has to come up with no file name and unmodified, so that it counts
            // as a new page and not as the template file itself.
            w->DoTemplate(list->item(i)->data(Qt::UserRole).toString(), false);
            QVERIFY(!ChunkList.empty());
            QVERIFY(w->DocumentFileName.isEmpty());
            QVERIFY(!Modified);
            // Opening a template moves on from the chooser, so it is shown again before the next
            // item is taken.
            w->ShowRedPill(TScreen::Choose);
        }
    }
};

// As the class is declared in this .cpp file, the .moc include below is needed for its Q_OBJECT
// code to be linked in.
TV_TEST_MAIN(TestTemplates)
#include "tst_templates.moc"
