#pragma once
// The standard font object: name, size in points, bold. A new one has the
// application's font at 8.25 points, not bold.
#include <QFont>
#include <QString>

namespace app {

struct StdFont {
    StdFont();
    explicit StdFont(const QString& name, double size = 8.25, bool bold = false);

    QString Name;
    double Size = 8.25;
    bool Bold = false;
    bool Italic = false;

    QFont toQFont() const;
    bool operator==(const StdFont& other) const = default;
};

} // namespace app
