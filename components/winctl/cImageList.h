#pragma once
// A numbered list of pictures that other controls take as a whole and refer
// to by icon index (counted from 0; -1 means no picture). Indexes may leave
// gaps: a list can hold pictures 0, 1, 3 and 4 only.
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QVector>

namespace app {

class cImageList : public QObject {
    Q_OBJECT
public:
    explicit cImageList(QObject* parent = nullptr);

    // Size of the pictures in pixels (design: 16 x 16; 24 x 24 for some lists).
    void setIconSize(int width, int height);
    int IconWidth() const { return m_size.width(); }
    int IconHeight() const { return m_size.height(); }
    QSize IconSize() const { return m_size; }

    // Appends a picture; returns its index.
    int AddImage(const QIcon& icon);
    int AddFromFile(const QString& path);
    // Puts a picture at an index, growing the list as needed.
    void SetImage(int index, const QIcon& icon);
    void Clear();

    int ImageCount() const { return int(m_icons.size()); }
    bool HasImage(int index) const;
    // The picture at an index; a null icon for -1 or an empty index.
    QIcon Icon(int index) const;
    // The picture at the list's size, for ordinary buttons.
    QPixmap ItemPicture(int index) const;

signals:
    void Changed();

private:
    QVector<QIcon> m_icons;
    QSize m_size{16, 16};
};

} // namespace app
