#pragma once
// The main window as the CD tools see it: its tree (selected node, caption,
// rename handler), its list-name label and always-on-top state, and the
// window's count of disc listings (frmMain::listingSerial); the job-window parts
// (items grid, totals, host) come from the dispatcher's job source.
//
//   FrmMainCDSource source(frmMain(), jobSource);
//   LaunchFreeDB(source);
#include "gui/ripping/CDLaunch.h"

namespace app {

class frmMain;

class FrmMainCDSource final : public ICDSource {
public:
    FrmMainCDSource(class frmMain& main, IJobSource& jobs);

    cGrid& itemsGrid() override { return m_jobs.itemsGrid(); }
    QString GetTotalTime(bool markedOnly) override { return m_jobs.GetTotalTime(markedOnly); }
    QString GetTotalSize(bool markedOnly) override { return m_jobs.GetTotalSize(markedOnly); }
    QString selectedNodeText() override;
    JobWindowHost jobHost() override { return m_jobs.jobHost(); }
    QWidget* ownerWindow() override { return m_jobs.ownerWindow(); }
    void setBusy(bool busy) override { m_jobs.setBusy(busy); }

    QString selectedNodeKey() override;
    void setSelectedNodeText(const QString& text) override;
    void afterLabelEdit(const QString& text) override;
    void setListName(const QString& text) override;
    quint64 listingSerial() override;
    void leaveTopMost() override;

private:
    class frmMain& m_main;
    IJobSource& m_jobs;
};

} // namespace app
