/*
 * Holds one byte array that every opened file reads and writes directly. createReplacement hands
 * out a file over a separate scratch array, which is copied over the content only when that file's
 * finish() runs. Every error query reports nothing.
 */
#pragma once
// A file system of one in-memory file, for the fuzz target: every path names
// the same byte array, and a replacement takes its place on finish().
#include "base/tags/TagFileIo.h"

#include <QByteArray>
#include <cstring>

namespace fuzz {

class MemoryFileSystem : public app::TagFileSystem {
public:
    explicit MemoryFileSystem(QByteArray content) : m_content(std::move(content)) {}

    const QByteArray& content() const { return m_content; }

    std::unique_ptr<app::TagFile> open(const QString&, Mode) override
    {
        // No replacement target, so writes through this file change content() at once.
        return std::make_unique<File>(m_content, nullptr);
    }
    std::unique_ptr<app::TagFile> createReplacement(const QString&) override
    {
        // The replacement writes to m_scratch; content() stays as it was until finish().
        return std::make_unique<File>(m_scratch, &m_content);
    }
    int errorNumber() const override { return 0; }
    QString errorString() const override { return {}; }

private:
    class File : public app::TagFile {
    public:
        File(QByteArray& bytes, QByteArray* replaces) : m_bytes(bytes), m_replaces(replaces)
        {
            // Empties the scratch so a replacement never starts with bytes left by an earlier one.
            if (m_replaces)
                m_bytes.clear();
        }
        qint64 size() override { return m_bytes.size(); }
        qint64 readAt(qint64 pos, char* data, qint64 n) override
        {
            // A pos equal to the size reads 0 bytes. With a size of 10, pos 8 and n 5, count is 2.
            if (pos < 0 || n < 0 || pos > m_bytes.size())
                return -1;
            const qint64 count = qMin(n, m_bytes.size() - pos);
            memcpy(data, m_bytes.constData() + pos, size_t(count));
            return count;
        }
        bool writeAt(qint64 pos, const char* data, qint64 n) override
        {
            if (pos < 0 || n < 0)
                return false;
            // A write past the end fills the gap with zeros. With a size of 4, pos 6 and n 2, the
            // array grows to 8 and bytes 4 and 5 are '\0'.
            if (pos + n > m_bytes.size())
                m_bytes.resize(pos + n, '\0');
            memcpy(m_bytes.data() + pos, data, size_t(n));
            return true;
        }
        bool truncate(qint64 n) override
        {
            m_bytes.resize(n);
            return true;
        }
        bool finish() override
        {
            if (m_replaces)
                *m_replaces = m_bytes;
            return true;
        }
        int errorNumber() const override { return 0; }
        QString errorString() const override { return {}; }

    private:
        // Refers to an array owned by the MemoryFileSystem, so a File must not outlive it.
        QByteArray& m_bytes;
        QByteArray* m_replaces;
    };

    QByteArray m_content;
    QByteArray m_scratch;
};

} // namespace fuzz
