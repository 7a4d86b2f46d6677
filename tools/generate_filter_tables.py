#!/usr/bin/env python3
"""Writes equaliser/FilterTables.cpp, the coefficient tables of the equaliser's five band types.

Usage:
    python3 tools/generate_filter_tables.py            # rewrite equaliser/FilterTables.cpp
    python3 tools/generate_filter_tables.py --check    # exit 1 unless the checked-in file is identical
    python3 tools/generate_filter_tables.py --output PATH

Standard library only, deterministic; the build never runs it, a CTest runs --check.

Every table holds one value per grid point, stored with 10 significant digits, for each of the
six rate sets (44100, 48000, 88200, 96000, 176400 and 192000 Hz). All sections are normalised to a
leading denominator coefficient of 1. Analogue prototypes below use s normalised to the band's
grid frequency f and are mapped with the bilinear transform prewarped at f
(s = (1 - 1/z) / (K (1 + 1/z)), K = tan(pi f / fs)), so the prototype's value at s = j is the
digital response at exactly the grid frequency, at every rate.

High-pass (order 3): the Butterworth (s + 1)(s^2 + s + 1) high-pass by the bilinear transform
without prewarping (K = pi f / fs): a biquad with Q = 1 and a first-order section. The 16th entry,
which no grid frequency reaches, is 0.

Low-pass (order 3): three coinciding real poles at f, prewarped (K = tan(pi f / fs)): a biquad with
a double pole and a first-order section.

Parametric (order 2): H(s) = (s^2 + s/Qz + 1) / (s^2 + s/Qp + 1), a peak of height Qp/Qz at f.
With Qm = sqrt(Qz Qp) and peak P dB, Qp = Qm 10^(P/40) and Qz = Qm 10^(-P/40). For the grid Q:
  P(g, Q)   = g / 16 * P16(Q), P16 = 14.5, 14.6, 15.1 and 16.53 dB at Q 0.667, 1, 2 and 4;
  Qm(g, Q)  = Qm0(Q) (Qm16(Q) / Qm0(Q))^(g / 16), Qm0(Q) = 0.548 Q, Qm16(Q) = Qm0(Q) (Q / 0.667)^alpha,
with alpha chosen so that Qm16(4) = 1.152202. The 0 dB rows have equal numerator and denominator.

High shelf (order 2): H(s) = G (s^2 + s wz/Qz + wz^2) / (s^2 + s wp/Qp + wp^2), G = (wp/wz)^2, unity
at DC and G toward Nyquist. Each of wz, Qz, wp, Qp moves log-linearly with t = g / 16 from
w = 0.102970, Q = 0.518372 (0 dB, flat) to wz = 0.0471365, Qz = 0.726312, wp = 0.118700, Qp = 0.341350.

Low shelf (order 4, output x + m z with the engine's m = 10^(gain/20) - 1): a boost path
L(s) = S1(s) S2(s), both sections at unity gain at DC,
  S1 = (w1^2 / wz) (s + wz) / (s^2 + s w1/Q1 + w1^2),   S2 = w2^2 / (s^2 + s w2/Q2 + w2^2).
Each of w1, Q1, wz, w2, Q2 moves log-linearly with u = (|g| - 2) / 14 from
(1.08160, 0.318661, 0.340748, 95.5952, 0.483656) at 2 dB to (1.05785, 0.669542, 1.04491, 26.7198,
0.519580) at 16 dB. A cut row of -g dB is the exact inverse of the boost of g dB:
1 + mc C = 1 / (1 + mb L) with mb = 10^(g/20) - 1, mc = 10^(-g/20) - 1, so
C = (1 + mb) N / (D + mb N) for L = N / D. The quartic D + mb N is split into two sections, each at
unity gain at DC: the first takes its smallest and largest roots (with the zero at -wz), the second
the two middle ones, a split that stays continuous where the middle pair turns complex.

Six rows at 44100 Hz are fixed values of the product; the models reproduce them to about 1e-5 of
the row's largest coefficient, and
the generator writes the fixed values in their place after checking that closeness.
"""

import argparse
import cmath
import math
import os
import sys

RATES = (44100, 48000, 88200, 96000, 176400, 192000)

