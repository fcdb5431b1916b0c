#pragma once
// Probes a row of audio files ahead on worker threads, so that a caller
// working through them one by one waits only for the probe it needs next.
// Widget-free: the workers touch nothing but their own results.
#include "components/converter/SourceReader.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace app::conv {

// What probing one file gave: 0 and its facts, or an ErrorCode.
struct ProbedSource {
    int code = 0;
    SourceInfo info;
};

class SourcePrefetch {
public:
    // Starts probing paths in their order; an empty path is left out.
    // threads <= 0 takes one per processor.
    explicit SourcePrefetch(const QStringList& paths, int threads = 0);
    // Drops the probes not yet started and waits for the running ones.
    ~SourcePrefetch();
    SourcePrefetch(const SourcePrefetch&) = delete;
    SourcePrefetch& operator=(const SourcePrefetch&) = delete;

    int count() const;
    // Whether path number index (0-based) is being probed.
    bool probes(int index) const;
    // The result for path number index, waiting for it if need be. Each one
    // is handed out once; call only where probes(index) holds.
    ProbedSource take(int index);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace app::conv
