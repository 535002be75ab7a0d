#!/usr/bin/env python3
"""Makes the game's own sounds: Assets/Resources/Audio/{Slide,Capture,Win,Tap,Music}.wav.

Everything is synthesised here from sine partials, filtered seeded noise and a small echo, so
the files are ours and every run makes the same sounds:
  Slide    the piece coming to rest: a soft wooden knock (a falling low tone under a short
           filtered tick)
  Capture  paint filling an area: a bright two-note bell with a shimmer of echoes
  Win      the level won: a rising bell arpeggio that lands on a held major chord
  Tap      a button: a short rounded click
  Music    a calm 16 second loop: soft pad chords, a warm bass and a plucked arpeggio through a
           gentle echo, built around a circle of samples so that its end runs into its start
16-bit mono WAV: effects at 22050 Hz, the music (soft, nothing above 5 kHz) at 11025 Hz to stay
small. Effects are normalised to the same peak, the music sits lower.

Usage: python3 tools/make_sounds.py [output folder]   (default: Assets/Resources/Audio)
"""

import math
import os
import struct
import sys
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 11025
RATE = EFFECT_RATE  # the rate being made; main() sets it for each sound
TAU = 2.0 * math.pi


class Noise:
    """A small linear congruential generator: the same noise on every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def note(name):
    """Frequency of a note name like "C5", "F#3" or "A4" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    step = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        step += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        step -= 1
        rest = rest[1:]
    return 440.0 * 2.0 ** ((step + 12 * (int(rest) - 4)) / 12.0)


def write_wav(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = bytearray()
        for value in samples:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, value)) * 32767)))
        out.writeframes(bytes(frames))


