#include "publish/WWWServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <algorithm>
#include <optional>

#include "engine/SettingsKeys.h"
#include "engine/StringIds.h"
#include "engine/uRegistry.h"
#include "engine/uUtils.h"
#include "platform/Dialogs.h"
#include "platform/Keyring.h"

TServerList ServerList;
TISPList ISPList;

namespace {

const QString Yes = QStringLiteral("Yes");
const char *const ExtendedNames[] = {"ExtendedA", "ExtendedB", "ExtendedC", "ExtendedD",
                                     "ExtendedE"};

QString *extendedField(tWWWServerType &S, int I)
{
    QString *fields[] = {&S.ExtendedA, &S.ExtendedB, &S.ExtendedC, &S.ExtendedD, &S.ExtendedE};
    return fields[I];
}

// Store paths (QSettings keys) of the server list.
QString serversGroup()
{
    return TTarvikReg::GroupOfPath(QString::fromLatin1(SettingKey::WWWServers));
}
QString serverGroup(const QString &Name)
{
    return serversGroup() + QLatin1Char('/') + TTarvikReg::EscapeName(Name);
}
QString valueKey(const QString &Group, const char *Value)
{
    return Group + QLatin1Char('/') + TTarvikReg::EscapeName(QString::fromLatin1(Value));
}

QString keyringKey(const QString &Name) { return QStringLiteral("WWWServers\\") + Name; }

// A stored text; a value written by hand with "," unquoted reads as a list: joined again.
QString storedText(const QSettings &S, const QString &Key)
{
    const QVariant v = S.value(Key);
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

// The sub-keys below "WWWServers" as stored (escaped), in the store's own order.
QStringList storedGroups(QSettings &S)
{
    S.beginGroup(serversGroup());
    const QStringList groups = S.childGroups();
    S.endGroup();
    return groups;
}

// The names of the servers below "WWWServers", in the store's own order.
QStringList storedNames(QSettings &S)
{
    QStringList names;
    for (const QString &g : storedGroups(S))
        names << TTarvikReg::UnescapeName(g);
    return names;
}

// The stored sub-keys in the list's stored order; those stored without one (by hand) after.
QStringList orderedGroups(QSettings &S)
{
    const QStringList groups = storedGroups(S);
    QList<std::pair<qint64, QString>> ordered;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        bool ok = false;
        const QString key = serversGroup() + QLatin1Char('/') + groups[i] + QLatin1Char('/')
            + TTarvikReg::EscapeName(QString::fromLatin1(SettingKey::Order));
        const qint64 order = storedText(S, key).toLongLong(&ok);
        ordered.append({ok && order >= 0 ? order : (qint64(1) << 40) + i, groups[i]});
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList out;
    for (const auto &o : ordered)
        out << o.second;
    return out;
}

// The sub-keys the last load left out; saving leaves them as they are.
QStringList KeptGroups;

// The keyring entries the stored servers' passwords are in.
QStringList storedKeyringKeys(QSettings &S)
{
    QStringList keys;
    for (const QString &g : storedGroups(S)) {
        const QString group = serversGroup() + QLatin1Char('/') + g;
        if (storedText(S, valueKey(group, SettingKey::PasswordStore))
            != QLatin1String(SettingKey::PasswordInKeyring))
            continue;
        const QString entry = storedText(S, valueKey(group, SettingKey::KeyringEntry));
        keys << (entry.isEmpty() ? keyringKey(TTarvikReg::UnescapeName(g)) : entry);
    }
    return keys;
}

// Unscrambles a stored password; nullopt when a piece is no decimal number.
std::optional<QString> decodePassword(const QString &Stored)
{
    if (!Stored.contains(QLatin1Char(',')))
        return Stored;  // kept in the clear
    QString codes;
    for (const QString &piece : Stored.split(QLatin1Char(','))) {
        bool ok = false;
        const int n = piece.trimmed().toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        codes += QChar(ushort(n & 0xFF));
    }
    QByteArray bytes = XorKeyPhrase(codes).toLatin1();
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    auto utf8 = QStringDecoder(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: a password scrambled from 8-bit text.
    auto ansi = QStringDecoder("windows-1252");
    return ansi.isValid() ? QString(ansi(bytes)) : QString::fromLatin1(bytes);
}

// One server as read from the store, and what the user should hear about it.
struct TReadServer {
    tWWWServerType Server;
    QString Note;  // the keyring could not give its password ("" when it could)
};

// Reads one server from the store. A password in the keyring is read only when ReadKeyring
// is set.
TValueResult<TReadServer> readServer(QSettings &S, const QString &Name, bool ReadKeyring = true)
{
    TReadServer read;
    tWWWServerType &r = read.Server;
    if (Name.isEmpty() || !storedNames(S).contains(Name))
        return read;
    const QString g = serverGroup(Name);
    r.Name = Name;
    r.Address = storedText(S, valueKey(g, SettingKey::Address));
    r.Directory = storedText(S, valueKey(g, SettingKey::Directory));
    r.UserName = storedText(S, valueKey(g, SettingKey::UserName));
    r.URL = storedText(S, valueKey(g, SettingKey::URL));
    const QString flatKey = valueKey(g, SettingKey::FlatDir);
    if (S.contains(flatKey)) {
        bool ok = false;
        const int flat = storedText(S, flatKey).trimmed().toInt(&ok);
        if (!ok)
            return TResult::Failure(QStringLiteral("\"FlatDir\" is not a number"));
        r.FlatDir = flat != 0 ? 1 : 0;
    }
    r.ISP = storedText(S, valueKey(g, SettingKey::ISP));
    for (int i = 0; i < 5; ++i)
        *extendedField(r, i) = storedText(S, valueKey(g, ExtendedNames[i]));
    r.TlsAddress = storedText(S, valueKey(g, SettingKey::TlsAddress));

    if (storedText(S, valueKey(g, SettingKey::PasswordStore))
        == QLatin1String(SettingKey::PasswordInKeyring)) {
        const QString entry = storedText(S, valueKey(g, SettingKey::KeyringEntry));
        r.KeyringKey = entry.isEmpty() ? keyringKey(Name) : entry;
        if (ReadKeyring) {
            if (const TResult password = ReadServerPassword(r); !password)
                read.Note = password.Problem();
        }
    } else {
        const auto password = decodePassword(storedText(S, valueKey(g, SettingKey::Password)));
        if (!password)
            return TResult::Failure(QStringLiteral("the stored password is damaged"));
        r.Password = *password;
    }
    return read;
}

// The server's TLS log-in, kept through every save of the list.
void storeTlsAddress(QSettings &S, const QString &Group, const tWWWServerType &Server)
{
    const QString key = valueKey(Group, SettingKey::TlsAddress);
    if (Server.TlsAddress.isEmpty())
        S.remove(key);
    else
        S.setValue(key, Server.TlsAddress);
}

// Only the user may read the settings file once it holds a scrambled password.
void restrictToUser(const QString &File)
{
    if (QFileInfo::exists(File))
        QFile::setPermissions(File, QFile::ReadOwner | QFile::WriteOwner);
}

}  // namespace

// --- Passwords ------------------------------------------------------------------------------

QString DefaultPasswordKey() { return QStringLiteral("Qv7#Tarvik!Velmora9"); }

QString XorKeyPhrase(const QString &Text)
{
    QString key = ReadSetting(QString::fromLatin1(SettingKey::General),
                              QString::fromLatin1(SettingKey::PasswordKey));
    if (key.isEmpty() || key == QLatin1String("ERROR"))
        key = DefaultPasswordKey();
    QString out = Text;
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(ushort(out[i].unicode() ^ (key[i % key.size()].unicode() & 0xFF)));
    return out;
}

QString CodePassword(const QString &Text, const QString &Mode)
{
    if (Mode == QLatin1String("DEC"))
        return decodePassword(Text).value_or(QString());
    QByteArray bytes = Text.toUtf8();
    if (bytes.size() == 1)
        bytes.append('\0');  // one number alone would read as a password in the clear
    const QString scrambled = XorKeyPhrase(QString::fromLatin1(bytes));
    QStringList numbers;
    for (const QChar c : scrambled)
        numbers << QString::number(c.unicode());
    return numbers.join(QLatin1Char(','));
}

// --- The server list and its store --------------------------------------------------------

QStringList GetServerNames()
{
    const auto store = OpenSettingsStore();
    QStringList names;
    for (const QString &g : orderedGroups(*store))
        names << TTarvikReg::UnescapeName(g);
    return names;
}

TResult RememberTlsLogin(const QString &Name, const QString &Address)
{
    for (const auto &server : ServerList)
        if (server && server->Name == Name)
            server->TlsAddress = Address;
    if (Name.isEmpty())
        return TResult::Success();
    const auto store = OpenSettingsStore();
    if (!storedNames(*store).contains(Name))
        return TResult::Success();
    tWWWServerType s;
    s.TlsAddress = Address;
    storeTlsAddress(*store, serverGroup(Name), s);
    store->sync();
    if (store->status() != QSettings::NoError)
        return TResult::Failure(
            LoadStr(StrId::SettingsFileNotWritten).arg(NativePath(store->fileName())));
    return TResult::Success();
}

QStringList KeptServerNames()
{
    QStringList names;
    for (const QString &g : KeptGroups)
        names << TTarvikReg::UnescapeName(g);
    return names;
}

TResult ReadServerPassword(tWWWServerType &Server)
{
    if (Server.KeyringKey.isEmpty())
        return TResult::Success();
    const Keyring::ReadResult secret = Keyring::Read(Server.KeyringKey);
    if (secret.status == Keyring::Status::Found) {
        Server.Password = secret.secret;
        Server.KeyringKey.clear();
        return TResult::Success();
    }
    QString why = secret.problem;
    if (secret.status == Keyring::Status::NotFound) {
        why = QStringLiteral("it holds no password for it");
        Server.KeyringKey.clear();  // nothing to keep: the password is empty
    }
    return TResult::Failure(LoadStr(StrId::ServerPasswordUnreadable).arg(Server.Name, why));
}

TResult ReadServerPasswords(TServerList &List)
{
    QStringList problems;
    for (const auto &server : List) {
        const TResult read = ReadServerPassword(*server);
        if (!read)
            problems << read.Problem();
    }
    if (!problems.isEmpty())
        return TResult::Failure(problems.join(QStringLiteral("\n\n")));
    return TResult::Success();
}

bool SendableText(const QString &Text)
{
    return std::none_of(Text.begin(), Text.end(), [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0;
    });
}

int UnsendableValue(const tWWWServerType &Server)
{
    const std::pair<const QString *, int> values[] = {
        {&Server.UserName, StrId::ValueLoginName},
        {&Server.Password, StrId::ValuePassword},
        {&Server.Directory, StrId::ValueDirectory},
    };
    for (const auto &[text, name] : values)
        if (!SendableText(*text))
            return name;
    return 0;
}

TResult ReadyForUpload(tWWWServerType &Server)
{
    const TResult read = ReadServerPassword(Server);
    if (!read)
        return read;
    if (const int value = UnsendableValue(Server))
        return TResult::Failure(LoadStr(StrId::UploadUnsendable).arg(LoadStr(value), Server.Name));
    return TResult::Success();
}

TResult LoadServerList(TPasswordReading Passwords)
{
    ServerList.clear();
    KeptGroups.clear();
    QStringList problems;
    const auto store = OpenSettingsStore();
    const QString kept = LoadStr(StrId::ServerKept);
    for (const QString &group : orderedGroups(*store)) {
        const QString name = TTarvikReg::UnescapeName(group);
        // A stored name that is not the escaped form of any description names no server.
        auto server = TTarvikReg::EscapeName(name) == group
            ? readServer(*store, name, Passwords == TPasswordReading::Now)
            : TValueResult<TReadServer>(
                TResult::Failure(QStringLiteral("its stored name is damaged")));
        if (!server) {
            problems << LoadStr(StrId::ServerUnreadable).arg(name, server.Problem())
                    + QLatin1Char(' ') + kept;
            KeptGroups << group;
            continue;
        }
        if (!server.Value().Note.isEmpty())
            problems << server.Value().Note;
        ServerList.push_back(std::make_unique<tWWWServerType>(std::move(server.Value().Server)));
    }
    LoadISPList();
    if (!problems.isEmpty())
        return TResult::Failure(problems.join(QStringLiteral("\n\n")));
    return TResult::Success();
}

TResult SaveServerList()
{
    const auto store = OpenSettingsStore();
    const QString marker = TTarvikReg::KeyMarker();
    if (!store->contains(marker))
        store->setValue(marker, QString());  // the product key, created as on opening it
    const QString group = serversGroup();
    const QString lastKey = valueKey(group, SettingKey::LastServer);
    const QString lastServer = storedText(*store, lastKey);
    const QStringList keyringBefore = storedKeyringKeys(*store);

    // A server left out by the load keeps its sub-key; none of the list may take its place.
    for (const auto &server : ServerList)
        if (server && !server->Name.isEmpty()
            && KeptGroups.contains(TTarvikReg::EscapeName(server->Name)))
            return TResult::Failure(LoadStr(StrId::WizDuplicateName).arg(server->Name));

    // Keyring entries of passwords that stay unread there.
    QStringList unreadKeys;
    for (const auto &server : ServerList)
        if (server && !server->Name.isEmpty() && !server->KeyringKey.isEmpty())
            unreadKeys << server->KeyringKey;

    // The whole list is rebuilt in memory and reaches the file in one replacement (sync).
    // The store's memory is shared by every settings object of the program: on failure the
    // old values go back into it, so no later write of another setting stores the new list.
    QList<QPair<QString, QVariant>> previous;
    for (const QString &key : store->allKeys())
        if (key.startsWith(group + QLatin1Char('/')))
            previous.append({key, store->value(key)});
    store->beginGroup(group);
    const QStringList oldGroups = store->childGroups();
    const QStringList oldValues = store->childKeys();
    store->endGroup();
    for (const QString &g : oldGroups)
        if (!KeptGroups.contains(g))
            store->remove(group + QLatin1Char('/') + g);
    for (const QString &v : oldValues)
        store->remove(group + QLatin1Char('/') + v);
    store->setValue(group + QLatin1Char('/') + marker, QString());
    bool keyringWorks = true;
    QString keyringProblem;
    bool scrambledInFile = false;
    int order = 0;
    for (const auto &server : ServerList) {
        if (!server || server->Name.isEmpty())
            continue;
        const QString g = serverGroup(server->Name);
        store->setValue(valueKey(g, SettingKey::Address), server->Address);
        store->setValue(valueKey(g, SettingKey::Directory), server->Directory);
        store->setValue(valueKey(g, SettingKey::UserName), server->UserName);
        store->setValue(valueKey(g, SettingKey::URL), server->URL);
        store->setValue(valueKey(g, SettingKey::ISP), server->ISP);
        store->setValue(valueKey(g, SettingKey::FlatDir), server->FlatDir ? 1 : 0);
        for (int i = 0; i < 5; ++i)
            if (!extendedField(*server, i)->isEmpty())
                store->setValue(valueKey(g, ExtendedNames[i]), *extendedField(*server, i));
        store->setValue(valueKey(g, SettingKey::Order), order++);
        storeTlsAddress(*store, g, *server);

        if (!server->KeyringKey.isEmpty()) {
            // Not read: it stays in its keyring entry.
            store->setValue(valueKey(g, SettingKey::Password), QString());
            store->setValue(valueKey(g, SettingKey::PasswordStore),
                            QString::fromLatin1(SettingKey::PasswordInKeyring));
            if (server->KeyringKey != keyringKey(server->Name))
                store->setValue(valueKey(g, SettingKey::KeyringEntry), server->KeyringKey);
            else
                store->remove(valueKey(g, SettingKey::KeyringEntry));
            continue;
        }
        const QString key = keyringKey(server->Name);
        bool savedInKeyring = false;
        if (!server->Password.isEmpty() && keyringWorks && !unreadKeys.contains(key)) {
            const TResult written = Keyring::Write(key, server->Password);
            if (written) {
                savedInKeyring = true;
            } else {
                keyringWorks = false;
                keyringProblem = written.Problem();
            }
        }
        if (savedInKeyring) {
            store->setValue(valueKey(g, SettingKey::Password), QString());
            store->setValue(valueKey(g, SettingKey::PasswordStore),
                            QString::fromLatin1(SettingKey::PasswordInKeyring));
            store->remove(valueKey(g, SettingKey::KeyringEntry));
        } else {
            store->setValue(valueKey(g, SettingKey::Password),
                            CodePassword(server->Password, QStringLiteral("ENC")));
            store->remove(valueKey(g, SettingKey::PasswordStore));
            store->remove(valueKey(g, SettingKey::KeyringEntry));
            scrambledInFile = scrambledInFile || !server->Password.isEmpty();
        }
    }
    if (!lastServer.isEmpty())
        store->setValue(lastKey, lastServer);
    const QStringList keyringAfter = storedKeyringKeys(*store);

    if (scrambledInFile)
        restrictToUser(store->fileName());  // before the passwords are written into it
    store->sync();
    if (store->status() != QSettings::NoError) {
        store->remove(group);
        for (const auto &[key, value] : previous)
            store->setValue(key, value);
        return TResult::Failure(
            LoadStr(StrId::ServerListNotSaved).arg(NativePath(store->fileName())));
    }
    if (scrambledInFile)
        restrictToUser(store->fileName());

    // Passwords the keyring holds for servers that are gone or kept in the file now.
    if (keyringWorks) {
        for (const QString &key : keyringBefore)
            if (!keyringAfter.contains(key))
                (void)Keyring::Remove(key);
    }

    if (scrambledInFile) {
        const QString general = QString::fromLatin1(SettingKey::General);
        const QString shown = QString::fromLatin1(SettingKey::KeyringNoticeShown);
        if (ReadSetting(general, shown) != Yes) {
            Dialogs::MessageDlg(LoadStr(StrId::KeyringUnavailable).arg(keyringProblem),
                                Dialogs::MsgKind::Warning, QMessageBox::Ok);
            // Not the user's choice: a store that cannot keep it shows the notice again.
            (void)WriteSetting(general, shown, Yes);
        }
    }
    return TResult::Success();
}

// --- ISP presets ----------------------------------------------------------------------------

namespace {

// The values of an ini file: section and key names in lower case, values trimmed and without
// enclosing quotes.
QHash<QString, QString> readIni(const QString &File)
{
    QHash<QString, QString> values;
    QFile f(File);
    if (!f.open(QIODevice::ReadOnly))
        return values;
    auto decode = QStringDecoder("windows-1252");
    const QByteArray bytes = f.readAll();
    const QString text = decode.isValid() ? QString(decode(bytes)) : QString::fromLatin1(bytes);
    QString section;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            section = (close < 0 ? line.mid(1) : line.mid(1, close - 1)).trimmed().toLower();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = section + QLatin1Char('/') + line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        if (value.size() >= 2
            && ((value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
                || (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))))
            value = value.mid(1, value.size() - 2);
        if (!values.contains(key))
            values.insert(key, value);  // the first of two equal keys counts
    }
    return values;
}

quint8 iniFlag(const QHash<QString, QString> &Ini, const QString &Key, quint8 Default)
{
    bool ok = false;
    const int n = Ini.value(Key).toInt(&ok);
    return ok ? (n != 0 ? 1 : 0) : Default;
}

QString serversFolder() { return JoinPath(AppDir, QStringLiteral("servers")); }

}  // namespace

std::unique_ptr<ISPDetails> ReadISPFile(const QString &FileName)
{
    const auto ini = readIni(NativePath(JoinPath(serversFolder(), FileName)));
    auto isp = std::make_unique<ISPDetails>();
    isp->CreateDir = iniFlag(ini, QStringLiteral("server options/createdir"), 0);
    isp->Login = iniFlag(ini, QStringLiteral("server options/login"), 1);
    isp->Name = ini.value(QStringLiteral("server details/name"));
    isp->Address = ini.value(QStringLiteral("server details/address"));
    isp->Directory = ini.value(QStringLiteral("server details/directory"));
    isp->URL = ini.value(QStringLiteral("server details/url"));
    return isp;
}

void LoadISPList()
{
    ISPList.clear();
    QDir dir(NativePath(serversFolder()));
    const QFileInfoList entries = dir.entryInfoList(
        {QStringLiteral("*.inf")},
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (!entry.isFile())
            continue;
        auto isp = ReadISPFile(entry.fileName());
        if (!isp->Name.isEmpty())
            ISPList.push_back(std::move(isp));
    }
}

int FindISP(const QString &Name)
{
    int found = -1;
    for (size_t i = 0; i < ISPList.size(); ++i)
        if (ISPList[i]->Name == Name)
            found = int(i);
    return found;
}
