#pragma once
// The program's identity, build configuration and skin: set once at start-up
// by InitAppIdentity and read-only afterwards.
#include <QString>
#include <cstdint>

namespace app {

// AppIdentity
inline QString g_sCompanyKey;
inline QString g_sProductName;
inline QString g_sVersion;
inline QString g_sFullVersion;
inline QString g_sDescription;
inline QString g_sWebSite;
inline QString g_sHomePage;
inline QString g_sSupportPage;

// The title of every message box that names none: product, blank, version.
inline QString g_sAppTitle;

// AppIncSwitches: 1 = the tool is offered, 0 = built but not offered.
inline int32_t g_lAppIncConverter = 0;
inline int32_t g_lAppIncJoin = 0;
inline int32_t g_lAppIncSplit = 0;
inline int32_t g_lAppIncMicRec = 0;
inline int32_t g_lAppIncEditor = 0;
inline int32_t g_lAppIncAudioBurner = 0;
inline int32_t g_lAppIncCDRipper = 0;
inline int32_t g_lAppIncTagsEditor = 0;
inline int32_t g_lAppIncMP3Burner = 0;
inline int32_t g_lAppIncWMABurner = 0;
inline int32_t g_lAppIncACMConverter = 0;
inline int32_t g_lAppIncItemsLists = 0;
inline int32_t g_lAppIncTree = 0;
inline int32_t g_lAppIncTTS = 0;

// The tool that also gets a button on the main window's top toolbar.
inline QString g_sFeaturedTool;

// SkinSettings
inline QString g_sAppBackColor;
inline QString g_sSkinBackPicture;
inline QString g_sSkinToolbarPicture;
inline QString g_sSkinTitlePicture;

// True from just before the splash loads; never cleared.
inline bool g_bSplashUp = false;

// Sets every value above to this build's values.
void InitAppIdentity();

// The key path of the program's settings below HKEY_LOCAL_MACHINE:
// "SOFTWARE\<company>\<product>".
QString SettingsKeyRoot();

} // namespace app
