#pragma once
// The audio graph control: draws the sound the preview player hands it
// (cPlayer.AudioData) as its amplitude (graph style 0: the wave of the
// latest 1024 samples) or its frequency spectrum (graph style 1: bars over a
// logarithmic frequency axis from 20 Hz to half the sample rate, levels in
// decibels, computed with FFTW).
//
// Colours are colour numbers (red in the low byte). The amplitude graph
// draws its wave in ForeColor and its centre line in GraphColor; the
// spectrum draws its bars in GraphColor, each topped with a line in ForeColor.
// After every Draw, GraphValue reports what the graph found: the peak level
// in percent of full scale (style 0) or the frequency of the strongest
// component in Hz (style 1).
#include "components/player/PlayerAudioData.h"
#include "components/winctl/WinControl.h"

#include <cstdint>
#include <vector>

namespace app {

class cAudioGraph : public WinControl {
    Q_OBJECT
public:
    explicit cAudioGraph(QWidget* parent = nullptr);
    ~cAudioGraph() override;

    int GraphStyle() const { return m_style; }
    void setGraphStyle(int style); // 0 amplitude, 1 frequency
    int BorderStyle() const { return m_border; }
    void setBorderStyle(int style); // 0 none, 1 a fixed single line
    uint32_t BackgroundColor() const { return m_back; }
    void setBackgroundColor(uint32_t color);
    uint32_t ForeColor() const { return m_fore; }
    void setForeColor(uint32_t color);
    uint32_t GraphColor() const { return m_graph; }
    void setGraphColor(uint32_t color);

    // Takes the data to draw (a null handle: nothing to draw).
    void SetData(const AudioDataHandle& data);
    // Draws the data last taken in the graph's style.
    void Draw();
    // Empties the view.
    void Clear();
    // Frees the FFT plan and the data; the graph shows its background.
    void Release();

    // The frequency shown at a column of the spectrum (style 1, x counted from
    // the left of the drawing area inside the border), in Hz, for
    // the data last drawn; 0 when nothing was.
    double FrequencyAt(int x) const;

signals:
    void GraphValue(int32_t value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void computeAmplitude(int width);
    void computeSpectrum(int width);
    QRect plotRect() const;

    int m_style = 0;
    int m_border = 1;
    uint32_t m_back = 16576;
    uint32_t m_fore = 0xFFFFFF;
    uint32_t m_graph = 0x00FF00;
    AudioDataHandle m_data;
    // What paintEvent draws: per column (style 0: min and max of the wave
    // in -1..1) or per bar (style 1: level 0..1).
    std::vector<float> m_low;
    std::vector<float> m_high;
    int m_drawnRate = 0;
    // FFTW's state, made on first use.
    struct Fft;
    Fft* m_fft = nullptr;
};

} // namespace app
