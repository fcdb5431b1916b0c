/*
 * Copies the program-wide tool switches into one record at the moment of the call. Later changes
 * to those values do not reach a record already taken, so callers call current() again when the
 * switches may have changed.
 */
#include "base/mainwindow/ToolSwitches.h"

#include "base/common/AppIdentity.h"

namespace app {

ToolSwitches ToolSwitches::current()
{
    ToolSwitches s;
    s.converter = g_lAppIncConverter;
    s.acmConverter = g_lAppIncACMConverter;
    s.join = g_lAppIncJoin;
    s.split = g_lAppIncSplit;
    s.editor = g_lAppIncEditor;
    s.micRec = g_lAppIncMicRec;
    s.audioBurner = g_lAppIncAudioBurner;
    s.cdRipper = g_lAppIncCDRipper;
    s.mp3Burner = g_lAppIncMP3Burner;
    s.wmaBurner = g_lAppIncWMABurner;
    s.tagsEditor = g_lAppIncTagsEditor;
    s.tts = g_lAppIncTTS;
    s.itemsLists = g_lAppIncItemsLists;
    s.tree = g_lAppIncTree;
    return s;
}

} // namespace app