def normalise(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


def fade(samples, seconds=0.004):
    """Short fades at both ends, so an effect starts and stops without a click."""
    count = min(len(samples) // 2, int(RATE * seconds))
    for i in range(count):
        gain = i / count
        samples[i] *= gain
        samples[-1 - i] *= gain
    return samples


def bell(frequency, t, decay):
    """A struck bell: a few inharmonic partials, the high ones dying first."""
    partials = ((1.0, 1.0, 1.0), (2.0, 0.45, 0.6), (2.76, 0.25, 0.4), (5.4, 0.1, 0.22))
    value = 0.0
    for ratio, gain, life in partials:
        value += gain * math.exp(-t / (decay * life)) * math.sin(TAU * frequency * ratio * t)
    return value * min(1.0, t / 0.003)


def echo(samples, delay, feedback, mix, wrap=False):
    """A feedback echo; with `wrap` the echoes of the end come round to the start (loops)."""
    count = len(samples)
    lag = int(delay * RATE)
    wet = [0.0] * count
    passes = 2 if wrap else 1
    for _ in range(passes):
        for i in range(count):
            j = i - lag
            if j >= 0 or wrap:
                wet[i] = samples[j % count] + feedback * wet[j % count]
    return [s + mix * w for s, w in zip(samples, wet)]


def lowpass(samples, cutoff):
    a = 1.0 - math.exp(-TAU * cutoff / RATE)
    out, y = [], 0.0
    for s in samples:
        y += a * (s - y)
        out.append(y)
    return out


def slide():
    count = int(RATE * 0.16)
    noise = Noise(20240601)
    samples = []
    phase = 0.0
    tick = 0.0
    for i in range(count):
        t = i / RATE
        frequency = 95.0 + 140.0 * math.exp(-t / 0.018)
        phase += TAU * frequency / RATE
        body = math.exp(-t / 0.045) * (math.sin(phase) + 0.3 * math.sin(2.0 * phase))
        tick += 0.35 * (noise.next() - tick)  # softened noise for the contact
        click = tick * math.exp(-t / 0.006)
        samples.append(body + 0.8 * click)
    return fade(normalise(samples, 0.8))


def capture():
    length = 0.75
    count = int(RATE * length)
    samples = [0.0] * count
    for start, name, gain in ((0.0, "E6", 0.8), (0.07, "B6", 1.0)):
        first = int(start * RATE)
        frequency = note(name)
        for i in range(count - first):
            samples[first + i] += gain * bell(frequency, i / RATE, 0.22)
    samples = echo(samples, 0.09, 0.35, 0.3)
    return fade(normalise(samples, 0.75))


def win():
    step, hold = 0.1, 1.3
    arpeggio = ["C5", "E5", "G5", "C6"]
    chord = ["C5", "E5", "G5", "C6", "E6"]
    count = int(RATE * (step * len(arpeggio) + hold))
    samples = [0.0] * count
    for index, name in enumerate(arpeggio):
        first = int(RATE * step * index)
        frequency = note(name)
        for i in range(count - first):
            samples[first + i] += 0.7 * bell(frequency, i / RATE, 0.18)
    first = int(RATE * step * len(arpeggio))
    for name in chord:
        frequency = note(name)
        for i in range(count - first):
            t = i / RATE
            swell = min(1.0, t / 0.02) * math.exp(-t / 0.55)
            vibrato = 1.0 + 0.003 * math.sin(TAU * 5.0 * t)
            samples[first + i] += 0.35 * swell * (math.sin(TAU * frequency * vibrato * t) +
                                                  0.25 * math.sin(TAU * 2.0 * frequency * t))
    samples = echo(samples, 0.14, 0.3, 0.25)
    return fade(normalise(samples, 0.8), 0.05)


def tap():
    count = int(RATE * 0.06)
    samples = []
    for i in range(count):
        t = i / RATE
        frequency = 1400.0 - 600.0 * min(1.0, t / 0.02)
        samples.append(math.exp(-t / 0.012) * math.sin(TAU * frequency * t) * min(1.0, t / 0.001))
    return fade(normalise(samples, 0.6))


def music():
    bar = 2.0
    progression = [
        ("C", ["C4", "E4", "G4", "B4"], "C2"),
        ("Am", ["A3", "C4", "E4", "G4"], "A1"),
        ("F", ["F3", "A3", "C4", "E4"], "F1"),
        ("G", ["G3", "B3", "D4", "F4"], "G1"),
        ("C", ["E4", "G4", "B4", "D5"], "C2"),
        ("Em", ["E3", "G3", "B3", "D4"], "E2"),
        ("F", ["F3", "A3", "C4", "E4"], "F1"),
        ("G", ["G3", "B3", "D4", "G4"], "G1"),
    ]
    count = int(RATE * bar * len(progression))
    samples = [0.0] * count
    plucks = [0.0] * count

    def add(into, start, duration, voice):
        """Adds voice(t) for t in [0, duration) from `start` on, wrapping around the loop."""
        first = int(start * RATE)
        for i in range(int(duration * RATE)):
            into[(first + i) % count] += voice(i / RATE)

    for index, (_, chord, root) in enumerate(progression):
        at = index * bar
        for name in chord[:3]:
            frequency = note(name)

            def pad(t, frequency=frequency):
                envelope = min(1.0, t / 0.6) * min(1.0, max(0.0, (bar + 0.8 - t) / 0.8))
                wobble = 1.0 + 0.002 * math.sin(TAU * 0.4 * t)
                return 0.05 * envelope * (math.sin(TAU * frequency * wobble * t) +
                                          0.3 * math.sin(TAU * 2.0 * frequency * t) +
                                          0.1 * math.sin(TAU * 3.0 * frequency * t))

            add(samples, at, bar + 0.8, pad)
        bass = note(root)

        def low(t, bass=bass):
            envelope = min(1.0, t / 0.02) * math.exp(-t / 0.9)
            return 0.16 * envelope * (math.sin(TAU * bass * t) + 0.35 * math.sin(TAU * 2.0 * bass * t))

        add(samples, at, bar, low)
        add(samples, at + 1.0, bar - 1.0, lambda t, low=low: 0.6 * low(t))
        # Plucked chord tones an octave up, on every quarter of a second, a little swung.
        pattern = [chord[0], chord[2], chord[1], chord[3], chord[2], chord[1], chord[3], chord[2]]
        for step, name in enumerate(pattern):
            frequency = 2.0 * note(name)
            offset = step * 0.25 + (0.03 if step % 2 else 0.0)

            def pluck(t, frequency=frequency, accent=1.0 if step % 4 == 0 else 0.7):
                envelope = min(1.0, t / 0.004) * math.exp(-t / 0.25)
                return 0.05 * accent * envelope * (math.sin(TAU * frequency * t) +
                                                   0.2 * math.sin(TAU * 2.0 * frequency * t) * math.exp(-t / 0.08))

            add(plucks, at + offset, 1.2, pluck)
    plucks = echo(plucks, 0.375, 0.35, 0.5, wrap=True)
    mixed = lowpass([s + p for s, p in zip(samples, plucks)], 5000.0)
    return normalise(mixed, 0.55)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("Assets", "Resources", "Audio")
    os.makedirs(folder, exist_ok=True)
    global RATE
    for name, make in (("Slide", slide), ("Capture", capture), ("Win", win), ("Tap", tap), ("Music", music)):
        RATE = MUSIC_RATE if name == "Music" else EFFECT_RATE
        path = os.path.join(folder, name + ".wav")
        write_wav(path, make())
        print("wrote", path)


if __name__ == "__main__":
    main()
