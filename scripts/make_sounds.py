#!/usr/bin/env python3
"""Synthesises the game's sound effects and ambient track into assets/sounds/.

Standard library only. Every sound comes from a fixed random seed, so running
the script again rewrites byte-identical files. Effects are mono 16-bit at
22050 Hz; the ambient pad is mono 16-bit at 11025 Hz to stay small.
assets/sounds/ is the script's: other .wav files there are removed. --out
writes the set elsewhere (to listen to a change), leaving the rest alone.

    scripts/make_sounds.py [--check] [--out DIR]
"""

import array
import math
import random
import struct
from pathlib import Path

import generated_files

EFFECT_RATE = 22050
AMBIENT_RATE = 11025
TAU = 2 * math.pi


# --- building blocks --------------------------------------------------------


def silence(seconds, rate=EFFECT_RATE):
    return [0.0] * int(seconds * rate)


def mix_into(target, source, start=0, gain=1.0):
    """Adds source into target from sample `start`, wrapping past the end."""
    n = len(target)
    for i, x in enumerate(source):
        target[(start + i) % n] += gain * x


def decaying_sine(freq, tau, seconds, rate=EFFECT_RATE, phase=0.0, glide_to=None):
    """A struck mode: a sine whose amplitude falls by e every `tau` seconds.

    With glide_to the frequency slides exponentially towards that value."""
    out = []
    p = phase
    f = freq
    step = 0.0 if glide_to is None else math.log(glide_to / freq) / (seconds * rate)
    for i in range(int(seconds * rate)):
        t = i / rate
        out.append(math.sin(p) * math.exp(-t / tau))
        p += TAU * f / rate
        if glide_to is not None:
            f *= math.exp(step)
    return out


def noise(seconds, rng, rate=EFFECT_RATE):
    return [rng.uniform(-1.0, 1.0) for _ in range(int(seconds * rate))]


def envelope(samples, tau, attack=0.0, rate=EFFECT_RATE):
    out = []
    for i, x in enumerate(samples):
        t = i / rate
        a = min(1.0, t / attack) if attack > 0 else 1.0
        out.append(x * a * math.exp(-t / tau))
    return out


def biquad(samples, kind, freq, q=0.707, rate=EFFECT_RATE):
    """The usual audio-cookbook low-pass, high-pass and band-pass filters."""
    w = TAU * freq / rate
    alpha = math.sin(w) / (2 * q)
    cw = math.cos(w)
    if kind == "low":
        b = [(1 - cw) / 2, 1 - cw, (1 - cw) / 2]
    elif kind == "high":
        b = [(1 + cw) / 2, -(1 + cw), (1 + cw) / 2]
    else:  # band, 0 dB peak
        b = [alpha, 0.0, -alpha]
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    b0, b1, b2 = (x / a0 for x in b)
    a1 /= a0
    a2 /= a0
    out = []
    x1 = x2 = y1 = y2 = 0.0
    for x in samples:
        y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def modal_strike(base, modes, seconds, rng, rate=EFFECT_RATE):
    """Sum of struck modes given as (frequency ratio, amplitude, decay)."""
    out = [0.0] * int(seconds * rate)
    for ratio, amp, tau in modes:
        f = base * ratio * rng.uniform(0.99, 1.01)
        mix_into(out, decaying_sine(f, tau, seconds, rate, rng.uniform(0, TAU)), 0, amp)
    return out


def soft_clip(samples, drive):
    return [math.tanh(drive * x) / math.tanh(drive) for x in samples]


def fade_edges(samples, rate=EFFECT_RATE, fade_in=0.0005, fade_out=0.01):
    n = len(samples)
    fi, fo = max(1, int(fade_in * rate)), max(1, int(fade_out * rate))
    for i in range(min(fi, n)):
        samples[i] *= i / fi
    for i in range(min(fo, n)):
        samples[n - 1 - i] *= i / fo
    return samples


def normalise(samples, peak):
    top = max(abs(x) for x in samples) or 1.0
    return [x * peak / top for x in samples]


def wav_bytes(samples, rate):
    pcm = array.array("h", (max(-32767, min(32767, round(x * 32767))) for x in samples))
    if pcm.itemsize != 2:
        raise SystemExit("this machine's short is not 16 bits")
    data = pcm.tobytes() if struct.pack("=h", 1) == struct.pack("<h", 1) else _swapped(pcm)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    fmt = b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    return header + fmt + b"data" + struct.pack("<I", len(data)) + data


