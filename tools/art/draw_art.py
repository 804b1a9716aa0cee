#!/usr/bin/env python3
"""Regenerates the XPM sprites in media/art/.

Usage: python3 tools/art/draw_art.py [output_dir]
Shapes are built as pixel sets and painted back to front; each part gets
its own black rim so overlapping limbs stay readable at 2-3x scale.
"""
import math
import os
import sys

# one char per palette entry; '.' is transparent
PALETTE = [
    ('k', '#000000'),  # black
    ('r', '#800000'),  # dark red
    ('g', '#008000'),  # green
    ('o', '#808000'),  # olive
    ('n', '#000080'),  # navy
    ('p', '#800080'),  # dark purple
    ('t', '#008080'),  # teal
    ('s', '#C0C0C0'),  # silver
    ('a', '#808080'),  # grey
    ('R', '#FF0000'),  # red
    ('G', '#00FF00'),  # lime
    ('y', '#FFFF00'),  # yellow
    ('b', '#0000FF'),  # blue
    ('M', '#FF00FF'),  # magenta
    ('c', '#00FFFF'),  # cyan
    ('w', '#FFFFFF'),  # white
]
HEX = dict(PALETTE)

N4 = ((1, 0), (-1, 0), (0, 1), (0, -1))
N8 = N4 + ((1, 1), (1, -1), (-1, 1), (-1, -1))


# ---------------------------------------------------------------- shapes
# Pixel (x, y) is sampled at its centre (x, y); shapes use float coords.

def disc(cx, cy, r):
    return ellipse(cx, cy, r, r)


def ellipse(cx, cy, rx, ry, rot=0.0):
    s = set()
    c, sn = math.cos(rot), math.sin(rot)
    R = int(max(rx, ry)) + 2
    for y in range(int(cy) - R, int(cy) + R + 1):
        for x in range(int(cx) - R, int(cx) + R + 1):
            dx, dy = x - cx, y - cy
            u = dx * c + dy * sn
            v = -dx * sn + dy * c
            if (u / rx) ** 2 + (v / ry) ** 2 <= 1.0:
                s.add((x, y))
    return s


def capsule(x0, y0, x1, y1, r, r1=None):
    """Thick segment; radius tapers from r to r1."""
    if r1 is None:
        r1 = r
    s = set()
    R = int(max(r, r1)) + 2
    lx, hx = int(min(x0, x1)) - R, int(max(x0, x1)) + R
    ly, hy = int(min(y0, y1)) - R, int(max(y0, y1)) + R
    vx, vy = x1 - x0, y1 - y0
    ll = vx * vx + vy * vy or 1e-9
    for y in range(ly, hy + 1):
        for x in range(lx, hx + 1):
            t = ((x - x0) * vx + (y - y0) * vy) / ll
            t = min(1.0, max(0.0, t))
            px, py = x0 + t * vx, y0 + t * vy
            rr = r + (r1 - r) * t
            if (x - px) ** 2 + (y - py) ** 2 <= rr * rr:
                s.add((x, y))
    return s


def path(points, r, r1=None):
    """Chain of capsules through points, radius tapering along the chain."""
    if r1 is None:
        r1 = r
    s = set()
    n = len(points) - 1
    for i in range(n):
        ra = r + (r1 - r) * i / n
        rb = r + (r1 - r) * (i + 1) / n
        s |= capsule(*points[i], *points[i + 1], ra, rb)
    return s


def poly(points):
    s = set()
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    for y in range(int(min(ys)) - 1, int(max(ys)) + 2):
        for x in range(int(min(xs)) - 1, int(max(xs)) + 2):
            inside = False
            j = len(points) - 1
            for i in range(len(points)):
                xi, yi = points[i]
                xj, yj = points[j]
                if (yi > y) != (yj > y):
                    xc = xi + (y - yi) * (xj - xi) / (yj - yi)
                    if x < xc:
                        inside = not inside
                j = i
            if inside:
                s.add((x, y))
    return s


def rect(x0, y0, x1, y1):
    """Inclusive integer rectangle."""
    return {(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)}


def ring(cx, cy, r0, r1):
    return disc(cx, cy, r1) - disc(cx, cy, r0)


def shift(s, dx, dy):
    return {(x + dx, y + dy) for x, y in s}


def flop(s, w):
    return {(w - 1 - x, y) for x, y in s}


def grow(s, n=1, nb=N4):
    for _ in range(n):
        s = s | {(x + dx, y + dy) for x, y in s for dx, dy in nb}
    return s


def rim(s, dx, dy, width=1):
    """Pixels of s within `width` steps of its edge in direction (dx, dy)."""
    out = set()
    for x, y in s:
        for k in range(1, width + 1):
            if (x + k * dx, y + k * dy) not in s:
                out.add((x, y))
                break
    return out


