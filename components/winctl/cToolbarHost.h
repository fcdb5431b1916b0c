#pragma once
// A strip that holds one toolbar, with its own back colour or picture.
#include "components/winctl/WinControl.h"

#include <QPointer>

namespace app {

class cToolbar;

class cToolbarHost : public WinControl {
    Q_OBJECT
public:
    explicit cToolbarHost(QWidget* parent = nullptr);

    void AttachToolbar(cToolbar* toolbar);
    cToolbar* Toolbar() const { return m_toolbar; }
    // A picture file drawn behind the toolbar (tiled); an unreadable file
    // leaves the strip as it was.
    void setBackgroundPictureFile(const QString& path);
    QString BackgroundPictureFile() const { return m_pictureFile; }
    void setBackColor(uint32_t oleColor);

private:
    QPointer<cToolbar> m_toolbar;
    QString m_pictureFile;
};

} // namespace app
