#pragma once
// The ID3v2 tag of one MP3 file.
//
// Assigning MP3File reads the tag (versions 2.2, 2.3 and 2.4) into a frame
// store: the distinct frame IDs in the order they were first added, each with
// one or more values. Eighteen properties give typed access to seventeen
// frames; a property let replaces every value of its frame by one new value
// and moves the frame behind all others. Update writes the whole store as an
// ID3v2.3.0 tag at the start of the file.
//
// Values read from a version 2.3 tag keep their bytes, so frames the class
// does not interpret come out of a read and an Update unchanged. Frames of
// version 2.2 and 2.4 tags are stored in their version 2.3 form.
//
// Failures raise TagError with the source text "<executable>.cMP3ID3v2".
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

namespace app {

class TagFile;
class TagFileSystem;

class cMP3ID3v2 {
public:
    cMP3ID3v2();
    // Uses fs for every file access (tests put faults into it).
    explicit cMP3ID3v2(TagFileSystem& fs);

    bool HasID3v2Tag() const { return m_lTagPosition > 0; }
    uint8_t ID3v2TagVersion() const { return m_nTagVersion; }
    int32_t FrameCount() const { return static_cast<int32_t>(Frames.size()); }
    // The ID at 1-based position Index; raises outside 1 to FrameCount.
    QString Frame(int32_t Index) const;
    // Removes the ID with all its values; raises when it is not stored.
    void RemoveFrame(const QString& Frame);
    // The number of values of the ID; 0 when it is not stored.
    int32_t TagsInFrame(const QString& Frame) const;
    // Adds sTag as the next value of sFrame.
    void AddTag(const QString& sFrame, const QString& sTag);
    // The data of the tagIndex-th value of sFrame (from 1), in its version 2.3
    // form; empty when there is no such value.
    QByteArray TagData(const QString& sFrame, int32_t tagIndex) const;
    // Removes the tagIndex-th value of sFrame and closes the gap; raises when
    // there is no such value.
    void RemoveTag(const QString& sFrame, int32_t tagIndex);

    QString ArtistURL() const { return m_sArtistURL; }
    void setArtistURL(const QString& value);
    QString BuyURL() const { return m_sBuyURL; }
    void setBuyURL(const QString& value);
    QString AudioURL() const { return m_sAudioURL; }
    void setAudioURL(const QString& value);
    QString Copyright() const { return m_sCopyright; }
    void setCopyright(const QString& value);
    QString Composer() const { return m_sComposer; }
    void setComposer(const QString& value);
    QString OriginalArtist() const { return m_sOriginalArtist; }
    void setOriginalArtist(const QString& value);
    QString LinkTo() const { return m_sLinkTo; }
    void setLinkTo(const QString& value);
    QString PlayCounter() const { return m_sPlayCounter; }
    void setPlayCounter(const QString& value);
    QString EncodedBy() const { return m_sEncodedBy; }
    void setEncodedBy(const QString& value);
    QString Title() const { return m_sTitle; }
    void setTitle(const QString& value);
    QString Artist() const { return m_sArtist; }
    void setArtist(const QString& value);
    QString Album() const { return m_sAlbum; }
    void setAlbum(const QString& value);
    QString Year() const { return m_sYear; }
    void setYear(const QString& value);
    QString Comment() const { return m_sComment; }
    void setComment(const QString& value);
    QString Lyrics() const { return m_sLyrics; }
    void setLyrics(const QString& value);
    uint8_t Genre() const { return m_nGenre; }
    void setGenre(uint8_t value);
    QString OtherGenreName() const { return m_sOtherGenreName; }
    void setOtherGenreName(const QString& value);
    QString Track() const { return m_sTrack; }
    void setTrack(const QString& value);

    // The genre table's name of a code; empty for 123 and codes above 147.
    static QString GenreName(uint8_t Genre);

    // Stores the path and reads that file's tag (ReadTag); a failed read
    // raises with the path stored.
    QString MP3File() const { return m_sMP3File; }
    void setMP3File(const QString& path);

    uint8_t TagVersion() const { return m_nTagVersion; }

    // Writes the store as an ID3v2.3.0 tag at the start of the file. A
    // failure raises with the system's reason and leaves the file as it was;
    // only when the old bytes of a tag written in place cannot be put back
    // does the description say that the tag may be damaged.
    void Update();

private:
    // Reader
    void ReadTag();
    int32_t FindTag(TagFile& file);
    void ParseTag(TagFile& file, qint64 versionOffset);
    void StoreFrame(const QString& id, const QByteArray& data);
    // The value with its four bytes in reverse order: four bytes stored most
    // significant first, loaded least significant first, give their number.
    static uint32_t SwapLongBytes(uint32_t value);
    void reset();

    // Writer
    void WriteTag();
    // The tag without padding: header (size field 0), frames, four zero bytes.
    QByteArray BuildTag() const;
    // Grows the tag area at the start of the file: the file (length bytes,
    // open as file) is written anew with area in place of its first oldArea
    // bytes, the rest following unchanged. The new content takes the file's
    // place only when all of it reached the disk; a failure leaves the file
    // as it was.
    void InsertAtStart(TagFile& file, qint64 length, qint64 oldArea, const QByteArray& area);

    // Store
    // The position of the ID in Frames (from 0), compared without regard to
    // letter case; -1 when it is not stored.
    qsizetype indexOfFrame(const QString& id) const;
    void addValue(const QString& id, const QByteArray& data);
    // Removes the ID with all its values; false when it is not stored.
    bool dropFrame(const QString& id);
    void replaceFrame(const QString& id, const QByteArray& data);
    QByteArray genreFrame() const;

    [[noreturn]] void raise(int32_t number, const QString& description) const;

    TagFileSystem* m_fs;
    QString m_sMP3File;
    int32_t m_lTagPosition = 0;
    uint8_t m_nTagVersion = 0;

    QString m_sTitle;
    QString m_sArtist;
    QString m_sAlbum;
    QString m_sYear;
    QString m_sComment;
    uint8_t m_nGenre = 255;
    QString m_sTrack;
    QString m_sPlayCounter;
    QString m_sEncodedBy;
    QString m_sOtherGenreName;
    QString m_sLinkTo;
    QString m_sOriginalArtist;
    QString m_sComposer;
    QString m_sCopyright;
    QString m_sAudioURL;
    QString m_sBuyURL;
    QString m_sArtistURL;
    QString m_sLyrics;

    // The frame store. Frames holds each distinct frame ID once, in the order
    // the IDs were first added and spelled as first added. FrameCounts holds
    // the number of values of each ID (1 or more). FrameValues holds the
    // values, the n-th value of an ID under "ID:n" (n from 1, without a gap),
    // each the frame's data in its version 2.3 form. IDs and keys compare
    // without regard to letter case, so both maps are keyed in upper case.
    QStringList Frames;
    QHash<QString, int32_t> FrameCounts;
    QHash<QString, QByteArray> FrameValues;
};

} // namespace app