def flame(x0, y0, x1, y1, w, bend=0.0, wiggle=0.0):
    """A tapering tongue from base (x0, y0) to tip (x1, y1), bowed sideways."""
    vx, vy = x1 - x0, y1 - y0
    ln = math.hypot(vx, vy) or 1
    nx, ny = -vy / ln, vx / ln
    pts = []
    for i in range(9):
        t = i / 8
        off = bend * math.sin(math.pi * t) + wiggle * math.sin(2 * math.pi * t)
        pts.append((x0 + vx * t + nx * off, y0 + vy * t + ny * off))
    return path(pts, w, 0.35)


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, w, h, bg='.'):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def inside(self, x, y):
        return 0 <= x < self.w and 0 <= y < self.h

    def paint(self, s, ch):
        for x, y in s:
            if self.inside(x, y):
                self.px[y][x] = ch

    def part(self, s, fill, line='k', nb=N4, shade=None, width=1):
        """Paint s with its own outline; shade = (char, dx, dy, width)."""
        if line:
            g = s
            for i in range(width):
                # alternate neighbourhoods so thick rims stay round
                g = grow(g, 1, nb if i % 2 == 0 else N8)
            self.paint(g - s, line)
        self.paint(s, fill)
        if shade:
            for sh in shade if isinstance(shade, list) else [shade]:
                ch, dx, dy, wd = sh
                self.paint(rim(s, dx, dy, wd), ch)

    def to_xpm(self, name):
        used = {ch for row in self.px for ch in row}
        order = ['.'] + [k for k, _ in PALETTE]
        chars = [c for c in order if c in used]
        unknown = used - set(order)
        if unknown:
            raise ValueError('%s: undefined chars %r' % (name, unknown))
        out = ['/* XPM */', 'static const char* const %s_xpm[] = {' % name]
        out.append('"%d %d %d 1",' % (self.w, self.h, len(chars)))
        for c in chars:
            out.append('"%s c %s",' % (c, 'None' if c == '.' else HEX[c]))
        for i, row in enumerate(self.px):
            out.append('"%s"%s' % (''.join(row), ',' if i < self.h - 1 else ''))
        out.append('};')
        return '\n'.join(out) + '\n'


# ---------------------------------------------------------------- walker
# Facing left. Head and torso stay put across the walk frames so the
# cycle 0,1,0,3 only swings the limbs.

HEAD = (15.5, 8.5, 6.8)
TORSO = (16.0, 20.0, 4.9, 5.0)


def walker_head(c, cx=HEAD[0], cy=HEAD[1], rx=HEAD[2], ry=HEAD[2]):
    c.part(ellipse(cx, cy, rx, ry), 'y')
    x, y = int(cx - 3.5), int(cy - 1.5)
    c.paint({(x, y), (x, y + 1), (x + 3, y), (x + 3, y + 1)}, 'k')
    # smile sits on the front half of the face
    c.paint({(x - 2, y + 4), (x - 1, y + 5), (x, y + 5), (x + 1, y + 5),
             (x + 2, y + 4)}, 'k')


def shoe(ax, ay, tilt=0.0):
    return ellipse(ax - 1.3, ay + 1.0, 2.7, 1.5, tilt)


def leg(c, hip, knee, ankle, fill, tilt=0.0):
    s = path([hip, knee, ankle], 1.35)
    c.part(s, fill)
    c.part(shoe(ankle[0], ankle[1], tilt), 'k')


def arm(c, shoulder, elbow, hand, fill):
    s = path([shoulder, elbow, hand], 1.2) | disc(hand[0], hand[1], 1.9)
    c.part(s, fill)


def torso(c):
    cx, cy, rx, ry = TORSO
    c.part(ellipse(cx, cy, rx, ry), 'M', shade=('p', 1, 0, 2))


def walker(pose):
    c = Canvas(32, 32)
    arm(c, *pose['far_arm'], 'p')
    leg(c, *pose['far_leg'], 'p', pose.get('far_tilt', 0.0))
    torso(c)
    leg(c, *pose['near_leg'], 'M', pose.get('near_tilt', 0.0))
    if not pose.get('arm_over_head'):
        arm(c, *pose['near_arm'], 'M')
        walker_head(c)
    else:
        walker_head(c)
        arm(c, *pose['near_arm'], 'M')
    return c


POSES = {
    'kao0': dict(
        far_arm=((19.0, 17.0), (20.5, 19.5), (21.0, 22.5)),
        far_leg=((18.0, 23.0), (18.0, 26.0), (18.0, 28.6)),
        near_leg=((14.5, 23.0), (14.5, 26.0), (14.5, 28.6)),
        near_arm=((13.5, 17.0), (12.5, 19.5), (12.0, 22.5)),
    ),
    # near arm swung back, near leg forward
    'kao1': dict(
        far_arm=((15.0, 16.5), (9.0, 13.0), (4.5, 7.0)),
        far_leg=((17.5, 23.0), (21.0, 26.0), (24.5, 28.6)),
        near_leg=((14.5, 23.0), (11.0, 26.0), (7.5, 28.6)),
        near_arm=((17.0, 17.0), (22.5, 17.5), (27.5, 17.0)),
        far_tilt=0.35,
    ),
    # near arm punches forward, far leg forward
    'kao3': dict(
        far_arm=((17.5, 17.0), (22.5, 18.5), (27.5, 20.0)),
        far_leg=((14.5, 23.0), (11.0, 26.0), (7.5, 28.6)),
        near_leg=((17.5, 23.0), (21.0, 26.0), (24.5, 28.6)),
        near_arm=((15.0, 17.0), (9.5, 14.5), (5.0, 11.0)),
        near_tilt=0.35,
        arm_over_head=True,
    ),
}


