#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/: the effects as 16-bit mono WAV files at
24 kHz, and the two looping music tracks (play and finish) as OGG Vorbis through oggenc
(vorbis-tools), whose output is the same for the same input, quality and serial number.

Everything is made from sines, a seeded noise generator and envelopes, so the files are the
same on every run. The music is rendered onto a circle of exactly the loop's length (a note
running past the end continues at the start), so the loop has no seam.

Run it from anywhere: python3 tools/gen_sounds.py
With --check it writes into a scratch folder and fails unless every file matches the
checked-in one byte for byte.
"""
import filecmp
import math
import os
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from levels.common import ROOT  # noqa: E402
from levels.sounds import MUSIC, SOUND  # noqa: E402

EFFECT_RATE = 24000
MUSIC_RATE = 48000
OGG_QUALITY = "3"
OGG_SERIAL = "1"
TAU = 2 * math.pi


class Noise:
    """A small linear congruential generator: the same numbers on every machine."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def buffer(seconds, rate=EFFECT_RATE):
    return [0.0] * int(round(seconds * rate))


def add_tone(buf, start, length, freq, amp, rate=EFFECT_RATE, attack=0.005, decay=None,
             sweep_to=None, harmonics=((1, 1.0),), wrap=False):
    """Adds a tone of `length` seconds from `start`; `decay` makes it ring out exponentially
    (time constant in seconds), else it holds and releases at its end. `sweep_to` glides the
    pitch exponentially. With `wrap` samples past the end continue at the start."""
    n = int(round(length * rate))
    first = int(round(start * rate))
    phase = 0.0
    release = min(0.02, length / 4)
    for i in range(n):
        t = i / rate
        f = freq if sweep_to is None else freq * (sweep_to / freq) ** (t / length)
        phase += TAU * f / rate
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        env *= min(1.0, (length - t) / release)
        s = sum(w * math.sin(phase * h) for h, w in harmonics)
        j = first + i
        if wrap:
            j %= len(buf)
        elif j >= len(buf):
            break
        buf[j] += amp * env * s


def add_noise(buf, start, length, amp, seed, rate=EFFECT_RATE, attack=0.005, decay=None,
              lowpass_from=0.5, lowpass_to=None):
    """Noise through a one-pole low-pass whose coefficient glides from `lowpass_from` to
    `lowpass_to` (0..1, higher is brighter)."""
    rng = Noise(seed)
    n = int(round(length * rate))
    first = int(round(start * rate))
    y = 0.0
    to = lowpass_from if lowpass_to is None else lowpass_to
    for i in range(n):
        t = i / rate
        a = lowpass_from + (to - lowpass_from) * (t / length)
        y += a * (rng.next() - y)
        env = min(1.0, t / attack) if attack > 0 else 1.0
        if decay is not None:
            env *= math.exp(-t / decay)
        env *= min(1.0, (length - t) / min(0.02, length / 4))
        if first + i < len(buf):
            buf[first + i] += amp * env * y


def normalise(buf, peak=0.8):
    top = max(abs(s) for s in buf) or 1.0
    return [s * peak / top for s in buf]


