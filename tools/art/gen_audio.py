#!/usr/bin/env python3
"""Synthesises the game's sounds into audio/<name>.wav (16-bit PCM, mono, 22050 Hz).

Everything comes from the parameters below and a seeded noise source, so the files are
the same on every run. Loops (menu music, engines) are rendered circularly: what rings
past the end of the loop is added back at its start, and every tone has a whole number of
cycles in the loop, so they join without a click at the seam."""
import math
import os
import struct
import wave

from artlib import REPO, Rng

RATE = 22050
TAU = 2 * math.pi


def write(name, samples, peak=0.89):
    """Removes any DC, normalises to `peak` of full scale and writes the file."""
    n = len(samples)
    mean = sum(samples) / n
    samples = [s - mean for s in samples]
    top = max(1e-9, max(abs(s) for s in samples))
    k = peak / top
    path = os.path.join(REPO, "audio", name + ".wav")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * k * 32767))) for s in samples))


def env(t, a, d, total):
    """Attack a, then an exponential decay with time constant d, faded out at the end."""
    if t < a:
        e = t / a
    else:
        e = math.exp(-(t - a) / d)
    tail = min(1.0, (total - t) / 0.01) if total - t < 0.01 else 1.0
    return e * tail


def tone(f, dur, a=0.005, d=0.2, harm=(1.0,), vib=0.0, amp=1.0):
    n = int(dur * RATE)
    out = []
    for i in range(n):
        t = i / RATE
        ph = TAU * f * t + vib * math.sin(TAU * 5.5 * t)
        s = sum(h * math.sin((k + 1) * ph) for k, h in enumerate(harm))
        out.append(amp * s * env(t, a, d, dur))
    return out


def noise(dur, seed, a=0.002, d=0.1, lp=0.3, amp=1.0):
    r = Rng(seed)
    n = int(dur * RATE)
    out, y = [], 0.0
    for i in range(n):
        y += lp * (r.uni(-1, 1) - y)
        out.append(amp * y * env(i / RATE, a, d, dur))
    return out


def sweep(f0, f1, dur, a=0.005, d=0.3, harm=(1.0,), amp=1.0):
    n = int(dur * RATE)
    out, ph = [], 0.0
    for i in range(n):
        t = i / RATE
        f = f0 * (f1 / f0) ** (t / dur)
        ph += TAU * f / RATE
        out.append(amp * sum(h * math.sin((k + 1) * ph) for k, h in enumerate(harm)) * env(t, a, d, dur))
    return out


def mixdown(*parts):
    """parts: (start seconds, samples)."""
    n = max(int(s * RATE) + len(p) for s, p in parts)
    out = [0.0] * n
    for s, p in parts:
        o = int(s * RATE)
        for i, v in enumerate(p):
            out[o + i] += v
    return out


def note(n):
    """MIDI note number -> Hz."""
    return 440.0 * 2 ** ((n - 69) / 12)


# ----------------------------------------------------------------------------- effects
def effects():
    bright = (1.0, 0.4, 0.2, 0.08)
    write("click", mixdown((0, noise(0.03, 1, 0.0005, 0.006, 0.9)), (0, tone(1800, 0.04, 0.001, 0.01))), 0.7)
    write("beep", mixdown((0, tone(660, 0.12, 0.004, 0.08, (1, 0, 0.3))), (0.13, tone(440, 0.18, 0.004, 0.1, (1, 0, 0.3)))), 0.7)
    write("upgrade", mixdown(*[(i * 0.07, tone(note(n), 0.5, 0.004, 0.18, bright)) for i, n in
                               enumerate((72, 76, 79, 84))], (0.28, noise(0.4, 3, 0.01, 0.15, 0.9, 0.15))), 0.85)
    write("crash", mixdown((0, noise(0.9, 4, 0.001, 0.25, 0.25)), (0, sweep(120, 40, 0.5, 0.002, 0.15, (1, 0.5))),
                           (0.04, tone(430, 0.5, 0.001, 0.12, (1, 0.6, 0.3, 0.5, 0.2))),
                           (0.1, noise(0.5, 5, 0.001, 0.1, 0.9, 0.6)), (0.22, tone(610, 0.4, 0.001, 0.08, (1, 0.4)))), 0.89)
    write("land", mixdown((0, sweep(140, 50, 0.3, 0.002, 0.08, (1, 0.3))), (0, noise(0.25, 6, 0.001, 0.05, 0.15))), 0.85)
    write("trick", mixdown((0, sweep(300, 1200, 0.25, 0.05, 0.5, (1, 0.3), 0.5)),
                           (0.18, tone(note(84), 0.5, 0.003, 0.2, bright)), (0.26, tone(note(88), 0.5, 0.003, 0.2, bright))), 0.8)
    write("fuel", mixdown(*[(i * 0.09, sweep(260 + 60 * i, 520 + 80 * i, 0.1, 0.004, 0.05, (1, 0.2))) for i in range(4)],
                          (0.36, tone(note(79), 0.4, 0.003, 0.15, bright))), 0.8)
    write("checkpoint", mixdown((0, tone(note(81), 0.6, 0.002, 0.25, (1, 0.5, 0.25, 0.12))),
                                (0.14, tone(note(88), 0.8, 0.002, 0.3, (1, 0.5, 0.25, 0.12)))), 0.8)
    write("finish", mixdown(*[(t, tone(note(n), d + 0.3, 0.01, d, (1, 0.6, 0.4, 0.2), vib=0.004))
                              for t, n, d in ((0, 67, 0.12), (0.14, 72, 0.12), (0.28, 76, 0.12), (0.42, 79, 0.6),
                                              (0.42, 72, 0.6), (0.42, 76, 0.6))],
                            (0.42, noise(1.0, 7, 0.02, 0.4, 0.9, 0.12))), 0.89)
    write("boost", mixdown((0, noise(0.9, 8, 0.08, 0.4, 0.5)), (0, sweep(80, 260, 0.8, 0.05, 0.5, (1, 0.5, 0.3), 0.6))), 0.85)


