#include "components/converter/OutputFile.h"

#include <QFile>

#include <cerrno>
#include <cstring>

namespace app::conv {
namespace {

QString systemText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

} // namespace

int OutputFile::open(const QString& path, const char* mode, QString* error)
{
    close();
    m_failure = 0;
    errno = 0;
    m_file = std::fopen(QFile::encodeName(path).constData(), mode);
    if (!m_file) {
        *error = QStringLiteral("The destination file cannot be written (%1): %2").arg(systemText(errno), path);
        return kErrDestinationUnwritable;
    }
    return 0;
}

int OutputFile::put(const void* bytes, size_t size, QString* error)
{
    if (size == 0)
        return 0;
    errno = 0;
    if (!m_file || std::fwrite(bytes, 1, size, m_file) != size) {
        if (!m_failure)
            m_failure = errno ? errno : EIO;
        *error = QStringLiteral("Writing the destination file failed (%1)").arg(systemText(m_failure));
        return kErrDestinationUnwritable;
    }
    return 0;
}

int OutputFile::finish(QString* error)
{
    // The first failure's reason counts: a write that failed inside stdio
    // (LAME rewriting its header frame) shows only as the stream's error flag,
    // and fflush or fclose then meet the same cause again.
    errno = 0;
    const bool flushed = m_file && std::fflush(m_file) == 0;
    if (!flushed && !m_failure)
        m_failure = errno ? errno : EIO;
    const bool ok = flushed && !std::ferror(m_file);
    errno = 0;
    const bool closed = m_file && std::fclose(m_file) == 0;
    if (!closed && !m_failure)
        m_failure = errno ? errno : EIO;
    m_file = nullptr;
    if (!ok || !closed) {
        *error = QStringLiteral("Writing the destination file failed (%1)").arg(systemText(m_failure ? m_failure : EIO));
        return kErrDestinationUnwritable;
    }
    return 0;
}

void OutputFile::close()
{
    if (m_file)
        std::fclose(m_file);
    m_file = nullptr;
}

} // namespace app::conv
