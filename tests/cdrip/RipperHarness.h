#pragma once
// Records the events of a CD ripper control, waits for them, and finds the
// image drives the tests make.
#include "components/cdrip/cAudioCDRipper.h"
#include "converter/ConverterHarness.h"
#include "support/CdImage.h"
#include "support/WaveHeader.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

namespace riptest {

// The ripper raises the converter's four events: the converter's recorder serves.
using convtest::Event;
using convtest::filesIn;
using Recorder = convtest::EventRecorder<app::cAudioCDRipper>;

// Makes the listed images the image drives of controls created from now on.
inline void useImages(const QStringList& images)
{
    qputenv("TREVANTO_CD_IMAGES", QFile::encodeName(images.join(QLatin1Char(':'))));
}

// The device index of a drive by its name; -1 when the control does not list it.
inline int indexOf(app::cAudioCDRipper& c, const QString& drive)
{
    for (int i = 0; i < c.GetDeviceCount(); ++i)
        if (c.GetDeviceName(i) == drive)
            return i;
    return -1;
}

// Rips a track with the settings already given; returns the final event.
Event rip(app::cAudioCDRipper& c, int track, const QString& destination);

} // namespace riptest
