#!/usr/bin/env bash
# Writes large seeds (hundreds of KB) into the folder given, one subfolder per seed set, so
# that the fuzzers start from inputs far past the usual few KB. Generated, not kept in git.
set -euo pipefail
out=$1
mkdir -p "$out/ini" "$out/curve" "$out/studio_run"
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
small = '[start]\r\nstyle=lissajous\r\n[lissajous]\r\nsteps=2\r\n'
open(os.path.join(out, 'studio_run', 'large_path'), 'w', newline='').write(small + '\0' + path(12_000))
open(os.path.join(out, 'studio_run', 'large_settings'), 'w', newline='').write(settings(200_000) + '\0' + path(50))
PY
