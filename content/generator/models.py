"""The enemy roster. Pictures and their sizes are the sheet's (the enemy
picture roster shared with the art pipeline); guns and hit rectangles are
in editor axes from the picture's centre, y pointing down, which is the
nose of a picture drawn facing down (base angle 90)."""

# name, picture, (w, h), description, guns, hit rectangles (x, y, w, h),
# die effect, score, money
ROSTER = [
    # chapter 1: the outer fleet
    ("arrow", "enemy_01.png", (44, 44), "chapter 1 dart: fast, fragile, one gun", [(0, 16)],
     [(-15, -15, 30, 30)], 0, 2, 2),
    ("delta", "enemy_02.png", (52, 50), "chapter 1 delta fighter", [(0, 20)], [(-19, -18, 38, 36)], 0, 4, 2),
    ("wing", "enemy_03.png", (60, 58), "chapter 1 straight-wing fighter, wing guns", [(-20, 8), (20, 8)],
     [(-24, -20, 48, 40)], 0, 4, 4),
    ("saucer", "enemy_04.png", (64, 64), "chapter 1 saucer: one gun at its hub", [(0, 0)],
     [(-24, -24, 48, 48)], 1, 6, 4),
    ("bomber", "enemy_05.png", (84, 80), "chapter 1 bomber: two wing guns and a nose gun",
     [(-26, 14), (26, 14), (0, 32)], [(-34, -30, 68, 60)], 1, 8, 6),
    ("crab", "enemy_06.png", (96, 90), "chapter 1 forward-swept gunship", [(-34, 28), (34, 28), (0, 20)],
     [(-38, -32, 76, 64)], 1, 10, 8),
    ("ironclad", "enemy_07.png", (120, 110), "chapter 1 heavy gunship", [(-40, 26), (40, 26), (0, 44)],
     [(-48, -40, 96, 80)], 1, 14, 10),
    ("cruiser", "enemy_08.png", (150, 140), "chapter 1 cruiser: three batteries", [(-54, 30), (54, 30), (0, 60)],
     [(-60, -54, 120, 108)], 2, 20, 14),
    # chapter 2: over the clouds
    ("wisp", "enemy_09.png", (46, 46), "chapter 2 small fighter", [(0, 17)], [(-16, -16, 32, 32)], 0, 2, 2),
    ("interceptor", "enemy_10.png", (54, 52), "chapter 2 interceptor, twin guns", [(-10, 18), (10, 18)],
     [(-20, -18, 40, 36)], 0, 4, 2),
    ("turret_pod", "enemy_11.png", (64, 64), "chapter 2 turret pod: round body, one barrel", [(0, 22)],
     [(-24, -24, 48, 48)], 1, 6, 4),
    ("laser_drone", "enemy_12.png", (72, 68), "chapter 2 laser drone: a beam gun under its hub", [(0, 26)],
     [(-26, -24, 52, 48)], 1, 6, 6),
    ("storm_gunship", "enemy_13.png", (96, 88), "chapter 2 gunship", [(-30, 24), (30, 24), (0, 36)],
     [(-38, -32, 76, 64)], 1, 12, 8),
    ("sky_carrier", "enemy_14.png", (140, 130), "chapter 2 carrier: launch bays either side",
     [(-50, 20), (50, 20), (0, 54)], [(-56, -50, 112, 100)], 2, 18, 14),
    ("mine", "enemy_15.png", (40, 40), "chapter 2 mine: bursts into a ring", [(0, 0)], [(-14, -14, 28, 28)],
     0, 2, 2),
    # chapter 3: the fortress
    ("raider", "enemy_16.png", (48, 48), "chapter 3 small fighter", [(0, 18)], [(-17, -17, 34, 34)], 0, 2, 2),
    ("spear", "enemy_17.png", (58, 56), "chapter 3 heavy interceptor", [(-12, 20), (12, 20)],
     [(-22, -20, 44, 40)], 0, 4, 4),
    ("fort_turret", "enemy_18.png", (70, 70), "chapter 3 fortress turret", [(0, 24)], [(-27, -27, 54, 54)],
     1, 8, 6),
    ("laser_turret", "enemy_19.png", (80, 80), "chapter 3 laser turret", [(0, 30)], [(-30, -30, 60, 60)],
     1, 8, 6),
    ("siege_gunship", "enemy_20.png", (104, 96), "chapter 3 gunship", [(-36, 26), (36, 26), (0, 40)],
     [(-42, -36, 84, 72)], 1, 14, 10),
    ("dread_carrier", "enemy_21.png", (150, 140), "chapter 3 carrier", [(-56, 30), (56, 30), (0, 62)],
     [(-60, -54, 120, 108)], 2, 20, 16),
    ("swarmer", "enemy_22.png", (36, 36), "swarm drone of every chapter: no gun, flies in flocks", [],
     [(-13, -13, 26, 26)], 0, 2, 2),
    ("shield_orb", "enemy_23.png", (60, 60), "shield orb: soaks fire, rings when it bursts", [(0, 0)],
     [(-22, -22, 44, 44)], 1, 6, 6),
    ("heavy_bomber", "enemy_24.png", (88, 84), "chapter 3 bomber", [(-28, 16), (28, 16), (0, 34)],
     [(-34, -30, 68, 60)], 1, 10, 8),
    # mid-bosses and bosses
    ("hornet", "midboss_01.png", (180, 150), "chapter 1 mid-boss", [(-60, 30), (60, 30), (0, 56)],
     [(-70, -56, 140, 112)], 2, 30, 24),
    ("leviathan", "midboss_02.png", (200, 170), "chapter 2 mid-boss", [(-70, 36), (70, 36), (0, 64)],
     [(-78, -64, 156, 128)], 2, 34, 28),
    ("bastion", "midboss_03.png", (220, 180), "chapter 3 mid-boss", [(-80, 40), (80, 40), (0, 70)],
     [(-86, -68, 172, 136)], 2, 38, 32),
    ("warlord", "boss_01.png", (260, 200), "chapter 1 boss", [(-90, 40), (90, 40), (0, 80)],
     [(-100, -76, 200, 152)], 2, 60, 50),
    ("stormcaller", "boss_02.png", (320, 240), "chapter 2 boss", [(-110, 50), (110, 50), (0, 96)],
     [(-124, -90, 248, 180)], 2, 70, 60),
    ("overlord", "boss_03.png", (360, 280), "chapter 3 boss", [(-130, 60), (130, 60), (0, 110)],
     [(-140, -106, 280, 212)], 2, 80, 70),
]