HIGHPASS_FREQS = (20, 33, 56, 95, 160, 270, 460, 540, 800, 1150, 1600, 2300, 3200, 4600, 6400)
LOWPASS_FREQS = (100, 160, 270, 460, 540, 800, 1150, 1600, 2300, 3200, 4600, 6400, 6800, 10000, 15000, 18000)
LOWSHELF_FREQS = (33, 56, 95, 160, 270, 460)
LOWSHELF_GAINS = (2, 4, 6, 8, 10, 12, 14, 16, -2, -4, -6, -8, -10, -12, -14, -16)
PARAMETRIC_FREQS = (33, 50, 75, 100, 150, 200, 300, 400, 600, 800, 1200, 1600, 2400, 3200, 4800, 6400, 9600,
                    12800, 15000, 18000)
PARAMETRIC_GAINS = (0, 1.4291, 2.8937, 4.4338, 6.1005, 7.9658, 10.1446, 12.8457, 16)
PARAMETRIC_QS = (0.667, 1, 2, 4)
HIGHSHELF_FREQS = (3300, 4700, 6800, 10000, 15000, 18000)
HIGHSHELF_GAINS = (0, 0.9154, 1.877, 2.94, 4.185, 5.736, 7.833, 11, 16)

# Fixed rows at 44100 Hz: (type, entry) -> values in slot order.
FIXED_ROWS = {
    ("CLowShelf", 0): ("0.008012644912", "1.450705477e-05", "-0.008001497956", "-1.984142282", "0.9841679362",
                       "0.03333607921", "0.06666516309", "0.03332908535", "-1.253329002", "0.3866593298"),
    ("CLowShelf", 95): ("0.575842625", "0.03812600918", "-0.5376845359", "-0.8736095846", "-0.05010631708",
                        "0.08066643147", "0.1613351869", "0.08066875545", "-0.9980902954", "0.3207606691"),
    ("CParametric", 0): ("1", "-1.987199168", "0.9872211331", "-1.987199168", "0.9872211331"),
    ("CParametric", 708): ("1.08048133", "-1.96458958", "0.891310845", "-1.96457778", "0.9717819648"),
    ("CHighShelf", 0): ("1", "-1.906898423", "0.9092195818", "-1.906898423", "0.9092195818"),
    ("CHighShelf", 53): ("3.383124094", "-5.30226366", "2.193671976", "-0.7205826102", "-0.005012489904"),
}

# --- models -------------------------------------------------------------------------------------

PARAMETRIC_PEAK16 = (14.5, 14.6, 15.1, 20.0 * math.log10(2.983406 / 0.444982))
PARAMETRIC_QM0_PER_Q = 0.3655758 / 0.667
PARAMETRIC_QM16_AT_Q4 = math.sqrt(0.444982 * 2.983406)
PARAMETRIC_ALPHA = math.log(PARAMETRIC_QM16_AT_Q4 / (4 * PARAMETRIC_QM0_PER_Q)) / math.log(4 / 0.667)

HIGHSHELF_FLAT = (0.102970, 0.518372, 0.102970, 0.518372)  # wz, Qz, wp, Qp
HIGHSHELF_16DB = (0.0471365, 0.726312, 0.118700, 0.341350)

LOWSHELF_2DB = (1.08160, 0.318661, 0.340748, 95.5952, 0.483656)  # w1, Q1, wz, w2, Q2
LOWSHELF_16DB = (1.05785, 0.669542, 1.04491, 26.7198, 0.519580)


def log_lerp(a, b, t):
    return tuple(x * (y / x) ** t for x, y in zip(a, b))


def bilinear2(num, den, k):
    """Analogue (B0 s^2 + B1 s + B2) / (A0 s^2 + A1 s + A2) -> b0, b1, b2, a1, a2 with a0 = 1."""
    b = (num[0] + num[1] * k + num[2] * k * k, -2 * num[0] + 2 * num[2] * k * k, num[0] - num[1] * k + num[2] * k * k)
    a = (den[0] + den[1] * k + den[2] * k * k, -2 * den[0] + 2 * den[2] * k * k, den[0] - den[1] * k + den[2] * k * k)
    return [b[0] / a[0], b[1] / a[0], b[2] / a[0], a[1] / a[0], a[2] / a[0]]


def highpass_row(f, fs):
    k = math.pi * f / fs
    n = 1 + k + k * k
    return [1 / n, -2 / n, 1 / n, 2 * (k * k - 1) / n, (1 - k + k * k) / n,
            1 / (1 + k), -1 / (1 + k), (k - 1) / (k + 1)]


