/*
 * Replaces the shut-down service for its lifetime, counting each request and answering from the
 * scripted choice.
 */
#include "support/RecordingShutDown.h"

namespace testenv {

RecordingShutDown::RecordingShutDown()
    : m_previous(app::setShutDownService(this))
{
}

RecordingShutDown::~RecordingShutDown()
{
    app::setShutDownService(m_previous);
}

app::ShutDownAnswer RecordingShutDown::requestShutDown()
{
    ++m_requests;
    if (m_onRequest)
        m_onRequest();
    // Read after the hook, so a hook that calls refuseWith changes this request's answer too.
    if (m_refuse)
        return app::ShutDownAnswer{false, m_refusal};
    return app::ShutDownAnswer{true, QString()};
}

} // namespace testenv
