"""Builders for the editor's readable sources (docs/talvor.md): bullet models
and their scripts, trace nodes, placements and groups. Only fields that
differ from the data classes' defaults are written, so the sources stay
short enough to read."""

# Bullet data types (what a bullet event reads or a bullet command writes).
X, Y, FACE, SPEED, DIR, ACC, ACC_DIR, SCALE, RED, GREEN, BLUE, OPACITY = range(1, 13)
# Emitter data types.
INTERVAL, STRIPS, SHOOT_DIR, RANGE, RADIUS = range(1, 6)
# Command operators: minus, plus, set.
SUB, ADD, SET = 0, 1, 2
# Value sources.
LIT, OWN_FACE, OWN_MOVE, TO_PLAYER, PLAYER_X, PLAYER_Y, HALF_W, HALF_H = -1, 0, 1, 2, 3, 4, 5, 6
# Comparisons (for time conditions 1 means "T is reached this frame").
LT, REACH, GT = 0, 1, 2
EQ = 1
# Emitter centre direction sources.
FIXED, FACING, MOVING, AIMED = -1, 0, 1, 2

VALUE_NAMES = {OWN_FACE: "face", OWN_MOVE: "move_dir", TO_PLAYER: "to_hero", PLAYER_X: "hero_x",
               PLAYER_Y: "hero_y", HALF_W: "half_width", HALF_H: "half_height"}

# Pictures of the bullet sheet and the direction each points to unrotated.
ROUND = {"red": "bullet_01.png", "blue": "bullet_02.png", "green": "bullet_03.png", "purple": "bullet_04.png"}
OVAL = {"orange": "bullet_05.png", "cyan": "bullet_06.png"}
NEEDLE = {"red": "bullet_07.png", "green": "bullet_08.png"}
STAR = {"yellow": "bullet_09.png", "purple": "bullet_10.png"}
RING = {"blue": "bullet_11.png", "red": "bullet_12.png"}
POINTS_UP = -90  # ovals and needles are drawn pointing up the sheet


def cmd(data, op, value, dur=0.0, vtype=LIT):
    c = {"dataType": data, "operator": op, "valueType": vtype, "value": value, "duration": dur}
    if vtype in VALUE_NAMES:
        c["valueName"] = VALUE_NAMES[vtype]
    return c


def event(t, *cmds, when=REACH, loop=False, every=0.0, cond=None):
    """An event at time `t` (compare `when`), optionally looping every
    `every` seconds, with a value condition (data, compare, source, value)."""
    e = {"durationConditionValue": t, "durationConditionOperator": when, "loop": loop,
         "loopIncrement": every, "commands": list(cmds)}
    if cond:
        data, op, vtype, value = cond
        e.update({"conditionDataType": data, "conditionOperator": op, "conditionValueType": vtype,
                  "conditionValue": value})
        if vtype in VALUE_NAMES:
            e["conditionValueName"] = VALUE_NAMES[vtype]
    else:
        e.update({"conditionValueType": LIT})
    return e


def gun(name, texture, speed, *, strips=1, rng=0, interval=1.0, keep=1.0, start=0.0, direction=90,
        dtype=FIXED, radius=0, life=8, acc=0, acc_dir=90, acc_type=FIXED, color=(255, 255, 255),
        scale=1.0, opacity=255, face_speed=None, spin=0, blend=False, appear=False, tail=False,
        emitter_events=(), bullet_events=(), desc=""):
    """One emitter definition (a bullet model) of a pattern."""
    base = POINTS_UP if texture in OVAL.values() or texture in NEEDLE.values() else 0
    if face_speed is None:
        face_speed = base != 0
    m = {"name": name, "startTime": start, "keepDuration": keep,
         "emitterDirection": direction, "emitterDirectionType": dtype, "emitterRange": rng,
         "emitterInterval": interval, "emitterRadius": int(radius), "emitterStripCount": int(strips),
         "bulletTextureName": texture, "bulletTextureBaseAngle": base, "bulletLifeDuration": life,
         "bulletSpeed": int(round(speed))}
    if desc:
        m["desc"] = desc
    if acc:
        m.update({"bulletAcceleration": int(round(acc)), "bulletAccelerationDirection": acc_dir,
                  "bulletAccelerationDirectionType": acc_type})
    if tuple(color) != (255, 255, 255):
        m["bulletColor"] = list(color)
    if scale != 1.0:
        m["bulletScale"] = scale
    if opacity != 255:
        m["bulletOpacity"] = opacity
    if spin:
        m["bulletAngular"] = spin
    for key, on in (("bulletFaceToSpeed", face_speed), ("bulletBlending", blend),
                    ("bulletAppearEffect", appear), ("bulletTailing", tail)):
        if on:
            m[key] = True
    m["emitterEvents"] = list(emitter_events)
    m["bulletEvents"] = list(bullet_events)
    return m


def node(dx, dy, *, attack=False, wait=None, face=3, ease_in=False, ease_out=False, pattern="",
         attack_delay=0.0, fade=0, scale=0):
    """A trace node `(dx, dy)` from the trace's start (editor axes, y down)."""
    n = {"offset": [int(dx), int(dy)], "attackMark": attack, "smoothStart": ease_in, "smoothEnd": ease_out,
         "delayType": -1 if wait is None else 0, "directionType": face, "fadeType": fade,
         "scaleType": scale, "specialDelay": wait or 0, "specialDanmakuName": pattern,
         "attackDelay": attack_delay}
    return n
