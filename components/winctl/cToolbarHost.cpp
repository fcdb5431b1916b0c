/*
 * Holds one cToolbar in a margin-free horizontal layout, aligned left with a stretch after it. The
 * bar's own background is made transparent, so the back colour or tiled picture set through the
 * Skin helpers shows behind the buttons. Attaching another toolbar takes the previous one out of
 * the layout.
 */
#include "components/winctl/cToolbarHost.h"

#include "components/platform/OleColor.h"
#include "components/platform/Skin.h"
#include "components/winctl/cToolbar.h"

#include <QHBoxLayout>
#include <QToolBar>

namespace app {

cToolbarHost::cToolbarHost(QWidget* parent)
    : WinControl(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void cToolbarHost::AttachToolbar(cToolbar* toolbar)
{
    // A null toolbar, or the one already attached, changes nothing.
    if (!toolbar || toolbar == m_toolbar)
        return;
    if (m_toolbar)
        layout()->removeWidget(m_toolbar);
    m_toolbar = toolbar;
    // Reparenting makes the strip own the toolbar's widget.
    toolbar->setParent(this);
    static_cast<QHBoxLayout*>(layout())->addWidget(toolbar, 0, Qt::AlignLeft | Qt::AlignVCenter);
    static_cast<QHBoxLayout*>(layout())->addStretch(1);
    // The strip's background shows through the bar.
    toolbar->toolBar()->setAutoFillBackground(false);
    toolbar->toolBar()->setStyleSheet(QStringLiteral("QToolBar { background: transparent; border: none; }"));
    toolbar->show();
}

void cToolbarHost::setBackgroundPictureFile(const QString& path)
{
    const QPixmap picture(path);
    if (picture.isNull())
        return;
    // The path is recorded only once the picture has loaded, so BackgroundPictureFile names what
    // is actually shown.
    m_pictureFile = path;
    SetBackPicture(this, picture);
}

void cToolbarHost::setBackColor(uint32_t oleColor)
{
    SetBackColor(this, OleToColor(oleColor));
}

} // namespace app
