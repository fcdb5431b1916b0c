#pragma once
// The Audio Converter: converts the job rows into files of one target format
// through its own cAudioConverter. It is the plain member of the job-window
// family: everything it does is the JobWindow frame and run.
#include "gui/jobs/JobLaunch.h"
#include "gui/jobs/JobWindow.h"

namespace app {

class g_frmConverter : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmConverter(QWidget* owner = nullptr);

    // What the Audio Converter states about itself.
    static JobWindowSpec converterSpec();
};

// The Audio Converter's launch writes into a loaded window: the launch
// header ("N items to convert."), then the marked rows into the job grid.
void WriteAudioConverterLaunch(g_frmConverter& window, IJobSource& main);

} // namespace app
