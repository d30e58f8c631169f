"""Prices and medal costs of the fighter catalogue, scaled to what the
stages pay: a player who clears every stage at every difficulty with most
of its stars can buy the whole catalogue, the starting 60000 buys the first
upgrades, and the second and third fighters come within reach at the end of
the first and of the second chapter. Only "price" and "medal" are written;
everything else in HeroDatas.plist is hand-made."""
import plistlib

import models

STAR_MONEY = 20
AWARD_SHARE = 0.25  # the result screen adds a quarter of the score as money
PLAYED_SHARE = 0.7  # a good run catches about this share of the stars
# The money of one good run of every stage when the prices were set. Prices
# are fixed to it rather than following every change of a stage (menus and
# their scripted tests count on them); the generator says when the stages'
# pay has drifted far from it, time to set it again.
CATALOGUE_INCOME = 1655000
DRIFT = 0.25

# (price weight, medal cost) of levels 0 (buying) to 3 (the last upgrade).
WEAPONS = {
    "main-weapons": {
        "mw1": [(0, 0), (20, 1), (50, 2), (100, 3)],
        "mw2": [(120, 4), (60, 2), (120, 4), (200, 6)],
        "mw3": [(300, 8), (120, 4), (220, 6), (350, 9)],
    },
    "secondary-weapons": {
        "sw1": [(0, 0), (15, 1), (35, 1), (70, 2)],
        "sw2": [(40, 1), (25, 1), (50, 2), (90, 3)],
        "sw3": [(70, 2), (35, 1), (70, 2), (120, 3)],
        "sw4": [(110, 3), (50, 2), (90, 3), (150, 4)],
        "sw5": [(160, 5), (70, 2), (120, 3), (200, 5)],
        "sw6": [(220, 6), (90, 3), (160, 4), (260, 6)],
    },
}


def stage_income(level_json, max_score):
    money_stars = sum(models.money_stars(o["modelName"]) for o in level_json["objects"] if o["type"] == 0)
    return PLAYED_SHARE * (max_score * AWARD_SHARE + money_stars * STAR_MONEY)


def drift_warning(income):
    """A line when the stages pay far from what the prices were set to."""
    if abs(income - CATALOGUE_INCOME) > DRIFT * CATALOGUE_INCOME:
        return "economy: the stages pay %d in one good run, the prices were set for %d" % (income, CATALOGUE_INCOME)
    return ""


def hero_datas(path, income=CATALOGUE_INCOME):
    """HeroDatas.plist with its prices scaled so that the catalogue costs
    what `income` (the money of one good run of every stage) brings."""
    with open(path, "rb") as f:
        data = plistlib.load(f)
    weight = sum(p for group in WEAPONS.values() for levels in group.values() for p, _ in levels)
    scale = income / weight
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
