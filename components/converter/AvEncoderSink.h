#pragma once
// Output through a libavcodec encoder and a libavformat muxer: plain and
// compressed WAVE files, and Windows Media Audio in ASF.
#include "components/converter/AudioSink.h"

#include <memory>

namespace app::conv {

struct AvEncoderSpec {
    const char* muxer = "wav";   // libavformat muxer name
    const char* encoder = "";    // libavcodec encoder name
    int sampleRate = 0;
    int channels = 0;
    qint64 bitRate = 0;          // 0 leaves the encoder's own choice
    QString label;               // how error texts name the format
    bool mayPass4GB = false;     // WAVE: switch to RF64 should the data outgrow 32-bit sizes
};

class AvEncoderSink final : public AudioSink {
public:
    // Opens the encoder with these parameters, so a refused setting is found before any
    // file is touched. Returns null with *code and *error set when refused.
    static std::unique_ptr<AvEncoderSink> create(const AvEncoderSpec& spec, int* code, QString* error);
    ~AvEncoderSink() override;

    PcmFormat format() const override;
    int open(const QString& path, const TagSet& tags, QString* error) override;
    int write(const uint8_t* const* data, int frames, QString* error) override;
    int writePacked(const uint8_t* samples, int frames, QString* error) override;
    int finish(QString* error) override;
    void cancel() override;

private:
    AvEncoderSink();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace app::conv
