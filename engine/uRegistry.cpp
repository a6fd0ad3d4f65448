#include "engine/uRegistry.h"

#include <QSettings>
#include <QStandardPaths>

#include "engine/StringIds.h"
#include "engine/uUtils.h"

std::unique_ptr<TTarvikReg> TarvikReg;

// Layout of the store (~/.config/Quorvin/Tarvik Velmora.conf):
// - the product key is the file's top level, a sub-key is a group ("General",
//   "WWWServers/My Server"), a value is a key of its group;
// - every key and value name is stored escaped (EscapeName): "%", "/", "\", "@" and control
//   characters become "%XX", so no name can make a nested group and no stored name begins
//   with "@";
// - the product key exists once the top level holds the marker value "@key" (written by
//   OpenProductKey). A file without it, or no file, means no product key, whatever else it
//   holds. A sub-key created empty holds the same marker so that it exists as well.

namespace {
const QString Marker = QStringLiteral("@key");

bool mustEscape(QChar c)
{
    return c == QLatin1Char('%') || c == QLatin1Char('/') || c == QLatin1Char('\\')
        || c == QLatin1Char('@') || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

QString join(const QString &group, const QString &name)
{
    return group.isEmpty() ? name : group + QLatin1Char('/') + name;
}

// Whether the group exists: it holds a value, a sub-key or the marker.
bool groupExists(QSettings &s, const QString &group)
{
    s.beginGroup(group);
    const bool exists = !s.childKeys().isEmpty() || !s.childGroups().isEmpty();
    s.endGroup();
    return exists;
}
}  // namespace

std::unique_ptr<QSettings> OpenSettingsStore()
{
    // The INI format under the name Qt gives a user's native settings file on Linux.
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Quorvin/Tarvik Velmora.conf");
    return std::make_unique<QSettings>(file, QSettings::IniFormat);
}

TResult StoreSetting(QSettings &Store, const QString &Key, const QVariant &Value)
{
    const QVariant before = Store.value(Key);
    Store.setValue(Key, Value);
    Store.sync();
    const QSettings::Status status = Store.status();
    if (status == QSettings::NoError)
        return TResult::Success();
    // Settings objects of one file share its unwritten changes: this one must not reach the
    // file with a later write.
    if (before.isValid())
        Store.setValue(Key, before);
    else
        Store.remove(Key);
    return TResult::Failure(LoadStr(status == QSettings::FormatError
                                        ? StrId::SettingsFileDamaged
                                        : StrId::SettingsFileNotWritten)
                                .arg(Store.fileName()));
}

QString TTarvikReg::EscapeName(const QString &Name)
{
    if (Name.isEmpty())
        return QStringLiteral("%");  // the unnamed value; no escaped name is a lone "%"
    QString out;
    out.reserve(Name.size());
    for (const QChar c : Name) {
        if (mustEscape(c))
            out += QStringLiteral("%%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    return out;
}

QString TTarvikReg::UnescapeName(const QString &Stored)
{
    if (Stored == QLatin1String("%"))
        return {};
    QString out;
    out.reserve(Stored.size());
    for (qsizetype i = 0; i < Stored.size(); ++i) {
        if (Stored[i] == QLatin1Char('%') && i + 2 < Stored.size()) {
            bool ok = false;
            const ushort code = Stored.mid(i + 1, 2).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 2;
                continue;
            }
        }
        out += Stored[i];
    }
    return out;
}

QString TTarvikReg::KeyMarker() { return Marker; }

QString TTarvikReg::GroupOfPath(const QString &KeyPath)
{
    QStringList parts;
    for (const QString &part : KeyPath.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        parts << EscapeName(part);
    return parts.join(QLatin1Char('/'));
}

TTarvikReg::TTarvikReg() = default;
TTarvikReg::~TTarvikReg() = default;

void TTarvikReg::sync()
{
    if (m_store)
        m_store->sync();
}

TResult TTarvikReg::write(const QString &Name, const QVariant &Value)
{
    if (!m_store)
        return TResult::Success();
    // A settings object keeps its first error: after a failed write the next one starts afresh.
    if (m_store->status() != QSettings::NoError)
        m_store = OpenSettingsStore();
    return StoreSetting(*m_store, fullName(Name), Value);
}

QString TTarvikReg::fullName(const QString &Name) const { return join(m_group, EscapeName(Name)); }

bool TTarvikReg::OpenProductKey(const QString &SubKey, bool CanCreate)
{
    CloseKey();
    if (!m_store)
        m_store = OpenSettingsStore();
    m_store->sync();  // take in what other instances wrote
    if (!m_store->contains(Marker)) {
        m_store->setValue(Marker, QString());
        m_store->sync();
    }
    m_open = true;
    m_group.clear();
    if (SubKey.isEmpty())
        return true;
    const QString group = GroupOfPath(SubKey);
    if (group.isEmpty())
        return true;
    if (!groupExists(*m_store, group)) {
        if (!CanCreate)
            return false;  // the product key stays open, as the registry class leaves it
        m_store->setValue(join(group, Marker), QString());
        m_store->sync();
    }
    m_group = group;
    return true;
}

bool TTarvikReg::OpenKey(const QString &Name, bool CanCreate)
{
    if (!m_store)
        return false;
    const QString group = join(m_group, EscapeName(Name));
    if (!groupExists(*m_store, group)) {
        if (!CanCreate)
            return false;
        m_store->setValue(join(group, Marker), QString());
        m_store->sync();
    }
    m_group = group;
    m_open = true;
    return true;
}

void TTarvikReg::CloseKey()
{
    m_open = false;
    m_group.clear();
}

bool TTarvikReg::ValueExists(const QString &Name) const
{
    return m_store && m_store->contains(fullName(Name));
}

QString TTarvikReg::ReadString(const QString &Name) const
{
    if (!m_store)
        return {};
    return m_store->value(fullName(Name)).toString();
}

TResult TTarvikReg::WriteString(const QString &Name, const QString &Value)
{
    return write(Name, Value);
}

TValueResult<int> TTarvikReg::ReadInteger(const QString &Name) const
{
    const QString key = fullName(Name);
    if (!m_store || !m_store->contains(key))
        return TResult::Failure(QStringLiteral("registry value missing: ") + Name);
    bool ok = false;
    const int value = m_store->value(key).toString().trimmed().toInt(&ok);
    if (!ok)
        return TResult::Failure(QStringLiteral("registry value is not a number: ") + Name);
    return value;
}

TResult TTarvikReg::WriteInteger(const QString &Name, int Value) { return write(Name, Value); }

bool TTarvikReg::DeleteValue(const QString &Name)
{
    if (!ValueExists(Name))
        return false;
    m_store->remove(fullName(Name));
    sync();
    return true;
}

QStringList TTarvikReg::GetValueNames() const
{
    QStringList names;
    if (!m_store)
        return names;
    m_store->beginGroup(m_group);
    const QStringList keys = m_store->childKeys();
    m_store->endGroup();
    for (const QString &k : keys)
        if (k != Marker)
            names << UnescapeName(k);
    return names;
}

bool TTarvikReg::KeyExists(const QString &SubKey) const
{
    return m_store && groupExists(*m_store, join(m_group, EscapeName(SubKey)));
}

QStringList TTarvikReg::GetKeyNames() const
{
    QStringList names;
    if (!m_store)
        return names;
    m_store->beginGroup(m_group);
    const QStringList groups = m_store->childGroups();
    m_store->endGroup();
    for (const QString &g : groups)
        names << UnescapeName(g);
    return names;
}

bool TTarvikReg::DeleteKey(const QString &SubKey)
{
    if (!KeyExists(SubKey))
        return false;
    m_store->remove(join(m_group, EscapeName(SubKey)));
    sync();
    return true;
}

bool TTarvikReg::ProductKeyExists() { return OpenSettingsStore()->contains(Marker); }
