#!/usr/bin/env python3
"""Writes the text form of the game's 90 levels into assets/Levels/.

Each level is a plan: a list of stretches (a step to tap onto, a row of
spikes, stepping stones, a jetpack corridor...) with rests between them.
A world's first levels bring one new thing each on an easy stretch, alone;
later levels mix what came before, with shorter rests and larger pieces.
The grid is drawn column by column; row 0 is the one on the floor.

    tools/level_design/make_levels.py [ASSETS_DIR]
"""
import json
import os
import sys

CELL_HEIGHT_WORLD = [10, 11, 12]


class Level:
    def __init__(self, height):
        self.height = height
        self.cols = []  # each a list of chars, row 0 first
        self.links = []
        self.x = 0

    def grow(self, width):
        while len(self.cols) < width:
            self.cols.append(['.'] * self.height)

    def put(self, x, y, c):
        self.grow(x + 1)
        if 0 <= y < self.height:
            self.cols[x][y] = c

    def column(self, x, y0, y1, c):
        for y in range(y0, y1):
            self.put(x, y, c)

    def rest(self, n):
        self.grow(self.x + n)
        self.x += n

    def text(self, comment, music, color):
        width = len(self.cols)
        lines = ['# ' + line for line in comment]
        lines += ['music %d' % music, 'color %d' % color, 'finish %d 0' % (width - 10)]
        for (ax, ay, cx, cy) in self.links:
            lines.append('link %d %d %d %d' % (ax, ay, cx, cy))
        lines.append('grid')
        for y in range(self.height - 1, -1, -1):
            lines.append(''.join(self.cols[x][y] for x in range(width)))
        return '\n'.join(lines) + '\n'


# Stretches. Each draws at lv.x and moves lv.x past what it drew. `k` is the
# difficulty within the level's world, 0 (gentle) to 1 (hard).

def coins_arc(lv, x, y, n=3):
    for i in range(n):
        lv.put(x + i, y + (1 if 0 < i < n - 1 else 0), '$')


def step_up(lv, h=1, length=4, top='#', coins=True):
    """A block h cells high to jump onto and run along."""
    x = lv.x
    for i in range(length):
        lv.column(x + i, 0, h, '#')
        if top != '#' and 0 < i < length - 1:
            lv.put(x + i, h - 1, top)
    if coins:
        coins_arc(lv, x + 1, h + 1, min(3, length))
    lv.x += length


def stairs(lv, heights):
    """Blocks of rising then falling heights, 3 cells each."""
    for h in heights:
        x = lv.x
        for i in range(3):
            lv.column(x + i, 0, h, '#')
        lv.x += 3


def spikes(lv, n=1, kind='^'):
    x = lv.x
    for i in range(n):
        lv.put(x + i, 0, kind)
    coins_arc(lv, x, 3, n)
    lv.x += n


def pillars(lv, n=3, h=1, gap=2, coins=True, width=2):
    """Stepping stones: platform columns with gaps to hop. Two cells wide, so
    a hop has a window a player can hit: from stones one cell wide only a
    take-off at the very edge lands on the next."""
    for i in range(n):
        for w in range(width):
            lv.column(lv.x + w, 0, h, '_')
        if coins:
            lv.put(lv.x, h + 1, '$')
        lv.x += width
        if i < n - 1:
            lv.x += gap


def platform_row(lv, n=4, h=1):
    """A run of platforms side by side, a bridge of counted tops."""
    for i in range(n):
        lv.column(lv.x + i, 0, h, '_')
    lv.x += n


def floaters(lv, n=3, y=1, gap=2, under='^', width=2):
    """Floating platforms over a field of spikes, as wide as stepping stones."""
    x0 = lv.x
    for i in range(n):
        for w in range(width):
            lv.put(lv.x + w, y, '=')
        lv.x += width
        if i < n - 1:
            lv.x += gap
    for x in range(x0 + width, lv.x - width):
        if under:
            lv.put(x, 0, under)


