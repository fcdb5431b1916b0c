#pragma once
// The title strip of the job windows and the small windows: a strip that
// fills its own background (the program's colours are put on it at load,
// ApplyTitleStrip) with the window's caption on it in bold 9.75 points.
//
//   lblTitle = MakeTitleStrip(this, "File Copy", picTitle);
#include <QFont>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace app {

// base: the caption's font family (and other attributes) before the size
// and weight are set.
inline QLabel* MakeTitleStrip(QWidget* parent, const QString& caption, QWidget*& strip,
                              QFont base = QFont(QStringLiteral("Tahoma")))
{
    strip = new QWidget(parent);
    strip->setAutoFillBackground(true);
    auto* label = new QLabel(caption, strip);
    base.setPointSizeF(9.75);
    base.setBold(true);
    label->setFont(base);
    return label;
}

} // namespace app