EXTRA = {}


# ---------------------------------------------------------------- crushed

def blob(cx, cy, r, waves, lo=-math.pi, hi=math.pi):
    """Wobbly disc; waves = [(amplitude, frequency, phase), ...]."""
    pts = []
    n = 48
    for i in range(n + 1):
        t = lo + (hi - lo) * i / n
        rr = r * (1 + sum(a * math.sin(f * t + p) for a, f, p in waves))
        pts.append((cx + math.cos(t) * rr, cy + math.sin(t) * rr))
    if hi - lo < 2 * math.pi - 1e-6:
        pts.append((cx, cy))
    return poly(pts)


def squashed_face(c, cx, cy, w):
    # eyes squeezed shut into short dashes
    y = int(cy)
    l, r = int(round(cx - w)), int(round(cx + w)) - 1
    c.paint({(l - 1, y), (l, y), (r, y), (r + 1, y)}, 'k')


def kao8():
    c = Canvas(32, 32)
    for deg, d0, d1 in ((-90, 2.5, 8.5), (-128, 3.0, 8.0), (-52, 3.0, 8.0),
                        (-160, 4.5, 8.5), (-20, 4.5, 8.5)):
        a = math.radians(deg)
        ox, oy = 16 + math.cos(a) * d0, 11.5 + math.sin(a) * d0 * 0.8
        c.part(capsule(ox, oy, 16 + math.cos(a) * d1,
                       11.5 + math.sin(a) * d1 * 0.8, 0.9, 0.5), 'R',
               line=None)
    c.part(path([(13, 24), (9, 27), (6.5, 28.6)], 1.35), 'M')
    c.part(shoe(6.5, 28.6), 'k')
    c.part(path([(19, 24), (23, 27), (26.5, 28.6)], 1.35), 'M')
    c.part(ellipse(27.8, 29.6, 2.7, 1.5), 'k')
    c.part(capsule(12, 21, 5, 21.5, 1.2) | disc(4.5, 21.5, 1.8), 'M')
    c.part(capsule(20, 21, 27, 21.5, 1.2) | disc(27.5, 21.5, 1.8), 'M')
    c.part(ellipse(16, 22.5, 6.0, 3.4), 'M')
    head = ellipse(16, 16.5, 9.0, 4.6) - rect(0, 0, 31, 12)
    c.part(head, 'y')
    squashed_face(c, 16, 16, 4)
    c.paint({(14, 19), (15, 18), (16, 18), (17, 18), (18, 19)}, 'k')
    return c


def drop(x0, y0, x1, y1, r):
    """Splash droplet: thin tail at (x0, y0), round head at (x1, y1)."""
    return capsule(x0, y0, x1, y1, 0.4, r) | disc(x1, y1, r)


def kao9():
    c = Canvas(32, 32)
    # a splash bursting from the flattened head: a ragged star of red with
    # droplets of uneven size flung at uneven angles, so that no part lines
    # up into a sign
    for deg, d0, ln, r in ((-118, 7.0, 13.5, 1.9), (-62, 7.0, 14.0, 1.7),
                           (-152, 6.5, 12.0, 1.5), (-28, 6.5, 12.5, 1.5),
                           (-88, 8.0, 15.5, 1.1)):
        t = math.radians(deg)
        c.part(drop(16 + math.cos(t) * d0, 19.5 + math.sin(t) * d0,
                    16 + math.cos(t) * ln, 19.5 + math.sin(t) * ln * 0.9, r),
               'R')
    splash = blob(16, 19.0, 8.2, [(0.3, 7, 0.9), (0.14, 3, 0.3),
                                  (0.08, 11, 2.0)])
    c.part(splash - rect(0, 20, 31, 31), 'R')
    for x, y, r in ((4.5, 6.5, 0.9), (27.0, 4.5, 1.0), (1.5, 15.5, 0.8),
                    (30.5, 13.5, 0.8), (20.5, 1.5, 0.7)):
        c.part(disc(x, y, r), 'R')
    c.part(path([(12, 27), (6, 28.8), (2.8, 29)], 1.2), 'M')
    c.part(shoe(2.8, 29.0), 'k')
    c.part(path([(20, 27), (26, 28.8), (29.2, 29)], 1.2), 'M')
    c.part(ellipse(30.2, 30.0, 2.3, 1.4), 'k')
    c.part(ellipse(16, 27, 7.5, 2.4), 'M')
    head = ellipse(16, 22.5, 12.0, 3.3) - rect(0, 0, 31, 19)
    c.part(head, 'y')
    squashed_face(c, 16, 22, 5)
    return c