def _swapped(pcm):
    pcm = array.array("h", pcm)
    pcm.byteswap()
    return pcm.tobytes()


# --- the sounds ---------------------------------------------------------------


def ui_click(rng):
    # A short bright tick: a band of noise around 3.5 kHz over a quick 1.8 kHz blip.
    tick = envelope(biquad(noise(0.03, rng), "band", 3500, q=2.0), 0.002)
    blip = decaying_sine(1800, 0.004, 0.03)
    out = [a + 0.5 * b for a, b in zip(tick, blip)]
    return fade_edges(normalise(out, 0.7), fade_out=0.005)


def wood_knock(rng):
    # A hollow knock: low inharmonic plank modes that die quickly, started by a
    # dull burst of noise.
    base = rng.uniform(170, 250)
    modes = [(1.0, 1.0, 0.07), (2.32, 0.55, 0.045), (4.25, 0.3, 0.025), (6.63, 0.15, 0.015)]
    body = modal_strike(base, modes, 0.3, rng)
    hit = envelope(biquad(noise(0.3, rng), "low", rng.uniform(1500, 2500)), 0.006)
    out = [b + 0.8 * h for b, h in zip(body, hit)]
    return fade_edges(normalise(out, 0.9))


def metal_clang(rng):
    # A ringing clang: bar and plate modes with long decays, two of them
    # slightly detuned so the ring beats, and a sharp tick of contact.
    base = rng.uniform(380, 560)
    modes = [
        (1.0, 1.0, 0.55),
        (1.004, 0.6, 0.5),
        (1.47, 0.45, 0.35),
        (2.76, 0.5, 0.3),
        (3.9, 0.3, 0.2),
        (5.4, 0.25, 0.14),
        (8.93, 0.12, 0.08),
    ]
    body = modal_strike(base, modes, 1.0, rng)
    tick = envelope(biquad(noise(1.0, rng), "high", 3000), 0.003)
    out = [b + 0.6 * t for b, t in zip(body, tick)]
    return fade_edges(normalise(out, 0.85), fade_out=0.05)


def flesh_thud(rng):
    # A soft body blow: a low falling thump, muffled noise and a faint wet slap.
    seconds = 0.22
    thump = decaying_sine(rng.uniform(85, 110), 0.05, seconds, glide_to=rng.uniform(45, 60))
    muffle = envelope(biquad(noise(seconds, rng), "low", rng.uniform(500, 800)), 0.03)
    slap = envelope(biquad(noise(seconds, rng), "band", rng.uniform(1000, 1500), q=1.5), 0.008)
    out = [a + 1.2 * b + 0.25 * c for a, b, c in zip(thump, muffle, slap)]
    return fade_edges(normalise(soft_clip(out, 1.5), 0.9))


def glass_clink(rng):
    # A clear clink: high inharmonic modes, a glassy click, and a small bounce.
    seconds = 0.55
    base = rng.uniform(2100, 2900)
    modes = [(1.0, 1.0, 0.22), (1.58, 0.6, 0.16), (2.31, 0.45, 0.1), (2.97, 0.3, 0.07)]
    strike = modal_strike(base, modes, seconds, rng)
    click = envelope(biquad(noise(seconds, rng), "high", 5000), 0.0015)
    one = [s + 0.7 * c for s, c in zip(strike, click)]
    out = list(one)
    bounce = int(rng.uniform(0.035, 0.06) * EFFECT_RATE)
    for i in range(len(out) - bounce):
        out[i + bounce] += 0.35 * one[i]
    return fade_edges(normalise(out, 0.8), fade_out=0.03)


def gun_shot(rng):
    # A crack, the blast's body, a low boom and the room's tail, pushed into
    # soft clipping for punch.
    seconds = 0.9
    crack = envelope(noise(seconds, rng), 0.004)
    body = envelope(biquad(noise(seconds, rng), "low", 1600), 0.06)
    boom = decaying_sine(75, 0.09, seconds, glide_to=40)
    tail = envelope(biquad(noise(seconds, rng), "low", 900), 0.25, attack=0.01)
    out = [1.0 * c + 1.2 * b + 1.1 * m + 0.25 * t for c, b, m, t in zip(crack, body, boom, tail)]
    return fade_edges(normalise(soft_clip(out, 2.5), 0.95), fade_out=0.05)


