#pragma once
// The product key "Software\Quorvin\Tarvik Velmora" of the settings store, and its sub-keys.
// The store is an INI file (QSettings) in the user's configuration folder; a sub-key is a
// group. Value and key names are escaped so that no name can make a nested group.

#include <QString>
#include <QStringList>
#include <memory>

class QSettings;

class TTarvikReg {
public:
    TTarvikReg();
    ~TTarvikReg();

    // Closes the open key; opens the product key, creating it when missing; then, when SubKey
    // is not empty, opens SubKey below it (creating it only when CanCreate) and returns
    // whether that worked. With an empty SubKey: true, with the product key open.
    bool OpenProductKey(const QString &SubKey, bool CanCreate);
    void CloseKey();

    // Values of the open key.
    bool ValueExists(const QString &Name) const;
    QString ReadString(const QString &Name) const;
    void WriteString(const QString &Name, const QString &Value);
    int ReadInteger(const QString &Name) const;
    void WriteInteger(const QString &Name, int Value);
    bool DeleteValue(const QString &Name);
    QStringList GetValueNames() const;

    // Sub-keys of the open key.
    bool KeyExists(const QString &SubKey) const;
    QStringList GetKeyNames() const;
    bool DeleteKey(const QString &SubKey);

    // Whether the product key exists (the program created it once).
    static bool ProductKeyExists();

private:
    std::unique_ptr<QSettings> m_store;
    QString m_group;  // the open key below the product key; empty for the product key
    bool m_open = false;
};

// The one registry object kept for the program's whole run (created at start).
extern std::unique_ptr<TTarvikReg> TarvikReg;
