#include "base/common/AppIdentity.h"

namespace app {

void InitAppIdentity()
{
    g_sCompanyKey = QStringLiteral("Kelvarin");
    g_sProductName = QStringLiteral("Trevanto");
    g_sVersion = QStringLiteral("1.1");
    g_sFullVersion = QStringLiteral("1.1.2");
    g_sDescription = QStringLiteral(
        "Trevanto keeps lists of audio files and CD tracks and converts, rips, burns, splits, joins and tags them.");
    g_sWebSite = QStringLiteral("https://trevanto.example.org");
    g_sHomePage = g_sWebSite + QStringLiteral("/");
    g_sSupportPage = g_sWebSite + QStringLiteral("/") + QStringLiteral("support.html");

    g_lAppIncConverter = 0;
    g_lAppIncJoin = 0;
    g_lAppIncSplit = 0;
    g_lAppIncMicRec = 0;
    g_lAppIncEditor = 0;
    g_lAppIncAudioBurner = 1;
    g_lAppIncCDRipper = 1;
    g_lAppIncTagsEditor = 0;
    g_lAppIncMP3Burner = 1;
    g_lAppIncWMABurner = 1;
    g_lAppIncACMConverter = 0;
    g_lAppIncItemsLists = 1;
    g_lAppIncTree = 1;
    g_lAppIncTTS = 0;

    g_sFeaturedTool = QStringLiteral("lAppIncAudioBurner");

    g_sAppBackColor = QStringLiteral("16777215");
    g_sSkinBackPicture.clear();
    g_sSkinToolbarPicture.clear();
    g_sSkinTitlePicture.clear();

    g_sAppTitle = g_sProductName + QStringLiteral(" ") + g_sVersion;
}

QString SettingsKeyRoot()
{
    return QStringLiteral("SOFTWARE\\") + g_sCompanyKey + QStringLiteral("\\") + g_sProductName;
}

} // namespace app
