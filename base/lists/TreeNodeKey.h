#pragma once
// The keys and captions of the nodes of the main window's tree of lists and
// CD drives, and the tests every part of the items model makes on a key.
//
//   lists root   "##MAINITEMS" + lists folder   caption "Items Lists"  images 17, 17
//   one list     full path of its file          RemoveExtension(name)  images 42, 43
//   CD root      "##MAINCDS" + "Audio CDs"      caption "Audio CDs"    images 71, 71
//   one drive    "##CD" + device path           short device name      images 25, 25
#include <QString>

namespace app {

inline constexpr const char* kListsRootCaption = "Items Lists";
inline constexpr const char* kCDRootCaption = "Audio CDs";
inline constexpr int kListsRootImage = 17;
inline constexpr int kListImage = 42;
inline constexpr int kListSelectedImage = 43;
inline constexpr int kCDRootImage = 71;
inline constexpr int kDriveImage = 25;

QString ListsRootKey(const QString& listsFolder);
QString CDRootKey();
QString DriveNodeKey(const QString& deviceName);
// A drive's caption: the last part of its device path ("/dev/sr0" -> "sr0",
// a disc image "/x/My Disc.cue" -> "My Disc.cue").
QString DriveCaption(const QString& deviceName);

// True when the key begins with "##MAIN" (either root).
bool IsMainNode(const QString& key);
// True when the key begins with "##CD" (a drive; the CD root begins "##MA").
bool IsCDNode(const QString& key);
// The device of a drive node: everything after "##CD".
QString GetCDNameNode(const QString& key);
// A list node is a node that is neither a root nor a drive.
inline bool IsListNode(const QString& key) { return !key.isEmpty() && !IsMainNode(key) && !IsCDNode(key); }

} // namespace app
