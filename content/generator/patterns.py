"""The pattern library. Every pattern is a function of its variant level
(0 for the easy stages; 1 and 2 are the faster, denser forms the harder
difficulties pick), returning its bullet models: model i is fired by gun i
of the enemy. A volley pattern lasts about as long as it takes to read it
(an enemy's behaviour restarts its pattern at every shot); the bosses'
phase patterns run for a whole phase."""
from editor import (ACC, ACC_DIR, ADD, AIMED, BLUE, DIR, FACE, FACING, FIXED, GREEN, GT, HALF_H, INTERVAL, LIT,
                    LT, MOVING, NEEDLE, OPACITY, OVAL, PLAYER_X, PLAYER_Y, RADIUS, RANGE, RED, REACH, RING, ROUND,
                    SCALE, SET, SHOOT_DIR, SPEED, STAR, STRIPS, SUB, TO_PLAYER, X, Y, cmd, event, gun)

LIBRARY = {}


def pattern(fn):
    LIBRARY[fn.__name__] = fn
    return fn


def fast(speed, L, step=0.3):
    return speed * (1 + step * L)


def every(interval, L, step=0.22):
    return round(interval * (1 - step * L), 3)


def reaim(L, at=0.6):
    """The harder variants' second look: the bullets turn on the pilot once
    more on their way, sooner the harder the variant."""
    if L == 0:
        return []
    return [event(round(at - 0.1 * L, 2), cmd(DIR, SET, 0, 0.1, TO_PLAYER))]


# -- aimed shots: the first thing a pilot learns to read ---------------------

@pattern
def aim_shot(L):
    """A red ball at the pilot; harder variants fire a short stream of them that turns on the
    pilot once more."""
    return [gun("aim", ROUND["red"], fast(200, L), dtype=AIMED, keep=0.1 + 0.2 * L, interval=0.2, bullet_events=reaim(L))]


@pattern
def aim_burst3(L):
    """Three orange ovals in a quick line at the pilot (more on harder variants): sidestep the
    line once."""
    return [gun("burst", OVAL["orange"], fast(230, L), dtype=AIMED, interval=0.12, keep=0.34 + 0.12 * L, bullet_events=reaim(L))]


@pattern
def aim_fan3(L):
    """A narrow fan of three ovals centred on the pilot; harder variants add a strip and widen
    it."""
    return [gun("fan", OVAL["orange"], fast(190, L), strips=3 + L, rng=30 + 8 * L, dtype=AIMED, keep=0.1, bullet_events=reaim(L))]


@pattern
def aim_fan5(L):
    """A fan of five cyan ovals across 56 degrees on the pilot: the gaps between strips are the
    way through."""
    return [gun("fan", OVAL["cyan"], fast(180, L), strips=5 + L, rng=56 + 8 * L, dtype=AIMED, keep=0.1, bullet_events=reaim(L))]


@pattern
def aim_fan7_wide(L):
    """A wide, slow fan of seven blue balls over 100 degrees on the pilot: move into a gap
    early."""
    return [gun("wide", ROUND["blue"], fast(160, L), strips=7 + 2 * L, rng=100, dtype=AIMED, keep=0.1, bullet_events=reaim(L))]


@pattern
def aim_twin_fans(L):
    """Two guns, each an aimed fan from its own wing: the fans cross."""
    return [gun("left", OVAL["orange"], fast(180, L), strips=3 + L, rng=24, dtype=AIMED, keep=0.1, bullet_events=reaim(L)),
            gun("right", OVAL["orange"], fast(180, L), strips=3 + L, rng=24, dtype=AIMED, keep=0.1, bullet_events=reaim(L))]


@pattern
def aim_layered(L):
    """One aimed fan at two speeds: the slow layer closes the gap the fast one leaves."""
    return [gun("fast", OVAL["cyan"], fast(240, L), strips=5, rng=40, dtype=AIMED, keep=0.1),
            gun("slow", ROUND["blue"], fast(130, L), strips=4 + L, rng=40, dtype=AIMED, keep=0.1, bullet_events=reaim(L))]


@pattern
def sniper(L):
    """A fast red needle straight at the pilot; harder variants fire two or three in a row."""
    return [gun("rail", NEEDLE["red"], fast(380, L, 0.1), dtype=AIMED, keep=0.1 + 0.25 * L, interval=0.25,
                blend=True)]


@pattern
def point_blank(L):
    """A fast aimed fan fired from close by, twice: too quick to read, to be
    left before it comes."""
    return [gun("fan", NEEDLE["red"], fast(320, L, 0.35), strips=5 + 2 * L, rng=34 + 8 * L, dtype=AIMED,
                interval=0.18, keep=0.2 + 0.1 * L, blend=True)]


