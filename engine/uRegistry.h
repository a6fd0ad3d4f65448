#pragma once
// The product key "Software\Quorvin\Tarvik Velmora" of the settings store, and its sub-keys.
// The store is an INI file (QSettings) in the user's configuration folder; a sub-key is a
// group. Value and key names are escaped so that no name can make a nested group.
//
// Every change is written through to the file at once, so other instances (and other runs)
// see it.

#include <QString>
#include <QStringList>
#include <memory>

#include "base/Result.h"

class QSettings;
class QVariant;

class TTarvikReg {
public:
    TTarvikReg();
    ~TTarvikReg();

    // Closes the open key; opens the product key, creating it when missing; then, when SubKey
    // is not empty, opens SubKey below it (creating it only when CanCreate) and returns
    // whether that worked. With an empty SubKey: true, with the product key open.
    // A "\" in SubKey separates key names, as in a registry path ("WWWServers\Name" is the
    // key Name below WWWServers).
    bool OpenProductKey(const QString &SubKey, bool CanCreate);
    // Opens the key named Name below the open key (creating it only when CanCreate) and
    // returns whether that worked. Name is one key name: a "\" or "/" in it is part of the
    // name, so any server description can be a key.
    bool OpenKey(const QString &Name, bool CanCreate);
    void CloseKey();
    bool IsOpen() const { return m_open; }

    // Values of the open key.
    bool ValueExists(const QString &Name) const;
    // The stored text; "" when the value is missing.
    QString ReadString(const QString &Name) const;
    // A write fails when the store's file cannot be written (a read-only or full disk).
    TResult WriteString(const QString &Name, const QString &Value);
    // A failure when the value is missing or is not a whole number.
    TValueResult<int> ReadInteger(const QString &Name) const;
    TResult WriteInteger(const QString &Name, int Value);
    bool DeleteValue(const QString &Name);
    QStringList GetValueNames() const;

    // Sub-keys of the open key (each name is one key name, as for OpenKey).
    bool KeyExists(const QString &SubKey) const;
    QStringList GetKeyNames() const;
    // Deletes the sub-key with everything below it; true when it existed.
    bool DeleteKey(const QString &SubKey);

    // Whether the product key exists (the program created it once).
    static bool ProductKeyExists();

    // The store's group path of a key path below the product key ("\" separates key names).
    static QString GroupOfPath(const QString &KeyPath);
    // The store's name of one key or value name.
    static QString EscapeName(const QString &Name);
    static QString UnescapeName(const QString &Stored);
    // The store's value name that marks a key as existing (also an empty one).
    static QString KeyMarker();

private:
    QString fullName(const QString &Name) const;
    void sync();
    TResult write(const QString &Name, const QVariant &Value);

    std::unique_ptr<QSettings> m_store;
    QString m_group;  // the open key's group below the product key; empty for the product key
    bool m_open = false;
};

// The one registry object kept for the program's whole run (created at start).
extern std::unique_ptr<TTarvikReg> TarvikReg;

// A new settings object on the store (the file of the product key).
std::unique_ptr<QSettings> OpenSettingsStore();
// Sets Key to Value and writes the store to its file. A failure says why; the value then stays
// as it was, also for later writes of the store.
TResult StoreSetting(QSettings &Store, const QString &Key, const QVariant &Value);
