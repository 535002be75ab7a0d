#!/usr/bin/env python3
"""Makes the game's own sounds: Assets/Resources/Audio/{Slide,Capture,Win,Music}.wav.

Everything is synthesised here from sine waves and seeded noise, so the files are ours and every
run makes the same sounds:
  Slide    a soft swoosh of band-passed noise whose centre sweeps up and back down
  Capture  a bright two-step blip
  Win      a short rising arpeggio (C E G C)
  Music    a quiet 8 second loop of pad chords and a plucked arpeggio, built around a circle
           of samples so that its end runs seamlessly into its start
16-bit mono WAV; effects at 22050 Hz, the music at 11025 Hz to stay small.

Usage: python3 tools/make_sounds.py [output folder]   (default: Assets/Resources/Audio)
"""

import math
import os
import struct
import sys
import wave

EFFECT_RATE = 22050
MUSIC_RATE = 11025


class Noise:
    """A small linear congruential generator: the same noise on every Python."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def note(name):
    """Frequency of a note name like "C5" or "A4" (equal temperament, A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    return 440.0 * 2.0 ** ((steps[name[0]] + 12 * (int(name[1:]) - 4)) / 12.0)


def write_wav(path, rate, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for value in samples:
            frames += struct.pack("<h", int(round(max(-1.0, min(1.0, value)) * 32767)))
        out.writeframes(bytes(frames))


def fade(samples, rate, seconds=0.005):
    """Short fades at both ends, so an effect starts and stops without a click."""
    count = min(len(samples) // 2, int(rate * seconds))
    for i in range(count):
        gain = i / count
        samples[i] *= gain
        samples[-1 - i] *= gain
    return samples


def slide():
    rate, length = EFFECT_RATE, 0.28
    noise = Noise(20240601)
    count = int(rate * length)
    low = band = 0.0
    samples = []
    for i in range(count):
        t = i / count
        # State-variable band-pass whose centre rises to 2.6 kHz and falls back.
        centre = 500.0 + 2100.0 * math.sin(math.pi * t)
        f = 2.0 * math.sin(math.pi * centre / rate)
        high = noise.next() - low - 0.7 * band
        band += f * high
        low += f * band
        envelope = min(1.0, t / 0.12) * (1.0 - t) ** 1.5
        samples.append(0.55 * band * envelope)
    return fade(samples, rate)


def capture():
    rate, length = EFFECT_RATE, 0.2
    count = int(rate * length)
    samples = []
    phase = 0.0
    for i in range(count):
        t = i / rate
        frequency = note("B5") if t < 0.06 else note("E6")
        phase += 2.0 * math.pi * frequency / rate
        since = t if t < 0.06 else t - 0.06
        envelope = math.exp(-since / 0.05)
        samples.append(0.35 * envelope * (math.sin(phase) + 0.25 * math.sin(2.0 * phase)))
    return fade(samples, rate)


def win():
    rate, step, ring = EFFECT_RATE, 0.11, 0.42
    notes = ["C5", "E5", "G5", "C6"]
    count = int(rate * (step * (len(notes) - 1) + ring))
    samples = [0.0] * count
    for index, name in enumerate(notes):
        start = int(rate * step * index)
        frequency = note(name)
        for i in range(count - start):
            t = i / rate
            envelope = min(1.0, t / 0.008) * math.exp(-t / 0.14)
            phase = 2.0 * math.pi * frequency * t
            samples[start + i] += 0.22 * envelope * (math.sin(phase) + 0.3 * math.sin(3.0 * phase) / 3.0)
    return fade(samples, rate)


def music():
    rate, bar = MUSIC_RATE, 2.0
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]]
    count = int(rate * bar * len(chords))
    samples = [0.0] * count

    def add(start, duration, voice):
        """Adds voice(t) for t in [0, duration) from `start` on, wrapping around the loop."""
        first = int(start * rate)
        for i in range(int(duration * rate)):
            samples[(first + i) % count] += voice(i / rate)

    for index, chord in enumerate(chords):
        for name in chord:
            frequency = note(name)

            def pad(t, frequency=frequency):
                envelope = min(1.0, t / 0.5) * min(1.0, max(0.0, (bar + 0.6 - t) / 0.6))
                return 0.045 * envelope * (math.sin(2.0 * math.pi * frequency * t) +
                                           0.2 * math.sin(4.0 * math.pi * frequency * t))

            add(index * bar, bar + 0.6, pad)
        # Plucked chord tones an octave up, on every quarter of a second.
        pattern = [chord[0], chord[1], chord[2], chord[1]] * 2
        for step, name in enumerate(pattern):
            frequency = 2.0 * note(name)

            def pluck(t, frequency=frequency):
                envelope = min(1.0, t / 0.005) * math.exp(-t / 0.22)
                return 0.06 * envelope * math.sin(2.0 * math.pi * frequency * t)

            add(index * bar + step * 0.25, 1.0, pluck)
    return samples


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join("Assets", "Resources", "Audio")
    os.makedirs(folder, exist_ok=True)
    write_wav(os.path.join(folder, "Slide.wav"), EFFECT_RATE, slide())
    write_wav(os.path.join(folder, "Capture.wav"), EFFECT_RATE, capture())
    write_wav(os.path.join(folder, "Win.wav"), EFFECT_RATE, win())
    write_wav(os.path.join(folder, "Music.wav"), MUSIC_RATE, music())


if __name__ == "__main__":
    main()