@pattern
def aim_accel_needles(L):
    """Aimed needles that leave slowly and accelerate along their path."""
    return [gun("needle", NEEDLE["green"], 60, strips=3 + L, rng=20, dtype=AIMED, keep=0.1, acc=fast(260, L),
                acc_type=1)]


# -- straight fire ------------------------------------------------------------

@pattern
def down_stream(L):
    """A stream of ovals straight down the gun's facing for 0.6 s: a wall to stay out of."""
    return [gun("stream", OVAL["orange"], fast(200, L), dtype=FACING, interval=0.15, keep=0.6, bullet_events=reaim(L))]


@pattern
def twin_stream(L):
    """Two streams of cyan ovals down the facing of two guns: a lane between them and beyond
    them."""
    return [gun("left", OVAL["cyan"], fast(220, L), dtype=FACING, interval=every(0.2, L), keep=0.8, bullet_events=reaim(L)),
            gun("right", OVAL["cyan"], fast(220, L), dtype=FACING, interval=every(0.2, L), keep=0.8, bullet_events=reaim(L))]


@pattern
def rain_curtain(L):
    """A row of slow shots straight down: a wall with gaps to slip through."""
    return [gun("row", ROUND["green"], fast(110, L), strips=9 + 2 * L, rng=120, dtype=FIXED, keep=0.1, bullet_events=reaim(L, 0.9))]


@pattern
def accel_wall(L):
    """A wide slow wall that speeds up as it falls."""
    return [gun("wall", OVAL["orange"], 30, strips=13 + 2 * L, rng=150, dtype=FIXED, keep=0.1,
                acc=fast(150, L), acc_type=1)]


@pattern
def accel_wall_double(L):
    """Two walls of ovals that start slowly and speed up, the second half a second after the
    first and offset: read both gaps."""
    return [gun("first", OVAL["orange"], 30, strips=11 + 2 * L, rng=140, keep=0.1, acc=fast(140, L), acc_type=1),
            gun("second", OVAL["cyan"], 30, strips=10 + 2 * L, rng=140, keep=0.1, start=0.5, acc=fast(140, L),
                acc_type=1)]


# -- rings ---------------------------------------------------------------------

@pattern
def ring8(L):
    """A ring of eight purple balls that fade in all round the gun (more on harder variants)."""
    return [gun("ring", ROUND["purple"], fast(140, L), strips=8 + 4 * L, rng=360, keep=0.1, appear=True, bullet_events=reaim(L))]


@pattern
def ring16(L):
    """A dense ring of sixteen blue rings from a little off the gun's centre: step through a
    gap as it widens."""
    return [gun("ring", RING["blue"], fast(130, L), strips=16 + 4 * L, rng=360, keep=0.1, radius=12, bullet_events=reaim(L, 0.9))]


@pattern
def ring_pulse3(L):
    """Three rings in quick succession, each turned half a step."""
    step = 360 / (10 + 2 * L)
    return [gun("ring", ROUND["blue"], fast(140, L), strips=10 + 2 * L, rng=360, interval=0.3, keep=0.7,
                emitter_events=[event(0.3, cmd(SHOOT_DIR, ADD, step / 2), when=REACH, loop=True, every=0.3)])]


@pattern
def ring_bend_cw(L):
    """A ring whose bullets bend clockwise after half a second."""
    return [gun("ring", RING["blue"], fast(140, L), strips=12 + 4 * L, rng=360, keep=0.1,
                bullet_events=[event(0.5, cmd(DIR, ADD, 70, 0.6))])]


@pattern
def ring_bend_ccw(L):
    """A ring of twelve red rings that bends 70 degrees anticlockwise after half a second."""
    return [gun("ring", RING["red"], fast(140, L), strips=12 + 4 * L, rng=360, keep=0.1,
                bullet_events=[event(0.5, cmd(DIR, SUB, 70, 0.6))])]


@pattern
def ring_lattice(L):
    """Two rings bending opposite ways weave a lattice."""
    return [gun("cw", RING["blue"], fast(130, L), strips=10 + 2 * L, rng=360, keep=0.1,
                bullet_events=[event(0.4, cmd(DIR, ADD, 60, 0.8))]),
            gun("ccw", RING["red"], fast(130, L), strips=10 + 2 * L, rng=360, keep=0.1,
                bullet_events=[event(0.4, cmd(DIR, SUB, 60, 0.8))])]


@pattern
def ring_stop_aim(L):
    """A ring that stops, waits, then every bullet turns on the pilot."""
    return [gun("ring", ROUND["red"], 160, strips=10 + 2 * L, rng=360, keep=0.1,
                bullet_events=[event(0.3, cmd(SPEED, SET, 0, 0.3)),
                               event(1.0, cmd(DIR, SET, 0, 0, TO_PLAYER), cmd(SPEED, SET, fast(170, L), 0.5),
                                     cmd(RED, SET, 255, 0.3), cmd(GREEN, SET, 90, 0.3))])]


