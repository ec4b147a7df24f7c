#!/usr/bin/env python3
"""Known answers of the game's random generator, computed independently of the C++ code.

Prints C++ initialiser lists for tests/game/services/RandomSourceTest.cpp: for each seed the state
after construction, then the first draws of Next and of NextBelow over a row of bounds from a fresh
generator, then states from which Next gives the values around the top of its range. Python
integers do not wrap, so every word is masked to 32 bits explicitly and signed words are derived
with to_signed.
"""

MASK = 0xFFFFFFFF
MAT1, MAT2, TMAT = 0x13356, 0x2B883C2, 0xF043C
MULT = 0x6C078965
MOD = 0x3FFFFFFE


def to_signed(w):
    w &= MASK
    return w - (1 << 32) if w & 0x80000000 else w


def sar(w, n):
    return (to_signed(w) >> n) & MASK


def trunc_rem(a, n):
    # C-style remainder: sign of the dividend.
    r = abs(a) % abs(n)
    return -r if a < 0 else r


class Gen:
    def __init__(self, seed):
        self.seed = seed
        st = [seed & MASK, MAT1, MAT2, TMAT]
        for i in range(1, 9):
            p = st[(i - 1) % 4]
            st[i % 4] ^= (i + MULT * (p ^ sar(p, 30))) & MASK
            st[i % 4] &= MASK
        self.st = st
        for _ in range(9):
            self.step()

    def step(self):
        s0, s1, s2, s3 = self.st
        x = ((s0 & 0x7FFFFFFF) ^ s1 ^ s2) & MASK
        x = (x ^ (x << 1)) & MASK
        y = (s3 ^ (s3 >> 10) ^ x) & MASK
        n1, n2 = s2, (x ^ (y << 10)) & MASK
        if y & 1:
            n1 ^= MAT1
            n2 ^= MAT2
        self.st = [s1, n1, n2, y]

    def temper(self):
        t = sar(self.st[0] + self.st[2], 8)
        r = self.st[3] ^ t
        if t & 1:
            r ^= TMAT
        return to_signed(r)

    def next(self):
        self.step()
        r = trunc_rem(self.temper(), MOD)
        return r + MOD if r < 0 else r

    def next_below(self, n):
        self.step()
        if n == 0:
            return 0
        r = trunc_rem(self.temper(), n)
        return r + n if r < 0 else r


def unstep(post):
    """The state whose step gives post, or None when none does."""
    a, b, c, d = post
    y = d
    odd = y & 1
    s1 = a
    s2 = b ^ (MAT1 if odd else 0)
    x = c ^ ((y << 10) & MASK) ^ (MAT2 if odd else 0)
    v = y ^ x  # = s3 ^ (s3 >> 10)
    s3 = v ^ (v >> 10) ^ (v >> 20) ^ (v >> 30)
    xp = x  # x = xp ^ (xp << 1)
    for _ in range(32):
        xp = x ^ ((xp << 1) & MASK)
    s0 = xp ^ s1 ^ s2
    if s0 & 0x80000000:
        return None
    g = Gen.__new__(Gen)
    g.st = [s0, s1, s2, s3]
    g.step()
    return [s0, s1, s2, s3] if g.st == list(post) else None


def state_giving(value):
    """A state from which the next draw of Next is value: its step's output is tempered to value."""
    k = 1
    while True:
        st0, st2 = (k * 0x9E3779B9) & MASK, (k * 0x85EBCA6B) & MASK
        t = sar(st0 + st2, 8)
        st3 = value ^ t ^ (TMAT if t & 1 else 0)
        pre = unstep([st0, (k * 0xC2B2AE35) & MASK, st2, st3 & MASK])
        if pre is not None:
            g = Gen.__new__(Gen)
            g.st = pre
            assert g.next() == value
            return pre
        k += 1


def cxx(values):
    return "{" + ", ".join(str(v) for v in values) + "}"


def main():
    for seed in (0, 1, 5489, 0x3FFFFFFD, 2147483647):
        g = Gen(seed)
        state = [hex(w) + "u" for w in g.st]
        nexts = [g.next() for _ in range(8)]
        g = Gen(seed)
        below = [g.next_below(n) for n in (1, 2, 3, 7, 10, 100, 1000, 65536, 2147483647, 0)]
        print(f"{{{seed}, {{{', '.join(state)}}}, {cxx(nexts)}, {cxx(below)}}},")
    print()
    for value in (MOD - 1, (1 << 30) - 32, (1 << 30) - 33):
        print(f"{{{value}, {{{', '.join(hex(w) + 'u' for w in state_giving(value))}}}}},")


if __name__ == "__main__":
    main()
