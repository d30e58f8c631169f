"""Motion paths, in the editor's 480 x 800 reference screen (y down).
An absolute path starts where it says on the screen the camera shows; a
relative one starts at the enemy, which appears just above the top edge at
its placement's x. After the last node the enemy takes up its behaviour."""
from editor import node

W, H = 480, 800

# name -> (start or None for relative, nodes)
PATHS = {}


def path(name, start, *nodes):
    PATHS[name] = (start, list(nodes))


def mirror(name, source):
    start, nodes = PATHS[source]
    flipped = []
    for n in nodes:
        m = dict(n)
        m["offset"] = [-n["offset"][0], n["offset"][1]]
        flipped.append(m)
    PATHS[name] = ((W - start[0], start[1]) if start else None, flipped)


# Dives: in from the top, a shot on the way, out at the bottom.
path("dive_l", (90, -40), node(30, 240, attack=True, ease_out=True), node(200, 520, ease_in=True),
     node(300, 900))
mirror("dive_r", "dive_l")
# The gunners' other dives, so that a stage's filler does not fly one shape:
# straight down near the edge with a jink, and an S-bend towards the middle.
path("dive_edge_l", (60, -40), node(20, 220, attack=True, ease_out=True), node(-10, 460), node(40, 900, ease_in=True))
mirror("dive_edge_r", "dive_edge_l")
path("dive_bend_l", (150, -40), node(-60, 200, attack=True, ease_out=True), node(40, 440, ease_in=True),
     node(170, 900))
mirror("dive_bend_r", "dive_bend_l")
# Swoops: in from a side, across the upper screen, out of the other side.
path("swoop_l", (-40, 120), node(200, 140, attack=True), node(400, 80), node(560, -80, ease_in=True))
mirror("swoop_r", "swoop_l")
path("swoop_low_l", (-40, 260), node(220, 120, attack=True), node(420, 40), node(580, -140))
mirror("swoop_low_r", "swoop_low_l")
# Crossings: straight over the screen at one height, shooting half-way.
path("cross_l", (-40, 180), node(280, 20, attack=True), node(560, 40))
mirror("cross_r", "cross_l")
path("cross_high_l", (-40, 90), node(520, 0, attack=True, attack_delay=0.6))
mirror("cross_high_r", "cross_high_l")
# A snake down the middle.
path("snake", (240, -40), node(-120, 160), node(120, 320, attack=True), node(-120, 480), node(120, 640),
     node(0, 900))
# Arcs on curved paths for the swarms.
path("arc_l", (-30, 60), node(120, 120), node(200, 260), node(180, 420), node(80, 560), node(-60, 640))
mirror("arc_r", "arc_l")
path("loop_l", (-30, 300), node(170, -60), node(300, 20), node(320, 180), node(200, 260), node(80, 180),
     node(110, 20), node(300, -120), node(560, -200))
mirror("loop_r", "loop_l")
path("figure8", (240, -40), node(-140, 180), node(0, 360), node(140, 540), node(0, 700), node(-140, 540),
     node(0, 360), node(140, 180), node(0, -60))
# Descend, hold and fire, then leave (relative: every gun line uses them).
path("hold_up", None, node(0, 230, ease_out=True, face=0), node(0, 230, attack=True, wait=2.5, face=0),
     node(0, -380, ease_in=True, face=0))
path("hold_low_up", None, node(0, 360, ease_out=True, face=0), node(0, 360, attack=True, wait=2.0, face=0),
     node(0, -520, ease_in=True, face=0))
path("hold_twice", None, node(0, 200, ease_out=True, face=0), node(0, 200, attack=True, wait=2.0, face=0),
     node(0, 330, ease_in=True, ease_out=True, face=0), node(0, 330, attack=True, wait=2.0, face=0),
     node(0, -420, ease_in=True, face=0))
# A gun that changes its pattern on its way: the second stop fires another.
path("hold_switch", None, node(0, 220, ease_out=True, face=0), node(0, 220, attack=True, wait=2.2, face=0),
     node(0, 320, ease_in=True, ease_out=True, face=0),
     node(0, 320, attack=True, wait=2.2, face=0, pattern="ring_bend_cw"), node(0, -420, ease_in=True, face=0))
path("drop_in", None, node(0, 200, ease_out=True, face=0))
path("drop_in_low", None, node(0, 320, ease_out=True, face=0))
path("drop_in_high", None, node(0, 140, ease_out=True, face=0))
# Lasers: stop, face the pilot's lane, fire, and leave sideways.
path("laser_stop_l", None, node(0, 200, ease_out=True, face=1), node(0, 200, attack=True, wait=2.4, face=1),
     node(-320, 160, ease_in=True, face=0))
path("laser_stop_r", None, node(0, 200, ease_out=True, face=1), node(0, 200, attack=True, wait=2.4, face=1),
     node(320, 160, ease_in=True, face=0))
# Ambushes from below: up the edge, a shot from close by, and away.
path("rise_l", (50, 900), node(30, -370, attack=True, ease_out=True, face=2),
     node(60, -420, wait=1.0, attack=True, face=2), node(40, -1040, ease_in=True, face=0))
mirror("rise_r", "rise_l")
# Fast pass straight down, shooting at the top.
path("rush", None, node(0, 160, attack=True, face=1), node(0, 950, face=1))
# Side entries that stop at the edges (for crossing streams).
path("edge_l", (-40, 150), node(100, 0, ease_out=True, face=0), node(100, 0, attack=True, wait=3.0, face=0),
     node(-60, -220, ease_in=True, face=0))
mirror("edge_r", "edge_l")
# Boss entrances and their phase legs: each stop fires one phase pattern
# for as long as the boss holds that stop.
BOSS_LEGS = {}


def boss_path(name, phases, hold):
    """Enter from above, then one stop per phase, drifting between stops;
    the last stop is off-centre so that the swing that follows crosses the
    screen."""
    xs = [0, 90, -90, 60, -90]
    nodes = [node(0, 300, ease_out=True, face=0)]
    for i, pattern_name in enumerate(phases):
        x = xs[i % len(xs)] if i < len(phases) - 1 else -90
        nodes.append(node(x, 300 + 30 * (i % 2), attack=True, wait=hold, face=0, pattern=pattern_name,
                          ease_in=True, ease_out=True))
    path(name, (240, -160), *nodes)
    BOSS_LEGS[name] = phases


def groups(used=None):
    """The trace groups of the project, in the editor's order: every path, or
    those of `used` (a set of names) when given."""
    return [{"name": "paths", "traces": [trace(n) for n in PATHS if used is None or n in used]}]


def trace(name):
    start, nodes = PATHS[name]
    return {"name": name, "start": list(start) if start else [0, 0], "nodes": nodes}


def is_relative(name):
    return PATHS[name][0] is None