@pattern
def ring_bloom(L):
    """A slow ring that blooms outwards, faster and faster."""
    return [gun("bloom", STAR["yellow"], 40, strips=12 + 4 * L, rng=360, keep=0.1, acc=fast(110, L), acc_type=1,
                spin=180)]


@pattern
def growing_ring(L):
    """Rings fired every half second, two bullets more each time."""
    return [gun("ring", ROUND["purple"], fast(130, L), strips=4, rng=360, interval=0.5, keep=2.4,
                emitter_events=[event(0.5, cmd(STRIPS, ADD, 2 + L), loop=True, every=0.5),
                                event(0.5, cmd(SHOOT_DIR, ADD, 11), loop=True, every=0.5)])]


@pattern
def growing_fan(L):
    """An aimed fan growing from one bullet to nine."""
    return [gun("fan", OVAL["cyan"], fast(180, L), strips=1, rng=80, dtype=AIMED, interval=0.35, keep=1.5,
                emitter_events=[event(0.35, cmd(STRIPS, ADD, 2), loop=True, every=0.35)])]


# -- spirals (the emitter turns its own direction) -------------------------------

@pattern
def spiral_cw(L):
    """One arm of blue balls that turns a full circle clockwise in 2.5 s; harder variants add
    arms."""
    return [gun("arm", ROUND["blue"], fast(140, L), strips=1 + L, rng=360 if L else 0, interval=0.07, keep=2.5,
                emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 360, 2.5))])]


@pattern
def spiral_twin(L):
    """Two (or more) green arms turning 300 degrees together: circle with them."""
    return [gun("arms", ROUND["green"], fast(130, L), strips=2 + L, rng=360, interval=0.1, keep=2.2,
                emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 300, 2.2))])]


@pattern
def spiral_reverse(L):
    """Four arms turning one way, then the other."""
    return [gun("arms", OVAL["orange"], fast(130, L), strips=4 + L, rng=360, interval=0.12, keep=4,
                emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 150, 2)), event(2, cmd(SHOOT_DIR, SUB, 150, 2))])]


@pattern
def spiral_flower(L):
    """Five arms whose bullets curl as they go: petals."""
    return [gun("petal", STAR["purple"], fast(120, L), strips=5, rng=360, interval=every(0.15, L), keep=2.2,
                emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 200, 2.2))],
                bullet_events=[event(0.2, cmd(DIR, ADD, 90, 1.5))])]


@pattern
def spiral_double_helix(L):
    """Three red arms turning one way and three blue arms the other: their crossings open and
    close the gaps."""
    return [gun("cw", ROUND["red"], fast(130, L), strips=3, rng=360, interval=0.1, keep=2.2,
                emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 240, 2.2))]),
            gun("ccw", ROUND["blue"], fast(130, L), strips=3, rng=360, interval=0.1, keep=2.2,
                emitter_events=[event(0, cmd(SHOOT_DIR, SUB, 240, 2.2))])]


# -- curtains ------------------------------------------------------------------------

@pattern
def curtain_fall(L):
    """Bullets spread over the screen, hang, then fall together."""
    return [gun("curtain", ROUND["purple"], 220, strips=14 + 3 * L, rng=150, keep=0.1,
                bullet_events=[event(0.45, cmd(SPEED, SET, 0, 0.25)),
                               event(1.3, cmd(DIR, SET, 90), cmd(SPEED, SET, fast(120, L), 0.8),
                                     cmd(BLUE, SET, 120, 0.5))])]


@pattern
def curtain_sway(L):
    """A falling curtain that sways left and right as it drops."""
    return [gun("curtain", ROUND["green"], 200, strips=12 + 2 * L, rng=140, keep=0.1,
                bullet_events=[event(0.4, cmd(SPEED, SET, 0, 0.2)),
                               event(1.0, cmd(DIR, SET, 60), cmd(SPEED, SET, fast(90, L), 0.6)),
                               event(1.8, cmd(DIR, SET, 120, 0.8), loop=True, every=1.6),
                               event(2.6, cmd(DIR, SET, 60, 0.8), loop=True, every=1.6)])]


# -- bullets that find the pilot ---------------------------------------------------------

@pattern
def homing_turn(L):
    """A wide fan that turns once toward the pilot."""
    return [gun("turner", STAR["yellow"], 150, strips=5 + L, rng=160, keep=0.1, spin=240,
                bullet_events=[event(0.6, cmd(DIR, SET, 0, 0.25, TO_PLAYER), cmd(SPEED, ADD, fast(60, L), 0.5))])]


