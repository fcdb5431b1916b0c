/*
 * Keeps an ordered list of icons and one picture size for all of them, and emits Changed after
 * every change so controls that hold the list can redraw. Lookups go through HasImage, so
 * out-of-range indexes and empty slots give null icons and pixmaps.
 */
#include "components/winctl/cImageList.h"

namespace app {

cImageList::cImageList(QObject* parent)
    : QObject(parent)
{
}

void cImageList::setIconSize(int width, int height)
{
    // A zero or negative side becomes 1 pixel.
    m_size = QSize(qMax(1, width), qMax(1, height));
    emit Changed();
}

int cImageList::AddImage(const QIcon& icon)
{
    m_icons.push_back(icon);
    emit Changed();
    // The new icon is last, so its index is the old count.
    return int(m_icons.size()) - 1;
}

int cImageList::AddFromFile(const QString& path)
{
    return AddImage(QIcon(path));
}

void cImageList::SetImage(int index, const QIcon& icon)
{
    if (index < 0)
        return;
    // Growing fills the skipped slots with null icons, which HasImage treats as empty. Setting
    // index 4 on a list of two leaves 2 and 3 empty.
    if (index >= m_icons.size())
        m_icons.resize(index + 1);
    m_icons[index] = icon;
    emit Changed();
}

void cImageList::Clear()
{
    m_icons.clear();
    emit Changed();
}

bool cImageList::HasImage(int index) const
{
    return index >= 0 && index < m_icons.size() && !m_icons[index].isNull();
}

QIcon cImageList::Icon(int index) const
{
    return HasImage(index) ? m_icons[index] : QIcon();
}

QPixmap cImageList::ItemPicture(int index) const
{
    return HasImage(index) ? m_icons[index].pixmap(m_size) : QPixmap();
}

} // namespace app