def ricochet(rng):
    # The classic whine of a deflected bullet: a sharp hit, then a fluttering
    # tone gliding down with a breath of air around it.
    seconds = rng.uniform(0.5, 0.7)
    n = int(seconds * EFFECT_RATE)
    start, end = rng.uniform(2600, 3400), rng.uniform(900, 1400)
    flutter_rate, flutter_depth = rng.uniform(25, 40), rng.uniform(0.02, 0.04)
    tone = []
    phase = 0.0
    for i in range(n):
        t = i / EFFECT_RATE
        f = start * (end / start) ** (t / seconds)
        f *= 1 + flutter_depth * math.sin(TAU * flutter_rate * t)
        phase += TAU * f / EFFECT_RATE
        amp = min(1.0, t / 0.01) * math.exp(-t / (seconds * 0.45))
        tone.append(amp * math.sin(phase))
    air = envelope(biquad(noise(seconds, rng), "band", 2500, q=0.8), seconds * 0.3)
    hit = envelope(biquad(noise(seconds, rng), "high", 1500), 0.004)
    out = [a + 0.25 * b + 1.2 * c for a, b, c in zip(tone, air, hit)]
    return fade_edges(normalise(out, 0.85), fade_out=0.04)


def ambient_loop(rng):
    # A slow pad over A minor, F, C and G, six seconds a chord, with a soft bell
    # now and then. Notes that ring past the end wrap to the start, and every
    # slow movement fits the loop a whole number of times, so it loops seamlessly.
    rate, chord_seconds = AMBIENT_RATE, 6.0
    chords = [[57, 60, 64], [53, 57, 60], [48, 52, 55], [55, 59, 62]]  # MIDI notes
    loop = [0.0] * int(len(chords) * chord_seconds * rate)

    def hz(note):
        return 440.0 * 2 ** ((note - 69) / 12)

    for k, chord in enumerate(chords):
        start = int(k * chord_seconds * rate)
        for note in chord + [chord[0] - 12]:
            mix_into(loop, pad_note(hz(note), chord_seconds, rate, rng), start, 0.25)
    bells = [(1.5, 76), (4.5, 72), (7.5, 69), (10.5, 72), (13.5, 67), (16.5, 71), (19.5, 74)]
    for at, note in bells:
        mix_into(loop, bell_note(hz(note), rate), int(at * rate), 0.12)
    swell = [1 + 0.12 * math.sin(TAU * 3 * i / len(loop)) for i in range(len(loop))]
    out = [x * s for x, s in zip(loop, swell)]
    # The filters start from rest: run them over the loop twice and keep the
    # second pass, which flows from the end into the start.
    twice = biquad(biquad(out + out, "low", 2200, rate=rate), "low", 2200, rate=rate)
    out = twice[len(out):]
    return normalise(out, 0.5)


def pad_note(freq, hold, rate, rng):
    """Three detuned soft voices with a slow swell in and a long release."""
    attack, release = 1.8, 2.8
    n = int((hold + release) * rate)
    voices = [(freq * d, rng.uniform(0, TAU)) for d in (0.997, 1.0, 1.003)]
    out = []
    for i in range(n):
        t = i / rate
        if t < attack:
            env = 0.5 - 0.5 * math.cos(math.pi * t / attack)
        elif t < hold:
            env = 1.0
        else:
            env = math.exp(-(t - hold) / (release / 4))
        s = 0.0
        for f, p in voices:
            x = TAU * f * t + p
            s += math.sin(x) + math.sin(3 * x) / 9 + math.sin(5 * x) / 25
        out.append(env * s / 3)
    return out


def bell_note(freq, rate):
    seconds = 3.0
    partials = [(1.0, 1.0, 1.2), (2.0, 0.35, 0.6), (3.01, 0.15, 0.35)]
    out = [0.0] * int(seconds * rate)
    for ratio, amp, tau in partials:
        mix_into(out, decaying_sine(freq * ratio, tau, seconds, rate), 0, amp)
    for i in range(min(len(out), int(0.004 * rate))):
        out[i] *= i / (0.004 * rate)
    return out


def bone_break(rng):
    # A dry snap: a few splintering clicks in quick succession over a short,
    # woody knock of the limb itself.
    seconds = 0.35
    out = silence(seconds)
    at = 0
    for _ in range(rng.randint(3, 5)):
        click = envelope(biquad(noise(0.03, rng), "band", rng.uniform(2500, 4200), q=1.2), 0.003)
        mix_into(out, click, at, rng.uniform(0.6, 1.0))
        at += int(rng.uniform(0.004, 0.012) * EFFECT_RATE)
    knock = decaying_sine(rng.uniform(180, 240), 0.035, seconds, glide_to=120)
    body = envelope(biquad(noise(seconds, rng), "low", 900), 0.025)
    out = [x + 0.7 * k + 0.5 * b for x, k, b in zip(out, knock, body)]
    return fade_edges(normalise(soft_clip(out, 1.8), 0.9), fade_out=0.03)


