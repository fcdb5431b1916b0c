#include "components/converter/OutputFile.h"

#include <QFile>

namespace app::conv {

int OutputFile::open(const QString& path, const char* mode, QString* error)
{
    close();
    m_file = std::fopen(QFile::encodeName(path).constData(), mode);
    if (!m_file) {
        *error = QStringLiteral("The destination file cannot be written: %1").arg(path);
        return kErrDestinationUnwritable;
    }
    return 0;
}

int OutputFile::put(const void* bytes, size_t size, QString* error)
{
    if (size > 0 && (!m_file || std::fwrite(bytes, 1, size, m_file) != size)) {
        *error = QStringLiteral("Writing the destination file failed");
        return kErrDestinationUnwritable;
    }
    return 0;
}

int OutputFile::finish(QString* error)
{
    const bool ok = m_file && std::fflush(m_file) == 0 && !std::ferror(m_file);
    const bool closed = m_file && std::fclose(m_file) == 0;
    m_file = nullptr;
    if (!ok || !closed) {
        *error = QStringLiteral("Writing the destination file failed");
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
