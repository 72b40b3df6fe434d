# PNG and JPEG pictures of one flat colour, written with the standard library only.
import os, struct, zlib

def png_bytes(w, h, rgb):
    row = b'\x00' + bytes(rgb) * w
    raw = row * h
    def chunk(kind, data):
        c = kind + data
        return struct.pack('>I', len(data)) + c + struct.pack('>I', zlib.crc32(c) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

def jpeg_bytes(w, h, grey):
    # A baseline greyscale JPEG of one flat grey: every 8x8 block has only its DC value, so two
    # tiny Huffman tables of our own do.
    dc = 8 * (grey - 128)
    k = abs(dc).bit_length()
    out = bytearray(b'\xff\xd8')
    out += b'\xff\xdb' + struct.pack('>H', 67) + b'\x00' + b'\x01' * 64
    out += b'\xff\xc0' + struct.pack('>HBHHB', 11, 8, h, w, 1) + b'\x01\x11\x00'
    dc_bits = [1, 1] + [0] * 14
    out += b'\xff\xc4' + struct.pack('>H', 2 + 1 + 16 + 2) + b'\x00' + bytes(dc_bits) + bytes([0, k])
    ac_bits = [1] + [0] * 15
    out += b'\xff\xc4' + struct.pack('>H', 2 + 1 + 16 + 1) + b'\x10' + bytes(ac_bits) + b'\x00'
    out += b'\xff\xda' + struct.pack('>HB', 8, 1) + b'\x01\x00' + b'\x00\x3f\x00'
    bits = []
    value = dc if dc >= 0 else dc + (1 << k) - 1
    bits += [1, 0] + [(value >> (k - 1 - i)) & 1 for i in range(k)] + [0]
    blocks = ((w + 7) // 8) * ((h + 7) // 8)
    bits += [0, 0] * (blocks - 1)
    while len(bits) % 8:
        bits.append(1)
    for i in range(0, len(bits), 8):
        byte = 0
        for b in bits[i:i + 8]:
            byte = byte * 2 + b
        out.append(byte)
        if byte == 0xff:
            out.append(0)
    out += b'\xff\xd9'
    return bytes(out)

def hex_rgb(colour):
    colour = colour.lstrip('#')
    return [int(colour[i:i + 2], 16) for i in (0, 2, 4)]
