/*
 * Turns the stored lWidth and lHeight texts into the restored window size, putting fixed sizes in
 * place of values below the minimums, and works out the outer size the exit writes back.
 */
#include "base/mainwindow/WindowSize.h"

#include "base/common/RegistryRoutines.h"

namespace app {
namespace {

int asNumber(const RegValue& v)
{
    bool ok = false;
    const int32_t n = v.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

WindowSizeTwips RestoredWindowSize(const RegValue& width, const RegValue& height)
{
    const int w = asNumber(width);
    const int h = asNumber(height);
    // Example: a width text "2500" gives 2500 < 3000, so 13740; a height text "abc" gives 0 <
    // 1000, so 7440.
    return {w < kMinWindowWidth ? kSmallWindowWidth : w, h < kMinWindowHeight ? kSmallWindowHeight : h};
}

WindowSizeTwips ReadWindowSize(const RegistryRoutines& store)
{
    return RestoredWindowSize(
        store.GetRegistryValue(QStringLiteral("lWidth"), RegValue(QString::number(kDefaultWindowWidth))),
        store.GetRegistryValue(QStringLiteral("lHeight"), RegValue(QString::number(kDefaultWindowHeight))));
}

QSize StoredOuterSize(bool maximised, QSize frame, QSize normalInside, QSize inside, QSize frameExtra)
{
    if (maximised && !frame.isEmpty())
        return frame;
    // QSize counts as empty when either side is zero or less; such a normal size falls back to the
    // current inside size.
    const QSize normal = normalInside.isEmpty() ? inside : normalInside;
    return normal + frameExtra;
}

} // namespace app
