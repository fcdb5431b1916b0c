#include "base/tags/TagFileIo.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace app {
namespace {

class QtTagFile : public TagFile {
public:
    explicit QtTagFile(std::unique_ptr<QFileDevice> device) : m_device(std::move(device)) {}

    ~QtTagFile() override
    {
        // A QSaveFile that was never committed removes its temporary file here.
        if (m_device->isOpen() && !qobject_cast<QSaveFile*>(m_device.get()))
            m_device->close();
    }

    qint64 size() override
    {
        const qint64 n = m_device->size();
        if (n < 0)
            remember();
        return n;
    }

    qint64 readAt(qint64 pos, char* data, qint64 n) override
    {
        if (!m_device->seek(pos)) {
            remember();
            return -1;
        }
        qint64 done = 0;
        while (done < n) {
            const qint64 got = m_device->read(data + done, n - done);
            if (got < 0) {
                remember();
                return -1;
            }
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }

    bool writeAt(qint64 pos, const char* data, qint64 n) override
    {
        if (m_device->pos() != pos && !m_device->seek(pos))
            return remember();
        qint64 done = 0;
        while (done < n) {
            const qint64 put = m_device->write(data + done, n - done);
            if (put <= 0)
                return remember();
            done += put;
        }
        return true;
    }

    bool truncate(qint64 n) override
    {
        if (!m_device->flush() || !m_device->resize(n))
            return remember();
        return true;
    }

    bool finish() override
    {
        if (auto* save = qobject_cast<QSaveFile*>(m_device.get())) {
            if (!save->commit())
                return remember();
            return true;
        }
        if (!m_device->flush())
            return remember();
        m_device->close();
        if (m_device->error() != QFileDevice::NoError)
            return remember();
        return true;
    }

    int errorNumber() const override { return m_errorNumber; }
    QString errorString() const override { return m_errorString; }

private:
    bool remember()
    {
        m_errorNumber = m_device->error() != QFileDevice::NoError ? int(m_device->error())
                                                                   : int(QFileDevice::UnspecifiedError);
        m_errorString = m_device->errorString();
        return false;
    }

    std::unique_ptr<QFileDevice> m_device;
    int m_errorNumber = 0;
    QString m_errorString;
};

class QtTagFileSystem : public TagFileSystem {
public:
    std::unique_ptr<TagFile> open(const QString& path, Mode mode) override
    {
        auto file = std::make_unique<QFile>(path);
        // ExistingOnly: opening for writing never creates a file. Unbuffered:
        // a write that returns has reached the file, so a failure is seen at
        // the call that caused it and can be undone there.
        const QIODevice::OpenMode how = (mode == Mode::Read ? QIODevice::ReadOnly : QIODevice::ReadWrite)
                                        | QIODevice::ExistingOnly | QIODevice::Unbuffered;
        if (!file->open(how)) {
            remember(*file);
            return nullptr;
        }
        return std::make_unique<QtTagFile>(std::move(file));
    }

    std::unique_ptr<TagFile> createReplacement(const QString& path) override
    {
        if (!QFileInfo::exists(path)) {
            m_errorNumber = int(QFileDevice::OpenError);
            m_errorString = QStringLiteral("No such file or directory");
            return nullptr;
        }
        auto file = std::make_unique<QSaveFile>(path);
        file->setDirectWriteFallback(false);
        if (!file->open(QIODevice::WriteOnly)) {
            remember(*file);
            return nullptr;
        }
        // The new file takes the original's mode. Only the owner, group and
        // other bits are passed on: Qt maps the "user" bits (what this process
        // may do) onto the owner's, which differ when running as root.
        constexpr auto modeBits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                  | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                  | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        if (!file->setPermissions(QFile::permissions(path) & modeBits)) {
            remember(*file);
            return nullptr;
        }
        return std::make_unique<QtTagFile>(std::move(file));
    }

    int errorNumber() const override { return m_errorNumber; }
    QString errorString() const override { return m_errorString; }

private:
    void remember(const QFileDevice& file)
    {
        m_errorNumber = file.error() != QFileDevice::NoError ? int(file.error())
                                                              : int(QFileDevice::OpenError);
        m_errorString = file.errorString();
    }

    int m_errorNumber = 0;
    QString m_errorString;
};

} // namespace

TagFileSystem& TagFileSystem::standard()
{
    static QtTagFileSystem fs;
    return fs;
}

} // namespace app
