"""The fifteen stage designs: three chapters of five, each with its own
idea, each stage 5 ending on its chapter's boss. A design is one function
of a `Level`; the level's difficulty picks hit points, extra enemies and
pattern variants through the design's own `Tuning`."""
import traces
from level import Tuning

SPACE, CLOUDS, FORTRESS = "bg/level_1.png", "bg/level_2.png", "bg/level_3.png"

# The small fighter each chapter sends as the harder difficulties' gunners.
GUNNER = {SPACE: ("delta", 8), CLOUDS: ("interceptor", 10), FORTRESS: ("spear", 12)}

# Flags of the placements and groups the stage reads.
BOSS = {"boss": "1"}
FINAL_WAR = {"final_war": "1"}
# Seconds of a boss's or mid-boss's fight that the harder difficulties' ambushers keep coming.
BOSS_AMBUSH_SPAN = 40


def switch_gun(after, bullet):
    """An editor script: change the gun after `after` seconds of flight."""
    return {"name": "switch_gun", "repeat": False, "cycleDuration": after,
            "conditions": [{"dataType": 1, "operatorType": 2, "valueType": -1, "specialValue": after}],
            "commands": [{"commandType": 5, "duration": 0, "relative": False, "bulletName": bullet}]}


def change_speed(after, speed):
    """An editor script: change the flying speed after `after` seconds."""
    return {"name": "change_speed", "repeat": False, "cycleDuration": after,
            "conditions": [{"dataType": 1, "operatorType": 2, "valueType": -1, "specialValue": after}],
            "commands": [{"commandType": 6, "duration": 0.5, "relative": False,
                          "operand": {"dataType": 1, "valueType": -1, "value": speed}}]}


def boss_hp(L, base):
    """A boss's hit points: half the scale of the rest, and growing only
    half as fast with the difficulty, so that a hard boss fight stays a fight
    and not a siege."""
    grow = 1 + (L.tuning.hp[L.d] - 1) / 2
    return base * 0.5 * grow / L.tuning.hp[L.d]


def boss_fight(L, t, model, armour_hp, core_hp, phases, last_stand, escorts=(), x=240):
    """A chapter boss in two forms: the armoured form fights through timed
    phases on its path; when it breaks, the core drops in and fights on
    until it falls with the long death. Both hold the camera."""
    suffix = "_" + L.name
    armour_path = "boss_" + model + "_armour" + suffix
    core_path = "boss_" + model + "_core" + suffix
    traces.boss_path(armour_path, [L.pat(p) for p in phases[:2]], 12)
    traces.boss_path(core_path, [L.pat(p) for p in phases[2:]], 12)
    members = [dict(x=x, model=model, hp=boss_hp(L, armour_hp), path=armour_path, speed=90, bullet=L.pat(phases[0]),
                    ai="Swing_FaceToTarget_Attack3", name=model + "_armour")]
    members += [dict(e) for e in escorts] + L.line_ambushers(*GUNNER[L.background], BOSS_AMBUSH_SPAN)
    L.line(t, 1, members, props=FINAL_WAR, name=model + "_line")
    L.line(t + 0.5, 1, [dict(x=x, model=model, hp=boss_hp(L, core_hp), path=core_path, speed=90, bullet=L.pat(last_stand),
                             ai="Swing_FaceToTarget_Attack3", props=BOSS, name=model + "_core")]
           + L.line_ambushers(*GUNNER[L.background], BOSS_AMBUSH_SPAN),
           name=model + "_core_line")
    return t + 2


def midboss_fight(L, t, model, hp, first, second, volley, escorts=()):
    """A mid-boss: two timed phases on its path, then its behaviour fires a
    volley every few seconds; it holds the camera till it falls."""
    path = "midboss_" + model + "_" + L.name
    traces.boss_path(path, [L.pat(first), L.pat(second)], 10)
    members = [dict(x=240, model=model, hp=boss_hp(L, hp), path=path, speed=100, bullet=L.pat(volley),
                    ai="Swing_Attack3", name=model)]
    members += [dict(e) for e in escorts] + L.line_ambushers(*GUNNER[L.background], BOSS_AMBUSH_SPAN)
    L.line(t, 1, members, props=FINAL_WAR, name=model + "_line")
    return t + 2


# -- chapter 1: the outer fleet (space) --------------------------------------------------------

