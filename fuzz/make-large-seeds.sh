#!/usr/bin/env bash
# Writes large seeds (hundreds of KB) into the folder given, one subfolder per seed set, so
# that the fuzzers start from inputs far past the usual few KB. Generated, not kept in git.
set -euo pipefail
out=$1
# No large seeds for the whole run: it is fuzzed on small inputs (scripts/fuzz.sh).
mkdir -p "$out/ini" "$out/curve" "$out/recipe"
python3 - "$out" <<'PY'
import random, sys, os
out = sys.argv[1]
rnd = random.Random(13)
keys = [l.strip().strip('"').rstrip('=') for l in open('fuzz/ini.dict') if l.startswith('"') and l.strip().endswith('="')]
styles = ['sine', 'tan', 'line', 'circles', 'ellipses', 'lissajous', 'test', 'vondu1383']
def settings(target):
    lines = ['; a large settings file', '[start]', 'style=' + rnd.choice(styles)]
    while sum(len(l) + 2 for l in lines) < target:
        lines.append('[' + rnd.choice(styles + ['foreign%d' % rnd.randrange(1000)]) + ']')
        for k in rnd.sample(keys, min(len(keys), 60)):
            v = rnd.choice([str(rnd.randrange(-5, 300)), '%.6f' % rnd.uniform(-1e3, 1e3), '0x%X' % rnd.randrange(1 << 32), 'x' * rnd.randrange(1, 4000)])
            lines.append(k + '=' + v)
    return '\r\n'.join(lines) + '\r\n'
def path(points):
    return ''.join('%.4f\r\n%.4f\r\n' % (rnd.uniform(-2, 2), rnd.uniform(-2, 2)) for _ in range(points))
open(os.path.join(out, 'ini', 'large.ini'), 'w', newline='').write(settings(300_000))
open(os.path.join(out, 'ini', 'long_line.ini'), 'w', newline='').write('[start]\r\nstyle=' + 'y' * 200_000 + '\r\n')
open(os.path.join(out, 'curve', 'large.curve'), 'w', newline='').write(path(15_000))
open(os.path.join(out, 'curve', 'long_line.curve'), 'w', newline='').write('1' * 150_000 + '\r\n2\r\n')
# Recipes: a large one as text, and small and large ones inside PNG files.
import struct, zlib
def recipe(points, settings_text):
    pts = ''.join('%r,%r\n' % (rnd.uniform(-2, 2), rnd.uniform(-2, 2)) for _ in range(points))
    return ('QuIlLora recipe 1\nmade-by=QuIlLora 1.1.0\nrun=complete\ncb31=0\ngrainEnd=10\npointer=300,300\n'
            'points=%d\n%ssettings=%d\n%s' % (points, pts, len(settings_text.encode()), settings_text))
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
def png(text, compressed):
    raw = b''.join(b'\0' + bytes([200, 100, 50]) * 3 for _ in range(2))
    itxt = b'QuIlLora recipe\0' + (b'\1\0' if compressed else b'\0\0') + b'\0\0' + \
        (zlib.compress(text.encode()) if compressed else text.encode())
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 3, 2, 8, 2, 0, 0, 0)) +
            chunk(b'iTXt', itxt) + chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))
small_settings = '[start]\r\nstyle=sine\r\n'
open(os.path.join(out, 'recipe', 'large.txt'), 'w', newline='').write(recipe(8000, settings(100_000)))
open(os.path.join(out, 'recipe', 'small.png'), 'wb').write(png(recipe(3, small_settings), True))
open(os.path.join(out, 'recipe', 'large.png'), 'wb').write(png(recipe(6000, settings(150_000)), False))
PY