def limb_tear(rng):
    # Flesh giving way: a wet, fluttering rip that slides down in pitch, and
    # a heavy thump as the limb comes loose.
    seconds = 0.6
    n = int(seconds * EFFECT_RATE)
    rip = biquad(noise(seconds, rng), "band", 1400, q=0.9)
    flutter = rng.uniform(35, 55)
    wet = []
    for i, x in enumerate(rip):
        t = i / EFFECT_RATE
        gate = 0.55 + 0.45 * math.sin(TAU * flutter * t * (1 - 0.4 * t / seconds))
        amp = min(1.0, t / 0.02) * math.exp(-t / 0.18)
        wet.append(x * gate * amp)
    squelch = biquad(wet, "low", 2400)
    thump = decaying_sine(rng.uniform(70, 90), 0.08, seconds, glide_to=45)
    out = [1.4 * w + 0.8 * h for w, h in zip(squelch, thump[:n])]
    return fade_edges(normalise(soft_clip(out, 1.5), 0.9), fade_out=0.05)


def firearm_shot(rng, seconds, body_cut, body_tau, boom, tail_tau, mix, drive):
    """A gun's report: a crack, the blast's body, a low boom gliding down and
    the room's tail. `boom` is (start Hz, end Hz, decay); `mix` weighs the four."""
    crack = envelope(noise(seconds, rng), 0.003)
    body = envelope(biquad(noise(seconds, rng), "low", body_cut), body_tau)
    low = decaying_sine(boom[0], boom[2], seconds, glide_to=boom[1])
    tail = envelope(biquad(noise(seconds, rng), "low", 800), tail_tau, attack=0.01)
    out = [mix[0] * c + mix[1] * b + mix[2] * m + mix[3] * t
           for c, b, m, t in zip(crack, body, low, tail)]
    return normalise(soft_clip(out, drive), 0.95)


def mechanism_click(rng, seconds, at, pitch):
    """A short metallic clack of moving parts, placed `at` seconds in."""
    out = silence(seconds)
    click = modal_strike(pitch, [(1.0, 1.0, 0.006), (2.7, 0.5, 0.004), (5.1, 0.3, 0.003)],
                         0.05, rng)
    snap = envelope(biquad(noise(0.05, rng), "high", 2500), 0.003)
    mix_into(out, [a + 0.8 * b for a, b in zip(click, snap)], int(at * EFFECT_RATE))
    return out


def pistol_shot(rng):
    # Sharp and short, with the slide snapping back right after.
    seconds = 0.6
    out = firearm_shot(rng, seconds, 2200, 0.04, (110, 60, 0.05), 0.16, (1.2, 1.0, 0.7, 0.2), 2.2)
    slide = mechanism_click(rng, seconds, 0.03, rng.uniform(1900, 2300))
    return fade_edges(normalise([a + 0.12 * b for a, b in zip(out, slide)], 0.95), fade_out=0.05)


def shotgun_shot(rng):
    # A heavy blast: more body and boom, a long rolling tail.
    seconds = 1.1
    out = firearm_shot(rng, seconds, 1100, 0.09, (60, 32, 0.14), 0.35, (0.8, 1.4, 1.4, 0.35), 3.0)
    return fade_edges(out, fade_out=0.08)


def rifle_shot(rng):
    # A hard crack with a short tail, so a burst stays a burst.
    seconds = 0.42
    out = firearm_shot(rng, seconds, 2600, 0.035, (95, 55, 0.045), 0.1, (1.4, 1.0, 0.8, 0.2), 2.6)
    return fade_edges(out, fade_out=0.04)


def shotgun_pump(rng):
    # The fore-end racked back and forward: slide noise between two clacks.
    seconds = 0.36
    out = silence(seconds)
    for at, pitch, gain in ((0.0, 1400, 1.0), (0.2, 1700, 1.1)):
        mix_into(out, mechanism_click(rng, 0.08, 0.0, pitch), int(at * EFFECT_RATE), gain)
        rub = envelope(biquad(noise(0.09, rng), "band", 3000, q=1.2), 0.05, attack=0.01)
        mix_into(out, rub, int((at + 0.01) * EFFECT_RATE), 0.25)
    return fade_edges(normalise(out, 0.8), fade_out=0.03)


