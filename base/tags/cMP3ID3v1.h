#pragma once
// The ID3v1 tag of one MP3 file: the 128-byte record at the end of the file.
//
// Reading: "TAG" marks the record; texts end at their first NUL byte and lose
// their outer blanks. Byte 125 zero with a non-zero byte 126 is the ID3v1.1
// layout (28-byte comment and a track number); otherwise the comment has 30
// bytes and the track is 0. Texts are ISO-8859-1, one byte per character.
//
// Writing (Update): the record is rewritten in place or appended and synced
// to the disk. A failure puts the old bytes back and raises a TagError with
// the system's reason; when the old bytes cannot be put back either, the
// description says that the tag may be damaged. The class raises TagError
// with the source text "<executable>.cMP3ID3v1".
#include <QByteArray>
#include <QString>
#include <cstdint>

#include "base/tags/TagFileIo.h"

namespace app {

class cMP3ID3v1 {
public:
    cMP3ID3v1();
    // Uses fs for every file access (tests put faults into it).
    explicit cMP3ID3v1(TagFileSystem& fs);

    // Stores the path and reads that file's tag (ReadTag); a failed read
    // raises with the path stored and the object reset.
    QString MP3File() const { return m_sMP3File; }
    void setMP3File(const QString& path);

    // Writes the object's values as the file's tag (WriteTag).
    void Update();
    // Puts back what the last Update changed (the old record, or the file's
    // old length where the record was appended), so that a save whose other
    // part fails changes nothing. Raises when the file is no longer as that
    // Update left it (the file is then left alone) and when the old bytes
    // cannot be written (as Update does); does nothing after a read or when
    // there is nothing to put back.
    void UndoUpdate();

    bool HasID3v1Tag() const { return m_bHasTag; }

    QString Title() const { return m_sTitle; }
    void setTitle(const QString& value) { m_sTitle = value; }
    QString Artist() const { return m_sArtist; }
    void setArtist(const QString& value) { m_sArtist = value; }
    QString Album() const { return m_sAlbum; }
    void setAlbum(const QString& value) { m_sAlbum = value; }
    QString Year() const { return m_sYear; }
    void setYear(const QString& value) { m_sYear = value; }
    uint8_t Track() const { return m_nTrack; }
    void setTrack(uint8_t value) { m_nTrack = value; }
    QString Comment() const { return m_sComment; }
    void setComment(const QString& value) { m_sComment = value; }
    uint8_t Genre() const { return m_nGenre; }
    void setGenre(uint8_t value) { m_nGenre = value; }

    // The genre table's name of a code; empty for 123 and codes above 147.
    static QString GenreName(uint8_t genre);

private:
    // The clean form of a field: the text up to its first NUL, without
    // blanks (U+0020) at either end.
    static QString StripNulsAndTrim(const QString& text);

    void ReadTag();
    void WriteTag();
    // Changes the open file from `from` to `to` in place; raises when that
    // fails.
    void change(TagFile& file, const FileSpan& from, const FileSpan& to);
    void reset();
    [[noreturn]] void raise(int32_t number, const QString& description) const;

    TagFileSystem* m_fs;
    QString m_sMP3File;
    bool m_bHasTag = false;
    QString m_sTitle;
    QString m_sArtist;
    QString m_sAlbum;
    QString m_sYear;
    QString m_sComment;
    uint8_t m_nGenre = 0;
    uint8_t m_nTrack = 0;
    // What the last Update left in the file (m_undoFrom) and what stood
    // there before it (m_undoTo).
    bool m_canUndo = false;
    FileSpan m_undoFrom;
    FileSpan m_undoTo;
};

} // namespace app