def lowpass_row(f, fs):
    k = math.tan(math.pi * f / fs)
    m = (1 + k) ** 2
    return [k * k / m, 2 * k * k / m, k * k / m, 2 * (k * k - 1) / m, (1 - k) ** 2 / m,
            k / (1 + k), k / (1 + k), (k - 1) / (k + 1)]


def parametric_row(f, gain, qi, fs):
    q = PARAMETRIC_QS[qi]
    qm0 = PARAMETRIC_QM0_PER_Q * q
    qm16 = qm0 * (q / 0.667) ** PARAMETRIC_ALPHA
    qm = qm0 * (qm16 / qm0) ** (gain / 16)
    half_peak = 10 ** (gain / 16 * PARAMETRIC_PEAK16[qi] / 40)
    qp, qz = qm * half_peak, qm / half_peak
    return bilinear2((1, 1 / qz, 1), (1, 1 / qp, 1), math.tan(math.pi * f / fs))


def highshelf_row(f, gain, fs):
    wz, qz, wp, qp = log_lerp(HIGHSHELF_FLAT, HIGHSHELF_16DB, gain / 16)
    g = (wp / wz) ** 2
    return bilinear2((g, g * wz / qz, g * wz * wz), (1, wp / qp, wp * wp), math.tan(math.pi * f / fs))


def poly_mul(a, b):
    out = [0.0] * (len(a) + len(b) - 1)
    for i, x in enumerate(a):
        for j, y in enumerate(b):
            out[i + j] += x * y
    return out


def quartic_roots(p):
    """Roots of the monic quartic p (highest power first) by Durand-Kerner, polished by Newton."""
    def value(z):
        return (((p[0] * z + p[1]) * z + p[2]) * z + p[3]) * z + p[4]

    def slope(z):
        return ((4 * p[0] * z + 3 * p[1]) * z + 2 * p[2]) * z + p[3]

    scale = max(abs(c) for c in p[1:]) ** 0.25
    roots = [scale * (0.4 + 0.9j) ** i for i in range(4)]
    for _ in range(500):
        roots = [r - value(r) / math.prod(r - o for o in roots if o is not r) for r in roots]
    for _ in range(5):
        roots = [r - value(r) / slope(r) if slope(r) != 0 else r for r in roots]
    return roots


def real_quadratic(r1, r2):
    """(s - r1)(s - r2) as (1, p1, p0); the two roots must be real or a conjugate pair."""
    assert abs(r1.imag + r2.imag) <= 1e-9 * max(1.0, abs(r1)), "roots of one section must pair up"
    return (1.0, -(r1 + r2).real, (r1 * r2).real)


def lowshelf_sections(gain):
    """Analogue first and second sections, each as (numerator, denominator) of s^2, s, 1."""
    w1, q1, wz, w2, q2 = log_lerp(LOWSHELF_2DB, LOWSHELF_16DB, (abs(gain) - 2) / 14)
    first_den = (1.0, w1 / q1, w1 * w1)
    second_den = (1.0, w2 / q2, w2 * w2)
    if gain > 0:
        return ((0.0, w1 * w1 / wz, w1 * w1), first_den), ((0.0, 0.0, w2 * w2), second_den)

    boost = 10 ** (abs(gain) / 20) - 1
    numerator = [0.0, 0.0, w1 * w1 * w2 * w2 / wz, w1 * w1 * w2 * w2]  # N = (w1^2 w2^2 / wz)(s + wz)
    quartic = poly_mul(first_den, second_den)
    quartic = [d + boost * n for d, n in zip(quartic, [0.0] + numerator)]
    roots = sorted(quartic_roots(quartic), key=lambda r: (abs(r), r.imag))
    first = real_quadratic(roots[0], roots[3])
    second = real_quadratic(roots[1], roots[2])
    return ((0.0, first[2] / wz, first[2]), first), ((0.0, 0.0, second[2]), second)


def lowshelf_row(f, gain, fs):
    k = math.tan(math.pi * f / fs)
    (n1, d1), (n2, d2) = lowshelf_sections(gain)
    return bilinear2(n1, d1, k) + bilinear2(n2, d2, k)


# --- tables ---------------------------------------------------------------------------------------

def fmt(x):
    text = "%.10g" % x
    return "0" if float(text) == 0.0 else text


def check_stable(name, a1, a2):
    assert abs(a2) < 1 and abs(a1) < 1 + a2, "unstable section in %s: a1=%r a2=%r" % (name, a1, a2)


