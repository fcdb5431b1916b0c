/*
 * Turns the latest samples of a PlayerAudioData into per-column or per-bar values that paintEvent
 * draws. Draw picks computeAmplitude or computeSpectrum by style and fills m_low and m_high. The
 * spectrum path mixes to mono, applies a Hann window, runs a 4096-point real FFTW transform and
 * maps its bins onto bars spaced logarithmically by FrequencyAt. m_drawnRate keeps the rate of the
 * data drawn so FrequencyAt can answer later; Clear and Release set it to 0.
 */
#include "components/graph/cAudioGraph.h"

#include "components/platform/OleColor.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include <fftw3.h>

namespace app {
namespace {

// Bins are sampleRate/4096 wide, e.g. about 10.8 Hz at 44.1 kHz.
constexpr int kFftSize = 4096;
constexpr int kWaveFrames = 1024; // about 23 ms at 44.1 kHz: a wave the eye can follow
constexpr double kLowestHz = 20.0;
// Levels at or below -90 dB draw as empty bars, and 0 dB fills the bar.
constexpr double kFloorDb = -90.0;
constexpr int kBarPitch = 4; // pixels per bar, gap included

} // namespace

// Holds FFTW buffers sized for the real-to-complex transform (N reals in, N/2+1 complex values
// out) and a precomputed window.
struct cAudioGraph::Fft {
    double* in = nullptr;
    fftw_complex* out = nullptr;
    fftw_plan plan = nullptr;
    std::vector<double> window;

