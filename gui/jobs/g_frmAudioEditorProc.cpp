/*
 * Shows a small dialog that converts one file and reports progress. ConvertFile stores the source
 * and destination and starts Timer1, whose tick runs ConvertX once; the converter control then
 * reports progress, completion, abort or error through signals. Form_Load builds a fresh control
 * on each load, from an installable factory or MakeAudioConverter, and Form_Unload and
 * dropConverter hand it to deleteLater. The outcome goes to a bool shared with the caller through
 * setAbortedFlag, or to a file-local flag; endRun sets it for any run that made no file and clears
 * g_bConvertTo. g_frmAudioEditorProc() returns one lazily created window.
 */
#include "gui/jobs/g_frmAudioEditorProc.h"

#include "base/common/AppPaths.h"

#include <QDir>

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "components/platform/Twips.h"
#include "components/platform/WindowHelpers.h"
#include "components/winctl/XP_ProgressBar.h"
#include "base/common/AppIdentity.h"
#include "base/common/SupportedFormats.h"
#include "base/jobs/JobRules.h"
#include "base/settings/ProgramOptions.h"
#include "base/settings/TargetFormatSettings.h"
#include "gui/settings/frmSettingsControls.h"

namespace app {

namespace {

// Used while no caller flag is installed. Once setAbortedFlag has installed a pointer,
// abortedFlag() writes to the caller's bool, which must outlive the runs.
bool g_ownAbortedFlag = false;
bool* g_abortedFlag = nullptr;

std::function<std::unique_ptr<IAudioConverter>()>& converterFactory()
{
    // A function-local static, so the factory exists on first use; an empty factory means
    // MakeAudioConverter is used.
    static std::function<std::unique_ptr<IAudioConverter>()> factory;
    return factory;
}

} // namespace

g_frmAudioEditorProc::g_frmAudioEditorProc(QWidget* owner) : Form(owner)
{
    setObjectName(QStringLiteral("g_frmAudioEditorProc"));
    // Fixed dialog border with a close box only; a dialog has no task-bar entry.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setCaption(QStringLiteral("Preparing Audio Analyzer"));
    setStartCentredOnScreen(true);
    setFont(settingsFont());
    setFixedSize(TwipsToPixels(5400), TwipsToPixels(1500));

    lblCurrentTrack = new QLabel(QStringLiteral("Preparing..."), this);
    placeTwips(lblCurrentTrack, 240, 180, 4920, 225);
    prgCurrnet = new XP_ProgressBar(this);
    prgCurrnet->setShowText(true);
    placeTwips(prgCurrnet, 240, 480, 4920, 255);
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    placeTwips(cmdAbort, 3720, 900, 1440, 375);

    connect(&Timer1, &cTimer::Timer, this, &g_frmAudioEditorProc::Timer1_Timer);
    connect(cmdAbort, &QPushButton::clicked, this, &g_frmAudioEditorProc::cmdAbort_Click);
}

g_frmAudioEditorProc::~g_frmAudioEditorProc()
{
    if (m_converter)
        m_converter->Release();
}

void g_frmAudioEditorProc::setAbortedFlag(bool* flag)
{
    g_abortedFlag = flag;
}

bool& g_frmAudioEditorProc::abortedFlag()
{
    return g_abortedFlag ? *g_abortedFlag : g_ownAbortedFlag;
}

void g_frmAudioEditorProc::setConverterFactory(std::function<std::unique_ptr<IAudioConverter>()> factory)
{
    converterFactory() = std::move(factory);
}

void g_frmAudioEditorProc::Form_Load()
{
    ApplySkin();
    prgCurrnet->setColor(uint32_t(g_lAppColor));
    SetFormIcon(this, QStringLiteral("document_pulse"), true);
    lblCurrentTrack->setText(QStringLiteral("Preparing..."));
    prgCurrnet->setValue(0);

    // A fresh control for every load.
    dropConverter();
    m_converter = converterFactory() ? converterFactory()() : MakeAudioConverter();
    cAudioConverter1 = m_converter.get();
    if (!cAudioConverter1)
        return;
    connect(cAudioConverter1, &IAudioConverter::Progress, this, &g_frmAudioEditorProc::cAudioConverter1_Progress);
    connect(cAudioConverter1, &IAudioConverter::Done, this, &g_frmAudioEditorProc::cAudioConverter1_Done);
    connect(cAudioConverter1, &IAudioConverter::Aborted, this, &g_frmAudioEditorProc::cAudioConverter1_Aborted);
    connect(cAudioConverter1, &IAudioConverter::Error, this, &g_frmAudioEditorProc::cAudioConverter1_Error);
}

void g_frmAudioEditorProc::Form_Unload(int& cancel)
{
    (void)cancel;
    // Closing before the run has ended is an abort: the file is not there.
    if (m_pending)
        endRun(false);
    if (cAudioConverter1)
        cAudioConverter1->Release();
    dropConverter();
}

void g_frmAudioEditorProc::dropConverter()
{
    if (!m_converter)
        return;
    // Disconnected before deleteLater so signals the control still emits do not reach this window.
    disconnect(m_converter.get(), nullptr, this, nullptr);
    // The control may be inside one of its own events here.
    m_converter.release()->deleteLater();
    cAudioConverter1 = nullptr;
}

void g_frmAudioEditorProc::ConvertFile(const QString& sSource, const QString& sDest)
{
    m_sourceFile = sSource;
    // Nothing is converted here; the timer defers the start to ConvertX, so this call returns
    // first. m_pending stays true until endRun.
    m_destFile = sDest;
    m_pending = true;
    Timer1.setEnabled(true);
}

void g_frmAudioEditorProc::Timer1_Timer()
{
    ConvertX();
}

void g_frmAudioEditorProc::ConvertX()
{
    // The timer stops first so each ConvertFile starts exactly one conversion.
    Timer1.setEnabled(false);
    if (!cAudioConverter1)
        return;
    // With g_bConvertTo set, the stored target format and tags are used; otherwise format 1 with
    // the target WAV settings.
    if (g_bConvertTo) {
        SetDestination();
        SetID3Tags();
    } else {
        cAudioConverter1->setDestinationFormat(1);
        cAudioConverter1->SetWAVFormat(TargetWavSettings());
    }
    // The caller opens the destination after a good run: a temporary file of
    // an earlier run must not pass for this one's. A file the user chose
    // elsewhere is left alone: the conversion replaces it only once it is
    // complete, so a failed run never costs the user's old file.
    const QString programFolder = QDir(ProgramFolder()).absolutePath() + QLatin1Char('/');
    // The trailing slash makes the prefix test exact, so a file in a sibling folder whose name
    // only begins with the program folder's name is not removed.
    if (QFileInfo(m_destFile).isFile() && QFileInfo(m_destFile).absoluteFilePath().startsWith(programFolder))
        QFile::remove(m_destFile);
    cAudioConverter1->setSourceFile(m_sourceFile);
    cAudioConverter1->setDestinationFile(m_destFile);
    cAudioConverter1->StartConvert();
}

void g_frmAudioEditorProc::SetDestination()
{
    static const QStringList keys = {QStringLiteral("WAV"), QStringLiteral("ACM"), QStringLiteral("MP3"),
                                     QStringLiteral("WMA"), QStringLiteral("OGG"), QStringLiteral("APE")};
    // Only targets whose first three letters, upper-cased, are one of the six keys are applied;
    // "mp3 128" gives "MP3" and is applied, while anything else leaves the control's format as it
    // was.
    if (!cAudioConverter1 || !keys.contains(g_sConvertToTarget.left(3).toUpper()))
        return;
    ApplyTargetFormat(*cAudioConverter1, g_sConvertToTarget);
}

void g_frmAudioEditorProc::SetID3Tags()
{
    if (!cAudioConverter1)
        return;
    cAudioConverter1->setTagAlbum(CreateID3TagsString(g_sTagAlbum));
    cAudioConverter1->setTagArtist(CreateID3TagsString(g_sTagArtist));
    cAudioConverter1->setTagComment(CreateID3TagsString(g_sTagComment));
    cAudioConverter1->setTagGenre(CreateID3TagsString(g_sTagGenre));
    cAudioConverter1->setTagTitle(CreateID3TagsString(g_sTagSong));
    cAudioConverter1->setTagTrack(CreateID3TagsString(g_sTagTrack));
    cAudioConverter1->setTagYear(CreateID3TagsString(g_sTagYear));
}

QString g_frmAudioEditorProc::CreateID3TagsString(const QString& tagTemplate)
{
    TagTemplateInput in;
    // No job row exists here: the track is 1, no file or item names are given, and the short tag
    // form is used.
    in.trackNumber = 1;
    in.now = JobNow();
    in.locale = QLocale();
    in.productName = g_sProductName;
    in.version = g_sVersion;
    return app::CreateID3TagsString(tagTemplate, in, false);
}

void g_frmAudioEditorProc::cmdAbort_Click()
{
    if (cAudioConverter1)
        cAudioConverter1->Abort();
}

void g_frmAudioEditorProc::cAudioConverter1_Progress(int percent)
{
    // Values below 1 are ignored, so the bar keeps its last value.
    if (percent >= 1)
        prgCurrnet->setValue(percent);
}

void g_frmAudioEditorProc::endRun(bool fileMade)
{
    Timer1.setEnabled(false);
    // Clearing g_bConvertTo means the next run writes plain WAV unless the caller sets it again.
    // The flag is set on failure but never cleared here.
    g_bConvertTo = false;
    m_pending = false;
    if (!fileMade)
        abortedFlag() = true;
}

void g_frmAudioEditorProc::cAudioConverter1_Done()
{
    lblCurrentTrack->setText(QStringLiteral("Done."));
    endRun(true);
    Unload();
}

void g_frmAudioEditorProc::cAudioConverter1_Aborted()
{
    lblCurrentTrack->setText(QStringLiteral("Aborted."));
    endRun(false);
    Unload();
}

void g_frmAudioEditorProc::cAudioConverter1_Error(int code, const QString& text)
{
    // An error ends the run as failed but does not unload, so the message stays visible; the later
    // unload then finds nothing pending.
    lblCurrentTrack->setText(text + QLatin1Char('(') + QString::number(code) + QLatin1Char(')'));
    endRun(false);
}

class g_frmAudioEditorProc& g_frmAudioEditorProc()
{
    // QPointer becomes null when the window is destroyed, so the next call creates a new one.
    static QPointer<class g_frmAudioEditorProc> window;
    if (!window)
        window = new class g_frmAudioEditorProc();
    return *window;
}

} // namespace app