@pattern
def column_turners(L):
    """Shots thrown sideways that dive at the pilot once they cross the pilot's column."""
    dive = [cmd(DIR, SET, 0, 0.15, TO_PLAYER), cmd(SPEED, SET, fast(200, L), 0.3), cmd(RED, SET, 255, 0.2)]
    return [gun("left", OVAL["cyan"], fast(150, L), strips=3, rng=30, direction=160, keep=0.1,
                bullet_events=[event(0.2, *dive, when=GT, every=0.05, cond=(X, LT, PLAYER_X, 0))]),
            gun("right", OVAL["cyan"], fast(150, L), strips=3, rng=30, direction=20, keep=0.1,
                bullet_events=[event(0.2, *dive, when=GT, every=0.05, cond=(X, GT, PLAYER_X, 0))])]


@pattern
def drop_and_seek(L):
    """Shots fall past the pilot's height, then climb back at the pilot."""
    return [gun("seeker", ROUND["red"], fast(170, L), strips=4 + L, rng=90, keep=0.1,
                bullet_events=[event(0.3, cmd(DIR, SET, 0, 0.2, TO_PLAYER), cmd(SPEED, SET, 90, 0.2),
                                     cmd(GREEN, SET, 60, 0.3), when=GT, every=0.05,
                                     cond=(Y, LT, PLAYER_Y, 0))])]


@pattern
def slow_then_snipe(L):
    """Slow shots that, when they have slowed enough, snap toward the pilot."""
    return [gun("lure", ROUND["green"], 120, strips=6 + 2 * L, rng=200, keep=0.1,
                bullet_events=[event(0, cmd(SPEED, SET, 20, 1.0)),
                               event(0.5, cmd(DIR, SET, 0, 0, TO_PLAYER), cmd(SPEED, SET, fast(230, L), 0.3),
                                     when=GT, every=0.05, cond=(SPEED, LT, LIT, 40))])]


# -- weaving, tails and streaks ----------------------------------------------------------

@pattern
def weave_stream(L):
    """A stream that snakes left and right."""
    return [gun("snake", OVAL["orange"], fast(150, L), dtype=AIMED, interval=0.1, keep=1.0,
                bullet_events=[event(0.15, cmd(DIR, ADD, 50, 0.3)),
                               event(0.45, cmd(DIR, SUB, 100, 0.6), loop=True, every=1.2),
                               event(1.05, cmd(DIR, ADD, 100, 0.6), loop=True, every=1.2)])]


@pattern
def weave_fan(L):
    """A fan of cyan ovals that sways left and right as it falls, every 1.6 s."""
    return [gun("weave", OVAL["cyan"], fast(130, L), strips=5 + L, rng=80, keep=0.1,
                bullet_events=[event(0.2, cmd(DIR, ADD, 40, 0.4)),
                               event(0.6, cmd(DIR, SUB, 80, 0.8), loop=True, every=1.6),
                               event(1.4, cmd(DIR, ADD, 80, 0.8), loop=True, every=1.6)])]


@pattern
def tailed_comets(L):
    """Aimed comets with flickering tails."""
    return [gun("comet", STAR["yellow"], fast(210, L), strips=1 + L, rng=14, dtype=AIMED, interval=0.4, keep=0.9,
                tail=True, spin=360)]


@pattern
def tailed_spread(L):
    """A spread of five spinning purple stars with trails over 90 degrees."""
    return [gun("spread", STAR["purple"], fast(150, L), strips=5 + L, rng=90, keep=0.1, tail=True, spin=-300, bullet_events=reaim(L))]


@pattern
def streak_needles(L):
    """Very fast needles in additive light: a streak more than a bullet."""
    return [gun("streak", NEEDLE["red"], fast(420, L, 0.08), strips=2 + L, rng=12, dtype=AIMED, interval=0.3,
                keep=0.7, blend=True, scale=1.3)]


# -- lasers: an unbroken line of shots from a gun that holds its aim --------------------

@pattern
def laser_beam(L):
    """A straight beam down the gun's facing for about a second."""
    return [gun("beam", NEEDLE["green"], 480, dtype=FACING, interval=0, keep=0.8 + 0.3 * L, blend=True,
                scale=1.4, start=0.7, life=3)]


@pattern
def laser_aimed(L):
    """A beam laid on the pilot after a short warning glow."""
    return [gun("beam", NEEDLE["red"], 480, dtype=AIMED, interval=0, keep=0.7 + 0.3 * L, blend=True, scale=1.4,
                start=0.7, life=3)]


@pattern
def laser_sweep(L):
    """A beam that sweeps a narrow arc under the gun: step out of its reach."""
    sweep = 30 + 6 * L
    return [gun("beam", NEEDLE["green"], 480, direction=90 - sweep / 2, interval=0, keep=2.0, blend=True,
                scale=1.4, start=0.6, life=3,
                emitter_events=[event(0.6, cmd(SHOOT_DIR, ADD, sweep, 2.0))])]


