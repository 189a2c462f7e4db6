#!/usr/bin/env python3
"""Writes the hostile decoder inputs of this folder (see ../README.md).

usage: make-hostile.py GRAY-JPEG

GRAY-JPEG is any small grayscale baseline JPEG; its frame header is patched to
claim 11500 x 11500. The other files are made here byte by byte.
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
