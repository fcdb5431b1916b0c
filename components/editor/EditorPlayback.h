#pragma once
// Plays a span of the editor's samples through SDL's audio output on a
// thread of its own, with pause and resume. The samples must stay open
// until the playback has stopped.
#include "components/editor/WaveData.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace app::editor {

class EditorPlayback {
public:
    EditorPlayback();
    ~EditorPlayback();
    EditorPlayback(const EditorPlayback&) = delete;
    EditorPlayback& operator=(const EditorPlayback&) = delete;

    // Stops what plays, then plays frames [from, to) of data. done runs on
    // the playback thread once the last frame has been played, never after
    // stop(). False with *error set when no audio output can be opened.
    bool start(const WaveData& data, int64_t from, int64_t to, std::function<void()> done, QString* error);
    // Stops at once, without done; nothing happens when nothing plays.
    void stop();
    void pause();
    void resume();
    bool isPaused() const;
    // From start until the last frame was played or stop.
    bool isPlaying() const;

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

} // namespace app::editor
