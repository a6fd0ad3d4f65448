#include "uRegistry.h"

#include <QSettings>

std::unique_ptr<TTarvikReg> TarvikReg;

TTarvikReg::TTarvikReg() = default;
TTarvikReg::~TTarvikReg() = default;
bool TTarvikReg::OpenProductKey(const QString &, bool) { return true; }
void TTarvikReg::CloseKey() {}
bool TTarvikReg::ValueExists(const QString &) const { return false; }
QString TTarvikReg::ReadString(const QString &) const { return {}; }
void TTarvikReg::WriteString(const QString &, const QString &) {}
int TTarvikReg::ReadInteger(const QString &) const { return 0; }
void TTarvikReg::WriteInteger(const QString &, int) {}
bool TTarvikReg::DeleteValue(const QString &) { return false; }
QStringList TTarvikReg::GetValueNames() const { return {}; }
bool TTarvikReg::KeyExists(const QString &) const { return false; }
QStringList TTarvikReg::GetKeyNames() const { return {}; }
bool TTarvikReg::DeleteKey(const QString &) { return false; }
bool TTarvikReg::ProductKeyExists() { return false; }
