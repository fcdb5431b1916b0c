#pragma once
// The pictures of the main window's four image lists, by index: the one
// table that says which picture file stands at which position. The files are
// compiled into the program (gui/mainwindow/resources, mainwindow.qrc) and
// named here by their resource path.
//
//   imgMenu     83 pictures, 16 x 16 (menus, top/lists/list toolbars, panels, tree, tool windows)
//   imgGrid      5 pictures, 16 x 16 (items grid: 0 not marked, 1 marked, 3 audio, 4 data track)
//   imgPlayer    4 pictures, 24 x 24 (play buttons)
//   imgGeneral  29 pictures, 24 x 24 (tools toolbar)
#include <QString>
#include <QStringList>

namespace app {

inline constexpr int kImgMenuCount = 83;
inline constexpr int kImgGridCount = 5;
inline constexpr int kImgPlayerCount = 4;
inline constexpr int kImgGeneralCount = 29;

// Resource paths, one per index (":/mainwindow/silk/arrow_up.png", ...).
const QStringList& ImgMenuFiles();
const QStringList& ImgGridFiles();
const QStringList& ImgPlayerFiles();
const QStringList& ImgGeneralFiles();

} // namespace app
