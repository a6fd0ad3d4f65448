// The settings store: the product key, sub-keys, values and the settings routines.

#include <QtTest>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>

#include "tests/EngineEnv.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"

namespace {
// Asks the store for its own path, so the tests that edit the file by hand touch the one the
// settings routines use.
QString storeFile() { return OpenSettingsStore()->fileName(); }

// No settings file at all, as before the very first start.
void removeStore()
{
    // The shared object goes before the file, so that nothing it holds can be written back after
    // the removal. TarvikReg is null afterwards; a test that calls this must not dereference it.
    TarvikReg.reset();
    QFile::remove(storeFile());
}

// A file that cannot be opened gives an empty text. A check that something is absent would then
// pass by itself, so pair it with a check that something else is present.
QString fileText()
{
    QFile f(storeFile());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
}  // namespace

// The tests go in by three ways and compare them: ReadSetting and WriteSetting, TTarvikReg
// objects, and the ini file itself. Each test starts from reset user data, so none may count on a
// value another one wrote.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init() { TestEnv::resetUserData(); }

    void storeLocation()
    {
        QVERIFY(storeFile().endsWith("/Quorvin/Tarvik Velmora.conf"));
        QVERIFY(WriteSetting("General", "PlaySounds", "Yes"));
        QVERIFY(QFile::exists(storeFile()));
        // Plain names stay readable in the file.
        QVERIFY(fileText().contains("PlaySounds=Yes"));
    }