def kao10():
    c = Canvas(32, 32)
    burst = blob(16, 11.5, 10.0, [(0.3, 9, -0.35), (0.06, 4, 2.0)])
    burst -= rect(0, 22, 31, 31)
    c.part(burst, 'R')
    for x, y, r in ((2, 2.5, 1.2), (29.5, 2, 1.2), (1.5, 12, 1.0),
                    (30.5, 11, 1.0)):
        c.part(disc(x, y, r), 'R')
    c.part(ellipse(16, 28.3, 10.0, 2.9), 'M')
    # the head burst apart: a half on each side, jagged edge inwards
    cut = [(5.5, 14), (7.5, 17.5), (5.5, 20), (7.5, 22.5), (5.5, 25),
           (7, 28)]
    left = ellipse(5.5, 21, 5.5, 4.5) - poly(cut + [(14, 28), (14, 14)])
    right = flop(left, 32)
    c.part(left, 'y')
    c.part(right, 'y')
    c.paint({(2, 21), (3, 21)}, 'k')
    c.paint({(28, 21), (29, 21)}, 'k')
    return c


def kao11():
    # What is left of the walker, seen from the front: horns over the stump
    # of a neck, shoulders with the arms hanging, hips and two legs apart.
    c = Canvas(32, 32)
    for side in (-1, 1):
        x = 16 + side * 4.5
        c.part(path([(x, 23), (x + side * 1.0, 26.5), (x + side * 1.5, 29.2)],
                    2.0), 'R')
        c.part(ellipse(x + side * 2.6, 30.2, 2.8, 1.3), 'k')
    c.part(poly([(10.5, 18.5), (21.5, 18.5), (23.5, 24.5), (8.5, 24.5)]), 'R')
    for side in (-1, 1):
        c.part(path([(16 + side * 8.0, 15.5), (16 + side * 10.0, 19.0),
                     (16 + side * 10.5, 22.0)], 1.6, 1.4)
               | disc(16 + side * 10.6, 22.8, 1.8), 'M')
    c.part(ellipse(16, 16.3, 8.4, 2.8) | ellipse(16, 18.0, 5.5, 2.2), 'M')
    c.part(rect(13, 8, 18, 13), 'y')
    horn_l = path([(13.5, 8.0), (10.5, 6.5), (8.5, 4.0), (8.5, 1.0)],
                  1.8, 0.4)
    c.part(horn_l, 'w')
    c.part(flop(horn_l, 32), 'w')
    return c


EXTRA.update(kao8=kao8, kao9=kao9, kao10=kao10, kao11=kao11)


# ---------------------------------------------------------------- transformation
# Front-view figure shared by the stage-clear frames so they morph smoothly.

def fig_head():
    return disc(15.5, 10.0, 5.2)


def fig_body():
    return poly([(9.0, 15.5), (22.0, 15.5), (20.5, 25.5), (10.5, 25.5)]) | \
        ellipse(15.5, 17.0, 6.4, 2.4)


def fig_arms():
    a = path([(10.0, 16.5), (7.2, 20.5), (6.5, 24.5)], 1.5, 1.3) | \
        disc(6.5, 24.5, 1.8)
    return a | flop(a, 31)


def fig_legs():
    a = capsule(13.0, 25.0, 12.0, 29.5, 1.7) | ellipse(11.0, 30.3, 2.6, 1.3)
    return a | flop(a, 31)


def fig_horns(spread=1.0):
    h = path([(12.5, 7.5), (9.5, 5.5), (7.5, 3.0 - spread), (8.0, 0.6)],
             1.9, 0.35)
    return h | flop(h, 31)


def fig_silhouette():
    return fig_head() | fig_body() | fig_arms() | fig_legs()


def kao12():
    c = Canvas(32, 32)
    c.part(fig_legs(), 'R')
    c.part(fig_arms(), 'R')
    c.part(fig_body(), 'R')
    c.part(fig_horns(), 'w')
    c.part(fig_head(), 'R')
    c.paint({(13, 10), (14, 10), (17, 10), (18, 10), (14, 11), (17, 11)}, 'k')
    c.paint({(14, 13), (15, 13), (16, 13), (17, 13)}, 'k')
    # white chest mark
    c.part(poly([(15.5, 17.2), (18.8, 20.2), (15.5, 23.6), (12.2, 20.2)]), 'w')
    return c


