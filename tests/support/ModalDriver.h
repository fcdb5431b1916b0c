#pragma once
// Drives modal windows (app::Form::ShowModal) in a test: each queued action
// runs once a modal loop has started, in order, and may press buttons and
// close the window. A modal window still open after the watchdog time is
// closed and fails the test, so a forgotten action never hangs the run.
//
//   testsupport::ModalDriver modal;
//   modal.then([](app::Form& f) { static_cast<frmAsk&>(f).cmdOK->click(); });
//   window.ShowModal();
//
// Actions still queued when the driver goes fail the test.
#include "components/platform/Form.h"

#include <functional>

namespace testsupport {

class ModalDriver {
public:
    explicit ModalDriver(int watchdogMs = 60000);
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    ModalDriver& then(std::function<void(app::Form&)> action);
    int pending() const;
};

} // namespace testsupport