def apply_fixed_rows(type_name, rows, rate):
    if rate != 44100:
        return
    for (fixed_type, entry), values in FIXED_ROWS.items():
        if fixed_type != type_name:
            continue
        model = rows[entry]
        scale = max(abs(float(v)) for v in values)
        for m, v in zip(model, values):
            assert abs(m - float(v)) <= 2e-5 * scale, \
                "%s entry %d: model %r is far from fixed %s" % (type_name, entry, m, v)
        rows[entry] = [float(v) for v in values]


def build_type(type_name, names, row_for, entries, size, rate):
    """Returns [(table name, [values])] for one type and rate; rows[entry] lists values in slot order."""
    rows = [row_for(e, rate) for e in range(entries)]
    apply_fixed_rows(type_name, rows, rate)
    for e, row in enumerate(rows):
        check_stable("%s[%d] @%d first" % (type_name, e, rate), row[3], row[4])
        if len(row) == 8:
            assert abs(row[7]) < 1, "unstable first-order section in %s" % type_name
        if len(row) == 10:
            check_stable("%s[%d] @%d second" % (type_name, e, rate), row[8], row[9])
    padding = [[0.0] * len(names)] * (size - entries)
    rows += padding
    return [("%s_%d" % (name, rate), [row[slot] for row in rows]) for slot, name in enumerate(names)]


def all_tables():
    """[(class name, [(table name, values)])] in file order."""
    order3 = ("mN00", "mN01", "mN02", "mD01", "mD02", "mN10", "mN11", "mD11")
    lowshelf = ("mN20", "mN21", "mN22", "mD21", "mD22", "mN10", "mN11", "mN12", "mD11", "mD12")
    order2 = ("mN0", "mN1", "mN2", "mD1", "mD2")

    def parametric(e, rate):
        f = e % 20
        g = (e // 20) % 9
        q = e // 180
        return parametric_row(PARAMETRIC_FREQS[f], PARAMETRIC_GAINS[g], q, rate)

    bands = [
        ("CHighpass", order3, lambda e, r: highpass_row(HIGHPASS_FREQS[e], r), 15, 16),
        ("CLowShelf", lowshelf, lambda e, r: lowshelf_row(LOWSHELF_FREQS[e % 6], LOWSHELF_GAINS[e // 6], r), 96, 96),
        ("CParametric", order2, parametric, 720, 720),
        ("CHighShelf", order2, lambda e, r: highshelf_row(HIGHSHELF_FREQS[e % 6], HIGHSHELF_GAINS[e // 6], r), 54, 54),
        ("CLowpass", order3, lambda e, r: lowpass_row(LOWPASS_FREQS[e], r), 16, 16),
    ]
    out = []
    for type_name, names, row_for, entries, size in bands:
        tables = []
        for rate in RATES:
            tables += build_type(type_name, names, row_for, entries, size, rate)
        out.append((type_name, tables))
    return out


def render():
    lines = [
        "// Generated by tools/generate_filter_tables.py; do not edit. Regenerate with",
        "//     python3 tools/generate_filter_tables.py",
        "// clang-format off",
        "",
        '#include "equaliser/FilterTypes.h"',
        "",
        "namespace vesk2",
        "{",
    ]
    per_line = 6
    for type_name, tables in all_tables():
        lines.append("")
        lines.append("// " + type_name)
        for name, values in tables:
            lines.append("const double %s::%s[%d] = {" % (type_name, name, len(values)))
            for i in range(0, len(values), per_line):
                lines.append("    " + ", ".join(fmt(v) for v in values[i:i + per_line]) + ",")
            lines.append("};")
    lines += ["", "} // namespace vesk2", ""]
    return "\n".join(lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--output", default=os.path.join(root, "equaliser", "FilterTables.cpp"))
    parser.add_argument("--check", action="store_true", help="compare with the existing file instead of writing")
    args = parser.parse_args()

    text = render()
    if args.check:
        try:
            with open(args.output, "r", encoding="utf-8", newline="") as existing:
                same = existing.read() == text
        except OSError as error:
            print("cannot read %s: %s" % (args.output, error), file=sys.stderr)
            return 1
        if not same:
            print("%s differs from the generator's output" % args.output, file=sys.stderr)
            return 1
        return 0

    with open(args.output, "w", encoding="utf-8", newline="") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
