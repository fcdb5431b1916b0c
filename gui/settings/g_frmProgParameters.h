#pragma once
// The "Parameters" help window: the placeholders the user may type into the
// external program's command line, the ID3 tag templates and the output
// file-name patterns, one section at a time. It only shows text.
//
// Every opening makes a new window, and closing it deletes it:
//   g_frmProgParameters::ShowSection(1, this);   // modal
#include <QList>

#include "components/platform/Form.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace app {

class g_frmProgParameters : public Form {
    Q_OBJECT
public:
    explicit g_frmProgParameters(QWidget* owner = nullptr);

    // Loads a new window, selects the section (0 external application,
    // 1 ID3 tags, 2 file-name patterns) and shows it modally.
    static void ShowSection(int section, QWidget* owner);

    // Shows the frame of the selected section.
    void cboSections_Click();
    void cmdOk_Click();

    QWidget* picTitle;
    QLabel* lblTitle;
    QComboBox* cboSections;
    QGroupBox* fraAppNotic;
    QGroupBox* fraID3Tags;
    QGroupBox* fraExt;
    // The placeholder boxes of all three frames, in order.
    QList<QLineEdit*> txtParameter;
    QPushButton* cmdOk;

protected:
    void Form_Load() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QGroupBox* makeFrame(const QList<QPair<const char*, const char*>>& rows);
};

} // namespace app