@pattern
def laser_cross(L):
    """Two beams spreading from the wings that close a little: the safe
    ground is the lane under the gun or the flanks."""
    close = 10 + 4 * L
    return [gun("left", NEEDLE["green"], 480, direction=112, interval=0, keep=1.8, blend=True, scale=1.3,
                start=0.6, life=3, emitter_events=[event(0.6, cmd(SHOOT_DIR, SUB, close, 1.8))]),
            gun("right", NEEDLE["green"], 480, direction=68, interval=0, keep=1.8, blend=True, scale=1.3,
                start=0.6, life=3, emitter_events=[event(0.6, cmd(SHOOT_DIR, ADD, close, 1.8))])]


# -- colour and light ---------------------------------------------------------------------

@pattern
def ghost_fan(L):
    """A fan that fades almost out, then flares back just before it arrives."""
    return [gun("ghost", ROUND["purple"], fast(150, L), strips=5 + L, rng=70, dtype=AIMED, keep=0.1,
                bullet_events=[event(0.2, cmd(OPACITY, SET, 50, 0.4)), event(1.0, cmd(OPACITY, SET, 255, 0.2),
                                                                             cmd(SCALE, SET, 1.4, 0.2))])]


@pattern
def color_cascade(L):
    """A ring that cools from red to blue as it slows, then heats up and speeds on."""
    return [gun("cascade", ROUND["red"], 170, strips=14 + 4 * L, rng=360, keep=0.1, color=(255, 80, 80),
                bullet_events=[event(0, cmd(SPEED, SET, 60, 0.8), cmd(RED, SET, 80, 0.8), cmd(BLUE, SET, 255, 0.8)),
                               event(1.2, cmd(SPEED, SET, fast(160, L), 0.6), cmd(RED, SET, 255, 0.3),
                                     cmd(BLUE, SET, 80, 0.3))])]


@pattern
def mine_burst(L):
    """The mine's last word: a ring that starts still and rushes out."""
    return [gun("burst", ROUND["red"], 10, strips=10 + 3 * L, rng=360, keep=0.1, acc=fast(140, L), acc_type=1,
                appear=True)]


@pattern
def cross_spin(L):
    """Four lines turning like a windmill."""
    return [gun("mill", OVAL["orange"], fast(150, L), strips=4, rng=360, interval=every(0.12, L), keep=2.2,
                emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 120, 2.2))])]


@pattern
def side_bursts(L):
    """Two fans of green balls thrown out to the sides (150 and 30 degrees): the middle is safe
    at first."""
    return [gun("left", ROUND["green"], fast(150, L), strips=5 + L, rng=60, direction=150, keep=0.1, bullet_events=reaim(L)),
            gun("right", ROUND["green"], fast(150, L), strips=5 + L, rng=60, direction=30, keep=0.1, bullet_events=reaim(L))]


@pattern
def bomber_carpet(L):
    """Wing guns drop slow bombs, the nose gun aims."""
    return [gun("bombs_l", ROUND["purple"], 60, strips=2, rng=30, interval=0.5, keep=1.6, acc=fast(60, L),
                acc_dir=90, scale=1.3),
            gun("bombs_r", ROUND["purple"], 60, strips=2, rng=30, interval=0.5, keep=1.6, acc=fast(60, L),
                acc_dir=90, scale=1.3),
            gun("nose", OVAL["orange"], fast(200, L), strips=3 + L, rng=24, dtype=AIMED, interval=0.8, keep=1.6)]


@pattern
def crossfire(L):
    """Two streams from the wings converging under the gun."""
    return [gun("left", OVAL["cyan"], fast(200, L), direction=75, interval=every(0.14, L), keep=1.2),
            gun("right", OVAL["cyan"], fast(200, L), direction=105, interval=every(0.14, L), keep=1.2),
            gun("centre", ROUND["blue"], fast(150, L), strips=3, rng=40, dtype=AIMED, interval=0.6, keep=1.2, bullet_events=reaim(L))]


@pattern
def moving_spray(L):
    """Bullets thrown along the gun's own flight, fanning behind it."""
    return [gun("spray", ROUND["green"], fast(140, L), strips=3 + L, rng=50, dtype=MOVING, interval=0.25, keep=1.0, bullet_events=reaim(L))]


# -- mid-boss and boss phases ----------------------------------------------------------------
# A phase keeps firing for as long as the boss stays on that leg of its path
# (or, for the last phase, between its behaviour's shots).

def phase(*models):
    return list(models)


def wing_beam(name, direction, swing, half, keep):
    """A wing gun's beam that swings `swing` degrees (signed) over `half`
    seconds and back, again and again, for `keep` seconds."""
    back = -swing
    return gun(name, NEEDLE["green"], 480, direction=direction, interval=0, keep=keep, blend=True, scale=1.3,
               start=0.5, life=3,
               emitter_events=[event(0.5, cmd(SHOOT_DIR, ADD if swing > 0 else SUB, abs(swing), half)),
                               event(0.5 + half, cmd(SHOOT_DIR, ADD if back > 0 else SUB, abs(back), half),
                                     loop=True, every=2 * half),
                               event(0.5 + 2 * half, cmd(SHOOT_DIR, ADD if swing > 0 else SUB, abs(swing), half),
                                     loop=True, every=2 * half)])