def saw(lv, big=False):
    lv.put(lv.x, 0, 'O' if big else 'o')
    coins_arc(lv, lv.x - 1, 3, 3)
    lv.x += 1


def tunnel(lv, length=8, y=3, hazard='M', inside='^'):
    """A low roof with a hazard under it: only a tap clears what lies inside."""
    x = lv.x
    for i in range(length):
        lv.put(x + i, y, hazard)
        lv.put(x + i, y + 1, '#')
    if inside:
        lv.put(x + length // 2, 0, inside)
    lv.x += length


def hazard_block(lv, kind='W', n=2, y=0):
    """A block whose top (or both sides) kills: jump clean over it."""
    for i in range(n):
        lv.put(lv.x + i, y, kind)
    coins_arc(lv, lv.x, y + 3, n)
    lv.x += n


def roof_hazard(lv, kind='X', n=3, y=3, inside='^'):
    """A floating hazard block low over the floor, a spike under it."""
    for i in range(n):
        lv.put(lv.x + i, y, kind)
    if inside:
        lv.put(lv.x + n // 2, 0, inside)
    lv.x += n


def mine(lv, y=3, under='^'):
    """A floating spike over a spike: a tap passes between them, a hold does not."""
    lv.put(lv.x, y, '*')
    if under:
        lv.put(lv.x, 0, under)
    lv.x += 1


def jelly_wall(lv, wall=3):
    """Jelly that lifts the blob over a wall too high to jump."""
    x = lv.x
    for i in range(3):
        lv.column(x + i, 0, wall + 1, 'J')
    for i in range(3, 6):
        lv.column(x + i, 0, wall, '#')
    lv.x += 6


def glass_wall(lv, kind='G'):
    """Panes the blob smashes through."""
    lv.column(lv.x, 0, 2, kind)
    lv.x += 1


def checkpoint(lv):
    lv.put(lv.x, 0, 'C')
    lv.x += 1


def blob_eater(lv):
    lv.put(lv.x, 0, 'K')
    lv.x += 1


def spring(lv, over=4, dy=1):
    """A spring pad that throws the blob over a spike field onto a block."""
    x = lv.x
    lv.put(x, 0, 'S')
    for i in range(2, 2 + over):
        lv.put(x + i, 0, '^')
    tx = x + over + 3
    for i in range(3):
        lv.column(tx - 1 + i, 0, dy, '#')
    lv.links.append((x, 0, tx, dy))
    lv.x = tx + 2


def pipe_bridge(lv, length=6, y=1):
    """A pipe laid on two posts, to run along."""
    x = lv.x
    lv.column(x, 0, y, 'P')
    for i in range(length):
        lv.put(x + i, y, 'P')
    lv.column(x + length - 1, 0, y, 'P')
    lv.x += length


def elevator(lv, h=3):
    """A platform that rises when the blob comes near, up to a ledge."""
    x = lv.x
    lv.column(x, 0, h, '/')
    for i in range(1, 5):
        lv.column(x + i, 0, h, '#')
    lv.x += 5


def gravity(lv, length=14, roof=5, hazards=()):
    """Anti-gravity under a roof: the blob runs upside down until the beam."""
    x = lv.x
    lv.put(x, 0, 'a')
    for i in range(-1, length + 2):
        lv.put(x + i, roof, '#')
    for (dx, c) in hazards:
        lv.put(x + dx, roof - 1, c)
    lv.links.append((x, 0, x + length, 1))
    lv.x += length + 2


def jetpack(lv, length=16, roof=7, posts=()):
    """A jetpack corridor: hold to rise over the posts, let go to sink."""
    x = lv.x
    lv.put(x, 0, 'j')
    for i in range(-1, length + 2):
        lv.put(x + i, roof, '#')
    for (dx, h, c) in posts:
        lv.column(x + dx, 0, h, c)
    lv.links.append((x, 0, x + length, 1))
    lv.x += length + 2


def pickups(lv, kinds):
    for i, c in enumerate(kinds):
        lv.put(lv.x + i, 1, c)
    lv.x += len(kinds)


STRETCHES = {
    'step': step_up, 'stairs': stairs, 'spikes': spikes, 'pillars': pillars, 'row': platform_row,
    'floaters': floaters, 'saw': saw, 'tunnel': tunnel, 'mine': mine, 'jelly': jelly_wall,
    'glass': glass_wall, 'cp': checkpoint, 'eater': blob_eater, 'spring': spring, 'pipe': pipe_bridge,
    'elevator': elevator, 'block': hazard_block, 'roof': roof_hazard, 'gravity': gravity, 'jetpack': jetpack, 'pickups': pickups,
}


def build(world, number, plan, rest):
    lv = Level(CELL_HEIGHT_WORLD[world])
    lv.rest(8)
    for item in plan:
        name, kwargs = item if isinstance(item, tuple) else (item, {})
        STRETCHES[name](lv, **kwargs)
        lv.rest(rest)
    lv.rest(14)
    return lv


# The new thing of each level that brings one, and the stretches that show it.
W = 'W1'
INTRO = {
    (0, 1): ('the tap: small steps and a lone spike', ['step', 'step', 'spikes', 'step', 'spikes']),
    (0, 2): ('stepping stones: land on every platform for the stars',
             [('pillars', {'n': 3}), 'step', ('pillars', {'n': 3}), ('row', {'n': 4})]),
    (0, 3): ('the hold: blocks two cells high', [('step', {'h': 2}), 'step', ('stairs', {'heights': [1, 2]}),
                                                 ('step', {'h': 2})]),
    (0, 4): ('rows of spikes', ['spikes', ('spikes', {'n': 2}), 'step', ('spikes', {'n': 2}), 'spikes',
                                ('spikes', {'n': 2})]),
    (0, 5): ('pipes to run along', ['pipe', 'step', ('pipe', {'length': 8}), 'spikes']),
    (0, 6): ('floating platforms over spikes', [('floaters', {'n': 3}), 'step', ('floaters', {'n': 4})]),
    (0, 7): ('the saw', ['saw', 'step', 'saw', ('spikes', {'n': 2})]),
    (0, 8): ('spiked ground', [('block', {'kind': 'W', 'n': 1}), 'step', ('block', {'kind': 'W', 'n': 2}),
                               ('pillars', {'n': 2})]),
    (0, 9): ('floating mines: tap, do not hold', ['mine', 'spikes', 'mine', 'step', 'mine']),
    (0, 11): ('jelly lifts the blob over a high wall', ['jelly', 'step', 'jelly']),
    (0, 12): ('glass breaks at a touch', ['glass', 'step', 'glass', 'spikes']),
    (0, 13): ('a spiked roof: only taps under it', ['tunnel', 'step', ('tunnel', {'length': 10})]),
    (0, 14): ('the big saw', [('saw', {'big': True}), 'step', ('saw', {'big': True}), ('pillars', {'n': 3})]),
    (0, 15): ('the checkpoint', ['step', ('spikes', {'n': 2}), 'cp', ('row', {'n': 3}), 'saw', 'pillars']),
    (0, 16): ('electric ground', [('block', {'kind': 'U', 'n': 1}), 'step', ('block', {'kind': 'U', 'n': 2}),
                                  'spikes']),
    (0, 17): ('the blob eater', ['eater', 'step', 'eater', ('spikes', {'n': 2})]),
    (0, 18): ('moving spikes', [('block', {'kind': 'T', 'n': 1}), 'step', ('block', {'kind': 'T', 'n': 2}),
                                ('row', {'n': 4})]),
    (0, 19): ('the spring', ['spring', 'step', ('spring', {'over': 5})]),
    (1, 1): ('upside down: anti-gravity under a roof', [('gravity', {}), 'step', ('gravity', {'length': 18})]),
    (1, 2): ('spikes on the roof', [('gravity', {'length': 18, 'hazards': [(7, 'v')]}), 'step',
                                    ('gravity', {'length': 20, 'hazards': [(6, 'v'), (13, 'v')]})]),
    (1, 3): ('hanging platforms', [('gravity', {'length': 20, 'hazards': [(7, '-'), (8, '-'), (9, '-')]}),
                                   ('pillars', {'n': 3})]),
    (1, 4): ('hanging floating platforms', [('gravity', {'length': 20, 'hazards': [(6, '~'), (12, '~')]}),
                                            ('row', {'n': 4})]),
    (1, 5): ('hanging glass', [('gravity', {'length': 18, 'hazards': [(8, 'g')]}), 'glass']),
    (1, 6): ('hanging mines', [('gravity', {'length': 18, 'hazards': [(8, '+')]}), 'mine']),
    (1, 7): ('hazards on the roof', [('gravity', {'length': 20, 'hazards': [(6, 'B'), (13, 'D')]}),
                                     ('block', {'kind': 'W'})]),
    (1, 8): ('the rising platform', ['elevator', 'step', 'elevator']),
    (1, 9): ('spiked blocks in the air', [('roof', {'kind': 'X'}), 'step', ('roof', {'kind': 'Z'})]),
    (1, 11): ('electric blocks in the air', [('roof', {'kind': 'E'}), 'step', ('roof', {'kind': 'E', 'n': 5})]),
    (1, 12): ('the hanging spring', [('gravity', {'length': 20, 'hazards': [(6, 's')]}), 'spring']),
    (1, 13): ('the hanging rising platform', [('gravity', {'length': 20, 'hazards': [(7, '\\')]}), 'elevator']),
    (1, 14): ('roof hazards hanging down', [('gravity', {'length': 20, 'hazards': [(6, 'M'), (12, 'v')]}), 'tunnel']),
    (2, 1): ('the jetpack: hold to fly', [('jetpack', {}), 'step', ('jetpack', {'posts': [(8, 3, '#')]})]),
    (2, 2): ('flying over posts', [('jetpack', {'length': 22, 'posts': [(6, 3, '#'), (14, 4, '#')]})]),
    (2, 3): ('flying between mines', [('jetpack', {'length': 22, 'posts': [(7, 2, '#'), (15, 3, 'W')]}), 'mine']),
}

# What a level of each world may mix, once it has been shown.
POOL = [
    [('step', {}), ('step', {'h': 2}), ('spikes', {'n': 2}), ('pillars', {'n': 3}),
     ('pipe', {}), ('row', {'n': 4}), ('saw', {}), ('block', {'kind': 'W', 'n': 2}), ('mine', {}),
     ('jelly', {}), ('glass', {}), ('tunnel', {}), ('saw', {'big': True}), ('block', {'kind': 'U', 'n': 2}),
     ('eater', {}), ('block', {'kind': 'T', 'n': 2}), ('spring', {}), ('row', {'n': 3}),
     ('stairs', {'heights': [1, 2, 1]})],
]
POOL.append(POOL[0] + [
    ('gravity', {'length': 20, 'hazards': [(6, 'v'), (12, '-')]}), ('elevator', {}), ('roof', {'kind': 'X'}),
    ('roof', {'kind': 'Z'}), ('roof', {'kind': 'E'}), ('gravity', {'length': 22, 'hazards': [(7, '~'), (14, 'B')]}),
    ('pillars', {'n': 4, 'h': 2, 'gap': 2}),
])
POOL.append(POOL[1] + [
    ('jetpack', {'length': 22, 'posts': [(6, 3, '#'), (14, 4, 'W')]}), ('pillars', {'n': 3, 'h': 2, 'gap': 2}),
    ('gravity', {'length': 24, 'hazards': [(6, 'v'), (12, '+'), (18, 'D')]}),
])
SHOWN_UNTIL = [None, None, None]

# Stretches a mixed level takes on beside its draw, so that what only one
# level would show comes back later.
LATER_USES = {
    (0, 10): ('floaters', {'n': 3}),
    (0, 23): ('floaters', {'n': 4}),
    (1, 16): ('floaters', {'n': 4}),
    (2, 5): ('floaters', {'n': 5}),
}


class Dice:
    """A small fixed random sequence, so the same level comes out every time."""

    def __init__(self, seed):
        self.s = seed * 2654435761 % 2 ** 32 or 1

    def next(self, n):
        self.s = (self.s * 1664525 + 1013904223) % 2 ** 32
        return (self.s >> 8) % n


def pool_for(world, number):
    """The stretches already shown by this level."""
    pool = POOL[world]
    if world == 0:
        shown = {'step', 'spikes', 'pillars', 'row', 'pipe', 'floaters', 'saw', 'block', 'mine', 'stairs'}
        later = {'jelly': 11, 'glass': 12, 'tunnel': 13, 'eater': 17, 'spring': 19}
        allowed = []
        for name, kw in pool:
            first = later.get(name, 1)
            if name == 'saw' and kw.get('big') and number < 14: continue
            if name == 'block' and kw.get('kind') == 'U' and number < 16: continue
            if name == 'block' and kw.get('kind') == 'T' and number < 18: continue
            if number >= first and (name in shown or name in later):
                allowed.append((name, kw))
        return allowed
    return pool


def blueprint_levels(config, world):
    entries = config['blueprints'][world] if world < len(config['blueprints']) else []
    return {e['UnlockLevel'] for e in entries}


def plan_for(world, number):
    """Title and stretches of a level."""
    if (world, number) in INTRO:
        return INTRO[(world, number)]
    dice = Dice(world * 100 + number)
    pool = pool_for(world, number)
    newest = [p for p in pool if p[0] in ('gravity', 'jetpack', 'elevator', 'roof')] if world else []
    count = 5 + number // 4 + 2 * world
    plan = []
    for i in range(count):
        choice = pool[dice.next(len(pool))]
        if newest and i % 3 == 1:
            choice = newest[dice.next(len(newest))]
        if plan and choice == plan[-1]:
            choice = pool[(pool.index(choice) + 1) % len(pool)]
        plan.append(choice)
        if i == count // 2:
            plan.append(('cp', {}))
    if (world, number) in LATER_USES:
        plan.insert(len(plan) // 3, LATER_USES[(world, number)])
    title = 'a mix of what came before, %d stretches' % count
    if number % 10 == 0:
        title = 'the gate level: ' + title
    return title, plan


def level(world, number, config):
    title, plan = plan_for(world, number)
    # Rests shrink within a world and from world to world.
    rest = max(3, 9 - world - (number * 4) // 30)
    lv = build(world, number, plan, rest)
    # The world's collectibles on easy ground near the start.
    extras = []
    if number in blueprint_levels(config, world):
        extras.append('b')
    if number % 5 == 3:
        extras.append('r')
    extras.append(str((number + world) % 5))
    if number % 4 == 2:
        extras.append('!')
    for i, c in enumerate(extras):
        lv.put(4 + i, 0, c)
    comment = ['World %d, level %d: %s.' % (world + 1, number, title),
               'First drawn by tools/level_design/make_levels.py from its plan.']
    return lv.text(comment, (number + world) % 6, (world * 30 + number) % 12)


def names(world):
    return ['W%d_Level%02d' % (world + 1, n) for n in range(1, 31)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', '..', 'assets')
    config_path = os.path.join(assets, 'config', 'config_database.json')
    with open(config_path) as f:
        config = json.load(f)
    os.makedirs(os.path.join(assets, 'Levels'), exist_ok=True)
    for world in range(3):
        for number, name in enumerate(names(world), start=1):
            with open(os.path.join(assets, 'Levels', name + '.txt'), 'w') as f:
                f.write(level(world, number, config))
        config['worlds'][world]['levelNames'] = names(world)
    with open(config_path, 'w') as f:
        json.dump(config, f, indent=1, ensure_ascii=False)
        f.write('\n')


if __name__ == '__main__':
    main()
