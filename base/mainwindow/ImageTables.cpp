#include "base/mainwindow/ImageTables.h"

namespace app {
namespace {

QStringList withPrefix(const char* prefix, std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out << QLatin1String(prefix) + QLatin1String(n) + QLatin1String(".png");
    return out;
}

} // namespace

const QStringList& ImgMenuFiles()
{
    // What each position shows, as the menus, bars, panels, tree and tool
    // windows use it.
    static const QStringList files = withPrefix(":/mainwindow/silk/", {
        "arrow_up",             // 0  Move Up
        "arrow_down",           // 1  Move Down
        "add",                  // 2  Add Files
        "delete",               // 3  Remove Item
        "folder",               // 4  Remove, Open Destination Folder, Add Directories
        "disk",                 // 5  Save As
        "tag_blue_edit",        // 6  MP3 Tags Editor
        "arrow_switch",         // 7  Audio Converter (featured button, settings tab)
        "note",                 // 8  Notes
        "cog",                  // 9  Options, General
        "bell",                 // 10 Events
        "eye",                  // 11 View, Transparent
        "help",                 // 12 Help, Help Topics
        "information",          // 13
        "page_white",           // 14
        "music",                // 15
        "sound_low",            // 16
        "folder_page",          // 17 lists root "Items Lists"
        "tag_blue",             // 18 ID3 Tags, about tab
        "wrench",               // 19 Tools
        "chart_curve",          // 20
        "arrow_rotate_clockwise", // 21
        "world",                // 22 About, FreeDB
        "arrow_join",           // 23
        "sound_add",            // 24
        "drive_cd",             // 25 CD drive, Audio CD Ripper
        "cd_add",               // 26
        "cross",                // 27 Remove All, tray Exit, Abort
        "comment",              // 28
        "page_white_text",      // 29
        "time",                 // 30
        "clock",                // 31
        "pencil",               // 32 Edit item
        "page_white_edit",      // 33
        "table",                // 34
        "page_white_copy",      // 35
        "report",               // 36 Log tab
        "film",                 // 37
        "control_play_blue",    // 38 System Player, "Playing"
        "application_view_list", // 39 Items List, Add Files
        "control_stop",         // 40 Stop
        "comments",             // 41
        "text_list_bullets",    // 42 list node
        "text_list_numbers",    // 43 list node, selected
        "page_white_magnify",   // 44
        "application_cascade",  // 45 Mode
        "application",          // 46
        "tick",                 // 47 "Main" panel, "Ready."
        "page_white_add",       // 48 New Items List
        "textfield_rename",     // 49 Rename Items List
        "page_white_delete",    // 50 Remove Items List
        "page_gear",            // 51 Items List Properties
        "lock",                 // 52
        "application_double",   // 53 On Top
        "arrow_inout",          // 54
        "control_play",         // 55 Play
        "control_fastforward",  // 56
        "control_rewind",       // 57
        "control_end",          // 58
        "wrench_orange",        // 59 Advanced
        "arrow_refresh",        // 60 Audio Converter
        "arrow_rotate_anticlockwise", // 61 ACM Converter
        "chart_curve_edit",     // 62 Audio Analyser, Restore
        "cut",                  // 63 Audio Splitter
        "arrow_merge",          // 64 Audio Joiner
        "arrow_divide",         // 65
        "page_white_stack",     // 66
        "control_pause",        // 67 Pause
        "zoom_in",              // 68 Zoom
        "magnifier",            // 69
        "sound_add",            // 70 Audio Recorder
        "cd",                   // 71 CD root "Audio CDs"
        "cd_burn",              // 72 MP3 CD Maker, WMA CD Maker
        "drive_burn",           // 73 Audio CD Maker
        "accept",               // 74 Mark/Unmark All
        "table_multiple",       // 75
        "arrow_in",             // 76 Minimize
        "application_get",      // 77 Go to SysTray
        "door_out",             // 78 Exit
        "sound",                // 79 Master Volume
        "resultset_first",      // 80 Move To First
        "resultset_last",       // 81 Move To Last
        "user_comment",         // 82 Text To Speech
    });
    return files;
}

const QStringList& ImgGridFiles()
{
    static const QStringList files = withPrefix(":/mainwindow/silk/", {
        "bullet_white",         // 0 not marked
        "tick",                 // 1 marked
        "bullet_black",         // 2 (not used by the grids)
        "music",                // 3 audio item
        "page_white_cd",        // 4 data track of a CD
    });
    return files;
}

const QStringList& ImgPlayerFiles()
{
    static const QStringList files = withPrefix(":/mainwindow/tango/", {
        "media-playback-start", // 0 Play
        "media-playback-pause", // 1 Pause
        "media-playback-stop",  // 2 Stop
        "media-record",         // 3 Record
    });
    return files;
}

const QStringList& ImgGeneralFiles()
{
    static const QStringList files = withPrefix(":/mainwindow/tango/", {
        "document-new",         // 0
        "document-open",        // 1
        "document-save",        // 2
        "document-save-as",     // 3
        "edit-delete",          // 4
        "edit-clear",           // 5
        "go-up",                // 6
        "go-down",              // 7
        "go-top",               // 8
        "go-bottom",            // 9
        "list-add",             // 10
        "list-remove",          // 11
        "view-refresh",         // 12
        "system-search",        // 13
        "help-browser",         // 14
        "preferences-system",   // 15
        "audio-x-generic",      // 16
        "folder",               // 17
        "media-optical",        // 18
        "view-refresh",         // 19 Audio Converter
        "utilities-system-monitor", // 20 Audio Analyser
        "preferences-desktop-multimedia", // 21 ACM Converter
        "edit-cut",             // 22 Audio Splitter
        "edit-paste",           // 23 Audio Joiner
        "audio-input-microphone", // 24 Audio Recorder
        "drive-optical",        // 25 Audio CD Ripper
        "gnome-dev-disc-cdr",   // 26 MP3 CD Maker, WMA CD Maker
        "media-cdrom",          // 27 Audio CD Maker
        "internet-group-chat",  // 28 Text To Speech
    });
    return files;
}

} // namespace app
