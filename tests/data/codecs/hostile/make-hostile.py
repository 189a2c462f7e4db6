#!/usr/bin/env python3
"""Writes the hostile decoder inputs of this folder (see ../README.md).

usage: make-hostile.py GRAY-JPEG GRID-HEIC

GRAY-JPEG is any small grayscale baseline JPEG; its frame header is patched to
claim 11500 x 11500. GRID-HEIC is a HEIC whose primary item is a grid with its
data in idat, followed by iloc (fuzz/corpus/heif/grid-odd.heic); its boxes are
patched. The other files are made here byte by byte.
"""
import struct
import sys
import zlib


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


SIGNATURE = b'\x89PNG\r\n\x1a\n'


def png_claiming(kind):
    """176 bytes: a 1 x 1 RGB header, then a chunk that claims 1,979,711,525
    bytes and holds 135."""
    head = SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', 1, 1, 8, 2, 0, 0, 0))
    head += struct.pack('>I', 1979711525) + kind
    return head + (b'Comment\0' + b'x' * 200)[:176 - len(head)]


def png_11500():
    """A complete, valid-looking 8-bit gray PNG whose header claims 11500 x
    11500 but whose IDAT holds 16 rows of 16 pixels."""
    rows = zlib.compress(b'\0' * 17 * 16, 9)
    return (SIGNATURE + chunk(b'IHDR', struct.pack('>IIBBBBB', 11500, 11500, 8, 0, 0, 0, 0)) +
            chunk(b'IDAT', rows) + chunk(b'IEND', b''))


def ico(image):
    entry = struct.pack('<BBBBHHII', 0, 0, 0, 0, 1, 32, len(image), 22)
    return struct.pack('<HHH', 0, 1, 1) + entry + image


def bmp(width, height, bits, compression, palette, pixels):
    header = struct.pack('<IiiHHIIiiII', 40, width, height, 1, bits, compression, len(pixels),
                         2835, 2835, len(palette) // 4, 0)
    offset = 14 + 40 + len(palette)
    return b'BM' + struct.pack('<IHHI', offset + len(pixels), 0, 0, offset) + header + palette + pixels


def boxes(data, start, end):
    """(type, box start, payload start, box end) of each box in data[start:end]."""
    found = []
    while start + 8 <= end:
        size, kind = struct.unpack('>I4s', data[start:start + 8])
        found.append((kind, start, start + 8, start + size))
        start += size
    return found


def first(found, kind):
    return next(box for box in found if box[0] == kind)


def heif_meta(heic):
    """The top-level meta box: its start, its end and its children (after
    version and flags)."""
    _, start, payload, end = first(boxes(heic, 0, len(heic)), b'meta')
    return start, end, boxes(heic, payload + 4, end)


def heif_grid_in_second_meta(heic):
    """The file, then a copy of its meta box whose grid claims 28000 x 28000:
    libheif reads the last meta box."""
    start, end, children = heif_meta(heic)
    meta = bytearray(heic[start:end])
    sides = first(children, b'idat')[2] + 4 - start  # after version, flags, rows, columns
    meta[sides:sides + 4] = struct.pack('>HH', 28000, 28000)
    return bytes(heic) + bytes(meta)


def heif_grid_past_idat(heic):
    """The grid's data moved to begin at the idat's last byte: libheif reads
    on past the box, into the iloc box after it, and takes 14441 x 27759
    from that box's header."""
    _, _, children = heif_meta(heic)
    _, _, idat, idat_end = first(children, b'idat')
    _, _, iloc, _ = first(children, b'iloc')
    assert idat_end == iloc - 8, 'iloc must follow idat'
    # Version 1, 4-byte offsets, lengths and base offsets, no index: the
    # second entry is the grid's, in idat.
    assert heic[iloc] == 1 and heic[iloc + 4:iloc + 6] == b'\x44\x40'
    entry = iloc + 8 + 20
    assert struct.unpack('>H', heic[entry + 2:entry + 4])[0] == 1, 'the grid is not in idat'
    patched = bytearray(heic)
    patched[entry + 6:entry + 10] = struct.pack('>I', idat_end - idat - 1)
    return bytes(patched)


def main():
    files = {}
    for kind in (b'tEXt', b'zTXt', b'iCCP'):
        files['png-%s-2gb.png' % kind.decode().lower()] = png_claiming(kind)
    files['ico-png-text-2gb.ico'] = ico(png_claiming(b'tEXt'))
    files['png-11500.png'] = png_11500()
    files['ico-png-11500.ico'] = ico(png_11500())

    jpeg = bytearray(open(sys.argv[1], 'rb').read())
    sof = jpeg.index(b'\xff\xc0')
    jpeg[sof + 5:sof + 9] = struct.pack('>HH', 11500, 11500)
    files['jpeg-11500.jpg'] = bytes(jpeg)

    heic = open(sys.argv[2], 'rb').read()
    files['heif-grid-in-second-meta.heic'] = heif_grid_in_second_meta(heic)
    files['heif-grid-past-idat.heic'] = heif_grid_past_idat(heic)

    # 4 bits per pixel, 16 black palette entries, no pixel data: 118 bytes.
    files['bmp-11400-nopixels.bmp'] = bmp(11400, 11400, 4, 0, bytes(64), b'')
    # RLE8: ten full rows of runs, then the data stops without an end of
    # bitmap escape, 11490 rows short.
    row = b'\xff\x01' * 45 + bytes([25, 1]) + b'\x00\x00'
    files['rle8-11500-cut.bmp'] = bmp(11500, 11500, 8, 1, bytes(8), row * 10)
    # The same with an end of bitmap escape: a sound stream that leaves
    # 11490 rows out.
    files['rle8-11500-ended.bmp'] = bmp(11500, 11500, 8, 1, bytes(8), row * 10 + b'\x00\x01')

    for name, data in files.items():
        with open(name, 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    main()
