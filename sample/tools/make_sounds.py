#!/usr/bin/env python3
"""Writes the sample's sounds into sample/content/bundles/sounds: 16-bit mono WAV, made from sine tones and noise.

Run it again after changing a sound; the files it writes are kept in the repository."""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "bundles", "sounds")


def tone(freq, seconds, volume=0.5, attack=0.005, decay=None, shape="sine"):
    n = int(RATE * seconds)
    decay = seconds if decay is None else decay
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-3.0 * t / decay)
        phase = 2 * math.pi * freq * t
        if shape == "square":
            v = 1.0 if math.sin(phase) >= 0 else -1.0
            v *= 0.35
        elif shape == "bell":
            v = math.sin(phase) + 0.4 * math.sin(2 * phase) + 0.2 * math.sin(3.01 * phase)
            v /= 1.6
        else:
            v = math.sin(phase)
        out.append(v * env * volume)
    return out


def mix(base, add, at):
    start = int(RATE * at)
    if len(base) < start + len(add):
        base.extend([0.0] * (start + len(add) - len(base)))
    for i, v in enumerate(add):
        base[start + i] += v
    return base


def write(name, samples):
    path = os.path.join(OUT, name + ".wav")
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def note(semitones_from_a4):
    return 440.0 * 2 ** (semitones_from_a4 / 12)


def main():
    random.seed(7)
    # A short wooden tick for buttons.
    write("Click", tone(1200, 0.06, 0.6, decay=0.02, shape="bell"))
    # Two bright notes for a confirmation.
    confirm = tone(note(3), 0.12, 0.45, shape="bell")
    write("Confirm", mix(confirm, tone(note(10), 0.25, 0.45, shape="bell"), 0.09))
    # A coin: a rising pair of bell notes.
    coin = tone(note(19), 0.08, 0.4, shape="bell")
    write("Coin", mix(coin, tone(note(26), 0.3, 0.4, decay=0.15, shape="bell"), 0.06))
    # A whoosh for windows: noise that swells and fades, smoothed.
    n = int(RATE * 0.35)
    whoosh, last = [], 0.0
    for i in range(n):
        t = i / n
        last += (random.uniform(-1, 1) - last) * (0.05 + 0.25 * t)
        whoosh.append(last * math.sin(math.pi * t) * 0.9)
    write("Whoosh", whoosh)
    # The hall's music: a calm eight-bar loop of bass, chords and a bell melody, 96 beats a minute.
    beat = 60 / 96
    music = [0.0] * int(RATE * beat * 32)
    chords = [(0, 4, 7), (-3, 0, 4), (-7, -3, 0), (-5, -1, 2)]  # C, Am, F, G around C5
    melody = [7, 4, 5, 7, 9, 7, 4, 2, 4, 0, 2, 4, 5, 4, 2, -1, 0, 4, 7, 9, 7, 5, 4, 2, 4, 2, 0, -1, 0, 2, 0, None]
    for bar in range(8):
        root, third, fifth = chords[bar % 4]
        at = bar * 4 * beat
        mix(music, tone(note(root - 21), beat * 4, 0.22, attack=0.02, decay=beat * 4), at)
        for k, semi in enumerate((root, third, fifth)):
            mix(music, tone(note(semi - 9), beat * 3.5, 0.06, attack=0.08, decay=beat * 6), at + k * 0.01)
    for i, semi in enumerate(melody):
        if semi is not None:
            mix(music, tone(note(semi + 3), beat * 0.9, 0.16, decay=beat * 0.8, shape="bell"), i * beat)
    write("HallMusic", music[: int(RATE * beat * 32)])
    # The battle's sounds. A blow: a thud of low noise with a short metal ring.
    n = int(RATE * 0.18)
    hit, last = [], 0.0
    for i in range(n):
        t = i / n
        last += (random.uniform(-1, 1) - last) * 0.3
        hit.append(last * math.exp(-6 * t) * 0.9)
    write("Hit", mix(hit, tone(note(14), 0.12, 0.18, decay=0.05, shape="bell"), 0.0))
    # A bowstring: a short falling twang.
    twang = [math.sin(2 * math.pi * (320 - 900 * i / RATE) * i / RATE) * math.exp(-18 * i / RATE) * 0.5
             for i in range(int(RATE * 0.2))]
    write("Bow", twang)
    # A cure: three soft rising bells.
    heal = tone(note(12), 0.3, 0.25, shape="bell")
    mix(heal, tone(note(16), 0.3, 0.25, shape="bell"), 0.08)
    write("Heal", mix(heal, tone(note(19), 0.45, 0.25, shape="bell"), 0.16))
    # Victory: a bright fanfare; defeat: a falling minor line.
    fanfare = []
    for k, (semi, length) in enumerate([(3, 0.14), (7, 0.14), (10, 0.14), (15, 0.7)]):
        mix(fanfare, tone(note(semi), length + 0.2, 0.35, decay=length + 0.2, shape="square"), k * 0.15)
    write("Victory", fanfare)
    lament = []
    for k, semi in enumerate([3, 2, 0, -4]):
        mix(lament, tone(note(semi - 12), 0.5, 0.3, attack=0.02, decay=0.6), k * 0.32)
    write("Defeat", lament)


if __name__ == "__main__":
    main()