@pattern
def hornet_stingers(L):
    """Mid-boss: aimed three-oval fans from each wing in turn and a ring of blue rings every 2
    s from the core."""
    return phase(gun("left", OVAL["orange"], fast(200, L), strips=3, rng=30, dtype=AIMED, interval=every(0.9, L),
                     keep=12),
                 gun("right", OVAL["orange"], fast(200, L), strips=3, rng=30, dtype=AIMED, interval=every(0.9, L),
                     keep=12, start=0.45),
                 gun("core", RING["blue"], fast(120, L), strips=12 + 2 * L, rng=360, interval=2.0, keep=12, start=1))


@pattern
def hornet_swarm(L):
    """Mid-boss: two green spirals turning opposite ways from the wings, and a tailed star at
    the pilot every 1.2 s."""
    return phase(gun("left", ROUND["green"], fast(140, L), strips=2, rng=360, interval=0.12, keep=12,
                     emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 720, 12))]),
                 gun("right", ROUND["green"], fast(140, L), strips=2, rng=360, interval=0.12, keep=12,
                     emitter_events=[event(0, cmd(SHOOT_DIR, SUB, 720, 12))]),
                 gun("core", STAR["yellow"], fast(170, L), dtype=AIMED, interval=every(1.2, L), keep=12, tail=True))


@pattern
def leviathan_tide(L):
    """Mid-boss: alternating walls of blue balls that speed up from each flank, then an aimed
    green beam from the core after 3 s."""
    return phase(gun("left", ROUND["blue"], 30, strips=9 + L, rng=120, interval=every(1.6, L), keep=14,
                     acc=fast(130, L), acc_type=1),
                 gun("right", ROUND["blue"], 30, strips=9 + L, rng=120, interval=every(1.6, L), keep=14, start=0.8,
                     acc=fast(130, L), acc_type=1),
                 gun("core", NEEDLE["green"], 480, dtype=AIMED, interval=0, keep=0.9, start=3, blend=True, scale=1.4,
                     life=3))


@pattern
def leviathan_maelstrom(L):
    """Mid-boss: two spirals of purple stars whose bullets curve as they go, and aimed five-
    oval fans from the core."""
    return phase(gun("left", STAR["purple"], fast(120, L), strips=5, rng=360, interval=0.18, keep=14,
                     emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 500, 14))],
                     bullet_events=[event(0.3, cmd(DIR, ADD, 60, 1.2))]),
                 gun("right", STAR["purple"], fast(120, L), strips=5, rng=360, interval=0.18, keep=14,
                     emitter_events=[event(0, cmd(SHOOT_DIR, SUB, 500, 14))],
                     bullet_events=[event(0.3, cmd(DIR, SUB, 60, 1.2))]),
                 gun("core", OVAL["cyan"], fast(200, L), strips=5, rng=50, dtype=AIMED, interval=every(1.4, L),
                     keep=14))


@pattern
def bastion_siege(L):
    """Mid-boss: accelerating walls from the left, aimed red needles from the right, and a
    curtain from the core that stops, then falls."""
    return phase(gun("left", OVAL["orange"], 30, strips=12 + 2 * L, rng=140, interval=every(2.0, L), keep=14,
                     acc=fast(140, L), acc_type=1),
                 gun("right", NEEDLE["red"], fast(360, L, 0.08), strips=2, rng=10, dtype=AIMED, interval=0.9, keep=14,
                     blend=True),
                 gun("core", ROUND["purple"], 200, strips=12 + 2 * L, rng=150, interval=3.0, keep=14, start=1,
                     bullet_events=[event(0.45, cmd(SPEED, SET, 0, 0.25)),
                                    event(1.3, cmd(DIR, SET, 90), cmd(SPEED, SET, fast(120, L), 0.8))]))


@pattern
def bastion_beams(L):
    """Mid-boss: two wing beams that swing 20 degrees to and fro and a bending ring of red balls from the
    core."""
    return phase(wing_beam("left", 95, 20, 3.2, 14),
                 wing_beam("right", 85, -20, 3.2, 14),
                 gun("core", ROUND["red"], fast(150, L), strips=8 + 2 * L, rng=360, interval=every(1.5, L), keep=14,
                     bullet_events=[event(0.5, cmd(DIR, ADD, 50, 0.6))]))


