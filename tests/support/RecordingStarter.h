#pragma once
// A program starter for tests: records every program the code asks to start
// (program and arguments), starts nothing. Installs itself for its lifetime.
#include <vector>

#include "components/platform/ProgramStarter.h"

namespace testenv {

class RecordingStarter final : public app::ProgramStarter {
public:
    RecordingStarter() : m_previous(app::setProgramStarter(this)) {}
    ~RecordingStarter() override { app::setProgramStarter(m_previous); }
    RecordingStarter(const RecordingStarter&) = delete;
    RecordingStarter& operator=(const RecordingStarter&) = delete;

    bool startProgram(const app::CommandLine& command) override
    {
        m_started.push_back(command);
        return m_answer;
    }
    QString lastError() const override { return m_answer ? QString() : QStringLiteral("No such file or directory"); }
    // What the next starts answer (false: the program could not start).
    void setAnswer(bool started) { m_answer = started; }
    const std::vector<app::CommandLine>& started() const { return m_started; }

private:
    app::ProgramStarter* m_previous = nullptr;
    std::vector<app::CommandLine> m_started;
    bool m_answer = true;
};

} // namespace testenv
