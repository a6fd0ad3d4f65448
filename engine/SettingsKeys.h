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

// Values of "WWWServers".
inline constexpr const char *LastServer = "LastServer";

}  // namespace SettingKey