    Fft()
    {
        in = fftw_alloc_real(kFftSize);
        out = fftw_alloc_complex(kFftSize / 2 + 1);
        // The plan is made only when both buffers were allocated; computeSpectrum draws nothing
        // without it.
        if (in && out)
            plan = fftw_plan_dft_r2c_1d(kFftSize, in, out, FFTW_ESTIMATE);
        window.resize(kFftSize);
        // The Hann window is 0 at both ends and 1 in the middle.
        for (int i = 0; i < kFftSize; ++i)
            window[size_t(i)] = 0.5 - 0.5 * std::cos(2 * M_PI * i / (kFftSize - 1));
    }
    ~Fft()
    {
        if (plan)
            fftw_destroy_plan(plan);
        fftw_free(out);
        fftw_free(in);
    }
};

cAudioGraph::cAudioGraph(QWidget* parent) : WinControl(parent)
{
    // paintEvent fills the whole rect first, so the widget can paint as opaque.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(8, 8);
}

cAudioGraph::~cAudioGraph() { delete m_fft; }

void cAudioGraph::setGraphStyle(int style)
{
    // Any style other than 1 becomes 0; Clear follows because the stored values mean different
    // things in each style.
    m_style = style == 1 ? 1 : 0;
    Clear();
}

void cAudioGraph::setBorderStyle(int style)
{
    m_border = style == 1 ? 1 : 0;
    update();
}

void cAudioGraph::setBackgroundColor(uint32_t color)
{
    m_back = color;
    update();
}

void cAudioGraph::setForeColor(uint32_t color)
{
    m_fore = color;
    update();
}

void cAudioGraph::setGraphColor(uint32_t color)
{
    m_graph = color;
    update();
}

void cAudioGraph::SetData(const AudioDataHandle& data) { m_data = data; }

QRect cAudioGraph::plotRect() const
{
    // The border takes one pixel on each side.
    return m_border ? rect().adjusted(1, 1, -1, -1) : rect();
}

void cAudioGraph::Draw()
{
    const int width = std::max(1, plotRect().width());
    // With no data, no frames or no rate there is nothing to draw, and FrequencyAt returns 0.
    if (!m_data || m_data->frames() == 0 || m_data->sampleRate <= 0) {
        m_low.clear();
        m_high.clear();
        m_drawnRate = 0;
    } else if (m_style == 0) {
        computeAmplitude(width);
    } else {
        computeSpectrum(width);
    }
    update();
}

void cAudioGraph::computeAmplitude(int width)
{
    const PlayerAudioData& d = *m_data;
    // The latest frames only.
    const int frames = std::min(d.frames(), kWaveFrames);
    const int first = d.frames() - frames;
    m_low.assign(size_t(width), 0.f);
    m_high.assign(size_t(width), 0.f);
    float peak = 0;
    for (int x = 0; x < width; ++x) {
        // Column x covers frames a..b-1 scaled over the window; e.g. 1024 frames on 256 columns
        // gives 4 each, while on 2048 columns b stays at least a+1, so neighbouring columns share
        // a frame.
        const int a = int(int64_t(frames) * x / width);
        const int b = std::max(a + 1, int(int64_t(frames) * (x + 1) / width));
        float lo = 1, hi = -1;
        for (int f = a; f < b && f < frames; ++f) {
            int sum = 0;
            for (int c = 0; c < d.channels; ++c)
                sum += d.samples[size_t(first + f) * d.channels + c];
            // Channels are averaged and scaled so that -32768 maps to -1 and 32767 to just under
            // 1.
            const float v = float(sum) / (32768.f * d.channels);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        // A column with no frames, where lo is still above hi, draws as 0.
        if (lo > hi)
            lo = hi = 0;
        m_low[size_t(x)] = lo;
        m_high[size_t(x)] = hi;
        peak = std::max({peak, std::abs(lo), std::abs(hi)});
    }
    m_drawnRate = d.sampleRate;
    // The peak absolute value in percent, capped at 100; e.g. a peak of 0.5 reports 50.
    emit GraphValue(int32_t(std::lround(std::min(1.f, peak) * 100)));
}

void cAudioGraph::computeSpectrum(int width)
{
    // The FFT state is made on the first spectrum draw and kept until Release.
    if (!m_fft)
        m_fft = new Fft;
    if (!m_fft->plan)
        return;
    const PlayerAudioData& d = *m_data;
    const int frames = d.frames();
    // The latest kFftSize frames, mixed to one channel; fewer are padded with silence in front.
    const int have = std::min(frames, kFftSize);
    // E.g. 1000 frames leave 3096 zeros first, so the data sits under the falling half of the
    // window.
    const int pad = kFftSize - have;
    for (int i = 0; i < pad; ++i)
        m_fft->in[i] = 0;
    for (int i = 0; i < have; ++i) {
        const size_t f = size_t(frames - have + i);
        int sum = 0;
        for (int c = 0; c < d.channels; ++c)
            sum += d.samples[f * d.channels + c];
        m_fft->in[pad + i] = m_fft->window[size_t(pad + i)] * sum / (32768.0 * d.channels);
    }
    fftw_execute(m_fft->plan);

    // Levels in dB of full scale: a full-scale sine gives 0 dB (the Hann
    // window halves the amplitude).
    const int bins = kFftSize / 2 + 1;
    std::vector<float> level(static_cast<size_t>(bins));
    int strongest = 1;
    for (int k = 0; k < bins; ++k) {
        const double re = m_fft->out[k][0], im = m_fft->out[k][1];
        // Dividing by N/4 (1024): a full-scale sine yields N/2 from the transform, halved by the
        // window.
        const double mag = std::sqrt(re * re + im * im) / (kFftSize / 4.0);
        const double db = mag > 0 ? 20 * std::log10(mag) : kFloorDb;
        // -90..0 dB maps onto 0..1; e.g. -30 dB gives 60/90 ≈ 0.67, and anything below -90 dB
        // gives 0.
        level[size_t(k)] = float(std::clamp((db - kFloorDb) / -kFloorDb, 0.0, 1.0));
        // The search starts at bin 1, so the DC bin never counts as strongest.
        if (k > 0 && level[size_t(k)] > level[size_t(strongest)])
            strongest = k;
    }

    m_drawnRate = d.sampleRate;
    const double binHz = double(d.sampleRate) / kFftSize;
    // E.g. a 401-pixel plot gives 100 bars.
    const int bars = std::max(1, width / kBarPitch);
    m_high.assign(size_t(bars), 0.f);
    m_low.assign(size_t(bars), 0.f);
    for (int b = 0; b < bars; ++b) {
        const double f0 = FrequencyAt(b * kBarPitch);
        const double f1 = FrequencyAt((b + 1) * kBarPitch);
        // Bins k0..k1-1 are those whose centre frequency lies in [f0, f1).
        int k0 = int(std::ceil(f0 / binHz));
        int k1 = int(std::ceil(f1 / binHz)); // bins k0 .. k1-1 fall in this bar
        float v = 0;
        if (k1 <= k0) {
            // Narrower than a bin: the bin under the bar's middle.
            k0 = std::clamp(int(std::lround(std::sqrt(f0 * f1) / binHz)), 0, bins - 1);
            v = level[size_t(k0)];
        } else {
            // Wider bars take the loudest bin they cover, limited to the bins that exist.
            for (int k = std::max(0, k0); k < std::min(k1, bins); ++k)
                v = std::max(v, level[size_t(k)]);
        }
        m_high[size_t(b)] = v;
    }
    // E.g. bin 41 at 44.1 kHz reports about 441 Hz.
    emit GraphValue(int32_t(std::lround(strongest * binHz)));
}

double cAudioGraph::FrequencyAt(int x) const
{
    if (m_drawnRate <= 0)
        return 0;
    const double top = m_drawnRate / 2.0;
    // The axis spans whole bars only, so x = 0 gives 20 Hz, the last bar's right edge gives half
    // the rate, and the middle gives their geometric mean, about 664 Hz at 44.1 kHz.
    const int width = std::max(1, (std::max(1, plotRect().width()) / kBarPitch) * kBarPitch);
    return kLowestHz * std::pow(top / kLowestHz, double(x) / width);
}

void cAudioGraph::Clear()
{
    m_data.reset();
    m_low.clear();
    m_high.clear();
    m_drawnRate = 0;
    update();
}

void cAudioGraph::Release()
{
    Clear();
    delete m_fft;
    // After Release the next spectrum draw builds a new FFT state.
    m_fft = nullptr;
}

void cAudioGraph::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), OleToColor(m_back));
    const QRect r = plotRect();
    if (m_border) {
        // The frame is drawn in the background colour darkened.
        p.setPen(OleToColor(m_back).darker(160));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    // With nothing computed only the background and frame show.
    if (m_high.empty() || r.width() <= 0 || r.height() <= 0)
        return;
    const QColor fore = OleToColor(m_fore);
    const QColor graph = OleToColor(m_graph);
    if (m_style == 0) {
        const int mid = r.top() + r.height() / 2;
        // half maps ±1 onto the rows above and below mid; y grows downward, so the high value is
        // subtracted.
        const double half = (r.height() - 1) / 2.0;
        p.setPen(graph);
        p.drawLine(r.left(), mid, r.right(), mid);
        p.setPen(fore);
        // One vertical line per column from max down to min; columns beyond the plot width are not
        // drawn.
        for (size_t x = 0; x < m_high.size() && int(x) < r.width(); ++x) {
            const int y0 = mid - int(std::lround(m_high[x] * half));
            const int y1 = mid - int(std::lround(m_low[x] * half));
            p.drawLine(r.left() + int(x), y0, r.left() + int(x), y1);
        }
        return;
    }
    for (size_t b = 0; b < m_high.size(); ++b) {
        const int h = int(std::lround(m_high[b] * r.height()));
        // Zero-height bars are skipped; each bar is kBarPitch-1 wide, leaving a one-pixel gap, and
        // is topped with a line in the fore colour.
        if (h <= 0)
            continue;
        const int x = r.left() + int(b) * kBarPitch;
        const QRect bar(x, r.bottom() - h + 1, kBarPitch - 1, h);
        p.fillRect(bar, graph);
        p.setPen(fore);
        p.drawLine(bar.left(), bar.top(), bar.right(), bar.top());
    }
}

} // namespace app
