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
    QString Password;    // in the clear in memory only
    QString URL;         // the site's address on the web
    QString ISP;         // name of the preset it was set up with; "" = "Common"
    quint8 FlatDir = 0;  // "Don't create directories."
    QString ExtendedA;   // GeoCities preset: the neighbourhood
    QString ExtendedB;   // GeoCities preset: the member number
    QString ExtendedC;
    QString ExtendedD;
    QString ExtendedE;
    QString TlsAddress;  // of our own: the Address at which the server last logged in by TLS
    // Not empty while the password has not been read from the desktop keyring (Password is
    // empty then): the keyring entry that holds it. Cleared once it is read or typed anew.
    QString KeyringKey;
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

#include "base/Result.h"

// --- The server list and its store --------------------------------------------------------
// Layout below the product key's sub-key "WWWServers": "LastServer", and one sub-key per
// server (its description, escaped) with "Address", "Directory", "UserName", "Password",
// "URL", "ISP", "FlatDir" (0 or 1), "ExtendedA".."ExtendedE" when not empty, and of our own
// "Order" (the server's place in the list), "TlsAddress" (when not empty) and "PasswordStore".
// With "PasswordStore" =
// "Keyring" the password is in the desktop keyring and "Password" is empty; otherwise
// "Password" holds the scrambled password (CodePassword), in a file only the user can read.
// The keyring entry is "WWWServers\<description>", or "KeyringEntry" where that is set.

// When LoadServerList reads the passwords kept in the keyring: at once (waiting for the
// keyring), or only when they are needed (ReadServerPassword), so that a slow keyring holds
// nothing up.
enum class TPasswordReading { Now, WhenNeeded };

// Empties ServerList and fills it from the store, in the stored order, then loads the ISP
// presets. A server whose stored values cannot be read is left out of the list but kept in
// the store as it is (KeptServerNames), and a password the keyring cannot give reads as empty;
// the failure then names each of them (start-up goes on).
TResult LoadServerList(TPasswordReading Passwords = TPasswordReading::Now);
// Replaces the stored list with ServerList at once (servers without a description are not
// stored), keeping "LastServer", the list's order and the servers left out by the last load
// (their values and keyring entries as they are); passwords go to the keyring, or, where there
// is none, scrambled into the settings file (the user is told that once). A password not read
// from the keyring stays there. On failure the stored list is as it was and the result says
// why.
TResult SaveServerList();
// The descriptions of the stored servers the last load left out, which saving keeps.
QStringList KeptServerNames();
// Reads the server's password from the keyring where it has not been read yet; a failure
// names the server and the reason (the password then stays unread, or is empty when the
// keyring holds none).
TResult ReadServerPassword(tWWWServerType &Server);
// The same for every server of the list; the failure names each of them.
TResult ReadServerPasswords(TServerList &List);
// The first value of the server that goes into an FTP command (login name, password,
// directory) and holds a CR, LF or NUL, as the string number of the value's name; 0 when none
// does.
int UnsendableValue(const tWWWServerType &Server);
// Whether a text can go into an FTP command: it holds no CR, LF or NUL.
bool SendableText(const QString &Text);
// Before an upload: reads the password where the keyring still holds it, and checks the
// values that go into a command; a failure is the message for the user.
TResult ReadyForUpload(tWWWServerType &Server);
// The names of the stored servers, in their stored order.
QStringList GetServerNames();
// Remembers that the server Name logged in by TLS at Address: in its stored values and in its
// record in ServerList, so that later uploads refuse plain FTP there. A failure: the stored
// values could not be written (the record in ServerList holds it still).
TResult RememberTlsLogin(const QString &Name, const QString &Address);

// --- Passwords ------------------------------------------------------------------------------
// Mode "ENC" scrambles: the password's bytes (UTF-8) through XorKeyPhrase, written as decimal
// numbers joined by ","; a one-character password gets a second number that unscrambles to
// NUL, so that it holds a ",". Mode "DEC" unscrambles (trailing NULs dropped); a text without
// "," is a password in the clear and is returned as it is; a damaged text gives "".
QString CodePassword(const QString &Text, const QString &Mode);
// Each character code combined by exclusive or with the scrambling key (the setting
// General\PasswordKey, by default the program's own 19 characters), the key repeated.
QString XorKeyPhrase(const QString &Text);
// The program's own scrambling key, used while the setting does not hold another.
QString DefaultPasswordKey();

// --- ISP presets ----------------------------------------------------------------------------
// Reads AppDir\servers\<FileName> (an ini file, Windows-1252).
std::unique_ptr<ISPDetails> ReadISPFile(const QString &FileName);
// Fills ISPList from AppDir\servers\*.inf, in name order; folders and presets without a
// name are passed over.
void LoadISPList();
// Index in ISPList of the last preset named exactly Name; -1 when none.
int FindISP(const QString &Name);
