#!/usr/bin/env python3
"""Writes the game's sound clips to assets/sounds: mono, 22050 Hz, 16-bit WAV files.

Every clip is synthesised from a few sine waves and seeded noise, so running this again gives
the same bytes. Each clip also gets its asset file (sounds/<Name>.json) if it has none.

    tools/make-sounds.py            # into assets/sounds beside this script's project
    tools/make-sounds.py OUT_DIR
"""

import json
import math
import os
import random
import struct
import sys
import wave

RATE = 22050


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def envelope(n, attack, decay_power=1.0):
    """Linear attack over `attack` samples, then a fall to zero shaped by decay_power."""
    out = []
    for i in range(n):
        if i < attack:
            out.append(i / attack)
        else:
            t = (i - attack) / max(1, n - attack)
            out.append((1.0 - t) ** decay_power)
    return out


def low_pass(samples, amount):
    """One-pole smoothing: amount near 1 keeps only the low end."""
    out, y = [], 0.0
    for s in samples:
        y = amount * y + (1.0 - amount) * s
        out.append(y)
    return out


def tone(freq, seconds, volume=1.0, harmonics=((1, 1.0),), decay_power=1.5, attack=0.005):
    n = int(seconds * RATE)
    env = envelope(n, max(1, int(attack * RATE)), decay_power)
    out = []
    for i in range(n):
        t = i / RATE
        s = sum(a * math.sin(2 * math.pi * freq * h * t) for h, a in harmonics)
        out.append(volume * env[i] * s)
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, s in enumerate(t):
            out[i] += s
    return out


def place(track, at_seconds, total):
    start = int(at_seconds * RATE)
    for i, s in enumerate(track):
        if start + i < len(total):
            total[start + i] += s


def punch(rng):
    # A short swish: noise that opens and closes, its pitch falling as the smoothing grows.
    n = int(0.16 * RATE)
    env = envelope(n, int(0.03 * RATE), 2.0)
    out, y = [], 0.0
    for i in range(n):
        amount = 0.55 + 0.4 * (i / n)
        y = amount * y + (1.0 - amount) * rng.uniform(-1.0, 1.0)
        out.append(0.9 * env[i] * y * 2.5)
    return out


def hit(rng):
    # A thud: a low sine that drops in pitch, with a click of noise on top.
    n = int(0.2 * RATE)
    out, phase = [], 0.0
    env = envelope(n, int(0.002 * RATE), 3.0)
    for i in range(n):
        freq = 140.0 - 80.0 * (i / n)
        phase += 2 * math.pi * freq / RATE
        click = rng.uniform(-1.0, 1.0) * max(0.0, 1.0 - i / (0.015 * RATE))
        out.append(env[i] * (0.85 * math.sin(phase) + 0.5 * click))
    return out


def knock_out(rng):
    # A heavy impact, then a ring that fades out.
    boom_n = int(0.35 * RATE)
    boom, phase = [], 0.0
    env = envelope(boom_n, int(0.002 * RATE), 2.5)
    for i in range(boom_n):
        freq = 110.0 - 70.0 * (i / boom_n)
        phase += 2 * math.pi * freq / RATE
        noise = rng.uniform(-1.0, 1.0) * max(0.0, 1.0 - i / (0.04 * RATE))
        boom.append(env[i] * (0.9 * math.sin(phase) + 0.6 * noise))
    bell = tone(880.0, 0.9, 0.35, ((1, 1.0), (2.76, 0.4), (5.4, 0.15)), decay_power=2.0)
    total = silence(1.0)
    place(boom, 0.0, total)
    place(bell, 0.08, total)
    return total


def level_complete(_rng):
    # A rising arpeggio ending on a held chord.
    notes = [(523.25, 0.0), (659.25, 0.12), (783.99, 0.24)]
    total = silence(1.1)
    for freq, at in notes:
        place(tone(freq, 0.3, 0.4, ((1, 1.0), (2, 0.3))), at, total)
    for freq in (523.25, 659.25, 783.99, 1046.5):
        place(tone(freq, 0.75, 0.22, ((1, 1.0), (2, 0.25)), decay_power=1.2), 0.36, total)
    return total


def music(rng):
    # Two bars at 120 beats a minute: bass on every beat, a soft chord on the off-beats and a
    # hi-hat tick; every note ends inside the loop, so it repeats without a click.
    beat = 0.5
    total = silence(8 * beat)
    bass = [110.0, 110.0, 130.81, 98.0, 110.0, 110.0, 146.83, 98.0]
    chords = [(220.0, 261.63, 329.63), (196.0, 246.94, 293.66)]
    for b in range(8):
        place(tone(bass[b], 0.42, 0.45, ((1, 1.0), (2, 0.35), (3, 0.1)), decay_power=1.3), b * beat, total)
        chord = chords[b // 4]
        for freq in chord:
            place(tone(freq, 0.22, 0.09, ((1, 1.0), (2, 0.2)), decay_power=1.8), b * beat + beat / 2, total)
        tick_n = int(0.03 * RATE)
        tick = [rng.uniform(-1.0, 1.0) * 0.12 * (1.0 - i / tick_n) for i in range(tick_n)]
        place(tick, b * beat + beat / 2, total)
    return low_pass(total, 0.15)


def to_pcm(samples, peak=0.8):
    top = max(1e-9, max(abs(s) for s in samples))
    scale = peak / top * 32767.0
    return b"".join(struct.pack("<h", max(-32768, min(32767, int(round(s * scale))))) for s in samples)


CLIPS = [
    ("Punch", punch, 0.7),
    ("Hit", hit, 0.85),
    ("KnockOut", knock_out, 0.9),
    ("LevelComplete", level_complete, 0.75),
    ("Music", music, 0.5),
]


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "assets", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    for index, (name, make, peak) in enumerate(CLIPS):
        samples = make(random.Random(1000 + index))
        path = os.path.join(out_dir, name + ".wav")
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(to_pcm(samples, peak))
        asset = os.path.join(out_dir, name + ".json")
        if not os.path.exists(asset):
            with open(asset, "w") as f:
                json.dump({"type": "SoundClip"}, f)
                f.write("\n")
        print(f"{path}: {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