def kao13():
    c = Canvas(32, 32)
    c.paint(grow(fig_legs() | fig_arms() | fig_body()), 'k')
    c.part(fig_horns(0.5), 'R')
    c.part(fig_head(), 'R')
    c.paint({(12, 9), (13, 9), (14, 9), (13, 10), (14, 10),
             (16, 9), (17, 9), (18, 9), (16, 10), (17, 10)}, 'w')
    c.paint({(13, 13), (14, 12), (15, 12), (16, 12), (17, 13)}, 'k')
    return c


def fig_wedges():
    w = poly([(10.0, 14.5), (1.5, 12.0), (8.5, 19.5)])
    return w | flop(w, 31)


def kao14():
    c = Canvas(32, 32)
    c.paint(grow(fig_silhouette()), 'k')
    c.part(poly([(13.8, 4.8), (15.5, 1.0), (17.2, 4.8)]) | rect(14, 4, 17, 5),
           'R')
    c.part(fig_wedges(), 'w')
    return c


def shards(base, cuts, moves):
    """Split a pixel set along line cuts and move the pieces."""
    pieces = [set(base)]
    for (x0, y0, x1, y1) in cuts:
        nxt = []
        for p in pieces:
            a = {q for q in p if (x1 - x0) * (q[1] - y0) - (y1 - y0) * (q[0] - x0) > 0.6}
            b = {q for q in p if (x1 - x0) * (q[1] - y0) - (y1 - y0) * (q[0] - x0) < -0.6}
            nxt += [s for s in (a, b) if s]
        pieces = nxt
    out = []
    for p in pieces:
        cx = sum(q[0] for q in p) / len(p)
        cy = sum(q[1] for q in p) / len(p)
        best = min(moves, key=lambda m: (m[0] - cx) ** 2 + (m[1] - cy) ** 2)
        out.append(shift(p, best[2], best[3]))
    return out


def gloss(c, p):
    """Black shard with a white glint along its upper-left edges."""
    c.paint(p, 'k')
    c.paint((rim(p, 0, -1, 1) | rim(p, -1, 0, 1)) - rim(p, 1, 0, 1)
            - rim(p, 0, 1, 1), 'w')


def kao15():
    c = Canvas(32, 32)
    body = grow(fig_silhouette()) | fig_wedges()
    cuts = [(0, 12.5, 31, 17.5), (12, 0, 19.5, 31), (0, 25, 31, 21)]
    # pieces drift apart and slump; the lowest ones sink below the ground
    moves = [(8, 8, -2, 8), (23, 8, 2, 9), (8, 19, -3, 9), (23, 19, 2, 8),
             (10, 28, -1, 7), (21, 28, 1, 7)]
    for p in shards(body, cuts, moves):
        gloss(c, {q for q in p if q[1] < 32})
    return c


def kao16():
    c = Canvas(32, 32)
    # back row first, so the front shards overlap them
    bits = [
        [(4, 31.5), (7.5, 24), (11, 27), (12, 31.5)],
        [(17, 31.5), (20.5, 23), (25, 27.5), (25.5, 31.5)],
        [(0.5, 31.5), (2, 28), (6, 27), (7.5, 31.5)],
        [(9, 31.5), (13, 26), (17.5, 28.5), (18, 31.5)],
        [(22.5, 31.5), (26.5, 26.5), (31, 28.5), (31.5, 31.5)],
        [(13.5, 31.5), (15.5, 29.5), (19.5, 30), (20.5, 31.5)],
    ]
    for b in bits:
        gloss(c, poly(b))
    return c


EXTRA.update(kao12=kao12, kao13=kao13, kao14=kao14, kao15=kao15, kao16=kao16)


# ---------------------------------------------------------------- balls

def ball(c, cx, cy, r):
    c.part(disc(cx, cy, r), 'r')
    # glint hugging the upper-left rim
    g = ring(cx, cy, r - 2.2, r - 1.0)
    g = {(x, y) for x, y in g
         if math.atan2(y - cy, x - cx) < -1.95 and
         math.atan2(y - cy, x - cx) > -2.75}
    c.paint(g, 'R')


def open_eye(c, x, y):
    c.paint({(x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1), (x, y + 2),
             (x + 1, y + 2)}, 'k')


def fire(c, cx, cy, r, tongues, dx, dy, hidden_sides=False):
    """Flame mass hugging the ball on the side (dx, dy), with tongues.

    hidden_sides: the mass reaches no further than the rim across the
    direction it leans, so the ball's edge stays round where no tongue is.
    """
    rr = r + 1.6
    if hidden_sides:
        rr = min(rr, math.sqrt(r * r + dx * dx + dy * dy))
    fl = disc(cx + dx, cy + dy, rr)
    for args in tongues:
        fl |= flame(*args)
    c.part(fl, 'R')
    # darker cores give the flames some depth
    for (bx, by, tx, ty, w, bend, wig) in tongues:
        c.paint(flame(bx, by, bx + (tx - bx) * 0.55, by + (ty - by) * 0.55,
                      w * 0.45, bend * 0.5, wig * 0.5), 'r')


