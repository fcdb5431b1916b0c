#!/usr/bin/python3
"""Writes the seed corpora of the fuzz targets into OUT/<target>: for the tags,
small MP3-like files with ID3v1 records and ID3v2.2, 2.3 and 2.4 tags in their
different layouts and two crafted tags that once made the reader slow or
huge; settings store files in the registry export format; items-list files in
UTF-8 and Windows-1252; what a disc-database server sends; and WAVE files."""
import os
import struct
import sys
import zlib


def syncsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def audio(n=600):
    frame = b"\xff\xfb\x50\xc4" + bytes(range(256))[: 100]
    return (frame * (n // len(frame) + 1))[:n]


def latin1(text):
    return b"\x00" + text.encode("latin-1")


def utf16(text):
    return b"\x01" + text.encode("utf-16")


def utf16be(text):
    return b"\x02" + text.encode("utf-16-be")


def utf8(text):
    return b"\x03" + text.encode("utf-8")


def f22(fid, data):
    return fid + struct.pack(">I", len(data))[1:] + data


def f23(fid, data, flags=0):
    return fid + struct.pack(">IH", len(data), flags) + data


def f24(fid, data, flags=0):
    return fid + syncsafe(len(data)) + struct.pack(">H", flags) + data


def tag(version, body, padding=0, flags=0):
    return b"ID3" + bytes([version, 0, flags]) + syncsafe(len(body) + padding) + body + bytes(padding)


def v1(title=b"Title", track=3, genre=17, comment=b"Comment"):
    def field(b, n):
        return b[:n].ljust(n, b"\x00")
    return (b"TAG" + field(title, 30) + field(b"Artist", 30) + field(b"Album", 30) + field(b"1999", 4)
            + field(comment, 28) + b"\x00" + bytes([track, genre]))


def unsync(data):
    out = bytearray()
    for i, b in enumerate(data):
        out.append(b)
        if b == 0xFF and (i + 1 == len(data) or data[i + 1] == 0 or data[i + 1] >= 0xE0):
            out.append(0)
    return bytes(out)


def seeds():
    comm = b"\x00eng\x00A comment"
    full23 = (f23(b"TIT2", latin1("Title")) + f23(b"TPE1", utf16("Ärtist ☃")) + f23(b"TALB", latin1("Album"))
              + f23(b"TYER", latin1("2001")) + f23(b"TRCK", latin1("3/9")) + f23(b"TCON", latin1("(17)Hard Rock"))
              + f23(b"COMM", comm) + f23(b"COMM", b"\x01deu\xff\xfed\x00\x00\x00\xff\xfex\x00")
              + f23(b"USLT", b"\x00eng\x00Words") + f23(b"WXXX", b"\x00d\x00http://x/")
              + f23(b"WOAR", b"http://a/") + f23(b"PCNT", b"\x00\x00\x01\x00")
              + f23(b"APIC", b"\x00image/png\x00\x03cover\x00\x89PNG"))
    yield "v23-full", tag(3, full23, 64) + audio() + v1()
    yield "v23-unsync", tag(3, unsync(f23(b"TIT2", latin1("\xff\xe0x")) + f23(b"TALB", latin1("a"))), 8, 0x80) + audio()
    yield "v23-ext", tag(3, struct.pack(">IHI", 6, 0, 0) + f23(b"TIT2", latin1("x")), 16, 0x40) + audio()
    packed = latin1("z" * 200)
    yield "v23-zlib", tag(3, f23(b"TIT2", struct.pack(">I", len(packed)) + zlib.compress(packed), 0x80)
                          + f23(b"TALB", b"\x05" + latin1("g"), 0x20)) + audio()
    full24 = (f24(b"TIT2", utf8("Tïtle")) + f24(b"TPE1", utf16be("A") + b"\x00\x00" + utf16be("B")[1:])
              + f24(b"TDRC", latin1("2004-05-06T07:08")) + f24(b"TCON", latin1("17"))
              + f24(b"COMM", b"\x03eng\x00Comment") + f24(b"SEEK", b"\x00\x00\x00\x10"))
    yield "v24-full", tag(4, full24, 32) + audio() + v1(track=0)
    yield "v24-ext-unsync", tag(4, syncsafe(6) + b"\x01\x00" + f24(b"TIT2", unsync(latin1("\xff\xe0y")) + b"\x00", 0x02), 0, 0xC0) + audio()
    yield "v24-dli-zlib", tag(4, f24(b"TIT2", syncsafe(len(packed)) + zlib.compress(packed), 0x09)) + audio()
    yield "v24-plain-sizes", tag(4, f23(b"TIT2", latin1("q" * 150)) + f23(b"TALB", latin1("n"))) + audio()
    yield "v24-footer", tag(4, f24(b"TIT2", latin1("f")), 4, 0x10) + b"3DI\x04\x00\x10" + syncsafe(18) + audio()
    full22 = (f22(b"TT2", latin1("T22")) + f22(b"TP1", utf16("A")) + f22(b"COM", comm) + f22(b"TCO", latin1("(8)"))
              + f22(b"PIC", b"\x00JPG\x03c\x00\xff\xd8") + f22(b"CNT", b"\x00\x00\x00\x07") + f22(b"ZZZ", b"?"))
    yield "v22-full", tag(2, full22, 10) + audio()
    yield "junk-then-tag", b"RIFF" + bytes(40) + tag(3, f23(b"TIT2", latin1("late")), 5) + audio()
    yield "v1-only", audio(300) + v1()
    yield "v10-long-comment", audio(300) + v1(comment=b"A comment of thirty characters")[:125] + b"ab\x0c"
    yield "no-tags", audio(900)
    yield "lying-sizes", b"ID3\x03\x00\x00\x7f\x7f\x7f\x7f" + b"TIT2" + b"\xff\xff\xff\xff\x00\x00" + b"ab"
    yield "empty", b""
    # About 70 KB: one play counter of 69,000 bytes (read in quadratic time once).
    yield "hostile-counter", tag(3, f23(b"TIT2", latin1("c")) + f23(b"PCNT", b"\x7f" * 69000)) + audio(1000)
    # About 55 KB: a compressed title that inflates to 50 MB (once held whole).
    title = b"\x00" + b"a" * 50_000_000
    yield "hostile-zlib-title", tag(3, f23(b"TIT2", struct.pack(">I", len(title)) + zlib.compress(title, 9), 0x80)
                                    + f23(b"TALB", latin1("Album"))) + audio(1000)


def settings_seeds(top):
    head = "Windows Registry Editor Version 5.00\r\n\r\n"
    key = "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelvarin\\Trevanto\\General]\r\n"
    values = ('"Text"="a \\"quoted\\" \\\\ text"\r\n"Number"=dword:0000000d\r\n"Bytes"=hex:01,02,ff\r\n'
              '"Expand"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\r\n'
              '"Long"=hex(7):61,00,00,00,62,00,00,00,00,00,61,00,62,00,63,00,64,00,65,00,66,00,67,00,68,00,\\\r\n'
              '  69,00,00,00\r\n@="default"\r\n')
    user = "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvarin\\Trevanto\\Paths]\r\n\"last_path\"=\"/home/an\"\r\n"
    text = head + key + values + "\r\n" + user
    yield "machine-utf8", text.encode("utf-8")
    yield "machine-bom", b"\xef\xbb\xbf" + text.encode("utf-8")
    yield "machine-utf16", text.encode("utf-16")
    yield "comments-and-blanks", (head + "; a comment\n\n" + key.replace("\r\n", "\n") + '"x" = "y"\n').encode("utf-8")
    yield "header-only", head.encode("utf-8")
    with open(os.path.join(top, "install", "trevanto.reg"), "rb") as f:
        yield "shipped", f.read()


def lists_seeds():
    rec = ("<ITEM><Inc>1</Inc><Type>Audio</Type><Item Name>a &amp; b.mp3</Item Name><COL_FILE>/m/a.mp3</COL_FILE>"
           "<COL_RANGE_ALL>0</COL_RANGE_ALL><COL_RANGE_START_TIME>30</COL_RANGE_START_TIME>"
           "<COL_RANGE_LENGTH_TIME>45</COL_RANGE_LENGTH_TIME><COL_TAG_ALBUM>x</COL_TAG_ALBUM>"
           "<COL_TAG_ARTIST></COL_TAG_ARTIST><COL_TAG_COMMENT></COL_TAG_COMMENT><COL_TAG_GEN></COL_TAG_GEN>"
           "<COL_TAG_YEAR></COL_TAG_YEAR><COL_TAG_TITLE></COL_TAG_TITLE><COL_TAG_TRACK></COL_TAG_TRACK></ITEM>")
    accented = rec.replace("/m/a.mp3", "/m/café/Motörhead €.mp3")
    return {
        "two.flst": (rec + rec.replace("<Inc>1", "<Inc>0") + "\r\n").encode(),
        "empty.flst": b"\r\n",
        "damaged.flst": (rec.replace("<Inc>1</Inc>", "") + "\n" + rec.replace("COL_RANGE_ALL>0", "COL_RANGE_ALL>1")).encode(),
        # The Western code page (Windows-1252), its five undefined bytes, a file both
        # UTF-8 and Latin-1, a byte-order mark, junk in front and between.
        "cp1252.flst": (accented + rec.replace("/m/a.mp3", "/media/usb/café/song.wav") + "\r\n").encode("cp1252"),
        "undefined-bytes.flst": rec.encode().replace(b"<COL_TAG_ALBUM>x", b"<COL_TAG_ALBUM>\x81\x8d\x8f\x90\x9d") + b"\r\n",
        "mixed.flst": accented.encode() + rec.encode().replace(b"a &amp; b", b"caf\xe9") + b"\r\n",
        "bom.flst": b"\xef\xbb\xbf" + (accented + rec + "\r\n").encode(),
        "junk.flst": b"junk\r\n" + rec.encode() + b"<ITEM>no file</ITEM>\r\n" + accented.encode() + b"\n",
    }


def cddb_seeds():
    """What a disc-database server sends, from its banner on; the first byte
    sets the size of the pieces the client is fed."""
    hello = b"201 server ready\r\n200 Hello and welcome\r\n201 OK, protocol level now: 6\r\n"
    record = (b"210 rock 7c025a0a CD database entry follows\r\n# xmcd\r\nDISCID=7c025a0a\r\n"
              b"DTITLE=The Artist / The Album\r\nDTITLE= continued\\n\r\n"
              + b"".join(b"TTITLE%d=Guest %d / Song\\t%d\r\n" % (i, i, i) for i in range(10))
              + b"TTITLE98=far\r\nTTITLE-1=minus\r\nEXTD=\r\n.\r\n")
    yield "exact", b"\x00" + hello + b"200 rock 7c025a0a The Artist / The Album\r\n" + record
    yield "exact-pieces", b"\x01" + hello + b"200 rock 7c025a0a The Artist / The Album\r\n" + record
    yield "inexact", (b"\x02" + hello + b"211 close matches found\r\nbad line\r\n"
                      b"jazz 7c025a0a Other / Album\r\nrock 7c025a0b X / Y\r\n.\r\n" + record)
    yield "latin1", (b"\x03201 ready\r\n200 hi\r\n501 no level 6\r\n200 misc 0000000a Caf\xe9\r\n"
                     b"210 misc 0000000a entry\r\nDTITLE=Caf\xe9 / \xff\xfe\r\n.\r\n")
    yield "no-match", b"\x00" + hello + b"202 No match for disc ID 7c025a0a.\r\n"
    yield "refused", b"\x00432 No connections allowed: permission denied\r\n"
    yield "not-protocol", b"\x00HTTP/1.1 400 Bad Request\r\n"


def wave_seeds():
    """WAVE files: plain PCM, float, extensible, a compressed format, a header
    written before its length was known, odd chunks before the data and a file
    cut short."""
    def fmt(tag, channels, rate, bits, extra=b""):
        align = channels * bits // 8 if tag != 2 else 1024
        body = struct.pack("<HHIIHH", tag, channels, rate, rate * align, align, bits) + extra
        return b"fmt " + struct.pack("<I", len(body)) + body

    def riff(*chunks, size=None):
        body = b"WAVE" + b"".join(chunks)
        return b"RIFF" + struct.pack("<I", len(body) if size is None else size) + body

    def data(payload, size=None):
        return b"data" + struct.pack("<I", len(payload) if size is None else size) + payload

    pcm = bytes(range(256)) * 4
    guid_pcm = struct.pack("<H", 1) + b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71"
    yield "pcm16.wav", riff(fmt(1, 2, 44100, 16), data(pcm))
    yield "mono8.wav", riff(fmt(1, 1, 8000, 8), data(pcm[:301]), b"\x00")
    yield "float.wav", riff(fmt(3, 2, 48000, 32), data(pcm))
    yield "extensible.wav", riff(fmt(0xFFFE, 2, 44100, 16, struct.pack("<HHI", 22, 16, 3) + guid_pcm), data(pcm))
    yield "adpcm.wav", riff(fmt(2, 1, 22050, 4, struct.pack("<H", 32) + bytes(32)), data(pcm))
    yield "streaming.wav", riff(fmt(1, 2, 44100, 16), data(pcm, 0xFFFFFFFF), size=0xFFFFFFFF)
    yield "chunks.wav", riff(b"LIST" + struct.pack("<I", 5) + b"INFOx\x00", fmt(1, 2, 44100, 16),
                             b"fact" + struct.pack("<I", 4) + b"\x10\x00\x00\x00", data(pcm))
    yield "cut-short.wav", riff(fmt(1, 2, 44100, 16), data(pcm, 100000))[:700]
    yield "data-first.wav", riff(data(pcm[:16]), fmt(1, 2, 44100, 16))


def write(folder, items):
    os.makedirs(folder, exist_ok=True)
    for name, data in items:
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


def main():
    out = sys.argv[1]
    top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    write(os.path.join(out, "tags"), seeds())
    write(os.path.join(out, "settings"), settings_seeds(top))
    write(os.path.join(out, "lists"), lists_seeds().items())
    write(os.path.join(out, "cddb"), cddb_seeds())
    write(os.path.join(out, "wave"), wave_seeds())


if __name__ == "__main__":
    main()
