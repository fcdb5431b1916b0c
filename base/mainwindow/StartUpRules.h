#pragma once
// The widget-free rules of start-up: the settings-key check with its
// message, and the reading of the command line.
#include <QString>
#include <QStringList>

namespace app {

// Whether HKEY_LOCAL_MACHINE\SOFTWARE\<company>\<product>\General exists.
bool SettingsKeyExists();

// The message shown when it does not (two lines with an empty line between).
QString SettingsKeyMissingText();

// The argument text of the command line: the arguments after the program,
// joined by one blank each.
QString ArgumentText(const QStringList& arguments);

// True only for exactly "-st" (the start-at-log-in entry): case-sensitive,
// nothing before or after it.
bool IsTrayStart(const QString& argumentText);

// The splash texts of the three loads, in order.
inline const char* const kSplashLoadingOptions = "Loading options...";
inline const char* const kSplashLoadingAudioProperties = "Loading audio properties...";
inline const char* const kSplashLoadingGui = "Loading GUI...";

} // namespace app