def tam0():
    c = Canvas(32, 32)
    # a centre between pixels gives an even circle, with no nubs at the poles
    cx, cy, r = 12.5, 20.5, 9.0
    fire(c, cx, cy, r, (
        (16.5, 13.0, 25.0, 1.0, 3.3, 1.2, 0.6),
        (20.0, 16.0, 30.5, 6.0, 3.0, 1.0, 0.6),
        (11.0, 12.0, 15.5, 0.5, 2.5, 1.0, 0.5),
        (21.5, 21.0, 31.0, 15.0, 2.3, 0.8, 0.5)), 2.2, -2.2,
        hidden_sides=True)
    ball(c, cx, cy, r)
    open_eye(c, 6, 17)
    open_eye(c, 11, 17)
    c.paint({(5, 22), (6, 23), (7, 24), (8, 24), (9, 24), (10, 24), (11, 23),
             (12, 22)}, 'k')
    return c


def tam1():
    c = Canvas(32, 32)
    cx, cy, r = 15.5, 20.5, 9.0
    fire(c, cx, cy, r, (
        (15.5, 13.0, 15.5, 0.5, 3.4, 0.0, 1.0),
        (10.0, 15.0, 6.0, 3.0, 2.8, -1.0, 0.6),
        (21.0, 15.0, 25.0, 3.0, 2.8, 1.0, -0.6),
        (7.5, 19.0, 2.0, 9.5, 2.0, -0.8, 0.0),
        (23.5, 19.0, 29.0, 9.5, 2.0, 0.8, 0.0)), 0.0, -2.2)
    ball(c, cx, cy, r)
    # closed, happy eyes
    for ex in (11, 17):
        c.paint({(ex, 20), (ex + 1, 19), (ex + 2, 19), (ex + 3, 20)}, 'k')
    c.paint({(11, 23), (12, 24), (13, 25), (14, 25), (15, 25), (16, 25),
             (17, 25), (18, 24), (19, 23)}, 'k')
    return c


def tam3():
    c = Canvas(32, 32)
    cx, cy, r = 15.5, 15.5, 8.6
    glow = blob(cx, cy, 13.6, [(0.12, 10, 0.0)]) - disc(cx, cy, r + 1)
    c.part(glow, 'R')
    c.paint(blob(cx, cy, 11.4, [(0.08, 10, 0.0)]) - disc(cx, cy, r + 2), 'r')
    ball(c, cx, cy, r)
    open_eye(c, 12, 12)
    open_eye(c, 17, 12)
    c.part(ring(cx, 19.5, 0.9, 2.0), 'k', line=None)
    return c


EXTRA.update(tam0=tam0, tam1=tam1, tam3=tam3)


# ---------------------------------------------------------------- arrows

def arrow_shape(n):
    """Down arrow filling an n x n box, leaving one pixel for the rim."""
    k = (n - 4) // 2          # rows in the 45-degree head
    top = n - 2 - k           # first head row
    sw = n * 3 // 8           # shaft width
    x0 = (n - sw) // 2
    s = rect(x0, 1, x0 + sw - 1, top - 1)
    for i in range(k + 1):
        s |= rect(1 + i, top + i, n - 2 - i, top + i)
    return s


def ya_at(n):
    c = Canvas(n, n)
    s = arrow_shape(n)
    # lit from the upper left: the right-facing edges fall into shade
    wide = 2 if n < 24 else 3
    c.part(s, 'w', line='b', nb=N8, shade=[('s', 1, 0, wide), ('a', 1, 0, 1)])
    return c


def ya2b_at(n):
    c = Canvas(n, n)
    c.paint(grow(arrow_shape(n), 1, N8), 'k')
    return c


EXTRA.update(ya=lambda: ya_at(32), ya_16=lambda: ya_at(16),
             ya2b=lambda: ya2b_at(32), ya2b_16=lambda: ya2b_at(16))


# ---------------------------------------------------------------- title picture

W1, H1 = 295, 182
HORIZON = 116


def clip(s, w=W1, h=H1):
    return {(x, y) for x, y in s if 0 <= x < w and 0 <= y < h}


def cloud(c, cx, cy, k):
    s = set()
    for dx, dy, r in ((0, 0, 9), (-10, 3, 7), (10, 3, 7.5), (-4, -5, 7),
                      (5, -6, 6.5), (-17, 6, 4.5), (17, 6, 4.5)):
        s |= disc(cx + dx * k, cy + dy * k, r * k)
    s -= rect(0, int(cy + 8 * k), W1, H1)
    c.part(s, 'w', line='s', shade=('s', 0, 1, max(1, int(2 * k))))