# ----------------------------------------------------------------------------- loops
def circular(n, parts):
    """Adds (start sample, samples) parts into a loop of n samples, wrapping around."""
    out = [0.0] * n
    for o, p in parts:
        for i, v in enumerate(p):
            out[(o + i) % n] += v
    return out


def engine(name, f0, seconds):
    """A four-stroke rumble: firing harmonics of f0 with a slow throb, all whole numbers of
    cycles in the loop, so the file loops cleanly at any pitch the game plays it at."""
    n = int(seconds * RATE)
    f0 = round(f0 * seconds) / seconds
    throb = 1.0 / seconds * round(4 * seconds)   # whole cycles in the loop
    harm = [(1, 1.0), (2, 0.7), (3, 0.45), (4, 0.3), (5, 0.18), (6, 0.12), (8, 0.06)]
    r = Rng(int(f0))
    phases = [r.uni(0, TAU) for _ in harm]
    # a periodic rasp: noise shaped by the firing pulse, looped through a circular filter
    raw = [r.uni(-1, 1) for _ in range(n)]
    y, rasp = 0.0, [0.0] * n
    for _ in range(2):
        for i in range(n):
            y += 0.2 * (raw[i] - y)
            rasp[i] = y
    out = []
    for i in range(n):
        t = i / RATE
        pulse = 0.5 + 0.5 * math.sin(TAU * f0 * t)
        body = sum(a * math.sin(TAU * f0 * k * t + phases[j]) for j, (k, a) in enumerate(harm))
        mod = 1.0 + 0.12 * math.sin(TAU * throb * t)
        out.append((body + 0.5 * rasp[i] * pulse ** 3) * mod)
    write(name, out, 0.8)


def music():
    """A cheerful folk loop: 120 bpm, 8 bars of 4/4 in G, plucked guitar, accordion-like lead,
    bass and a light shaker. Length is a whole number of beats."""
    bpm = 120
    beat = 60.0 / bpm
    bars = 8
    n = int(round(bars * 4 * beat * RATE))
    spb = n / (bars * 4)  # samples per beat
    chords = [(55, 59, 62), (60, 64, 67), (62, 66, 69), (55, 59, 62),
              (52, 55, 59), (60, 64, 67), (62, 66, 69), (55, 59, 62)]
    melody = [(0, 74, 1), (1, 76, 0.5), (1.5, 74, 0.5), (2, 71, 1), (3, 67, 1),
              (4, 72, 1.5), (5.5, 71, 0.5), (6, 69, 1), (7, 67, 1),
              (8, 66, 1), (9, 69, 1), (10, 74, 1.5), (11.5, 72, 0.5),
              (12, 71, 2), (14, 67, 1), (15, 71, 1),
              (16, 71, 1), (17, 72, 0.5), (17.5, 71, 0.5), (18, 67, 1), (19, 64, 1),
              (20, 72, 1), (21, 76, 1), (22, 74, 1), (23, 72, 1),
              (24, 69, 1), (25, 66, 0.5), (25.5, 69, 0.5), (26, 74, 1.5), (27.5, 72, 0.5),
              (28, 71, 2.5), (30.5, 69, 0.5), (31, 67, 1)]
    parts = []
    pluck = (1.0, 0.5, 0.3, 0.15, 0.08)
    for b, (r, t3, f5) in enumerate(chords):
        for k in range(4):
            start = int((b * 4 + k) * spb)
            parts.append((start, tone(note(r - 12 if k % 2 == 0 else r - 5), beat * 1.1, 0.004, 0.25, (1, 0.3), 0.55)))
            for j, m in enumerate((r, t3, f5)):  # strummed chord on the off-beats
                if k in (1, 3) or (k == 2 and b % 2):
                    parts.append((start + int(spb * 0.5) + j * 90, tone(note(m), beat, 0.002, 0.18, pluck, 0.16)))
    for at, m, d in melody:
        parts.append((int(at * spb), tone(note(m), d * beat * 1.05, 0.03, d * beat * 0.9, (1, 0.5, 0.35, 0.2, 0.1),
                                          vib=0.004, amp=0.32)))
    for k in range(bars * 8):  # shaker on every eighth
        parts.append((int(k * spb / 2), noise(0.06, 100 + k, 0.002, 0.018, 0.9, 0.12 if k % 2 else 0.07)))
    out = circular(n, parts)
    write("music_menu", out, 0.7)


def main():
    effects()
    engine("engine_real_low", 38, 1.0)
    engine("engine_real_high", 96, 1.0)
    music()


if __name__ == "__main__":
    main()
