#pragma once
// A chunked file copy that reports its percentage while it runs and lets
// pending window events run after every chunk, so the window that shows its
// progress stays responsive.
//
//   FileCopyClass copy;
//   copy.setCacheSize(8000);           // read 8,000 bytes, write 16,000 at a time
//   copy.Copy(source, destination);
//   if (!copy.Sucessfull()) report(copy.ErrorText());
//
// The copy goes into a temporary file in the destination's folder, which
// replaces the destination only once every byte is written: a copy that
// fails leaves an existing destination as it was and no temporary file.
#include <QString>
#include <cstdint>

namespace app {

class FileCopyClass {
public:
    // Chunk size in bytes; 0 (or less) means 32,000.
    int32_t CacheSize() const { return m_cacheSize; }
    void setCacheSize(int32_t bytes) { m_cacheSize = bytes; }

    // Percentage of the running copy: bytes written so far against the
    // source's length.
    int16_t PercentREady() const { return m_percentReady; }
    void setPercentREady(int16_t percent) { m_percentReady = percent; }

    // Whether the last Copy completed.
    bool Sucessfull() const { return m_sucessfull; }
    void setSucessfull(bool done) { m_sucessfull = done; }

    // Whole seconds the last completed Copy took.
    int32_t SecondsTaken() const { return m_secondsTaken; }
    void setSecondsTaken(int32_t seconds) { m_secondsTaken = seconds; }

    // Why the last Copy failed; empty after a completed one.
    QString ErrorText() const { return m_errorText; }

    // Copies the bytes of sourceFile to destFile, replacing an existing
    // destination. Refuses (Sucessfull false, ErrorText set, nothing
    // written) a missing source, a destination that is a folder and a
    // destination that is the source file itself (also through a link).
    void Copy(const QString& sourceFile, const QString& destFile);

private:
    void fail(const QString& text);

    int32_t m_cacheSize = 0;
    int16_t m_percentReady = 0;
    bool m_sucessfull = false;
    int32_t m_secondsTaken = 0;
    QString m_errorText;
};

// True when both paths name one existing file (the same file through links
// counts).
bool IsSameFile(const QString& a, const QString& b);

} // namespace app