def big_ball(c, cx, cy, r, flip=False):
    """Title-size flaming ball flying left, flames streaming up-right."""
    fl = disc(cx + r * 0.18, cy - r * 0.18, r * 1.16)
    tongues = []
    for deg, ln, w, bend in ((-62, 2.2, 0.42, 0.25), (-35, 2.4, 0.40, 0.2),
                             (-10, 2.0, 0.34, 0.2), (-84, 1.7, 0.34, 0.2),
                             (13, 1.5, 0.26, 0.15)):
        t = math.radians(deg)
        bx, by = cx + math.cos(t) * r * 0.6, cy + math.sin(t) * r * 0.6
        tx, ty = cx + math.cos(t) * r * ln, cy + math.sin(t) * r * ln
        tongues.append((bx, by, tx, ty, w * r, bend * r, 0.12 * r))
    for tg in tongues:
        fl |= flame(*tg)
    c.part(clip(fl), 'R', width=2)
    for bx, by, tx, ty, w, bend, wig in tongues:
        c.paint(flame(bx, by, bx + (tx - bx) * 0.7, by + (ty - by) * 0.7,
                      w * 0.5, bend * 0.6, wig * 0.6), 'y')
    c.part(disc(cx, cy, r), 'r', width=2)
    g = ring(cx, cy, r * 0.62, r * 0.82)
    g = {(x, y) for x, y in g
         if -2.75 < math.atan2(y - cy, x - cx) < -1.85}
    c.paint(g, 'R')
    # happy closed eyes and a wide grin, looking the way it flies
    e = max(1.0, r * 0.09)
    for ex in (cx - r * 0.52, cx - r * 0.05):
        arc = ring(ex, cy - r * 0.02, r * 0.17, r * 0.17 + e)
        c.paint({(x, y) for x, y in arc if y < cy - r * 0.04}, 'k')
    mouth = ring(cx - r * 0.3, cy + r * 0.05, r * 0.38, r * 0.38 + e * 1.3)
    c.paint({(x, y) for x, y in mouth if y > cy + r * 0.2}, 'k')


def girl(c):
    # long hair falls behind everything else
    hair_back = poly([(88, 66), (120, 62), (126, 92), (124, 130), (118, 140),
                      (100, 142), (80, 136), (76, 110), (80, 80)])
    hair_back |= ellipse(103, 80, 21, 20)
    c.part(hair_back, 'r', width=2)
    c.paint(path([(112, 95), (117, 115), (114, 134)], 1.5), 'R')
    c.paint(path([(85, 98), (83, 118), (88, 134)], 1.5), 'R')
    # legs and shoes
    for x in (94, 108):
        c.part(capsule(x, 150, x - 1, 168, 4.2), 'w', width=2)
        c.part(ellipse(x + 1, 171, 7, 4.2), 'r', width=2)
    # far arm pointing up at the sky
    arm = path([(110, 104), (124, 88), (134, 70)], 5.0, 4.2)
    c.part(arm, 'g', width=2)
    c.part(ellipse(136, 65, 5, 5.5) | capsule(137, 62, 141, 53, 1.8), 'w',
           width=2)
    # dress
    dress = poly([(90, 100), (114, 100), (132, 152), (74, 152)])
    dress |= ellipse(102, 103, 14, 7)
    c.part(dress, 'g', width=2)
    c.paint(rim(dress, -1, 0, 5) - rim(dress, 0, 1, 3), 'G')
    c.paint(path([(103, 112), (103, 150)], 0.8), 'k')
    hem = {(x, y) for x, y in dress if y >= 146}
    c.paint(hem, 'G')
    c.paint({(x, y) for x, y in dress if y == 145}, 'k')
    # near arm resting at the side
    c.part(path([(93, 104), (86, 122), (88, 138)], 4.2, 3.8), 'g', width=2)
    c.part(disc(88, 141, 4.5), 'w', width=2)
    # white collar
    c.part(poly([(94, 98), (110, 98), (106, 106), (102, 102), (98, 106)]),
           'w', width=1)
    # face in three-quarter view, turned up towards the balls
    face = ellipse(106, 80, 14.5, 16.5, -0.25)
    c.part(face, 'w', width=2)
    c.paint(ellipse(113, 77, 2.2, 3.2), 'k')
    c.paint({(113, 75), (112, 75)}, 'w')
    c.paint(ellipse(101, 78, 2.0, 3.0), 'k')
    c.paint({(101, 76)}, 'w')
    smile = ring(108, 82, 5.5, 7.0)
    c.paint({(x, y) for x, y in smile if y > 85}, 'k')
    c.paint(ellipse(97, 86, 2.5, 1.5) | ellipse(117, 84, 2.0, 1.4), 'R')
    # fringe and side lock in front of the face
    fringe = poly([(86, 74), (90, 62), (104, 58), (120, 62), (124, 72),
                   (116, 68), (110, 71), (104, 66), (97, 72), (92, 82),
                   (90, 96)])
    c.part(fringe, 'r', width=2)
    c.paint(path([(96, 64), (104, 62), (112, 63)], 1.3), 'R')
    c.part(ellipse(92, 67, 4.5, 3.5), 'G', width=1)