def wired_beep(rng):
    # A small device confirming: two quick rising tones.
    seconds = 0.22
    out = silence(seconds)
    for start, freq in ((0.0, 1320.0), (0.09, 1760.0)):
        n = int(0.08 * EFFECT_RATE)
        tone = [math.sin(TAU * freq * i / EFFECT_RATE) * min(1.0, i / 60) * min(1.0, (n - i) / 200)
                for i in range(n)]
        mix_into(out, tone, int(start * EFFECT_RATE))
    return fade_edges(normalise(out, 0.5), fade_out=0.02)


def weld_snap(rng, metal):
    # A joint letting go: a hard crack of splitting wood or a torn weld, a
    # short ring of the freed element and a scrape as it slips.
    seconds = 0.5
    crack = envelope(biquad(noise(seconds, rng), "high", rng.uniform(1800, 2600)), 0.006)
    if metal:
        base = rng.uniform(600, 800)
        modes = [(1.0, 1.0, 0.25), (2.7, 0.5, 0.15), (5.1, 0.3, 0.08)]
    else:
        base = rng.uniform(240, 320)
        modes = [(1.0, 1.0, 0.06), (2.4, 0.5, 0.04), (4.4, 0.25, 0.02)]
    ring = modal_strike(base, modes, seconds, rng)
    scrape = envelope(biquad(noise(seconds, rng), "band", rng.uniform(900, 1400), q=1.0), 0.08, attack=0.02)
    out = [1.2 * c + 0.8 * r + 0.3 * s for c, r, s in zip(crack, ring, scrape)]
    return fade_edges(normalise(soft_clip(out, 1.6), 0.9), fade_out=0.04)


def wood_snap(rng):
    return weld_snap(rng, metal=False)


def metal_snap(rng):
    return weld_snap(rng, metal=True)


def pane_shatter(rng, seconds=1.1, shards=26):
    # A pane giving way: a sharp burst, then many small clinks of shards
    # falling at random, thinning out as they land.
    out = silence(seconds)
    burst = envelope(biquad(noise(seconds, rng), "high", 2500), 0.03)
    mix_into(out, burst, 0, 1.0)
    for _ in range(shards):
        at = int((rng.random() ** 1.8) * (seconds - 0.2) * EFFECT_RATE)
        base = rng.uniform(2500, 5200)
        modes = [(1.0, 1.0, 0.05), (1.63, 0.5, 0.035), (2.41, 0.3, 0.02)]
        clink = modal_strike(base, modes, 0.15, rng)
        mix_into(out, clink, at, rng.uniform(0.15, 0.5))
    return fade_edges(normalise(out, 0.85), fade_out=0.05)


def shard_break(rng):
    return pane_shatter(rng, seconds=0.6, shards=9)


def rope_snap(rng):
    # A rope letting go: a short whip-crack of bright noise, then the loose
    # end slapping with a low, quick thwack.
    seconds = 0.35
    crack = envelope(biquad(noise(seconds, rng), "high", rng.uniform(2500, 3500)), 0.012)
    slap = envelope(biquad(noise(seconds, rng), "band", 600, q=1.2), 0.05, attack=0.01)
    thwack = decaying_sine(rng.uniform(110, 140), 0.05, seconds, glide_to=70)
    out = [1.2 * c + 0.6 * s + 0.5 * t for c, s, t in zip(crack, slap, thwack)]
    return fade_edges(normalise(soft_clip(out, 1.4), 0.8), fade_out=0.04)


SOUNDS = [
    ("UI/Click", ui_click, 1, EFFECT_RATE),
    ("Collisions/Wood{}", wood_knock, 3, EFFECT_RATE),
    ("Collisions/Metal{}", metal_clang, 3, EFFECT_RATE),
    ("Collisions/Flesh{}", flesh_thud, 3, EFFECT_RATE),
    ("Collisions/Glass{}", glass_clink, 3, EFFECT_RATE),
    ("Weapons/Shot", gun_shot, 1, EFFECT_RATE),
    ("Weapons/Ricochet{}", ricochet, 3, EFFECT_RATE),
    ("Music/Ambient", ambient_loop, 1, AMBIENT_RATE),
    ("Gore/BoneBreak{}", bone_break, 3, EFFECT_RATE),
    ("Gore/LimbTearOff", limb_tear, 1, EFFECT_RATE),
    ("Weapons/Pistol Shot{}", pistol_shot, 2, EFFECT_RATE),
    ("Weapons/Shotgun Shot{}", shotgun_shot, 2, EFFECT_RATE),
    ("Weapons/Automatic Rifle Shot{}", rifle_shot, 3, EFFECT_RATE),
    ("Weapons/Shotgun Pump", shotgun_pump, 1, EFFECT_RATE),
    ("Items/Wired Beep", wired_beep, 1, EFFECT_RATE),
    ("Construction/WeldBreak{}", wood_snap, 2, EFFECT_RATE),
    ("Construction/MetalWeldBreak{}", metal_snap, 1, EFFECT_RATE),
    ("Construction/GlassBreak{}", pane_shatter, 3, EFFECT_RATE),
    ("Construction/ShardBreak{}", shard_break, 2, EFFECT_RATE),
    ("Construction/RopeSnap", rope_snap, 1, EFFECT_RATE),
]


