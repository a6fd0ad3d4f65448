#!/usr/bin/env python3
"""Synthesise the interface sounds of Tarvik Velmora.

Writes resources/sounds/<name>.wav (22050 Hz, 16-bit, mono) for the seven
interface sounds.  Standard library only (wave, math); deterministic, so a
rerun gives the same files:

    python3 tools/make-sounds.py
"""

import math
import os
import wave

RATE = 22050
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "resources", "sounds")


class Noise:
    """Small deterministic white-noise source (LCG), values in -1..1."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return (self.state / 2147483648.0) - 1.0


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mix(base, other, at=0.0):
    start = int(at * RATE)
    need = start + len(other)
    if len(base) < need:
        base.extend([0.0] * (need - len(base)))
    for i, v in enumerate(other):
        base[start + i] += v
    return base


def fade_edges(samples, ms_in=0.7, ms_out=4.0):
    """Short fades against clicks at the ends (the attack stays crisp)."""
    n_in = max(1, min(int(RATE * ms_in / 1000.0), len(samples) // 2))
    n_out = max(1, min(int(RATE * ms_out / 1000.0), len(samples) // 2))
    for i in range(n_in):
        samples[i] *= i / float(n_in)
    for i in range(n_out):
        samples[-1 - i] *= i / float(n_out)
    return samples


def lowpass(samples, cutoff):
    """One-pole low-pass; cutoff is a number or a function of time."""
    out, y = [], 0.0
    for i, x in enumerate(samples):
        fc = cutoff(i / float(RATE)) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-2.0 * math.pi * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(samples, cutoff):
    low = lowpass(samples, cutoff)
    return [x - l for x, l in zip(samples, low)]


def tick(freq, length, decay, noise_amt, seed):
    """A short percussive tick: decaying sine plus a touch of filtered noise."""
    nz = Noise(seed)
    n = int(RATE * length)
    raw = [nz.next() for _ in range(n)]
    raw = highpass(raw, 1500)
    out = []
    for i in range(n):
        t = i / float(RATE)
        env = math.exp(-t / decay)
        s = math.sin(2 * math.pi * freq * t) * 0.8 + math.sin(2 * math.pi * freq * 2.01 * t) * 0.2
        out.append(env * (s + noise_amt * raw[i] * math.exp(-t / (decay * 0.4))))
    return out


def bell(freq, length, decay):
    """A soft chime note: a few inharmonic partials with exponential decay."""
    partials = [(1.0, 1.0), (2.0, 0.35), (3.01, 0.12), (4.2, 0.05)]
    n = int(RATE * length)
    out = []
    for i in range(n):
        t = i / float(RATE)
        attack = min(1.0, t / 0.006)
        v = 0.0
        for mult, amp in partials:
            v += amp * math.exp(-t * mult / decay) * math.sin(2 * math.pi * freq * mult * t)
        out.append(attack * v)
    return out


def normalise(samples, peak):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def write(name, samples):
    samples = fade_edges(samples)
    frames = bytearray()
    for v in samples:
        v = max(-1.0, min(1.0, v))
        frames += int(round(v * 32767)).to_bytes(2, "little", signed=True)
    path = os.path.join(OUT_DIR, name + ".wav")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))
    print("%s %.3f s" % (path, len(samples) / float(RATE)))


def click1():
    # bright, light tick: picking a brick up
    return normalise(tick(2300, 0.055, 0.009, 0.5, 11), 0.55)


def click2():
    # lower, rounder tock: putting it down
    s = tick(1250, 0.07, 0.013, 0.35, 23)
    s = mix(s, [v * 0.4 for v in tick(620, 0.07, 0.02, 0.0, 5)])
    return normalise(s, 0.6)


def glide():
    # soft sliding whoosh: band-limited noise whose brightness rises and falls
    length = 0.55
    nz = Noise(77)
    n = int(RATE * length)
    raw = [nz.next() for _ in range(n)]
    sweep = lambda t: 300 + 2200 * math.sin(math.pi * min(t / length, 1.0))
    s = lowpass(raw, sweep)
    s = highpass(s, 180)
    out = []
    for i, v in enumerate(s):
        t = i / float(RATE)
        env = math.sin(math.pi * t / length) ** 1.6
        f = 260 + 240 * (t / length)
        tone = 0.12 * math.sin(2 * math.pi * f * t)
        out.append(env * (v * 2.2 + tone))
    return normalise(out, 0.45)


def mate():
    # cheerful two-note chime: G5 then C6, with a quiet octave sparkle
    s = bell(783.99, 0.9, 0.22)
    s = [v * 0.85 for v in s]
    mix(s, bell(1046.50, 0.85, 0.30), 0.14)
    mix(s, [v * 0.18 for v in bell(2093.0, 0.4, 0.12)], 0.16)
    return normalise(s[:int(RATE * 1.0)], 0.6)


def shred():
    # brief noisy zip: buzzing noise that rises in pitch, with a quick fade
    length = 0.42
    nz = Noise(991)
    n = int(RATE * length)
    raw = [nz.next() for _ in range(n)]
    raw = lowpass(raw, lambda t: 1800 + 4000 * t / length)
    out, phase = [], 0.0
    for i in range(n):
        t = i / float(RATE)
        buzz_f = 55 + 90 * t / length
        phase += buzz_f / RATE
        saw = (phase % 1.0)
        am = 0.35 + 0.65 * (1.0 - saw) ** 2
        env = min(1.0, t / 0.015) * (1.0 - t / length) ** 0.8
        out.append(env * am * raw[i])
    out = highpass(out, 400)
    return normalise(out, 0.55)


def upload():
    # rising sweep with a light shimmer at the top
    length = 0.8
    n = int(RATE * length)
    out, phase = [], 0.0
    for i in range(n):
        t = i / float(RATE)
        k = t / length
        f = 330 * math.pow(1400 / 330.0, k)
        phase += 2 * math.pi * f / RATE
        env = math.sin(math.pi * min(k * 1.15, 1.0)) ** 0.8 if k < 0.87 else max(0.0, (1 - k) / 0.13) * 0.9
        v = math.sin(phase) * 0.8 + math.sin(2 * phase) * 0.15 + math.sin(3 * phase) * 0.05
        out.append(env * v)
    mix(out, [v * 0.25 for v in bell(1760, 0.35, 0.09)], 0.62)
    mix(out, [v * 0.18 for v in bell(2637, 0.3, 0.07)], 0.7)
    return normalise(out, 0.5)


def web_turn():
    # soft ratchet: a run of little wooden clicks, slowing down
    out = silence(0.62)
    t = 0.0
    gap = 0.045
    for k in range(9):
        amp = 0.9 - k * 0.06
        mix(out, [v * amp for v in tick(1500 - k * 40, 0.04, 0.006, 0.6, 300 + k)], t)
        t += gap
        gap *= 1.12
    out = lowpass(out, 5000)
    return normalise(out, 0.45)


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    write("wavClick1", click1())
    write("wavClick2", click2())
    write("wavGlide", glide())
    write("wavMate", mate())
    write("wavShred", shred())
    write("wavUpload", upload())
    write("wavWebTurn", web_turn())


if __name__ == "__main__":
    main()