    void noProductKey()
    {
        // Without a product key a write reports success yet stores nothing and makes no file, and
        // a read gives an empty string rather than "ERROR".
        removeStore();
        QVERIFY(!TTarvikReg::ProductKeyExists());
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString(""));
        QVERIFY(WriteSetting("General", "PlaySounds", "Yes"));
        QVERIFY(!QFile::exists(storeFile()));
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString(""));
    }

    void fileWithoutMarkerIsNoProductKey()
    {
        removeStore();
        {
            // The inner block matters: QSettings writes its pending changes at the latest when it
            // is destroyed, so the file is on disk before the checks. It then holds a value but no
            // marker, and that must count as no product key.
            QSettings s(storeFile(), QSettings::IniFormat);
            s.setValue("General/PlaySounds", "Yes");
        }
        QVERIFY(!TTarvikReg::ProductKeyExists());
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString(""));
    }

    void missingValueReadsError()
    {
        removeStore();
        TTarvikReg reg;
        // The false applies to sub-keys. The product key itself is made all the same, even from a
        // removed store, as the next line shows.
        QVERIFY(reg.OpenProductKey(QString(), false));
        QVERIFY(TTarvikReg::ProductKeyExists());
        // Once the product key exists, a missing value or section reads "ERROR"; the empty string
        // is what a read gives without a product key.
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("ERROR"));
        QCOMPARE(ReadSetting("NoSection", "X"), QString("ERROR"));
        QVERIFY(WriteSetting("General", "ShowJoy", "No"));
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("No"));
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("ERROR"));
    }

    void roundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "Yes";
        QTest::newRow("empty is not missing") << "";
        QTest::newRow("path") << "/usr/bin/tkvelmora";
        // In an ini file QSettings takes unquoted commas as a list, so this must come back as one
        // string and not as three.
        QTest::newRow("commas") << "12,34,56";
        QTest::newRow("blanks at the ends") << "  a b  ";
        QTest::newRow("ini characters") << "a=b;c#d[e]\"f\"";
        // QSettings marks encoded types with a leading @, so a plain text that begins like one
        // must not be decoded on reading.
        QTest::newRow("at sign") << "@Variant(x)";
        QTest::newRow("backslashes") << "C:\\App\\x";
        QTest::newRow("line break") << "a\r\nb";
        // Characters of two and three UTF-8 bytes, some of them outside Latin-1.
        QTest::newRow("non latin") << QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac \xd0\x96");
    }
    void roundTrip()
    {
        QFETCH(QString, value);
        QVERIFY(WriteSetting("General", "ProPrompt", value));
        QCOMPARE(ReadSetting("General", "ProPrompt"), value);
        // The value goes both ways: written by WriteSetting and read by an object, then written by
        // that object and read by ReadSetting while the object is still open.
        TTarvikReg reg;
        QVERIFY(reg.OpenProductKey("General", false));
        QCOMPARE(reg.ReadString("ProPrompt"), value);
        QVERIFY(reg.WriteString("LastServer", value));
        QCOMPARE(TTarvikReg().OpenProductKey("General", false), true);
        QCOMPARE(ReadSetting("General", "LastServer"), value);
    }

    void namesDoNotNest_data()
    {
        QTest::addColumn<QString>("name");
        // QSettings takes a slash in a key as a step into a group, so an unescaped name would be
        // split in two and create a sub-key.
        QTest::newRow("slash") << "My/Server";
        QTest::newRow("backslash") << "My\\Server";
        // The name already contains %2F. Unless the percent sign is escaped too, it would come
        // back as a slash.
        QTest::newRow("both and percent") << "a/b\\c%2Fd";
        QTest::newRow("at sign") << "@key";
        QTest::newRow("blank") << "My Web Server";
    }
    void namesDoNotNest()
    {
        QFETCH(QString, name);
        QVERIFY(WriteSetting("General", name, "v"));
        QCOMPARE(ReadSetting("General", name), QString("v"));

        TTarvikReg reg;
        QVERIFY(reg.OpenProductKey("General", false));
        QVERIFY(reg.GetKeyNames().isEmpty());
        QVERIFY(reg.GetValueNames().contains(name));

        // The same name now serves as a sub-key. OpenProductKey starts from the product key
        // whatever is open, here General, while OpenKey goes down from the key that is open.
        QVERIFY(reg.OpenProductKey("WWWServers", true));
        QVERIFY(reg.OpenKey(name, true));
        QVERIFY(reg.WriteString("Address", "ftp.example.net"));
        QVERIFY(reg.OpenProductKey("WWWServers", false));
        QCOMPARE(reg.GetKeyNames(), QStringList{name});
        QVERIFY(reg.OpenKey(name, false));
        QCOMPARE(reg.ReadString("Address"), QString("ftp.example.net"));
        QCOMPARE(reg.GetKeyNames(), QStringList());

        // One group below WWWServers in the file itself.
        QSettings raw(storeFile(), QSettings::IniFormat);
        // Reads the groups past TTarvikReg, where an unescaped slash would show as a second level.
        // The count is checked before first() is called, which needs a list that is not empty.
        raw.beginGroup("WWWServers");
        QCOMPARE(raw.childGroups().size(), 1);
        raw.beginGroup(raw.childGroups().first());
        QCOMPARE(raw.childGroups().size(), 0);
    }

    void changeSeenByNextCall()
    {
        QVERIFY(WriteSetting("General", "ShowJoy", "Yes"));
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("Yes"));
        QVERIFY(WriteSetting("General", "ShowJoy", "No"));
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("No"));

        // Another instance rewrites the file: the next call and the shared object see it.
        QString text = fileText();
        // Without this check a replace that finds nothing would leave the file unchanged, and the
        // failure would show up further down.
        QVERIFY(text.contains("ShowJoy=No"));
        text.replace("ShowJoy=No", "ShowJoy=Maybe");
        // QSaveFile writes a temporary file and puts it in place on commit, so the store is
        // replaced as a whole, not edited in place.
        QSaveFile f(storeFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        QVERIFY(f.commit());
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("Maybe"));
        QVERIFY(TarvikReg->OpenProductKey("General", false));
        QCOMPARE(TarvikReg->ReadString("ShowJoy"), QString("Maybe"));

        // What the shared object writes, the next call reads.
        QVERIFY(TarvikReg->WriteString("ShowJoy", "Again"));
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("Again"));
    }

    // Writing the value that is stored already leaves the file as it is; another value is
    // written.
    void unchangedValueLeavesTheFile()
    {
        QVERIFY(WriteSetting("General", "PlaySounds", "Yes"));
        QFile f(storeFile());
        QVERIFY(f.open(QIODevice::Append));
        // QSettings drops comments when it rewrites an ini file, so a note that survives proves
        // the second write did not touch it.
        f.write("; a note by hand\n");
        f.close();
        QVERIFY(WriteSetting("General", "PlaySounds", "Yes"));
        QVERIFY(fileText().contains("; a note by hand"));
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("Yes"));
        QVERIFY(WriteSetting("General", "PlaySounds", "No"));
        QCOMPARE(ReadSetting("General", "PlaySounds"), QString("No"));
        QVERIFY(fileText().contains("PlaySounds=No"));
    }

    void openProductKeySubKeys()
    {
        TTarvikReg reg;
        // Opening a missing sub-key without the create flag fails, but leaves the object usable on
        // the product key.
        QVERIFY(!reg.OpenProductKey("WWWServers", false));
        QVERIFY(reg.IsOpen());  // the product key stays open
        QVERIFY(!reg.KeyExists("WWWServers"));
        QVERIFY(reg.OpenProductKey("WWWServers", true));
        // An empty key exists once created.
        QVERIFY(reg.GetValueNames().isEmpty());
        QVERIFY(reg.OpenProductKey(QString(), false));
        QVERIFY(reg.KeyExists("WWWServers"));
        QVERIFY(reg.GetKeyNames().contains("WWWServers"));
        // The marker that lets an empty key exist in the file must not be listed among the user's
        // values.
        QVERIFY(!reg.GetValueNames().contains(TTarvikReg::KeyMarker()));
        // A registry path opens the nested key.
        QVERIFY(reg.OpenProductKey("WWWServers\\Home", true));
        QVERIFY(reg.WriteString("URL", "http://example.net/"));
        // OpenProductKey splits its path at the backslash, so Home is a key inside WWWServers.
        // OpenKey takes a name with a backslash whole, as namesDoNotNest shows.
        QVERIFY(reg.OpenProductKey("WWWServers", false));
        QCOMPARE(reg.GetKeyNames(), QStringList{"Home"});
    }

    // A store that cannot be written: the write says so, and the value stays as it was, also
    // after later writes that succeed.
    void failedWriteKeepsTheOldValue()
    {
        QVERIFY(WriteSetting("General", "ShowJoy", "Yes"));
        TTarvikReg reg;
        QVERIFY(reg.OpenProductKey("WWWServers", true));
        QVERIFY(reg.WriteString("LastServer", "Alpha"));
        {
            // The limit holds until the end of this block; the writes after it are expected to
            // succeed again.
            TestEnv::FileSizeLimit full(1);
            const TResult setting = WriteSetting("General", "ShowJoy", "No");
            QVERIFY(!setting);
            QVERIFY2(setting.Problem().contains(storeFile()), qPrintable(setting.Problem()));
            const TResult value = reg.WriteString("LastServer", "Gamma");
            QVERIFY(!value);
            QVERIFY2(value.Problem().contains(storeFile()), qPrintable(value.Problem()));
            QVERIFY(!reg.WriteInteger("FlatDir", 1));
        }
        // These writes are the real test: a refused value still waiting in memory would reach the
        // file along with them.
        QVERIFY(WriteSetting("General", "PlaySounds", "No"));
        QVERIFY(reg.WriteString("Address", "ftp.example.net"));
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("Yes"));
        QCOMPARE(reg.ReadString("LastServer"), QString("Alpha"));
        QVERIFY(!reg.ValueExists("FlatDir"));
        QVERIFY(fileText().contains("ShowJoy=Yes"));
        QVERIFY(fileText().contains("LastServer=Alpha"));
        QVERIFY(!fileText().contains("FlatDir"));
    }

    void valuesOfAKey()
    {
        TTarvikReg reg;
        QVERIFY(reg.OpenProductKey("WWWServers", true));
        QVERIFY(reg.OpenKey("Home", true));
        QVERIFY(!reg.ValueExists("FlatDir"));
        // A missing number is a failed result that names the value, whereas ReadString gives an
        // empty string for a missing one.
        QVERIFY(!reg.ReadInteger("FlatDir"));
        QVERIFY(reg.ReadInteger("FlatDir").Problem().contains("FlatDir"));
        QCOMPARE(reg.ReadString("Address"), QString(""));
        QVERIFY(reg.WriteInteger("FlatDir", 1));
        QVERIFY(reg.ValueExists("FlatDir"));
        QCOMPARE(reg.ReadInteger("FlatDir").Value(), 1);
        QVERIFY(reg.WriteString("Address", "ftp.example.net"));
        QVERIFY(reg.WriteString("ISP", "x"));
        // The value exists but "x" is no number, so this read fails as well.
        QVERIFY(!reg.ReadInteger("ISP"));
        QStringList names = reg.GetValueNames();
        names.sort();
        QCOMPARE(names, (QStringList{"Address", "FlatDir", "ISP"}));
        QVERIFY(reg.DeleteValue("ISP"));
        QVERIFY(!reg.DeleteValue("ISP"));
        QVERIFY(!reg.ValueExists("ISP"));
    }

    void deleteWholeKey()
    {
        TTarvikReg reg;
        QVERIFY(reg.OpenProductKey("WWWServers", true));
        QVERIFY(reg.WriteString("LastServer", "Home"));
        for (const char *name : {"Home", "Work"}) {
            // The parent is opened anew on each pass, because OpenKey has moved the object into
            // the sub-key. Without this, Work would end up inside Home.
            QVERIFY(reg.OpenProductKey("WWWServers", true));
            QVERIFY(reg.OpenKey(name, true));
            QVERIFY(reg.WriteString("Address", name));
        }
        QVERIFY(WriteSetting("General", "ShowJoy", "No"));
        // DeleteKey looks below the open key, so the object has to return to the product key
        // first.
        QVERIFY(reg.OpenProductKey(QString(), false));
        QVERIFY(reg.DeleteKey("WWWServers"));
        QVERIFY(!reg.KeyExists("WWWServers"));
        QVERIFY(!reg.OpenProductKey("WWWServers", false));
        QVERIFY(!reg.DeleteKey("WWWServers"));
        // The rest of the product key stays.
        QCOMPARE(ReadSetting("General", "ShowJoy"), QString("No"));
        QVERIFY(TTarvikReg::ProductKeyExists());
        // Rebuilt empty: the key exists, without sub-keys.
        QVERIFY(reg.OpenProductKey("WWWServers", true));
        // A key made again under the old name must not bring back Home and Work.
        QVERIFY(reg.GetKeyNames().isEmpty());
        QVERIFY(reg.OpenProductKey("WWWServers", false));
    }

    void escaping_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::newRow("plain") << "General"
                               << "General";
        QTest::newRow("blank") << "Tarvik Velmora"
                               << "Tarvik Velmora";
        QTest::newRow("slash") << "a/b"
                               << "a%2Fb";
        QTest::newRow("backslash") << "a\\b"
                                   << "a%5Cb";
        // The percent sign is escaped itself, so that unescaping can tell "100%" from the start of
        // an escape.
        QTest::newRow("percent") << "100%"
                                 << "100%25";
        QTest::newRow("at") << "@key"
                            << "%40key";
        // An empty name is stored as a lone percent sign. It cannot be confused with a real one,
        // which is stored as %25.
        QTest::newRow("empty") << ""
                               << "%";
    }
    void escaping()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QCOMPARE(TTarvikReg::EscapeName(name), stored);
        QCOMPARE(TTarvikReg::UnescapeName(stored), name);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here.
TV_ENGINE_TEST_MAIN(TestSettings)
#include "tst_settings.moc"
