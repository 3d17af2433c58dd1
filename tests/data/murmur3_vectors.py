#!/usr/bin/env python3
"""Prints MurmurHash3 x64 128 test vectors, written from the published
reference (MurmurHash3_x64_128 in MurmurHash3.cpp), for murmur_hash_test.cpp.

Inputs: bytes i % 251 for i in 0..n-1 (n chosen to hit every tail length and
a block boundary), and the text "The quick brown fox jumps over the lazy dog".
"""

M = (1 << 64) - 1
C1 = 0x87C37B91114253D5
C2 = 0x4CF5AD432745937F


def rotl(x, r):
    return ((x << r) | (x >> (64 - r))) & M


def fmix(k):
    k ^= k >> 33
    k = (k * 0xFF51AFD7ED558CCD) & M
    k ^= k >> 33
    k = (k * 0xC4CEB9FE1A85EC53) & M
    k ^= k >> 33
    return k


def murmur3_x64_128(data, seed):
    # The reference takes a uint32_t seed.
    h1 = h2 = seed & 0xFFFFFFFF
    n = len(data)
    nblocks = n // 16
    for i in range(nblocks):
        k1 = int.from_bytes(data[i * 16:i * 16 + 8], "little")
        k2 = int.from_bytes(data[i * 16 + 8:i * 16 + 16], "little")
        k1 = (k1 * C1) & M; k1 = rotl(k1, 31); k1 = (k1 * C2) & M; h1 ^= k1
        h1 = rotl(h1, 27); h1 = (h1 + h2) & M; h1 = (h1 * 5 + 0x52DCE729) & M
        k2 = (k2 * C2) & M; k2 = rotl(k2, 33); k2 = (k2 * C1) & M; h2 ^= k2
        h2 = rotl(h2, 31); h2 = (h2 + h1) & M; h2 = (h2 * 5 + 0x38495AB5) & M
    tail = data[nblocks * 16:]
    k1 = int.from_bytes(tail[:8], "little")
    k2 = int.from_bytes(tail[8:], "little")
    if len(tail) > 8:
        k2 = (k2 * C2) & M; k2 = rotl(k2, 33); k2 = (k2 * C1) & M; h2 ^= k2
    if len(tail) > 0:
        k1 = (k1 * C1) & M; k1 = rotl(k1, 31); k1 = (k1 * C2) & M; h1 ^= k1
    h1 ^= n; h2 ^= n
    h1 = (h1 + h2) & M; h2 = (h2 + h1) & M
    h1 = fmix(h1); h2 = fmix(h2)
    h1 = (h1 + h2) & M; h2 = (h2 + h1) & M
    return h1, h2


def main():
    for n in (0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 100):
        data = bytes(i % 251 for i in range(n))
        for seed in (0, 144, 0xDEADBEEF00000090):
            h1, h2 = murmur3_x64_128(data, seed)
            print(f"  {{{n}, 0x{seed:X}ULL, 0x{h1:016X}ULL, 0x{h2:016X}ULL}},")
    # Level codes: seed 144 over int32 length, level bytes, int32 length,
    # metadata in ISO-8859-1.
    import struct
    for meta, level in (("Hill;", bytes([1, 2, 3])), ("Caf\u00e9;7", bytes(range(20)))):
        m = meta.encode("latin-1")
        blob = struct.pack("<i", len(level)) + level + struct.pack("<i", len(m)) + m
        h1, h2 = murmur3_x64_128(blob, 144)
        print(f"  // level code {meta!r} {len(level)} bytes: {h1:020d}{h2:020d}")
    fox = b"The quick brown fox jumps over the lazy dog"
    h1, h2 = murmur3_x64_128(fox, 0)
    print(f"  // fox, seed 0: 0x{h1:016X}ULL, 0x{h2:016X}ULL")


if __name__ == "__main__":
    main()
