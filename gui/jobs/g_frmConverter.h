#pragma once
// The Audio Converter: converts the job rows into files of one target format
// through its own cAudioConverter. It is the plain member of the job-window
// family: everything it does is the JobWindow frame and run.
#include "gui/jobs/JobWindow.h"

namespace app {

class g_frmConverter : public JobWindow {
    Q_OBJECT
public:
    explicit g_frmConverter(QWidget* owner = nullptr);

    // What the Audio Converter states about itself.
    static JobWindowSpec converterSpec();
};

} // namespace app
