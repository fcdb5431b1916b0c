// libFuzzer target for the WAVE header readers of the wave tools and of the
// audio editor. Each input is a whole file, written to a scratch file and
// read by both. The checks: what either reader accepts lies inside the file
// (the samples from the data offset on, whole frames only), the format
// fields are the file's own, and reading those samples where they lie, as the
// editor does, stays inside the file.
#include "components/editor/WavLayout.h"
#include "components/wave/WaveFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

void check(bool ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "check failed: %s\n", what);
        abort();
    }
}

const QString& scratchPath()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/fuzz_wave_%1.wav").arg(getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& path = scratchPath();
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const qint64 fileSize = qint64(size);

    app::wavefile::Header header;
    QString why;
    if (app::wavefile::readHeader(path, header, &why)) {
        check(header.dataOffset >= 12 + 8 + 16 && header.dataOffset <= fileSize, "data offset outside the file");
        check(header.dataBytes >= 0 && header.dataOffset + header.dataBytes <= fileSize, "samples past the end");
        if (header.format.nBlockAlign > 0)
            check(header.dataBytes % header.format.nBlockAlign == 0, "a part frame in the data");
    } else {
        check(!why.isEmpty(), "a refusal without a reason");
    }

    const app::editor::WavLayout layout = app::editor::readWavLayout(path);
    if (layout.valid) {
        check(layout.blockAlign > 0 && layout.channels > 0 && layout.sampleRate > 0, "an accepted layout without a format");
        check(layout.fmtChunk.size() >= 16 && layout.fmtChunk.size() <= 4096, "a format chunk out of bounds");
        check(layout.dataOffset >= 12 + 8 + 16 && layout.dataOffset <= fileSize, "data offset outside the file");
        check(layout.frames >= 0 && layout.dataOffset + layout.frames * layout.blockAlign <= fileSize,
              "frames past the end");
        check(layout.declaredFrames >= -1, "a negative promise");
        if (layout.pcm16()) {
            check(app::editor::isPlainPcm(layout), "16-bit PCM that is not plain PCM");
            check(layout.blockAlign == 2 * layout.channels, "16-bit frames of the wrong size");
        }
        // The editor reads whole frames where they lie: the last one ends at or
        // before the end of the file.
        if (layout.frames > 0) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            check(fd >= 0, "the scratch file cannot be opened");
            std::vector<char> frame(size_t(layout.blockAlign));
            const qint64 last = layout.dataOffset + (layout.frames - 1) * layout.blockAlign;
            check(::pread(fd, frame.data(), frame.size(), last) == ssize_t(frame.size()), "the last frame cut short");
            ::close(fd);
        }
    }
    return 0;
}
