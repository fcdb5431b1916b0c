#pragma once
// A shut-down service for tests: records every request and answers from a
// script (accept, or refuse with a text), so no test ever reaches the real
// shut-down. Installs itself for its lifetime.
//
//   testenv::RecordingShutDown shutDown;
//   shutDown.refuseWith("Access denied");
//   ... ShutdownSystem(1) ...
//   EXPECT_EQ(shutDown.requests(), 1);
#include <QString>
#include <functional>

#include "components/platform/ShutDown.h"

namespace testenv {

class RecordingShutDown final : public app::ShutDownService {
public:
    RecordingShutDown();           // installs itself
    ~RecordingShutDown() override; // puts the previous service back

    // Every later request is accepted (the default) or refused with the text.
    void accept() { m_refusal.clear(); m_refuse = false; }
    void refuseWith(const QString& text) { m_refusal = text; m_refuse = true; }

    // Runs at each request, before it is answered (to note the order of events).
    void onRequest(std::function<void()> f) { m_onRequest = std::move(f); }

    int requests() const { return m_requests; }

    app::ShutDownAnswer requestShutDown() override;

private:
    app::ShutDownService* m_previous = nullptr;
    std::function<void()> m_onRequest;
    QString m_refusal;
    bool m_refuse = false;
    int m_requests = 0;
};

} // namespace testenv
