/*
 * Fills the shared identity, tool-switch and skin globals once with this build's fixed values.
 * SettingsKeyRoot builds the settings key from two of them, so it gives a full key only after
 * InitAppIdentity has run.
 */
#include "base/common/AppIdentity.h"

// The tool switches and the featured tool chosen by the configure step.
#include "AppBuildConfig.h"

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
    // Both pages are derived from the web site, so they must be set after it.
    g_sHomePage = g_sWebSite + QStringLiteral("/");
    g_sSupportPage = g_sWebSite + QStringLiteral("/") + QStringLiteral("support.html");

    g_lAppIncConverter = build::kAppIncConverter;
    g_lAppIncJoin = build::kAppIncJoin;
    g_lAppIncSplit = build::kAppIncSplit;
    g_lAppIncMicRec = build::kAppIncMicRec;
    g_lAppIncEditor = build::kAppIncEditor;
    g_lAppIncAudioBurner = build::kAppIncAudioBurner;
    g_lAppIncCDRipper = build::kAppIncCDRipper;
    g_lAppIncTagsEditor = build::kAppIncTagsEditor;
    g_lAppIncMP3Burner = build::kAppIncMP3Burner;
    g_lAppIncWMABurner = build::kAppIncWMABurner;
    g_lAppIncACMConverter = build::kAppIncACMConverter;
    g_lAppIncItemsLists = build::kAppIncItemsLists;
    g_lAppIncTree = build::kAppIncTree;
    g_lAppIncTTS = build::kAppIncTTS;

    g_sFeaturedTool = QString::fromUtf8(build::kFeaturedTool);

    g_sAppBackColor = QStringLiteral("16777215");
    // The skin pictures are left empty.
    g_sSkinBackPicture.clear();
    g_sSkinToolbarPicture.clear();
    g_sSkinTitlePicture.clear();

    // The title reads the product name and version, so it must come after both.
    g_sAppTitle = g_sProductName + QStringLiteral(" ") + g_sVersion;
}

QString SettingsKeyRoot()
{
    // For a company key "K" and a product "P", the result is "SOFTWARE\K\P".
    return QStringLiteral("SOFTWARE\\") + g_sCompanyKey + QStringLiteral("\\") + g_sProductName;
}

} // namespace app
