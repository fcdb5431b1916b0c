# Prints, as JSON, what mutagen and eyeD3 read from the ID3 tags of each file
# named on the command line, in the terms of the tag classes' properties.
import json
import logging
import sys

logging.disable(logging.CRITICAL)

import eyed3
import eyed3.id3
from mutagen.id3 import ID3, ID3NoHeaderError, ParseID3v1

eyed3.log.setLevel("ERROR")


def joined(frame):
    return "/".join(str(t) for t in frame.text) if frame is not None else ""


def mutagen_v2(path):
    try:
        tag = ID3(path, v2_version=3, load_v1=False)
    except ID3NoHeaderError:
        return None
    tag.update_to_v23()
    out = {"version": tag.version[1]}
    names = {"TIT2": "Title", "TPE1": "Artist", "TALB": "Album", "TYER": "Year", "TRCK": "Track",
             "TOPE": "OriginalArtist", "TCOM": "Composer", "TCOP": "Copyright", "TENC": "EncodedBy"}
    for fid, prop in names.items():
        frames = tag.getall(fid)
        out[prop] = joined(frames[-1]) if frames else ""
    out["Comment"] = "\r\n".join("/".join(c.text) for c in tag.getall("COMM"))
    lyrics = tag.getall("USLT")
    out["Lyrics"] = lyrics[-1].text if lyrics else ""
    wxxx = tag.getall("WXXX")
    out["LinkTo"] = wxxx[-1].url if wxxx else ""
    for fid, prop in {"WOAF": "AudioURL", "WOAR": "ArtistURL", "WCOM": "BuyURL"}.items():
        frames = tag.getall(fid)
        out[prop] = frames[-1].url if frames else ""
    pcnt = tag.getall("PCNT")
    out["PlayCounter"] = str(pcnt[-1].count) if pcnt else ""
    tcon = tag.getall("TCON")
    out["GenreText"] = joined(tcon[-1]) if tcon else ""
    out["Genres"] = tcon[-1].genres if tcon else []
    out["Frames"] = sorted(set(f.FrameID for f in tag.values()))
    return out


def mutagen_v1(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 128:
        return None
    frames = ParseID3v1(data[-128:])
    if frames is None:
        return None
    def text(fid):
        return str(frames[fid]) if fid in frames else ""
    out = {"Title": text("TIT2"), "Artist": text("TPE1"), "Album": text("TALB"),
           "Year": text("TDRC"), "Comment": text("COMM"), "Track": text("TRCK"),
           "Genres": frames["TCON"].genres if "TCON" in frames else []}
    return out


def values(text):
    # eyeD3 keeps the NUL between the values of a version 2.4 text frame and
    # the BOM of each further UTF-16 value.
    return (text or "").replace("\ufeff", "").replace("\x00", "/")


def url(value):
    # eyeD3 keeps the terminator of a URL that has one.
    return (value or "").rstrip("\x00")


def eyed3_v2(path):
    af = eyed3.load(path, tag_version=eyed3.id3.ID3_V2)
    tag = af.tag if af else None
    if tag is None or not tag.isV2():
        return None
    def text(fid):
        return values(tag.getTextFrame(fid))
    date = tag.getBestDate()
    out = {"version": tag.version[1], "Title": values(tag.title), "Artist": values(tag.artist),
           "Album": values(tag.album), "Year": str(date.year) if date else "",
           "Track": text(b"TRCK"), "OriginalArtist": text(b"TOPE"), "Composer": text(b"TCOM"),
           "Copyright": text(b"TCOP"), "EncodedBy": text(b"TENC"),
           "Comment": "\r\n".join(c.text for c in tag.comments),
           "Lyrics": tag.lyrics[-1].text if len(tag.lyrics) else "",
           "LinkTo": url(tag.user_url_frames[-1].url if len(tag.user_url_frames) else ""),
           "AudioURL": url(tag.audio_file_url), "ArtistURL": url(tag.artist_url),
           "BuyURL": url(tag.commercial_url),
           "PlayCounter": str(tag.play_count) if tag.play_count is not None else "",
           "GenreId": tag.genre.id if tag.genre is not None and tag.genre.id is not None else -1,
           "GenreName": tag.genre.name if tag.genre is not None and tag.genre.name else ""}
    return out


def eyed3_v1(path):
    af = eyed3.load(path, tag_version=eyed3.id3.ID3_V1)
    tag = af.tag if af else None
    if tag is None or not tag.isV1():
        return None
    date = tag.getBestDate()
    return {"Title": tag.title or "", "Artist": tag.artist or "", "Album": tag.album or "",
            "Year": str(date.year) if date else "",
            "Comment": tag.comments[0].text if len(tag.comments) else "",
            "Track": tag.track_num[0] or 0,
            "GenreId": tag.genre.id if tag.genre is not None and tag.genre.id is not None else -1}


result = []
for path in sys.argv[1:]:
    entry = {}
    for name, fn in (("mutagen", mutagen_v2), ("mutagenV1", mutagen_v1), ("eyed3", eyed3_v2), ("eyed3V1", eyed3_v1)):
        try:
            entry[name] = fn(path)
        except Exception as e:  # a tool that cannot read the file says so
            entry[name] = {"error": "%s: %s" % (type(e).__name__, e)}
    result.append(entry)
json.dump(result, sys.stdout, ensure_ascii=False)
