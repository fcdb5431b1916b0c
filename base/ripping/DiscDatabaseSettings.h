#pragma once
// Where the disc lookup asks and how it greets the server. The values live in
// the General key of the program's settings and have no control of their
// own: a user who wants another server edits the store. The greeting names a
// fixed placeholder user and host, never the real login or machine name.
#include <QString>
#include <cstdint>

namespace app {

struct DiscDatabaseSettings {
    QString serverHost = QStringLiteral("gnudb.gnudb.org");
    int32_t serverPort = 8880;
    QString greetingUser = QStringLiteral("clsCDDB");
    QString greetingHost = QStringLiteral("localhost");
};

// The stored values under General: "FreeDBServerHost", "FreeDBServerPort",
// "FreeDBUserName", "FreeDBUserHost"; a missing, empty or out-of-range value
// gives its default.
DiscDatabaseSettings ReadDiscDatabaseSettings();

// Test seam: the server (host and port) to use when the store names no host,
// in place of the public one (the tests point it at a closed port of this machine, so no test
// can reach the internet). An empty host gives the public one back.
void SetUnstoredDiscDatabaseServer(const QString& host, int32_t port);

} // namespace app