def note(name):
    """Frequency of a note such as "A4" or "C#5"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


BELL = ((1, 1.0), (2.76, 0.4), (5.4, 0.15))
SOFT_SQUARE = ((1, 1.0), (3, 0.25), (5, 0.08))


def effects():
    out = {}
    b = buffer(0.12)
    add_tone(b, 0, 0.1, 950, 1.0, decay=0.03, sweep_to=380)
    add_noise(b, 0, 0.01, 0.4, 11, lowpass_from=0.9)
    out["grab_pop"] = normalise(b, 0.7)

    b = buffer(0.4)
    add_noise(b, 0, 0.38, 1.0, 12, attack=0.12, decay=0.12, lowpass_from=0.05, lowpass_to=0.45)
    out["release_whoosh"] = normalise(b, 0.6)

    b = buffer(0.2)
    add_tone(b, 0, 0.18, 95, 1.0, attack=0.002, decay=0.05, sweep_to=45)
    add_noise(b, 0, 0.05, 0.3, 13, decay=0.015, lowpass_from=0.2)
    out["land_thud"] = normalise(b, 0.7)

    b = buffer(0.35)
    add_tone(b, 0, 0.3, 70, 1.0, attack=0.002, decay=0.08, sweep_to=35)
    add_tone(b, 0.02, 0.25, 420, 0.35, decay=0.07, sweep_to=160)
    add_noise(b, 0, 0.12, 0.5, 14, decay=0.04, lowpass_from=0.25, lowpass_to=0.05)
    out["land_squash"] = normalise(b, 0.8)

    b = buffer(0.5)
    add_tone(b, 0, 0.5, 1318.5, 1.0, attack=0.002, decay=0.12, harmonics=BELL)
    out["nut_ding"] = normalise(b, 0.6)

    b = buffer(0.4)
    add_noise(b, 0, 0.3, 1.0, 15, attack=0.001, decay=0.06, lowpass_from=0.7, lowpass_to=0.1)
    add_tone(b, 0, 0.3, 120, 0.8, attack=0.001, decay=0.07, sweep_to=50)
    out["obstacle_hit"] = normalise(b, 0.85)

    b = buffer(1.3)
    for i, (n, t) in enumerate([("C5", 0.0), ("E5", 0.13), ("G5", 0.26), ("C6", 0.39)]):
        add_tone(b, t, 0.9 - 0.1 * i if i < 3 else 0.9, note(n), 0.5, decay=0.25 if i < 3 else 0.4,
                 harmonics=SOFT_SQUARE)
    add_tone(b, 0.39, 0.9, note("G5"), 0.25, decay=0.4, harmonics=SOFT_SQUARE)
    out["win_jingle"] = normalise(b, 0.75)

    b = buffer(1.5)
    for i, n in enumerate(["G4", "F#4", "F4"]):
        add_tone(b, 0.3 * i, 0.32, note(n), 0.6, attack=0.02, harmonics=SOFT_SQUARE)
    add_tone(b, 0.9, 0.6, note("E4"), 0.6, attack=0.02, decay=0.35, sweep_to=note("E4") * 0.94,
             harmonics=SOFT_SQUARE)
    out["lose_tune"] = normalise(b, 0.7)

    b = buffer(0.05)
    add_tone(b, 0, 0.04, 2100, 1.0, attack=0.0005, decay=0.008)
    add_noise(b, 0, 0.004, 0.5, 16, attack=0.0, lowpass_from=0.9)
    out["button_click"] = normalise(b, 0.5)

    b = buffer(0.6)
    add_noise(b, 0, 0.03, 0.4, 17, attack=0.0, decay=0.01, lowpass_from=0.9)
    add_tone(b, 0.0, 0.25, note("B5"), 0.6, attack=0.002, decay=0.07, harmonics=BELL)
    add_tone(b, 0.08, 0.5, note("E6"), 0.7, attack=0.002, decay=0.14, harmonics=BELL)
    out["purchase"] = normalise(b, 0.65)

    b = buffer(0.15)
    add_tone(b, 0, 0.14, 420, 1.0, attack=0.02, decay=0.06, sweep_to=840)
    out["window_open"] = normalise(b, 0.4)

    b = buffer(0.15)
    add_tone(b, 0, 0.14, 840, 1.0, attack=0.02, decay=0.06, sweep_to=420)
    out["window_close"] = normalise(b, 0.4)
    return out


def music_track(bpm, bars, chords, melody, bass_octave, seed):
    """A loop of `bars` bars of 4 beats: a plucked bass on each beat, soft chords on the first
    and third, a bell melody of (beat, length in beats, note) and a quiet hi-hat."""
    beat = 60.0 / bpm
    length = bars * 4 * beat
    buf = buffer(length, MUSIC_RATE)
    r = MUSIC_RATE
    for bar in range(bars):
        root, third, fifth = chords[bar % len(chords)]
        t0 = bar * 4 * beat
        for k in range(4):
            add_tone(buf, t0 + k * beat, beat * 0.9, note(root) / 2 ** bass_octave, 0.32, rate=r,
                     attack=0.004, decay=0.22, harmonics=((1, 1.0), (2, 0.3)), wrap=True)
        for k in (0, 2):
            for n in (root, third, fifth):
                add_tone(buf, t0 + k * beat, beat * 1.9, note(n), 0.07, rate=r, attack=0.03,
                         decay=0.6, harmonics=((1, 1.0), (2, 0.2)), wrap=True)
    for start, beats, n in melody:
        add_tone(buf, start * beat, beats * beat, note(n), 0.16, rate=r, attack=0.005,
                 decay=0.3, harmonics=BELL, wrap=True)
    rng = Noise(seed)
    for k in range(bars * 8):
        start = int(round((k * beat / 2) * r))
        y = 0.0
        for i in range(int(0.04 * r)):
            y = 0.6 * (rng.next() - y)
            buf[(start + i) % len(buf)] += 0.035 * math.exp(-i / (0.01 * r)) * y
    return normalise(buf, 0.7)


def music():
    play = music_track(
        120, 8, [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")],
        [(0, 1, "E5"), (1, 1, "G5"), (2, 2, "C6"), (4, 1, "A5"), (5, 1, "G5"), (6, 2, "E5"),
         (8, 1, "F5"), (9, 1, "A5"), (10, 2, "C6"), (12, 1, "B5"), (13, 1, "A5"), (14, 2, "G5"),
         (16, 1, "E5"), (17, 1, "G5"), (18, 2, "C6"), (20, 1, "D6"), (21, 1, "C6"),
         (22, 2, "A5"), (24, 1, "F5"), (25, 1, "E5"), (26, 2, "D5"), (28, 2, "G5"),
         (30, 2, "B4")], 1, 21)
    finish = music_track(
        132, 4, [("F4", "A4", "C5"), ("G4", "B4", "D5"), ("E4", "G4", "B4"), ("A4", "C5", "E5")],
        [(0, 0.5, "C6"), (0.5, 0.5, "A5"), (1, 1, "F5"), (2, 2, "C6"), (4, 0.5, "D6"),
         (4.5, 0.5, "B5"), (5, 1, "G5"), (6, 2, "D6"), (8, 1, "E6"), (9, 1, "B5"),
         (10, 2, "G5"), (12, 1, "A5"), (13, 1, "C6"), (14, 2, "E6")], 1, 22)
    return {"music_play": play, "music_finish": finish}


def wav_bytes(samples, rate):
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767)))))
                    for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVEfmt " + struct.pack(
        "<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16) + b"data" + struct.pack("<I", len(data))
    return header + data


def write_all(root):
    written = []
    for name, samples in effects().items():
        path = os.path.join(root, SOUND[name])
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(wav_bytes(samples, EFFECT_RATE))
        written.append(SOUND[name])
    for name, samples in music().items():
        path = os.path.join(root, MUSIC[name])
        with tempfile.TemporaryDirectory() as scratch:
            source = os.path.join(scratch, name + ".wav")
            with open(source, "wb") as f:
                f.write(wav_bytes(samples, MUSIC_RATE))
            subprocess.run(["oggenc", "-Q", "-q", OGG_QUALITY, "-s", OGG_SERIAL, "-o", path,
                            source], check=True)
        written.append(MUSIC[name])
    return written


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        with tempfile.TemporaryDirectory() as scratch:
            stale = [rel for rel in write_all(scratch)
                     if not os.path.exists(os.path.join(ROOT, rel))
                     or not filecmp.cmp(os.path.join(scratch, rel), os.path.join(ROOT, rel),
                                        False)]
        for rel in stale:
            print(f"gen_sounds: assets/{rel} differs from what the generator writes")
        sys.exit(1 if stale else 0)
    if sys.argv[1:]:
        sys.exit("usage: gen_sounds.py [--check]")
    write_all(ROOT)