BOSS_PICTURES = ("boss_01.png", "boss_02.png", "boss_03.png")


def models():
    out = []
    for name, picture, size, desc, guns, rects, effect, score, money in ROSTER:
        w, h = size
        for x, y, rw, rh in rects:
            assert -w / 2 <= x and x + rw <= w / 2 and -h / 2 <= y and y + rh <= h / 2, name
        out.append({
            "name": name, "desc": desc, "textureName": picture, "textureBaseAngle": 90,
            "tag": 1 if picture in BOSS_PICTURES else 0,
            "property": {"die_effect": str(effect), "add_score": str(score), "drop_money": str(money)},
            "shootPoints": [list(g) for g in guns], "collideRects": [list(r) for r in rects]})
    return out


def _entry(name):
    for entry in ROSTER:
        if entry[0] == name:
            return entry
    raise KeyError(name)


def star_fields(name):
    """The model's own (add_score, drop_money): stars times two."""
    entry = _entry(name)
    return entry[7], entry[8]


def hittable(name):
    return bool(_entry(name)[5])


def placement_stars(obj):
    """(score stars, money stars) an enemy placement drops: its own property
    where it has one (a harder stage's), else its model's."""
    score, money = star_fields(obj["modelName"])
    own = obj.get("property", {})
    score, money = int(own.get("add_score", score)), int(own.get("drop_money", money))
    return (score // 2, money // 2) if hittable(obj["modelName"]) else (0, 0)


def score_stars(name):
    """Blue stars an enemy of this model drops (each worth 2000 points);
    an enemy that cannot be hit drops none."""
    entry = _entry(name)
    return entry[7] // 2 if entry[5] else 0


def money_stars(name):
    """Yellow stars an enemy of this model drops (each worth 20 money)."""
    entry = _entry(name)
    return entry[8] // 2 if entry[5] else 0