@pattern
def warlord_broadside(L):
    """Boss phase: aimed five-oval fans from each wing in turn and a ring of red rings that
    bends as it spreads."""
    return phase(gun("left", OVAL["orange"], fast(180, L), strips=5 + L, rng=50, dtype=AIMED, interval=every(1.2, L),
                     keep=16),
                 gun("right", OVAL["orange"], fast(180, L), strips=5 + L, rng=50, dtype=AIMED, interval=every(1.2, L),
                     keep=16, start=0.6),
                 gun("core", RING["red"], fast(120, L), strips=14 + 2 * L, rng=360, interval=2.4, keep=16, start=1.2,
                     bullet_events=[event(0.6, cmd(DIR, ADD, 40, 0.8))]))


@pattern
def warlord_curtain(L):
    """Boss phase: curtains of purple balls that stop, then fall straight down, from each wing
    in turn, and tailed stars at the pilot."""
    return phase(gun("left", ROUND["purple"], 220, strips=10 + 2 * L, rng=120, interval=3.2, keep=16,
                     bullet_events=[event(0.45, cmd(SPEED, SET, 0, 0.25)),
                                    event(1.3, cmd(DIR, SET, 90), cmd(SPEED, SET, fast(110, L), 0.8))]),
                 gun("right", ROUND["purple"], 220, strips=10 + 2 * L, rng=120, interval=3.2, keep=16, start=1.6,
                     bullet_events=[event(0.45, cmd(SPEED, SET, 0, 0.25)),
                                    event(1.3, cmd(DIR, SET, 90), cmd(SPEED, SET, fast(110, L), 0.8))]),
                 gun("core", STAR["yellow"], fast(200, L), dtype=AIMED, interval=every(0.9, L), keep=16, tail=True))


@pattern
def warlord_spiral(L):
    """Boss phase: a blue and a red spiral turning opposite ways, and narrow aimed fans from
    the core."""
    return phase(gun("left", ROUND["blue"], fast(130, L), strips=3, rng=360, interval=0.11, keep=16,
                     emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 900, 16))]),
                 gun("right", ROUND["red"], fast(130, L), strips=3, rng=360, interval=0.11, keep=16,
                     emitter_events=[event(0, cmd(SHOOT_DIR, SUB, 900, 16))]),
                 gun("core", OVAL["cyan"], fast(210, L), strips=3, rng=20, dtype=AIMED, interval=every(1.5, L),
                     keep=16))


@pattern
def warlord_last_stand(L):
    """Fired at every behaviour shot until the warlord falls."""
    return phase(gun("left", OVAL["orange"], fast(170, L), strips=7 + L, rng=80, dtype=AIMED, keep=0.1),
                 gun("right", ROUND["green"], fast(140, L), strips=4, rng=360, interval=0.3, keep=1.5,
                     emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 120, 1.5))]),
                 gun("core", RING["red"], fast(130, L), strips=16 + 4 * L, rng=360, keep=0.1, start=0.8))


@pattern
def stormcaller_gale(L):
    """Boss phase: swaying fans of cyan ovals from each wing in turn, then an aimed green beam
    from the core."""
    return phase(gun("left", OVAL["cyan"], fast(150, L), strips=6 + L, rng=100, interval=every(1.4, L), keep=16,
                     bullet_events=[event(0.2, cmd(DIR, ADD, 40, 0.4)),
                                    event(0.6, cmd(DIR, SUB, 80, 0.8), loop=True, every=1.6),
                                    event(1.4, cmd(DIR, ADD, 80, 0.8), loop=True, every=1.6)]),
                 gun("right", OVAL["cyan"], fast(150, L), strips=6 + L, rng=100, interval=every(1.4, L), keep=16,
                     start=0.7,
                     bullet_events=[event(0.2, cmd(DIR, SUB, 40, 0.4)),
                                    event(0.6, cmd(DIR, ADD, 80, 0.8), loop=True, every=1.6),
                                    event(1.4, cmd(DIR, SUB, 80, 0.8), loop=True, every=1.6)]),
                 gun("core", NEEDLE["green"], 480, dtype=AIMED, interval=0, keep=1.0, start=2.5, blend=True,
                     scale=1.4, life=3))


@pattern
def stormcaller_lightning(L):
    """Boss phase: a wing beam that swings to and fro, spinning stars that turn on the pilot, and rings of
    blue balls."""
    return phase(wing_beam("left", 95, 20, 4, 16),
                 gun("right", STAR["yellow"], fast(150, L), strips=5 + L, rng=160, interval=every(1.8, L), keep=16,
                     spin=240, bullet_events=[event(0.6, cmd(DIR, SET, 0, 0.25, TO_PLAYER))]),
                 gun("core", ROUND["blue"], fast(140, L), strips=12 + 2 * L, rng=360, interval=every(2.0, L), keep=16,
                     start=1))


