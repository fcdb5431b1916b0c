/*
 * Wraps the modal hooks of app::Form. The constructor clears leftover actions and installs a
 * watchdog that fails the test, then() queues actions, and the destructor resets both so nothing
 * carries over to the next test.
 */
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

namespace testsupport {

ModalDriver::ModalDriver(int watchdogMs)
{
    app::Form::clearModalActions();
    app::Form::setModalWatchdog(watchdogMs, [](app::Form& form) {
        ADD_FAILURE() << "modal window \"" << form.windowTitle().toStdString()
                      << "\" was still open when the watchdog ran out";
    });
}

ModalDriver::~ModalDriver()
{
    // Counted before the clear below, which empties the queue.
    if (app::Form::pendingModalActions() > 0)
        ADD_FAILURE() << app::Form::pendingModalActions() << " modal action(s) never ran";
    app::Form::clearModalActions();
    app::Form::setModalWatchdog(0, nullptr);
}

ModalDriver& ModalDriver::then(std::function<void(app::Form&)> action)
{
    app::Form::queueModalAction(std::move(action));
    return *this;
}

int ModalDriver::pending() const { return app::Form::pendingModalActions(); }

} // namespace testsupport
