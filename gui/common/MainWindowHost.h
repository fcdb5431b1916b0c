#pragma once
// What the tool and list windows need of the main window, and nothing more:
// its image list, the items grid of the open list, whether a list (not a
// root or a drive) is open, adding files to it, saving it, showing it again,
// the hourglass, the list-name label and the flag the one-file conversion
// raises. gui/mainwindow implements it over the main window; the windows
// never include the main window itself.
//
//   app::IMainWindowHost& main = app::mainWindowHost();
//   if (main.listSelected()) main.addFilesToList({path});
#include <QString>
#include <QStringList>

class QWidget;

namespace app {

class cGrid;
class cImageList;
class cTreeNode;
class cStatusBar;

class IMainWindowHost {
public:
    virtual ~IMainWindowHost() = default;
    // The main window as a widget (the owner of modal windows over it).
    virtual QWidget* window() = 0;
    virtual bool isLoaded() = 0;
    virtual cImageList* images() = 0;
    // The items grid of the open list.
    virtual cGrid* itemsGrid() = 0;
    // The selected tree node is an items list (not a root, not a drive).
    virtual bool listSelected() = 0;
    // Whether node is the one open in the main window.
    virtual bool isOpenNode(const cTreeNode& node) = 0;
    // The selected tree node (the open list or drive).
    virtual cTreeNode selectedNode() = 0;
    // The node of key in the tree (none when there is no such node).
    virtual cTreeNode node(const QString& key) = 0;
    // Adds the files to the open list, saves it and shows its totals; a call
    // while files are being added does nothing.
    virtual void addFilesToList(const QStringList& paths) = 0;
    // Saves the open list to its file; false when it could not be written:
    // the user has been told (in a box over owner) and the grid shows the
    // file again.
    virtual bool saveList(QWidget* owner) = 0;
    // Opens the selected node again (its rows read anew).
    virtual void reopenList() = 0;
    // After rows were added: the selected row's information, the status
    // panels, or the empty-list picture when the list is still empty.
    virtual void rowsAdded() = 0;
    virtual void setListName(const QString& name) = 0;
    virtual void setBusy(bool busy) = 0;
    // The flag the one-file conversion raises when it ends without a file.
    virtual bool& abortedAudioEditor() = 0;
};

// The main window's host (gui/mainwindow); tests may install their own
// (nullptr puts the main window's back).
IMainWindowHost& mainWindowHost();
void setMainWindowHost(IMainWindowHost* host);

} // namespace app
