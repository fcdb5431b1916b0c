#pragma once
// The tool switches as one record, so the menu and toolbar rules can be run on
// any combination without touching the program-wide values.
#include <QString>
#include <cstdint>

namespace app {

struct ToolSwitches {
    int32_t converter = 0;
    int32_t acmConverter = 0;
    int32_t join = 0;
    int32_t split = 0;
    int32_t editor = 0;
    int32_t micRec = 0;
    int32_t audioBurner = 0;
    int32_t cdRipper = 0;
    int32_t mp3Burner = 0;
    int32_t wmaBurner = 0;
    int32_t tagsEditor = 0;
    int32_t tts = 0;
    int32_t itemsLists = 0;
    int32_t tree = 0;

    // The program-wide switches (AppIdentity.h) as they stand.
    static ToolSwitches current();
    // Every switch off.
    static ToolSwitches allOff() { return ToolSwitches{}; }
};

// A switch counts as on only when it is exactly 1.
inline bool isOn(int32_t sw) { return sw == 1; }

} // namespace app