def boy(c):
    cx = 207
    # legs and shoes
    for x in (cx - 11, cx + 11):
        c.part(rect(x - 7, 146, x + 7, 166), 'n', width=2)
        c.part(ellipse(x, 170, 9, 5), 'k', width=1)
    # arm waving at the balls, behind the coat
    c.part(path([(cx + 24, 104), (cx + 36, 92), (cx + 42, 80)], 6.0, 5.0),
           'b', width=2, shade=('n', 1, 0, 3))
    c.part(ellipse(cx + 43, 73, 6, 7), 'w', width=2)
    coat = poly([(cx - 27, 98), (cx + 27, 98), (cx + 32, 152), (cx - 32, 152)])
    coat |= ellipse(cx, 101, 28, 9)
    c.part(coat, 'b', width=2, shade=('n', 1, 0, 7))
    c.paint(path([(cx, 104), (cx, 150)], 0.8), 'n')
    c.paint({(x, y) for x, y in coat if 126 <= y <= 129}, 'n')
    # near arm hanging down
    c.part(path([(cx - 26, 104), (cx - 31, 124), (cx - 30, 140)], 5.5, 5.0),
           'b', width=2, shade=('n', -1, 0, 3))
    c.part(disc(cx - 30, 144, 5), 'w', width=2)
    # head from behind: ears tucked under the hair, each with its fold
    for side in (-1, 1):
        ex = cx + side * 20
        c.part(ellipse(ex, 78, 3.6, 5.2, side * 0.3), 'w', width=2)
        c.paint(path([(ex + side * 0.5, 75), (ex + side * 1.2, 78),
                      (ex + side * 0.5, 81)], 0.5), 's')
    head = ellipse(cx, 72, 20, 22)
    # ragged nape over the collar
    for i in range(6):
        x = cx - 15 + i * 6
        head |= poly([(x - 1, 86), (x + 5, 86), (x + 2, 97)])
    # Brown is not among the sixteen colours: dark red and olive in a
    # checker mix to it, with solid dark red for the shadowed side.
    c.part(head, 'r', width=2)
    lit = head - rim(head, 1, 0, 6) - rim(head, 0, 1, 3)
    c.paint({(x, y) for x, y in lit if (x + y) % 2 == 0}, 'o')
    # strands swirling out from the crown
    crown = (cx + 3, 58)
    for deg in (200, 235, 270, 305, 340, 20, 160):
        t = math.radians(deg)
        pts = []
        for k in range(6):
            rr = 3 + k * 4.5
            a = t + k * 0.09
            pts.append((crown[0] + math.cos(a) * rr * 0.95,
                        crown[1] - math.sin(a) * rr * 1.05))
        c.paint(clip(path(pts, 0.8)) & head, 'r')
    c.paint(path([(cx - 13, 62), (cx - 8, 56)], 1.0) |
            path([(cx - 15, 70), (cx - 13, 64)], 1.0), 'o')
    c.part(rect(cx - 12, 92, cx + 12, 97), 'n', width=1)


def image1():
    c = Canvas(W1, H1, 'c')
    cloud(c, 112, 22, 1.2)
    cloud(c, 205, 16, 0.9)
    cloud(c, 22, 80, 1.0)
    cloud(c, 270, 92, 1.1)
    # distant hills, then the open ground
    hills = set()
    for hx, hr in ((30, 40), (110, 28), (175, 46), (265, 36)):
        hills |= ellipse(hx, HORIZON + 6, hr, 16)
    hills -= rect(0, HORIZON + 3, W1, H1)
    c.part(clip(hills), 'g', width=2, shade=('G', 0, -1, 2))
    c.paint(rect(0, HORIZON, W1 - 1, H1 - 1), 'o')
    c.paint(rect(0, HORIZON, W1 - 1, HORIZON + 1), 'k')
    for gx, gy in ((12, 130), (40, 160), (150, 135), (160, 170), (255, 132),
                   (282, 165), (60, 124), (240, 176), (138, 158), (8, 175)):
        for k in (-3, 0, 3):
            c.paint(capsule(gx + k, gy, gx + k * 1.6, gy - 5 + abs(k), 0.6),
                    'g')
    for fx, fy, col in ((26, 145, 'y'), (146, 148, 'w'), (268, 150, 'y'),
                        (70, 170, 'w'), (178, 128, 'y')):
        c.part(disc(fx, fy, 1.6), col)
    big_ball(c, 44, 40, 16)
    big_ball(c, 160, 44, 11)
    big_ball(c, 262, 32, 14)
    girl(c)
    boy(c)
    return c


EXTRA.update(image1=image1)

def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), '..', '..', 'media', 'art')
    os.makedirs(out, exist_ok=True)
    pics = {}
    for name, pose in POSES.items():
        pics[name] = walker(pose)
    for name in EXTRA:
        pics[name] = EXTRA[name]()
    for name, c in pics.items():
        with open(os.path.join(out, name + '.xpm'), 'w') as f:
            f.write(c.to_xpm(name))



if __name__ == '__main__':
    main()
