#pragma once
// Names of the settings the program keeps in its store (uRegistry.h): sub-keys and values.

namespace SettingKey {

// Sub-keys of the product key.
inline constexpr const char *General = "General";
inline constexpr const char *WWWServers = "WWWServers";

// Values of "General".
inline constexpr const char *Path = "Path";
inline constexpr const char *PlaySounds = "PlaySounds";
inline constexpr const char *ShowJoy = "ShowJoy";
inline constexpr const char *ShowHTMLWarning = "ShowHTMLWarning";
inline constexpr const char *SaveInfo = "SaveInfo";
inline constexpr const char *ProPrompt = "ProPrompt";
inline constexpr const char *MakerSiteAddress = "MakerSiteAddress";
inline constexpr const char *EditorPageAddress = "EditorPageAddress";
inline constexpr const char *PalvaneAddress = "PalvaneAddress";
inline constexpr const char *OrletAddress = "OrletAddress";
inline constexpr const char *VenmireAddress = "VenmireAddress";
// The key that scrambles server passwords kept in the settings file.
inline constexpr const char *PasswordKey = "PasswordKey";
// "Yes" once the user was told that server passwords are kept in the settings file.
inline constexpr const char *KeyringNoticeShown = "KeyringNoticeShown";

// Values of "WWWServers".
inline constexpr const char *LastServer = "LastServer";

// Values of each server's sub-key below "WWWServers".
inline constexpr const char *Address = "Address";
inline constexpr const char *Directory = "Directory";
inline constexpr const char *UserName = "UserName";
inline constexpr const char *Password = "Password";
inline constexpr const char *URL = "URL";
inline constexpr const char *ISP = "ISP";
inline constexpr const char *FlatDir = "FlatDir";
inline constexpr const char *Order = "Order";
inline constexpr const char *PasswordStore = "PasswordStore";
inline constexpr const char *PasswordInKeyring = "Keyring";  // the value of PasswordStore
inline constexpr const char *TlsAddress = "TlsAddress";      // the Address of the last TLS log-in
// The keyring entry holding the password, where it is not the one the description names.
inline constexpr const char *KeyringEntry = "KeyringEntry";

}  // namespace SettingKey
