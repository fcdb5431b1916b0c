#pragma once
// The header of a RIFF WAVE file as the file states it: the "fmt " chunk's
// fields, the "fact" chunk's sample count and where the samples are.
#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace fixtures {

struct WaveHeader {
    bool ok = false;            // a RIFF WAVE file with a "fmt " and a "data" chunk
    int formatTag = 0;
    int channels = 0;
    qint64 sampleRate = 0;
    qint64 avgBytesPerSec = 0;
    int blockAlign = 0;
    int bitsPerSample = 0;
    // Samples per block, from the format extension of the block codecs that
    // carry it (IMA and Microsoft ADPCM, GSM 6.10); 0 for the others.
    int samplesPerBlock = 0;
    qint64 factSamples = -1;    // -1: no "fact" chunk
    qint64 dataOffset = 0;
    qint64 dataSize = 0;
};

WaveHeader readWaveHeader(const QString& path);

// The bytes of a WAVE file's "data" chunk; empty when there is none.
QByteArray waveData(const QString& path);

// Whether the header states the data rate of the samples it holds: a block
// codec with samples per block states sample rate × block size ÷ samples per
// block (rounded), and every file's stated rate times its length (from the
// "fact" chunk, or plain PCM's data) comes to the size of its data within one
// block. A player that takes the length from the rate shows the true one.
::testing::AssertionResult StatesItsDataRate(const QString& path);

} // namespace fixtures
