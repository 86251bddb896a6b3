#!/usr/bin/env python3
"""Drives every scene under assets/scenes with seeded random touches, drags and holds, headless.

    tools/monkey-run.py                      10 game minutes per scene, the sanitizer build
    tools/monkey-run.py --minutes 0.5        a shortened run (what CI runs)
    tools/monkey-run.py --boxing PATH        another build of the runner

For each scene a recording of random touches is written (a tap, a drag or a hold at a time, now and
then a second finger, pauses between) and played with `boxing --replay` on a fresh data folder, so
a failure is replayed from the kept recording exactly. A run fails on a non-zero exit (a crash, a
leak or another sanitizer report ends the run with one), a sanitizer report, or an error-level log
line. Exit status 0 when every scene passes, 1 otherwise (the failing recordings are kept).
"""
import argparse
import glob
import json
import os
import random
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCREEN = (1080, 2400)
BEGAN, MOVED, STATIONARY, ENDED = 0, 1, 2, 3
# Error lines a scene logs by design when it is misused; none so far.
PRESCRIBED_ERRORS = []


def gesture(chance, finger, start):
    """One finger's frames from `start`: a tap, a drag or a hold. Returns {frame: touch}."""
    kind = chance.choice(["tap", "drag", "hold"])
    x, y = chance.uniform(0, SCREEN[0]), chance.uniform(0, SCREEN[1])
    length = {"tap": chance.randint(1, 6), "drag": chance.randint(5, 90), "hold": chance.randint(30, 300)}[kind]
    dx, dy = chance.uniform(-25, 25), chance.uniform(-25, 25)
    frames = {start: [finger, BEGAN, round(x, 1), round(y, 1)]}
    for f in range(start + 1, start + length):
        if kind == "drag":
            x = min(max(x + dx, 0), SCREEN[0])
            y = min(max(y + dy, 0), SCREEN[1])
            frames[f] = [finger, MOVED, round(x, 1), round(y, 1)]
        else:
            frames[f] = [finger, STATIONARY, round(x, 1), round(y, 1)]
    frames[start + length] = [finger, ENDED, round(x, 1), round(y, 1)]
    return frames


def recording(scene, seed, frames):
    chance = random.Random(seed)
    touches = {}
    frame = 1
    while frame < frames - 400:
        gestures = [gesture(chance, 0, frame)]
        if chance.random() < 0.15:
            gestures.append(gesture(chance, 1, frame + chance.randint(0, 10)))
        last = frame
        for g in gestures:
            for f, t in g.items():
                touches.setdefault(f, []).append(t)
                last = max(last, f)
        frame = last + 1 + chance.randint(0, 120)
    lines = [json.dumps({"seed": seed, "scene": scene, "screen": list(SCREEN), "settings": {}})]
    for f in sorted(touches):
        lines.append(json.dumps({"f": f, "t": touches[f]}, separators=(",", ":")))
    lines.append(json.dumps({"end": frames}))
    return "\n".join(lines) + "\n"


def faults(out, err):
    found = []
    for line in (out + "\n" + err).splitlines():
        if "Sanitizer" in line or "runtime error" in line:
            found.append(line)
        elif line.startswith("[error]") and not any(p in line for p in PRESCRIBED_ERRORS):
            found.append(line)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--minutes", type=float, default=10.0, help="game minutes per scene")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--boxing", default=os.path.join(ROOT, "build/sanitize/app/boxing"))
    parser.add_argument("--scene", action="append", help="only these scenes (default: every one)")
    args = parser.parse_args()
    scenes = args.scene or sorted(os.path.splitext(os.path.basename(p))[0]
                                  for p in glob.glob(os.path.join(ROOT, "assets/scenes/*.json")))
    frames = max(int(args.minutes * 60 * 60), 600)
    work = tempfile.mkdtemp(prefix="boxing-monkey-")
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:" + os.environ.get("ASAN_OPTIONS", ""),
               UBSAN_OPTIONS="print_stacktrace=1:" + os.environ.get("UBSAN_OPTIONS", ""))
    failed = []
    print(f"monkey run: {len(scenes)} scenes, {frames} frames each, {args.boxing}")
    for scene in scenes:
        rec = os.path.join(work, scene + ".rec")
        with open(rec, "w") as f:
            f.write(recording(scene, args.seed * 1000 + zlib.crc32(scene.encode()) % 1000, frames))
        data = os.path.join(work, scene + ".data")
        os.makedirs(data)
        run = subprocess.run([args.boxing, "--replay", rec, "--data-dir", data], capture_output=True, text=True,
                             env=env)
        found = faults(run.stdout, run.stderr)
        ok = run.returncode == 0 and not found
        touches = sum(1 for line in open(rec)) - 2
        summary = (run.stdout.strip().splitlines() or ["no output"])[-1]
        print(f"  {scene}: {touches} touch frames, exit {run.returncode}: {summary}" + ("" if ok else " FAILED"))
        if not ok:
            failed.append(scene)
            for line in (found or run.stderr.splitlines()[-15:])[:15]:
                print("    " + line)
            print(f"    recording kept: {rec}")
    print(f"monkey run: {len(scenes) - len(failed)} of {len(scenes)} scenes passed")
    if not failed:
        subprocess.run(["rm", "-rf", work])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
