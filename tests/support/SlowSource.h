#pragma once
// A large file that arrives slowly: a named pipe fed from a thread at a
// bounded rate (64 KiB per millisecond at most), so a copy of it cannot end
// before the whole size has been fed (it never ends: the pipe is held open
// until the source goes). Lets a test stop a long copy and show that it
// stopped before the copy could have finished.
//
//   SlowSource source(folder + "/big.wav", 400 << 20);   // 400 MiB, >= 6 s
//   ... start the copy of source.path(), abort it ...
//   EXPECT_LT(source.fed(), source.total());
#include <QFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace testenv {

class SlowSource {
public:
    SlowSource(const QString& path, qint64 total) : m_path(path), m_total(total)
    {
        const QByteArray native = QFile::encodeName(path);
        ::unlink(native.constData());
        if (::mkfifo(native.constData(), 0600) != 0)
            return;
        // Read and write: the pipe never lacks a writer (no early end of
        // file for the reader) and never lacks a reader (no SIGPIPE).
        m_fd = ::open(native.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (m_fd < 0)
            return;
        m_feeder = std::thread([this] { feed(); });
    }
    ~SlowSource()
    {
        m_stop = true;
        if (m_feeder.joinable())
            m_feeder.join();
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(QFile::encodeName(m_path).constData());
    }
    SlowSource(const SlowSource&) = delete;
    SlowSource& operator=(const SlowSource&) = delete;

    bool ok() const { return m_fd >= 0; }
    QString path() const { return m_path; }
    qint64 total() const { return m_total; }
    // Bytes handed to the pipe so far.
    qint64 fed() const { return m_fed.load(); }

private:
    void feed()
    {
        std::vector<char> block(64 * 1024, '\x5a');
        while (!m_stop && m_fed < m_total) {
            const size_t want = size_t(std::min<qint64>(qint64(block.size()), m_total - m_fed));
            const ssize_t n = ::write(m_fd, block.data(), want);
            if (n > 0)
                m_fed += n;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    QString m_path;
    qint64 m_total;
    int m_fd = -1;
    std::thread m_feeder;
    std::atomic_bool m_stop{false};
    std::atomic<qint64> m_fed{0};
};

} // namespace testenv
