"""Prices and medal costs of the fighter catalogue, set against what the
casual player (docs/autopilot.md) earns: one pass over the 45 slots affords
every fighter and guarder, the whole shop at full level needs more than one
pass and less than two. Only "price" and "medal" are written; everything else
in HeroDatas.plist is hand-made. scripts/balance measures the income and the
shop's curve (docs/balance.md)."""
import os
import plistlib

import models

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.relpath(os.path.join(HERE, "economy.py"), os.path.dirname(os.path.dirname(HERE)))

STAR_MONEY = 20
AWARD_SHARE = 0.25  # the result screen adds a quarter of the score as money
# The share of a stage's stars (and so of its award) a casual run brings home,
# easy / normal / hard, as scripts/balance measured it over seeds 1 to 10: the
# casual player loses most hard stages early. Set anew when the stages change;
# balance flags an estimate more than 10% off.
CASUAL_SHARE = (0.578, 0.248, 0.0411)
# The whole shop at full level, in money: one casual pass brings about 1.86 M
# (1.92 M with the starting money), two about 3.77 M; the prices were set
# when a pass brought 1.50 M, before the stages grew longer. Prices are fixed to it
# rather than following every change of a stage (menus and their scripted
# tests count on them); the generator says when the estimated pay has drifted
# far from the pass income it was set for.
WHOLE_SHOP = 2600000
CASUAL_PASS_INCOME = 1500000
DRIFT = 0.25

# (price weight, medal cost) of levels 0 (buying) to 3 (the last upgrade). No
# level costs less than the one before it. The medals add up to 47 (a casual
# pass earns about 53, two about 57); buying every fighter and guarder takes 8.
WEAPONS = {
    "main-weapons": {
        "mw1": [(0, 0), (20, 1), (40, 1), (70, 2)],
        "mw2": [(60, 1), (70, 1), (100, 2), (150, 2)],
        "mw3": [(120, 2), (130, 2), (170, 2), (230, 3)],
    },
    "secondary-weapons": {
        "sw1": [(0, 0), (15, 0), (30, 1), (50, 1)],
        "sw2": [(30, 1), (35, 1), (50, 1), (80, 1)],
        "sw3": [(45, 1), (50, 1), (70, 1), (100, 1)],
        "sw4": [(60, 1), (65, 1), (90, 1), (120, 2)],
        "sw5": [(80, 1), (85, 1), (110, 2), (150, 2)],
        "sw6": [(100, 1), (105, 2), (140, 2), (190, 2)],
    },
}


class RuleError(Exception):
    """A generator source that breaks a rule of the catalogues: the message
    names the file and the field."""


def check_weapons(weapons=WEAPONS):
    """Every level of every weapon: weights and medals of 0 or more, no
    price weight below the level before it."""
    for group, entries in weapons.items():
        for name, levels in entries.items():
            for k, (price, medal) in enumerate(levels):
                where = "%s: WEAPONS %s %s level %d" % (SOURCE, group, name, k)
                if price < 0 or medal < 0:
                    raise RuleError("%s: price weight %s and medal %s must be 0 or more" % (where, price, medal))
                if k and price < levels[k - 1][0]:
                    raise RuleError("%s: price weight %s is below level %d's %s" % (where, price, k - 1,
                                                                                   levels[k - 1][0]))


def stage_income(level_json, max_score, difficulty):
    """What a casual run of the stage brings: its share of the stars' money
    and of the award for their score."""
    money_stars = sum(models.placement_stars(o)[1] for o in level_json["objects"] if o["type"] == 0)
    return CASUAL_SHARE[difficulty] * (max_score * AWARD_SHARE + money_stars * STAR_MONEY)


def drift_warning(income):
    """A line when the stages pay far from what the prices were set to."""
    if abs(income - CASUAL_PASS_INCOME) > DRIFT * CASUAL_PASS_INCOME:
        return "economy: a casual pass is estimated at %d, the prices were set for %d" % (income, CASUAL_PASS_INCOME)
    return ""


def hero_datas(path, whole=WHOLE_SHOP):
    """HeroDatas.plist with its prices scaled so that the whole catalogue
    costs `whole`."""
    check_weapons()
    with open(path, "rb") as f:
        data = plistlib.load(f)
    weight = sum(p for group in WEAPONS.values() for levels in group.values() for p, _ in levels)
    scale = whole / weight
    for group, weapons in WEAPONS.items():
        for name, levels in weapons.items():
            for entry, (price, medal) in zip(data[group][name], levels):
                entry["price"] = int(round(price * scale / 1000.0)) * 1000
                entry["medal"] = medal
    text = plistlib.dumps(data, sort_keys=False).decode()
    lines = []
    for line in text.splitlines():
        stripped = line.lstrip("\t")
        lines.append("    " * (len(line) - len(stripped)) + stripped)
    return "\n".join(lines) + "\n"
