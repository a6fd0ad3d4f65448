#pragma once
// The user's web servers (ServerList) and their storage in the settings store below the
// product key's sub-key "WWWServers"; the ISP presets (ISPList) read from "servers\*.inf".

#include <QString>
#include <memory>
#include <vector>

// One web server.
struct tWWWServerType {
    QString Name;       // the description; also its key in the store
    QString Address;    // FTP host ("host" or "host:port")
    QString Directory;  // folder on the server
    QString UserName;
    QString Password;   // in the clear in memory only
    QString URL;        // the site's address on the web
    QString ISP;        // name of the preset it was set up with; "" = "Common"
    quint8 FlatDir = 0; // "Don't create directories."
    QString ExtendedA;  // GeoCities preset: the neighbourhood
    QString ExtendedB;  // GeoCities preset: the member number
    QString ExtendedC;
    QString ExtendedD;
    QString ExtendedE;
};

// One ISP preset.
struct ISPDetails {
    quint8 CreateDir = 0;  // the upload may create folders
    quint8 Login = 1;      // a login name and password are needed
    QString Name;
    QString Address;
    QString Directory;
    QString URL;  // pattern: "%login%", and for GeoCities "%neighbourhood%", "%geonumber%"
};

using TServerList = std::vector<std::unique_ptr<tWWWServerType>>;
using TISPList = std::vector<std::unique_ptr<ISPDetails>>;

extern TServerList ServerList;
extern TISPList ISPList;

#include <QStringList>

#include "engine/Result.h"

// --- The server list and its store --------------------------------------------------------
// Empties ServerList and fills it from the store, then loads the ISP presets. A server whose
// stored values cannot be read is skipped; the result names what was skipped (start-up goes on).
TResult LoadServerList();
// Replaces the stored list with ServerList (servers without a description are not stored),
// keeping "LastServer". On failure the stored list is as it was and the result says why.
TResult SaveServerList();
// One server's stored values (all empty when its key cannot be opened).
tWWWServerType ReadServer(const QString &Name);
// The names of the stored servers.
QStringList GetServerNames();

// --- Passwords ------------------------------------------------------------------------------
// Mode "ENC" scrambles, "DEC" unscrambles (a text without "," is a password in the clear).
QString CodePassword(const QString &Text, const QString &Mode);
QString XorKeyPhrase(const QString &Text);

// --- ISP presets ----------------------------------------------------------------------------
// Reads AppDir\servers\<FileName>.
std::unique_ptr<ISPDetails> ReadISPFile(const QString &FileName);
void LoadISPList();
// Index in ISPList of the last preset named exactly Name; -1 when none.
int FindISP(const QString &Name);
