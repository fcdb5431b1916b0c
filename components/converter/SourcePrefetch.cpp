/*
 * Runs probeSource for each non-empty path on a QThreadPool and hands each result out once through
 * take. Workers store into results under lock and notify ready; take waits on that condition until
 * its own slot is filled, then moves the result out. The cancel flag is checked only before a
 * probe starts. The destructor drops queued probes and waits for running ones, so State outlives
 * every worker.
 */
#include "components/converter/SourcePrefetch.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

namespace app::conv {

struct SourcePrefetch::State {
    const QStringList paths;                           // read by the workers, never changed
    // Read and written only by the caller's thread, so it needs no lock.
    std::vector<char> taken;                           // the caller's side only
    std::mutex lock;
    std::condition_variable ready;
    std::vector<std::optional<ProbedSource>> results;  // under lock
    std::atomic<bool> cancelled{false};
    QThreadPool pool;

    explicit State(const QStringList& list) : paths(list), taken(size_t(list.size()), 0), results(size_t(list.size())) {}

    void probe(int index)
    {
        // A probe that is already running when cancelled still finishes and stores its result.
        if (cancelled)
            return;
        ProbedSource result;
        QString error;
        result.code = probeSource(paths.at(index), &result.info, &error);
        {
            std::lock_guard<std::mutex> guard(lock);
            results[size_t(index)] = std::move(result);
        }
        // One condition serves every slot, and each waiter checks only its own slot.
        ready.notify_all();
    }
};

SourcePrefetch::SourcePrefetch(const QStringList& paths, int threads) : d(std::make_unique<State>(paths))
{
    d->pool.setMaxThreadCount(threads > 0 ? threads : std::max(1, QThread::idealThreadCount()));
    // Queued in order, so the results come in about the order they are taken.
    State* state = d.get();
    for (int i = 0; i < paths.size(); ++i) {
        if (!paths[i].isEmpty())
            d->pool.start([state, i] { state->probe(i); });
    }
}

SourcePrefetch::~SourcePrefetch()
{
    d->cancelled = true;
    d->pool.clear();
    d->pool.waitForDone();
}

int SourcePrefetch::count() const { return int(d->paths.size()); }

bool SourcePrefetch::probes(int index) const
{
    return index >= 0 && index < d->paths.size() && !d->paths[index].isEmpty() && !d->taken[size_t(index)];
}

ProbedSource SourcePrefetch::take(int index)
{
    // An index that is not being probed, or was taken before, gets an unreadable result at once
    // instead of a wait that would never end.
    if (!probes(index))
        return ProbedSource{kErrSourceUnreadable, {}};
    d->taken[size_t(index)] = 1;
    std::unique_lock<std::mutex> guard(d->lock);
    auto& slot = d->results[size_t(index)];
    d->ready.wait(guard, [&slot] { return slot.has_value(); });
    ProbedSource out = std::move(*slot);
    slot.reset();
    return out;
}

} // namespace app::conv
