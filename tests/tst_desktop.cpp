// Desktop integration: the menu entry passes the desktop's own validator, names the two file
// kinds that the MIME description declares, and the install target puts everything where
// the desktop looks for it.

#include <QtTest>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include "TestEnv.h"

namespace {

const QString DesktopFile = QStringLiteral(TV_SOURCE_DIR "/resources/desktop/tkvelmora.desktop");
const QString MimeFile = QStringLiteral(TV_SOURCE_DIR "/resources/desktop/tkvelmora.xml");

// The entries of the [Desktop Entry] group, read as the desktop reads them.
QMap<QString, QString> desktopEntries()
{
    // Each value is split at its first '=' only, so "Exec=a --b=c" gives the key "Exec" and the
    // value "a --b=c". Of two equal keys the later one wins.
    QMap<QString, QString> out;
    const QStringList lines = QString::fromUtf8(TestEnv::readFile(DesktopFile)).split('\n');
    bool inGroup = false;
    for (const QString &line : lines) {
        // Each group header switches reading on or off, so the keys of another group never mix
        // with these. The header must match exactly; a blank after the bracket leaves the group
        // unread.
        if (line.startsWith('['))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains('='))
            out.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return out;
}

// MIME type -> its glob patterns.
QMap<QString, QStringList> mimeGlobs()
{
    QMap<QString, QStringList> out;
    QXmlStreamReader xml(TestEnv::readFile(MimeFile));
    QString type;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        // A glob element carries no type of its own, so the type of the last mime-type element is
        // kept for it. A type without any glob gets no entry in the map.
        if (xml.name() == QLatin1String("mime-type"))
            type = xml.attributes().value("type").toString();
        else if (xml.name() == QLatin1String("glob"))
            out[type] << xml.attributes().value("pattern").toString();
    }
    // A parse error also ends the loop, since atEnd() is then true. It is handed on under a key
    // that no MIME type can have, beside the types read so far.
    if (xml.hasError())
        out.insert(QStringLiteral("<error>"), {xml.errorString()});
    return out;
}

}  // namespace

class TestDesktop : public QObject {
    Q_OBJECT

private slots:
    void validatorAccepts()
    {
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        QVERIFY2(!validator.isEmpty(),
                 "desktop-file-validate is not installed (desktop-file-utils)");
        QProcess p;
        p.start(validator, {DesktopFile});
        QVERIFY(p.waitForFinished(30000));
        // Both channels must be silent too: a hint or warning printed with exit code 0 still fails
        // the test.
        const QByteArray said = p.readAllStandardOutput() + p.readAllStandardError();
        QVERIFY2(p.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());
    }

    void entryOpensBothFileKinds()
    {
        const auto entry = desktopEntries();
        QCOMPARE(entry.value("Exec"), QString("tkvelmora %f"));
        QCOMPARE(entry.value("Icon"), QString("tkvelmora"));
        // The list may end in ';', which would otherwise give an empty type at the end.
        QStringList types = entry.value("MimeType").split(';', Qt::SkipEmptyParts);
        types.sort();
        const auto globs = mimeGlobs();
        QVERIFY2(!globs.contains("<error>"), qPrintable(globs.value("<error>").join("")));
        // The keys of a QMap come in ascending order, so the sorted list compares directly. A type
        // named twice in the entry fails as well.
        QCOMPARE(types, globs.keys());
        QStringList patterns;
        for (const QStringList &g : globs)
            patterns << g;
        patterns.sort();
        QCOMPARE(patterns, (QStringList{"*.tkt", "*.tkv"}));
    }

    void installPutsFilesInPlace()
    {
        // The install goes into a folder of its own, removed again when the test function returns.
        QTemporaryDir prefix;
        QProcess p;
        p.start(QStandardPaths::findExecutable("cmake"),
                {"--install", TV_BINARY_DIR, "--prefix", prefix.path()});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        for (const char *file : {"bin/tkvelmora", "share/applications/tkvelmora.desktop",
                                 "share/mime/packages/tkvelmora.xml",
                                 "share/icons/hicolor/scalable/apps/tkvelmora.svg",
                                 "share/icons/hicolor/256x256/apps/tkvelmora.png"})
            QVERIFY2(QFileInfo::exists(prefix.path() + "/" + file), file);
        QVERIFY(QFileInfo(prefix.path() + "/bin/tkvelmora").isExecutable());

        // The desktop's MIME database takes the description.
        const QString update = QStandardPaths::findExecutable("update-mime-database");
        QVERIFY2(!update.isEmpty(), "update-mime-database is not installed (shared-mime-info)");
        QProcess m;
        // The tool reads the descriptions in "packages" below the given folder and writes its
        // tables beside it, so the install has to come first.
        m.start(update, {prefix.path() + "/share/mime"});
        QVERIFY(m.waitForFinished(60000));
        QVERIFY2(m.exitCode() == 0, m.readAllStandardError().constData());
        const QByteArray globs = TestEnv::readFile(prefix.path() + "/share/mime/globs2");
        // A line of globs2 starts with a weight, which this search leaves open.
        QVERIFY(globs.contains("application/x-tarvik-velmora-page:*.tkv"));
        QVERIFY(globs.contains("application/x-tarvik-velmora-template:*.tkt"));
    }
};

TV_TEST_MAIN(TestDesktop)
#include "tst_desktop.moc"
