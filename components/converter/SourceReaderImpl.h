#pragma once
// The inner state of SourceReader, shared by its two source files: opening
// and positioning (SourceReader.cpp), decoding and converting (SourceDecode.cpp).
#include "components/converter/SourceReader.h"

#include <limits>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libswresample/swresample.h>
}

namespace app::conv {

inline constexpr qint64 kNoEnd = std::numeric_limits<qint64>::max();

QString avErrorText(int err);
bool isPcmCodec(AVCodecID id);

struct SourceReader::Impl {
    enum class Stage { Reading, Draining, Finished };

    SourceInfo info;
    AVFormatContext* fmt = nullptr;
    AVCodecContext* dec = nullptr;
    AVStream* st = nullptr;
    int streamIndex = -1;
    AVPacket* pkt = nullptr;
    AVFrame* frame = nullptr;

    PcmFormat out;
    SwrContext* swr = nullptr;
    bool swrReady = false;
    bool passThrough = false;
    uint8_t** outBuf = nullptr;
    int outCap = 0;
    const uint8_t* outPtrs[AV_NUM_DATA_POINTERS] = {};

    Stage stage = Stage::Reading;
    bool demuxDone = false;
    bool needPts = false;         // position unknown after a seek until the first frame
    qint64 pos = 0;               // source frame at which the next decoded frame starts
    qint64 rangeStart = 0;
    qint64 rangeEnd = kNoEnd;
    qint64 consumed = 0;          // source frames inside the range handed to the converter
    qint64 outProduced = 0;
    qint64 decoded = 0;
    int badPackets = 0;
    const std::atomic<bool>* abort = nullptr;

    ~Impl()
    {
        swr_free(&swr);
        if (outBuf)
            av_freep(&outBuf[0]);
        av_freep(&outBuf);
        av_frame_free(&frame);
        av_packet_free(&pkt);
        avcodec_free_context(&dec);
        avformat_close_input(&fmt);
    }

    int openFile(const QString& path, QString* error);
    int setUpStream(const QString& path, QString* error);
    int nextFrame(QString* error);
    bool ensureCapacity(int frames);
    int setUpConverter(QString* error);
    int convert(qint64 offset, int count, QString* error);
    int clip(int n) const;
    int drain(QString* error);
};

} // namespace app::conv