# --- explosives and blades --------------------------------------------------


def explosion_bang(rng):
    # A blast: a sharp crack on top of a deep, falling thump and a long roll of
    # low rumble that dies away.
    seconds = 1.6
    crack = envelope(biquad(noise(0.08, rng), "high", 1800), 0.012)
    thump = decaying_sine(rng.uniform(55, 70), 0.22, seconds, glide_to=28)
    rumble = envelope(biquad(noise(seconds, rng), "low", rng.uniform(300, 420)), 0.45, attack=0.01)
    out = silence(seconds)
    mix_into(out, crack, 0, 1.2)
    out = [x + 1.3 * t + 2.2 * r for x, t, r in zip(out, thump, rumble)]
    return fade_edges(normalise(soft_clip(out, 2.5), 0.95), fade_out=0.2)


def lever_click(rng):
    # A spring-loaded lever snapping free: two small metallic ticks.
    seconds = 0.12
    out = silence(seconds)
    for at in (0, int(rng.uniform(0.025, 0.04) * EFFECT_RATE)):
        tick = envelope(biquad(noise(0.02, rng), "band", rng.uniform(3500, 5200), q=2.0), 0.004)
        mix_into(out, tick, at, rng.uniform(0.7, 1.0))
    return fade_edges(normalise(out, 0.8))


def plate_click(rng):
    # A pressure plate going down: a dull clack of a sprung metal lid.
    seconds = 0.2
    clack = envelope(biquad(noise(seconds, rng), "band", 1200, q=1.5), 0.01)
    ring = decaying_sine(rng.uniform(600, 720), 0.03, seconds)
    out = [c + 0.5 * r for c, r in zip(clack, ring)]
    return fade_edges(normalise(out, 0.8))


def blade_cut(rng):
    # A blade through flesh: a short wet swish.
    seconds = 0.25
    swish = biquad(noise(seconds, rng), "band", rng.uniform(2200, 3000), q=0.8)
    out = [x * min(1.0, i / (0.01 * EFFECT_RATE)) * math.exp(-i / (0.07 * EFFECT_RATE))
           for i, x in enumerate(swish)]
    body = envelope(biquad(noise(seconds, rng), "low", 600), 0.04)
    return fade_edges(normalise([a + 0.6 * b for a, b in zip(out, body)], 0.8), fade_out=0.04)


BLAST_SOUNDS = [
    ("Explosives/Explosion{}", explosion_bang, 3, EFFECT_RATE),
    ("Explosives/LeverClick", lever_click, 1, EFFECT_RATE),
    ("Explosives/PlateClick", plate_click, 1, EFFECT_RATE),
    ("Blades/Cut{}", blade_cut, 2, EFFECT_RATE),
]
BLAST_SEED_BASE = 700


def main():
    default_out = generated_files.ROOT / "assets" / "sounds"
    parser = generated_files.parser(__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=default_out)
    args = parser.parse_args()
    files = generated_files.Files()
    if args.out.resolve() == default_out:
        files.own(default_out, "**/*.wav")
    blocks = list(enumerate(SOUNDS))
    blocks += [(BLAST_SEED_BASE + i, s) for i, s in enumerate(BLAST_SOUNDS)]
    for seed, (pattern, make, variants, rate) in blocks:
        for v in range(1, variants + 1):
            rng = random.Random(1000 * seed + v)
            files.add_bytes(args.out / (pattern.format(v) + ".wav"), wav_bytes(make(rng), rate))
    generated_files.settle(files, args.check)
    for path, data in files.contents.items():
        print(f"{generated_files.shown(path)}  {len(data) // 1024} KiB")


if __name__ == "__main__":
    main()