@pattern
def stormcaller_eye(L):
    """Boss phase: two spirals of curving purple stars and a ring of red balls that stops, then
    flies at the pilot."""
    return phase(gun("left", STAR["purple"], fast(120, L), strips=6, rng=360, interval=0.16, keep=16,
                     emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 800, 16))],
                     bullet_events=[event(0.3, cmd(DIR, ADD, 70, 1.2))]),
                 gun("right", STAR["purple"], fast(120, L), strips=6, rng=360, interval=0.16, keep=16,
                     emitter_events=[event(0, cmd(SHOOT_DIR, SUB, 800, 16))],
                     bullet_events=[event(0.3, cmd(DIR, SUB, 70, 1.2))]),
                 gun("core", ROUND["red"], 160, strips=8, rng=360, interval=every(2.2, L), keep=16,
                     bullet_events=[event(0.3, cmd(SPEED, SET, 0, 0.3)),
                                    event(1.0, cmd(DIR, SET, 0, 0, TO_PLAYER), cmd(SPEED, SET, fast(170, L), 0.5))]))


@pattern
def stormcaller_last_stand(L):
    """Boss's last stand: quick aimed cyan fans from both wings and a ring of blue rings that
    gains strips every 0.4 s."""
    return phase(gun("left", OVAL["cyan"], fast(190, L), strips=5 + L, rng=60, dtype=AIMED, interval=0.5, keep=1.4),
                 gun("right", OVAL["cyan"], fast(190, L), strips=5 + L, rng=60, dtype=AIMED, interval=0.5, keep=1.4,
                     start=0.25),
                 gun("core", RING["blue"], fast(130, L), strips=12, rng=360, interval=0.4, keep=1.6,
                     emitter_events=[event(0.4, cmd(STRIPS, ADD, 3 + L), loop=True, every=0.4)]))


@pattern
def overlord_fortress(L):
    """Boss phase: accelerating walls of ovals from each flank in turn and aimed triple red
    needles from the core."""
    return phase(gun("left", OVAL["orange"], 30, strips=13 + 2 * L, rng=150, interval=every(2.2, L), keep=16,
                     acc=fast(150, L), acc_type=1),
                 gun("right", OVAL["orange"], 30, strips=13 + 2 * L, rng=150, interval=every(2.2, L), keep=16,
                     start=1.1, acc=fast(150, L), acc_type=1),
                 gun("core", NEEDLE["red"], fast(380, L, 0.08), strips=3, rng=16, dtype=AIMED, interval=1.0, keep=16,
                     blend=True))


@pattern
def overlord_judgement(L):
    """Boss phase: two wing beams that swing 20 degrees to and fro and a curtain of purple balls that stops,
    then falls."""
    return phase(wing_beam("left", 95, 20, 3, 16),
                 wing_beam("right", 85, -20, 3, 16),
                 gun("core", ROUND["purple"], 200, strips=14 + 2 * L, rng=150, interval=every(3.0, L), keep=16,
                     start=1,
                     bullet_events=[event(0.45, cmd(SPEED, SET, 0, 0.25)),
                                    event(1.3, cmd(DIR, SET, 90), cmd(SPEED, SET, fast(120, L), 0.8))]))


@pattern
def overlord_cataclysm(L):
    """Boss phase: a red and a blue spiral turning fast opposite ways, and spinning stars that
    turn on the pilot and speed up."""
    return phase(gun("left", ROUND["red"], fast(130, L), strips=4, rng=360, interval=0.1, keep=16,
                     emitter_events=[event(0, cmd(SHOOT_DIR, ADD, 1000, 16))]),
                 gun("right", ROUND["blue"], fast(130, L), strips=4, rng=360, interval=0.1, keep=16,
                     emitter_events=[event(0, cmd(SHOOT_DIR, SUB, 1000, 16))]),
                 gun("core", STAR["yellow"], 150, strips=7 + L, rng=160, interval=every(1.6, L), keep=16, spin=240,
                     bullet_events=[event(0.6, cmd(DIR, SET, 0, 0.25, TO_PLAYER), cmd(SPEED, ADD, 60, 0.5))]))


@pattern
def overlord_last_stand(L):
    """Boss's last stand: a turning ring of red rings that gains strips every 0.3 s, aimed red
    needles and an accelerating wall."""
    return phase(gun("left", RING["red"], fast(130, L), strips=8, rng=360, interval=0.3, keep=1.5,
                     emitter_events=[event(0.3, cmd(STRIPS, ADD, 4), loop=True, every=0.3),
                                     event(0.3, cmd(SHOOT_DIR, ADD, 9), loop=True, every=0.3)]),
                 gun("right", NEEDLE["red"], fast(380, L, 0.08), strips=3, rng=14, dtype=AIMED, interval=0.5,
                     keep=1.5, blend=True),
                 gun("core", OVAL["orange"], 40, strips=11 + 2 * L, rng=140, keep=0.1, acc=fast(140, L), acc_type=1))

