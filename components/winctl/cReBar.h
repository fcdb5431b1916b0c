#pragma once
// A band bar: rows of bands, each band holding one window (a toolbar).
//
//   rbrList->Create(picList);
//   rbrList->AddBand(tlbrList->hWnd(), QString(), false, false, "Toolbar1");
#include "components/winctl/WinControl.h"

#include <QPointer>
#include <vector>

class QVBoxLayout;
class QHBoxLayout;

namespace app {

class cReBar : public WinControl {
    Q_OBJECT
public:
    explicit cReBar(QWidget* parent = nullptr);

    // Puts the bar into the given window, filling it and following its size.
    void Create(QWidget* parentWindow);
    // Adds a band holding the window, on a new row when asked (or when it is
    // the first band); text, when not empty, is shown before it.
    void AddBand(QWidget* band, const QString& text, bool newRow, bool fixedSize, const QString& key);
    int BandCount() const { return int(m_bands.size()); }
    QString BandKey(int index) const;
    QWidget* Band(const QString& key) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct BandEntry {
        QPointer<QWidget> widget;
        QString key;
    };
    QVBoxLayout* m_rows;
    QHBoxLayout* m_row = nullptr;
    QPointer<QWidget> m_host;
    std::vector<BandEntry> m_bands;
};

} // namespace app