def c1s1(L):
    """First contact: aimed shots, one at a time, then in fans."""
    t = 3
    for side in ("dive_l", "dive_r", "dive_l", "dive_r"):
        L.stream(t, side, "arrow", 4, 3 + L.extra, bullet=L.pat("aim_shot"), speed=170)
        t += 6
    L.row(t, [120, 360], "delta", 8, path="hold_up", bullet=L.pat("aim_burst3"), ai="Upwards_Out", speed=140)
    t += 8
    L.row(t, [100, 240, 380][:2 + min(1, L.extra)], "delta", 8, path="hold_up", bullet=L.pat("aim_fan3"),
          ai="Upwards_Out", speed=140, events=[change_speed(2.0, 200)])
    t += 8
    L.stream(t, "snake", "arrow", 4, 4 + L.extra, gap=0.5, bullet=L.pat("aim_shot"), speed=160)
    t += 8
    L.line(t, 0, [dict(x=x, model="wing", hp=14, path="drop_in", speed=120, ai="Static_Attack3",
                       bullet=L.pat("aim_fan3")) for x in (120, 240, 360)], duration=6)
    t += 10
    for side in ("swoop_l", "swoop_r"):
        L.stream(t, side, "arrow", 4, 4 + L.extra, bullet=L.pat("aim_burst3"), speed=190, ai="Rightwards_OutScene"
                 if side == "swoop_l" else "Leftwards_OutScene")
        t += 5
    L.row(t, [90, 390], "wing", 14, path="hold_twice", bullet=L.pat("aim_fan5"), ai="Upwards_Out", speed=140,
          events=[switch_gun(4.0, L.pat("aim_twin_fans")), change_speed(6.0, 220)])
    t += 10
    L.row(t, [160, 320], "delta", 8, path="hold_up", bullet=L.pat("aim_twin_fans"), ai="Upwards_Out", speed=140)
    L.stream(t + 4, "dive_l", "arrow", 4, 3 + L.extra, bullet=L.pat("aim_shot"), speed=170)
    L.stream(t + 4, "dive_r", "arrow", 4, 3 + L.extra, bullet=L.pat("aim_shot"), speed=170)
    t += 12
    L.line(t, 1, [dict(x=240, model="bomber", hp=60, path="drop_in", speed=100, ai="Static_FaceToTarget_Attack3",
                       bullet=L.pat("aim_fan5")),
                  dict(x=100, model="delta", hp=8, path="drop_in_high", speed=120, ai="Static_Attack5",
                       bullet=L.pat("aim_burst3")),
                  dict(x=380, model="delta", hp=8, path="drop_in_high", speed=120, ai="Static_Attack5",
                       bullet=L.pat("aim_burst3"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c1s2(L):
    """Crossing streams: everything flies across; the gunships on the edges
    pour streams over the middle."""
    t = 3
    for i in range(3):
        L.stream(t, "cross_l", "arrow", 4, 4 + L.extra, gap=0.4, bullet=L.pat("aim_shot"), speed=180,
                 ai="Rightwards_OutScene")
        L.stream(t + 3, "cross_r", "arrow", 4, 4 + L.extra, gap=0.4, bullet=L.pat("aim_shot"), speed=180,
                 ai="Leftwards_OutScene")
        t += 7
    L.enemy(t, 60, "wing", 14, path="edge_l", bullet=L.pat("twin_stream"), ai="Upwards_Out", speed=120)
    L.enemy(t + 2, 420, "wing", 14, path="edge_r", bullet=L.pat("twin_stream"), ai="Upwards_Out", speed=120)
    t += 9
    L.stream(t, "cross_high_l", "delta", 8, 3 + L.extra, gap=0.6, bullet=L.pat("aim_fan3"), speed=150,
             ai="Rightwards_OutScene")
    L.stream(t + 2, "cross_high_r", "delta", 8, 3 + L.extra, gap=0.6, bullet=L.pat("aim_fan3"), speed=150,
             ai="Leftwards_OutScene")
    t += 9
    L.line(t, 1, [dict(x=110, model="crab", hp=50, path="drop_in", speed=110, ai="Swing_Attack3",
                       bullet=L.pat("crossfire")),
                  dict(x=370, model="crab", hp=50, path="drop_in", speed=110, ai="Swing_Attack3",
                       bullet=L.pat("crossfire"))])
    t += 4
    for side in ("swoop_low_l", "swoop_low_r", "swoop_l", "swoop_r"):
        L.stream(t, side, "arrow", 4, 4 + L.extra, gap=0.4, bullet=L.pat("aim_burst3"), speed=200,
                 ai="Rightwards_OutScene" if side.endswith("_l") else "Leftwards_OutScene")
        t += 4
    L.enemy(t, 60, "bomber", 40, path="edge_l", bullet=L.pat("crossfire"), ai="Upwards_Out", speed=110)
    L.enemy(t, 420, "bomber", 40, path="edge_r", bullet=L.pat("crossfire"), ai="Upwards_Out", speed=110)
    t += 12
    L.stream(t, "cross_l", "wing", 14, 3 + L.extra, gap=0.7, bullet=L.pat("side_bursts"), speed=150,
             ai="Rightwards_OutScene")
    L.stream(t + 2, "cross_r", "wing", 14, 3 + L.extra, gap=0.7, bullet=L.pat("side_bursts"), speed=150,
             ai="Leftwards_OutScene")
    t += 10
    L.line(t, 2, [dict(x=240, model="ironclad", hp=110, path="drop_in", speed=90, ai="Static_FaceToTarget_Attack5",
                       bullet=L.pat("crossfire")),
                  dict(x=90, model="wing", hp=14, path="drop_in_low", speed=120, ai="Swing_FaceToTarget_Attack5",
                       bullet=L.pat("aim_fan3")),
                  dict(x=390, model="wing", hp=14, path="drop_in_low", speed=120, ai="Swing_FaceToTarget_Attack5",
                       bullet=L.pat("aim_fan3"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c1s3(L):
    """Swarms on curved paths, and the hornet at their heart."""
    t = 3
    for side in ("arc_l", "arc_r", "loop_l", "loop_r"):
        L.stream(t, side, "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=200)
        t += 5
    L.row(t, [120, 360], "saucer", 20, path="hold_up", bullet=L.pat("ring8"), ai="Upwards_Out", speed=130)
    t += 8
    L.stream(t, "figure8", "arrow", 4, 6 + L.extra, gap=0.5, bullet=L.pat("aim_shot"), speed=200)
    t += 9
    for side in ("loop_l", "loop_r"):
        L.stream(t, side, "arrow", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_burst3"), speed=210,
                 ai="Rightwards_OutScene" if side == "loop_l" else "Leftwards_OutScene")
        L.stream(t + 1, side.replace("loop", "arc"), "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=200)
        t += 6
    L.line(t, 1, [dict(x=240, model="saucer", hp=24, path="drop_in", speed=110, ai="Swing_Attack1",
                       bullet=L.pat("ring8")),
                  dict(x=240, model="swarmer", hp=3, path="figure8", speed=180, ai="Swing"),
                  dict(x=240, model="swarmer", hp=3, path="figure8", speed=180, ai="Swing", delay=0.5),
                  dict(x=240, model="swarmer", hp=3, path="figure8", speed=180, ai="Swing", delay=1.0)])
    t += 4
    L.row(t, [100, 240, 380], "saucer", 20, path="hold_switch", bullet=L.pat("ring_pulse3"), ai="Upwards_Out",
          speed=130)
    t += 12
    for side in ("arc_l", "arc_r"):
        L.stream(t, side, "swarmer", 3, 8 + 2 * L.extra, gap=0.25, speed=220)
        L.stream(t + 2, "dive_" + side[-1], "delta", 8, 3 + L.extra, bullet=L.pat("aim_fan3"), speed=170)
        t += 6
    t = midboss_fight(L, t + 2, "hornet", 260, "hornet_stingers", "hornet_swarm", "tailed_spread",
                      escorts=[dict(x=80, model="swarmer", hp=3, path="arc_l", speed=160, ai="Swing"),
                               dict(x=400, model="swarmer", hp=3, path="arc_r", speed=160, ai="Swing")])
    L.finish(t + 2, *GUNNER[L.background])


def c1s4(L):
    """Walls and curtains: the bombers lay slow walls that speed up, the
    cruiser hangs curtains that fall."""
    t = 3
    L.stream(t, "dive_l", "arrow", 4, 4 + L.extra, bullet=L.pat("aim_shot"), speed=180)
    L.stream(t + 3, "dive_r", "arrow", 4, 4 + L.extra, bullet=L.pat("aim_shot"), speed=180)
    t += 9
    L.enemy(t, 240, "bomber", 40, path="hold_up", bullet=L.pat("accel_wall"), ai="Upwards_Out", speed=110)
    t += 9
    L.row(t, [120, 360], "bomber", 40, path="hold_up", bullet=L.pat("bomber_carpet"), ai="Upwards_Out", speed=110)
    t += 10
    L.stream(t, "swoop_l", "delta", 8, 3 + L.extra, bullet=L.pat("aim_fan3"), speed=170, ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_r", "delta", 8, 3 + L.extra, bullet=L.pat("aim_fan3"), speed=170,
             ai="Leftwards_OutScene")
    t += 9
    L.enemy(t, 240, "crab", 50, path="hold_up", bullet=L.pat("curtain_fall"), ai="Upwards_Out", speed=110)
    t += 10
    L.line(t, 0, [dict(x=x, model="wing", hp=14, path="drop_in", speed=120, ai="Static_Attack5",
                       bullet=L.pat("rain_curtain")) for x in (100, 240, 380)], duration=8)
    t += 12
    L.enemy(t, 240, "cruiser", 140, path="hold_twice", bullet=L.pat("curtain_fall"), ai="Upwards_Out", speed=90)
    L.stream(t + 3, "cross_high_l", "arrow", 4, 3 + L.extra, gap=0.5, bullet=L.pat("aim_shot"), speed=170,
             ai="Rightwards_OutScene")
    t += 14
    L.row(t, [120, 360], "bomber", 40, path="hold_up", bullet=L.pat("accel_wall_double"), ai="Upwards_Out",
          speed=110)
    t += 10
    L.line(t, 2, [dict(x=240, model="ironclad", hp=120, path="drop_in", speed=90, ai="Static_Attack3",
                       bullet=L.pat("curtain_sway")),
                  dict(x=100, model="bomber", hp=40, path="drop_in_high", speed=100, ai="Swing_Attack5",
                       bullet=L.pat("accel_wall"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c1s5(L):
    """The warlord's fleet, then the warlord."""
    t = 3
    for side in ("dive_l", "dive_r"):
        L.stream(t, side, "arrow", 4, 4 + L.extra, bullet=L.pat("aim_burst3"), speed=180)
        t += 4
    L.row(t, [120, 360], "wing", 14, path="hold_up", bullet=L.pat("aim_layered"), ai="Upwards_Out", speed=140)
    t += 9
    L.stream(t, "loop_l", "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=210)
    L.stream(t + 2, "loop_r", "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=210)
    t += 8
    L.enemy(t, 240, "cruiser", 140, path="hold_up", bullet=L.pat("ring_lattice"), ai="Upwards_Out", speed=90)
    t += 10
    L.line(t, 1, [dict(x=120, model="crab", hp=50, path="drop_in", speed=110, ai="Swing_FaceToTarget_Attack3",
                       bullet=L.pat("aim_fan5")),
                  dict(x=360, model="crab", hp=50, path="drop_in", speed=110, ai="Swing_FaceToTarget_Attack3",
                       bullet=L.pat("aim_fan5"))])
    t += 4
    L.stream(t, "cross_l", "delta", 8, 4 + L.extra, gap=0.5, bullet=L.pat("aim_fan3"), speed=170,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "cross_r", "delta", 8, 4 + L.extra, gap=0.5, bullet=L.pat("aim_fan3"), speed=170,
             ai="Leftwards_OutScene")
    t += 9
    L.row(t, [120, 360], "bomber", 40, path="hold_up", bullet=L.pat("accel_wall"), ai="Upwards_Out", speed=110)
    t += 10
    t = boss_fight(L, t + 2, "warlord", 320, 420,
                   ["warlord_broadside", "warlord_curtain", "warlord_spiral", "warlord_broadside"],
                   "warlord_last_stand")
    L.finish(t, *GUNNER[L.background])


# -- chapter 2: over the clouds ---------------------------------------------------------------

def c2s1(L):
    """The turret field: pods that stop and turn the sky into rings and spirals."""
    t = 3
    L.stream(t, "swoop_l", "wisp", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_shot"), speed=200,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_r", "wisp", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_shot"), speed=200,
             ai="Leftwards_OutScene")
    t += 8
    L.row(t, [120, 360], "turret_pod", 20, path="hold_up", bullet=L.pat("spiral_cw"), ai="Upwards_Out", speed=130)
    t += 9
    L.line(t, 0, [dict(x=100, model="turret_pod", hp=20, path="drop_in", speed=120, ai="Static_FaceToTarget_Attack3",
                       bullet=L.pat("aim_fan3")),
                  dict(x=380, model="turret_pod", hp=20, path="drop_in", speed=120, ai="Static_Attack1",
                       bullet=L.pat("aim_shot"))], duration=6)
    t += 8
    L.stream(t, "snake", "wisp", 4, 5 + L.extra, gap=0.45, bullet=L.pat("aim_burst3"), speed=180)
    t += 8
    L.enemy(t, 240, "turret_pod", 24, path="hold_twice", bullet=L.pat("spiral_twin"), ai="Upwards_Out", speed=130,
            events=[switch_gun(4.0, L.pat("ring16"))])
    t += 12
    L.row(t, [100, 380], "interceptor", 10, path="dive_l", bullet=L.pat("aim_fan3"), speed=180)
    L.stream(t, "dive_r", "interceptor", 10, 3 + L.extra, bullet=L.pat("aim_fan3"), speed=180)
    t += 8
    L.row(t, [120, 240, 360], "turret_pod", 20, path="hold_up", bullet=L.pat("growing_ring"), ai="Upwards_Out",
          speed=130)
    t += 10
    L.line(t, 1, [dict(x=240, model="storm_gunship", hp=90, path="drop_in", speed=100, ai="Static_Attack5",
                       bullet=L.pat("spiral_reverse")),
                  dict(x=90, model="turret_pod", hp=20, path="drop_in_low", speed=120, ai="Static_Attack5",
                       bullet=L.pat("ring8")),
                  dict(x=390, model="turret_pod", hp=20, path="drop_in_low", speed=120, ai="Static_Attack5",
                       bullet=L.pat("ring8"))])
    t += 4
    L.stream(t, "arc_l", "wisp", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_shot"), speed=200)
    L.stream(t + 2, "arc_r", "wisp", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_shot"), speed=200)
    t += 8
    L.row(t, [140, 340], "turret_pod", 24, path="hold_up", bullet=L.pat("spiral_flower"), ai="Upwards_Out",
          speed=130)
    t += 10
    L.finish(t, *GUNNER[L.background])


def c2s2(L):
    """Laser drones: beams that stop where they point; read the drone's
    stop, then step out of its lane."""
    t = 3
    L.stream(t, "dive_l", "wisp", 4, 4 + L.extra, bullet=L.pat("aim_shot"), speed=190)
    t += 6
    for x, side in ((120, "laser_stop_l"), (360, "laser_stop_r")):
        L.enemy(t, x, "laser_drone", 18, path=side, bullet=L.pat("laser_beam"), ai="Upwards_Out", speed=130)
        t += 5
    L.stream(t, "cross_l", "interceptor", 10, 3 + L.extra, gap=0.5, bullet=L.pat("aim_fan3"), speed=170,
             ai="Rightwards_OutScene")
    t += 6
    L.row(t, [100, 380], "laser_drone", 18, path="hold_up", bullet=L.pat("laser_aimed"), ai="Upwards_Out",
          speed=130)
    t += 9
    L.enemy(t, 240, "laser_drone", 22, path="hold_up", bullet=L.pat("laser_sweep"), ai="Upwards_Out", speed=130)
    L.stream(t + 2, "swoop_l", "wisp", 4, 4 + L.extra, gap=0.4, bullet=L.pat("aim_shot"), speed=200,
             ai="Rightwards_OutScene")
    t += 10
    L.line(t, 1, [dict(x=240, model="storm_gunship", hp=90, path="drop_in", speed=100, ai="Swing_Attack3",
                       bullet=L.pat("laser_cross")),
                  dict(x=100, model="laser_drone", hp=18, path="drop_in_low", speed=120,
                       ai="Static_FaceToTarget_Attack5", bullet=L.pat("laser_aimed"))])
    t += 4
    for x in (80, 400, 160, 320):
        L.enemy(t, x, "laser_drone", 18, path="laser_stop_l" if x > 240 else "laser_stop_r",
                bullet=L.pat("laser_beam"), ai="Upwards_Out", speed=140)
        t += 3
    L.stream(t, "snake", "interceptor", 10, 4 + L.extra, gap=0.5, bullet=L.pat("aim_burst3"), speed=170)
    t += 8
    L.row(t, [120, 360], "laser_drone", 22, path="hold_twice", bullet=L.pat("laser_sweep"), ai="Upwards_Out",
          speed=130)
    t += 12
    L.line(t, 2, [dict(x=240, model="sky_carrier", hp=150, path="drop_in", speed=90, ai="Static_Attack5",
                       bullet=L.pat("laser_cross")),
                  dict(x=80, model="wisp", hp=4, path="drop_in_high", speed=120, ai="Swing_Attack3",
                       bullet=L.pat("aim_shot")),
                  dict(x=400, model="wisp", hp=4, path="drop_in_high", speed=120, ai="Swing_Attack3",
                       bullet=L.pat("aim_shot"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c2s3(L):
    """The minefield: mines drift down and burst, turners hunt the pilot;
    the leviathan rises from the cloud."""
    t = 3
    for xs in ((100, 240, 380), (170, 310), (80, 240, 400)):
        L.row(t, xs[:len(xs) + L.extra], "mine", 5, path="rush", bullet=L.pat("mine_burst"), speed=90)
        t += 5
    L.stream(t, "swoop_l", "wisp", 4, 4 + L.extra, gap=0.4, bullet=L.pat("homing_turn"), speed=190,
             ai="Rightwards_OutScene")
    t += 7
    L.row(t, [120, 360], "turret_pod", 20, path="hold_up", bullet=L.pat("column_turners"), ai="Upwards_Out",
          speed=130)
    t += 9
    for xs in ((60, 180, 300, 420), (120, 240, 360)):
        L.row(t, xs, "mine", 5, path="rush", bullet=L.pat("mine_burst"), speed=100)
        t += 4
    L.stream(t, "arc_r", "interceptor", 10, 3 + L.extra, gap=0.5, bullet=L.pat("drop_and_seek"), speed=170)
    t += 8
    L.line(t, 0, [dict(x=x, model="mine", hp=5, path="drop_in", speed=100, ai="Static_Attack3",
                       bullet=L.pat("mine_burst")) for x in (100, 240, 380)], duration=5)
    t += 8
    L.row(t, [120, 360], "storm_gunship", 70, path="hold_up", bullet=L.pat("slow_then_snipe"), ai="Upwards_Out",
          speed=110)
    t += 10
    L.row(t, [80, 200, 320, 440][:3 + L.extra], "mine", 5, path="rush", bullet=L.pat("mine_burst"), speed=110)
    t += 6
    t = midboss_fight(L, t + 2, "leviathan", 300, "leviathan_tide", "leviathan_maelstrom", "ring_bend_ccw",
                      escorts=[dict(x=90, model="mine", hp=5, path="drop_in_low", speed=100, ai="Static_Attack5",
                                    bullet=L.pat("mine_burst")),
                               dict(x=390, model="mine", hp=5, path="drop_in_low", speed=100, ai="Static_Attack5",
                                    bullet=L.pat("mine_burst"))])
    L.finish(t + 2, *GUNNER[L.background])


def c2s4(L):
    """Storm front: weaving fire, and a battle line of every kind: one that
    passes, one that waits, one till its own enemies are gone, one till the
    sky is empty."""
    t = 3
    L.stream(t, "dive_l", "wisp", 4, 4 + L.extra, bullet=L.pat("weave_stream"), speed=180)
    L.stream(t + 3, "dive_r", "wisp", 4, 4 + L.extra, bullet=L.pat("weave_stream"), speed=180)
    t += 9
    L.line(t, -1, [dict(x=x, model="interceptor", hp=10, path="hold_up", speed=140, ai="Upwards_Out",
                        bullet=L.pat("weave_fan")) for x in (120, 360)], name="passing_line")
    t += 8
    L.line(t, 0, [dict(x=x, model="turret_pod", hp=20, path="drop_in", speed=120,
                       ai="Static_FaceToTarget_Attack1", bullet=L.pat("aim_shot")) for x in (100, 240, 380)],
           duration=6, name="timed_line")
    t += 9
    L.stream(t, "swoop_l", "interceptor", 10, 4 + L.extra, gap=0.45, bullet=L.pat("weave_fan"), speed=180,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_r", "interceptor", 10, 4 + L.extra, gap=0.45, bullet=L.pat("weave_fan"), speed=180,
             ai="Leftwards_OutScene")
    t += 9
    L.line(t, 1, [dict(x=x, model="storm_gunship", hp=70, path="drop_in", speed=100, ai="Swing_FaceToTarget_Attack3",
                       bullet=L.pat("tailed_spread")) for x in (120, 360)], name="own_enemies_line")
    t += 4
    L.stream(t, "snake", "wisp", 4, 5 + L.extra, gap=0.45, bullet=L.pat("weave_stream"), speed=180)
    L.stream(t + 4, "arc_l", "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=200)
    L.stream(t + 5, "arc_r", "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=200)
    t += 10
    L.row(t, [120, 360], "storm_gunship", 70, path="hold_up", bullet=L.pat("color_cascade"), ai="Upwards_Out",
          speed=110)
    t += 9
    L.line(t, 2, [dict(x=240, model="sky_carrier", hp=150, path="drop_in", speed=90, ai="Static_FaceToTarget_Attack3",
                       bullet=L.pat("ghost_fan")),
                  dict(x=100, model="interceptor", hp=10, path="drop_in_low", speed=120, ai="Swing_FaceToTarget",
                       bullet=""),
                  dict(x=380, model="interceptor", hp=10, path="drop_in_low", speed=120, ai="Swing_FaceToTarget_Attack1",
                       bullet=L.pat("aim_shot"))], name="empty_sky_line")
    t += 6
    L.finish(t, *GUNNER[L.background])


def c2s5(L):
    """The stormcaller's escort, then the stormcaller."""
    t = 3
    L.stream(t, "swoop_l", "wisp", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_burst3"), speed=200,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_r", "wisp", 4, 5 + L.extra, gap=0.35, bullet=L.pat("aim_burst3"), speed=200,
             ai="Leftwards_OutScene")
    t += 8
    L.row(t, [120, 360], "laser_drone", 18, path="hold_up", bullet=L.pat("laser_aimed"), ai="Upwards_Out",
          speed=130)
    t += 9
    L.row(t, [100, 240, 380], "turret_pod", 20, path="hold_up", bullet=L.pat("ring_bend_ccw"), ai="Upwards_Out",
          speed=130)
    t += 9
    L.stream(t, "arc_l", "interceptor", 10, 4 + L.extra, gap=0.45, bullet=L.pat("weave_fan"), speed=180)
    L.stream(t + 2, "arc_r", "interceptor", 10, 4 + L.extra, gap=0.45, bullet=L.pat("weave_fan"), speed=180)
    t += 8
    L.line(t, 1, [dict(x=240, model="sky_carrier", hp=130, path="drop_in", speed=90, ai="Static_Attack3",
                       bullet=L.pat("spiral_double_helix"))])
    t += 4
    L.row(t, [80, 200, 320, 440][:3 + L.extra], "mine", 5, path="rush", bullet=L.pat("mine_burst"), speed=100)
    t += 7
    t = boss_fight(L, t + 2, "stormcaller", 380, 480,
                   ["stormcaller_gale", "stormcaller_lightning", "stormcaller_eye", "stormcaller_gale"],
                   "stormcaller_last_stand")
    L.finish(t, *GUNNER[L.background])


# -- chapter 3: the fortress -------------------------------------------------------------------

def c3s1(L):
    """The fortress gate: turrets dug in on the walls, raiders rushing past."""
    t = 3
    L.row(t, [120, 360], "raider", 5, path="rush", bullet=L.pat("aim_shot"), speed=220)
    t += 4
    L.row(t, [80, 240, 400], "raider", 5, path="rush", bullet=L.pat("aim_burst3"), speed=220)
    t += 5
    L.line(t, 0, [dict(x=x, model="fort_turret", hp=28, path="drop_in", speed=120,
                       ai="Static_FaceToTarget_Attack3", bullet=L.pat("aim_fan5")) for x in (110, 370)],
           duration=6)
    t += 9
    L.stream(t, "dive_l", "raider", 5, 4 + L.extra, bullet=L.pat("aim_shot"), speed=200)
    L.stream(t + 2, "dive_r", "raider", 5, 4 + L.extra, bullet=L.pat("aim_shot"), speed=200)
    t += 8
    L.row(t, [120, 360], "fort_turret", 28, path="hold_twice", bullet=L.pat("aim_layered"), ai="Upwards_Out",
          speed=120)
    t += 11
    L.line(t, 1, [dict(x=x, model="fort_turret", hp=28, path="drop_in", speed=120, ai="Static_FaceToTarget_Attack1",
                       bullet=L.pat("aim_shot")) for x in (90, 240, 390)])
    t += 4
    L.stream(t, "swoop_l", "spear", 12, 3 + L.extra, gap=0.5, bullet=L.pat("aim_twin_fans"), speed=180,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_r", "spear", 12, 3 + L.extra, gap=0.5, bullet=L.pat("aim_twin_fans"), speed=180,
             ai="Leftwards_OutScene")
    t += 9
    L.row(t, [140, 340], "heavy_bomber", 50, path="hold_up", bullet=L.pat("bomber_carpet"), ai="Upwards_Out",
          speed=110)
    t += 10
    L.line(t, 2, [dict(x=240, model="siege_gunship", hp=120, path="drop_in", speed=90, ai="Static_Attack3",
                       bullet=L.pat("cross_spin")),
                  dict(x=90, model="fort_turret", hp=28, path="drop_in_low", speed=120, ai="Static_FaceToTarget_Attack5",
                       bullet=L.pat("aim_fan5")),
                  dict(x=390, model="fort_turret", hp=28, path="drop_in_low", speed=120,
                       ai="Static_FaceToTarget_Attack5", bullet=L.pat("aim_fan5"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c3s2(L):
    """Lance alley: streaks, snipers and comets, fast fire from fast craft."""
    t = 3
    L.stream(t, "cross_l", "raider", 5, 4 + L.extra, gap=0.4, bullet=L.pat("sniper"), speed=200,
             ai="Rightwards_OutScene")
    t += 6
    L.row(t, [120, 360], "spear", 12, path="hold_up", bullet=L.pat("streak_needles"), ai="Upwards_Out", speed=150)
    t += 9
    L.stream(t, "snake", "raider", 5, 5 + L.extra, gap=0.45, bullet=L.pat("tailed_comets"), speed=190)
    t += 8
    L.row(t, [100, 380], "spear", 12, path="hold_twice", bullet=L.pat("aim_accel_needles"), ai="Upwards_Out",
          speed=150, events=[switch_gun(4.0, L.pat("streak_needles")), change_speed(5.0, 240)])
    t += 11
    L.stream(t, "swoop_low_l", "spear", 12, 3 + L.extra, gap=0.5, bullet=L.pat("streak_needles"), speed=190,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_low_r", "spear", 12, 3 + L.extra, gap=0.5, bullet=L.pat("streak_needles"), speed=190,
             ai="Leftwards_OutScene")
    t += 9
    L.line(t, 1, [dict(x=x, model="siege_gunship", hp=100, path="drop_in", speed=100, ai="Swing_Attack5",
                       bullet=L.pat("tailed_comets")) for x in (120, 360)])
    t += 4
    L.row(t, [80, 240, 400], "raider", 5, path="rush", bullet=L.pat("sniper"), speed=240)
    t += 5
    L.row(t, [120, 360], "heavy_bomber", 50, path="hold_up", bullet=L.pat("moving_spray"), ai="Upwards_Out",
          speed=110)
    t += 10
    L.stream(t, "loop_l", "raider", 5, 5 + L.extra, gap=0.35, bullet=L.pat("aim_burst3"), speed=210,
             ai="Rightwards_OutScene")
    L.stream(t + 2, "loop_r", "raider", 5, 5 + L.extra, gap=0.35, bullet=L.pat("aim_burst3"), speed=210,
             ai="Leftwards_OutScene")
    t += 9
    L.line(t, 2, [dict(x=240, model="dread_carrier", hp=160, path="drop_in", speed=90,
                       ai="Static_FaceToTarget_Attack3", bullet=L.pat("tailed_spread")),
                  dict(x=90, model="spear", hp=12, path="drop_in_low", speed=120, ai="Swing_Attack3",
                       bullet=L.pat("streak_needles"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c3s3(L):
    """The bastion's walls: shield orbs soak fire in front of laser turrets."""
    t = 3
    L.line(t, 1, [dict(x=x, model="shield_orb", hp=30, path="drop_in_high", speed=120, ai="Static")
                  for x in (140, 340)] +
           [dict(x=240, model="laser_turret", hp=30, path="drop_in", speed=110, ai="Static_Attack3",
                 bullet=L.pat("laser_beam"))])
    t += 4
    L.stream(t, "dive_l", "raider", 5, 4 + L.extra, bullet=L.pat("aim_shot"), speed=200)
    L.stream(t + 2, "dive_r", "raider", 5, 4 + L.extra, bullet=L.pat("aim_shot"), speed=200)
    t += 8
    for x, side in ((120, "laser_stop_l"), (360, "laser_stop_r"), (240, "laser_stop_l")):
        L.enemy(t, x, "laser_turret", 26, path=side, bullet=L.pat("laser_aimed"), ai="Upwards_Out", speed=130)
        t += 4
    L.line(t, 0, [dict(x=x, model="shield_orb", hp=30, path="drop_in", speed=110, ai="Swing_Attack5",
                       bullet=L.pat("ring8")) for x in (120, 360)], duration=6)
    t += 9
    L.row(t, [120, 360], "laser_turret", 26, path="hold_up", bullet=L.pat("laser_cross"), ai="Upwards_Out",
          speed=130)
    t += 9
    L.stream(t, "arc_l", "swarmer", 3, 8 + 2 * L.extra, gap=0.25, speed=220)
    L.stream(t + 1, "arc_r", "swarmer", 3, 8 + 2 * L.extra, gap=0.25, speed=220)
    t += 7
    L.row(t, [140, 340], "spear", 12, path="hold_up", bullet=L.pat("ring_stop_aim"), ai="Upwards_Out", speed=150)
    t += 9
    t = midboss_fight(L, t + 2, "bastion", 340, "bastion_siege", "bastion_beams", "ring_stop_aim",
                      escorts=[dict(x=x, model="shield_orb", hp=30, path="drop_in_low", speed=110, ai="Swing")
                               for x in (110, 370)])
    L.finish(t + 2, *GUNNER[L.background])


def c3s4(L):
    """The gauntlet: the fortress throws everything it has, all at once."""
    t = 3
    L.stream(t, "loop_l", "raider", 5, 5 + L.extra, gap=0.35, bullet=L.pat("aim_burst3"), speed=210,
             ai="Rightwards_OutScene")
    L.stream(t + 1, "loop_r", "swarmer", 3, 6 + 2 * L.extra, gap=0.3, speed=210)
    t += 8
    L.row(t, [120, 360], "heavy_bomber", 50, path="hold_up", bullet=L.pat("accel_wall_double"), ai="Upwards_Out",
          speed=110)
    t += 10
    L.enemy(t, 240, "siege_gunship", 100, path="hold_twice", bullet=L.pat("spiral_double_helix"), ai="Upwards_Out",
            speed=110)
    L.stream(t + 4, "cross_high_l", "spear", 12, 3 + L.extra, gap=0.5, bullet=L.pat("streak_needles"), speed=180,
             ai="Rightwards_OutScene")
    t += 14
    L.line(t, 1, [dict(x=x, model="fort_turret", hp=28, path="drop_in", speed=120,
                       ai="Static_FaceToTarget_Attack3", bullet=L.pat("homing_turn")) for x in (100, 380)] +
           [dict(x=240, model="laser_turret", hp=30, path="drop_in_high", speed=110, ai="Static_Attack3",
                 bullet=L.pat("laser_sweep"))])
    t += 4
    L.row(t, [120, 360], "siege_gunship", 100, path="hold_up", bullet=L.pat("curtain_sway"), ai="Upwards_Out",
          speed=110)
    t += 10
    L.stream(t, "figure8", "raider", 5, 6 + L.extra, gap=0.45, bullet=L.pat("aim_shot"), speed=200)
    t += 9
    L.enemy(t, 240, "dread_carrier", 160, path="hold_up", bullet=L.pat("color_cascade"), ai="Upwards_Out",
            speed=90)
    t += 10
    L.line(t, 2, [dict(x=240, model="dread_carrier", hp=180, path="drop_in", speed=90, ai="Swing_FaceToTarget_Attack5",
                       bullet=L.pat("ring_lattice")),
                  dict(x=90, model="heavy_bomber", hp=50, path="drop_in_low", speed=100, ai="Static_Attack5",
                       bullet=L.pat("accel_wall")),
                  dict(x=390, model="heavy_bomber", hp=50, path="drop_in_low", speed=100, ai="Static_Attack5",
                       bullet=L.pat("accel_wall"))])
    t += 6
    L.finish(t, *GUNNER[L.background])


def c3s5(L):
    """The overlord's guard, then the overlord."""
    t = 3
    L.row(t, [80, 240, 400], "raider", 5, path="rush", bullet=L.pat("sniper"), speed=230)
    t += 5
    L.row(t, [120, 360], "fort_turret", 28, path="hold_up", bullet=L.pat("growing_fan"), ai="Upwards_Out",
          speed=120)
    t += 9
    L.stream(t, "swoop_l", "spear", 12, 4 + L.extra, gap=0.45, bullet=L.pat("streak_needles"), speed=190,
             ai="Rightwards_OutScene")
    L.stream(t + 3, "swoop_r", "spear", 12, 4 + L.extra, gap=0.45, bullet=L.pat("streak_needles"), speed=190,
             ai="Leftwards_OutScene")
    t += 9
    L.row(t, [120, 360], "laser_turret", 26, path="hold_up", bullet=L.pat("laser_sweep"), ai="Upwards_Out",
          speed=130)
    t += 9
    L.line(t, 1, [dict(x=240, model="siege_gunship", hp=110, path="drop_in", speed=100, ai="Swing_Attack3",
                       bullet=L.pat("spiral_flower")),
                  dict(x=100, model="shield_orb", hp=30, path="drop_in_low", speed=110, ai="Static_FaceToTarget"),
                  dict(x=380, model="shield_orb", hp=30, path="drop_in_low", speed=110, ai="Static_FaceToTarget")])
    t += 4
    L.stream(t, "arc_l", "swarmer", 3, 8 + 2 * L.extra, gap=0.25, speed=220)
    L.stream(t + 1, "arc_r", "swarmer", 3, 8 + 2 * L.extra, gap=0.25, speed=220)
    t += 8
    t = boss_fight(L, t + 2, "overlord", 440, 560,
                   ["overlord_fortress", "overlord_judgement", "overlord_cataclysm", "overlord_fortress"],
                   "overlord_last_stand")
    L.finish(t, *GUNNER[L.background])


# chapter -> its background, camera speed, scroll speed, pace (seconds of
# play per second of a design's timeline), and its five designs with their
# tunings. A tuning's stretch lengthens its stage's way between the battle
# lines (the pace times the stretch), so that a stage lasts 3 to 4 minutes
# on easy and the camera scrolls for most of it; the boss stages stretch
# less, their fights being long already.
CHAPTERS = [
    (SPACE, 40, 60, 1.4, [(c1s1, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), stretch=1.43)),
                     (c1s2, Tuning((1, 1.36, 1.9), (0, 1, 2), (0, 1, 2), stretch=1.41)),
                     (c1s3, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), stretch=1.52)),
                     (c1s4, Tuning((1, 1.72, 2.44), (0, 0, 1), (0, 1, 2), ambush=(0, 6, 5), stretch=1.44)),
                     (c1s5, Tuning((1, 1.54, 2.26), (0, 1, 2), (0, 1, 2), stretch=1.35))]),
    (CLOUDS, 45, 80, 1.4, [(c2s1, Tuning((1, 1.45, 1.9), (0, 1, 2), (0, 1, 2), stretch=1.52)),
                      (c2s2, Tuning((1, 1.54, 2.08), (0, 1, 1), (0, 1, 2), stretch=1.46)),
                      (c2s3, Tuning((1, 1.36, 1.72), (0, 1, 2), (0, 1, 2), stretch=1.7)),
                      (c2s4, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), ambush=(0, 5, 4), stretch=1.7)),
                      (c2s5, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), ambush=(0, 6, 5), stretch=1.6))]),
    (FORTRESS, 50, 90, 1.35, [(c3s1, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), ambush=(0, 4, 3), stretch=1.7)),
                        (c3s2, Tuning((1, 1.36, 1.9), (0, 1, 2), (0, 1, 2), ambush=(0, 6, 4), stretch=1.43)),
                        (c3s3, Tuning((1, 1.54, 2.08), (0, 1, 1), (0, 1, 2), ambush=(0, 26, 0), stretch=1.7)),
                        (c3s4, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), ambush=(0, 11, 10), stretch=1.6)),
                        (c3s5, Tuning((1, 1.54, 2.08), (0, 1, 2), (0, 1, 2), ambush=(0, 6, 6), stretch=1.2))]),
]
