#pragma once
// Helpers of the picture tests: how many colours a grabbed window shows (a
// window that drew nothing shows one or two), letting queued paints run, and
// keeping a picture for the documentation when TREVANTO_SCREENSHOT_DIR is set.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSet>
#include <QString>
#include <gtest/gtest.h>

namespace testsupport {

inline int distinctColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return int(colours.size());
}

inline void settlePaints()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

inline void keepScreenshot(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("TREVANTO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name, "PNG"));
}

} // namespace testsupport
