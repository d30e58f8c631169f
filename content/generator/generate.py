#!/usr/bin/env python3
"""Writes the game's content sources from the designs in this folder:

  content/editor/models.json, patterns.json, traces.json  (the project)
  content/editor/levels/c<C>s<S>_<difficulty>.json        (45 levels)
  content/static/stage.plist, chapter.plist               (the catalogue)
  content/static/HeroDatas.plist                         (its prices and medal costs)

Only the game's content: the tools' fixture content lives with the tests
(tests/fixtures/editor/). Run it after changing
a design; `--check` only compares and fails when a written file would
change, so the committed sources always match their generator.

    python3 content/generator/generate.py [--check]
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import designs  # noqa: E402
import economy  # noqa: E402
import models  # noqa: E402
import patterns  # noqa: E402
import traces  # noqa: E402
from level import DIFFICULTIES, Level  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
EDITOR = os.path.join(ROOT, "content", "editor")
STATIC = os.path.join(ROOT, "content", "static")
STAR_SCORE = 2000
# The editor's design space, in which the motion paths are drawn.
TRACE_WIDTH, TRACE_HEIGHT = 480, 800
# Medal thresholds as shares of the stage's whole score, easy / normal / hard:
# the first is within a casual player's reach on every easy stage and on most
# normal ones (it loses most normal and hard stages before their end), the
# third needs most of the stars.
MEDAL_SHARES = ((0.20, 0.45, 0.80), (0.10, 0.30, 0.70), (0.05, 0.25, 0.65))


def check_medal_shares(shares=MEDAL_SHARES):
    """Three thresholds a difficulty, rising, above 0 and at most the whole score."""
    for d, row in enumerate(shares):
        where = "content/generator/generate.py: MEDAL_SHARES %s" % DIFFICULTIES[d]
        if len(row) != 3:
            raise economy.RuleError("%s: %d medal scores, not 3" % (where, len(row)))
        for k, share in enumerate(row):
            if not 0 < share <= 1 or (k and share <= row[k - 1]):
                raise economy.RuleError("%s: score-%d share %s does not rise above %s (up to 1)"
                                        % (where, k + 1, share, row[k - 1] if k else 0))


# No motion path may carry more than this share of the game's placements, so
# that the stages' filler does not fly one shape everywhere.
PATH_SHARE_MAX = 0.10


def check_path_shares(objects):
    """`objects`: every placement and battle line of the game's levels."""
    placed = [o.get("traceName", "") for o in objects if o["type"] == 0]
    counts = {}
    for name in placed:
        if name:
            counts[name] = counts.get(name, 0) + 1
    for name in sorted(counts, key=lambda n: (-counts[n], n)):
        share = counts[name] / len(placed)
        if share > PATH_SHARE_MAX:
            raise economy.RuleError("content/generator/designs.py: path %s carries %.1f%% of the %d placements "
                                    "(at most %d%%)" % (name, 100 * share, len(placed), round(100 * PATH_SHARE_MAX)))
        return


class PatternUse:
    """The library's patterns at level 0, plus every variant a level uses."""

    def __init__(self):
        self.used = {}

    @staticmethod
    def variant_name(name, level):
        return name if level == 0 else "%s_d%d" % (name, level)

    def use(self, name, level):
        if name not in patterns.LIBRARY:
            raise KeyError("no pattern " + name)
        full = self.variant_name(name, level)
        self.used[full] = (name, level)
        return full

    def use_full(self, full):
        """A pattern named as the project names it (NAME or NAME_dN)."""
        base, _, level = full.rpartition("_d")
        if base in patterns.LIBRARY and level.isdigit():
            return self.use(base, int(level))
        return self.use(full, 0)

    def base_used(self, name):
        return name in self.used

    def danmakus(self):
        """The patterns the levels fire: the base ones in the library's order,
        then the harder variants (a pattern no level fires is left out)."""
        out = [{"name": name, "bulletModels": fn(0)} for name, fn in patterns.LIBRARY.items() if name in self.used]
        for full, (name, level) in sorted(self.used.items()):
            if level:
                out.append({"name": full, "bulletModels": patterns.LIBRARY[name](level)})
        return out


def stage_name(chapter, stage, difficulty):
    return "chapter%d-stage%d-%s" % (chapter + 1, stage + 1, DIFFICULTIES[difficulty])


def level_file(chapter, stage, difficulty):
    return "c%ds%d_%s" % (chapter + 1, stage + 1, DIFFICULTIES[difficulty])


def max_score(level):
    stars = sum(models.placement_stars(o)[0] for o in level.objects if o["type"] == 0)
    return stars * STAR_SCORE


def build_levels(use):
    levels = []
    for c, (background, camera, scroll, pace, stage_designs) in enumerate(designs.CHAPTERS):
        for s, (design, tuning) in enumerate(stage_designs):
            for d in range(3):
                L = Level(level_file(c, s, d), design.__doc__.strip().split("\n")[0], background, camera, scroll,
                          d, tuning, use, pace * tuning.stretch)
                L.title_doc = design.__doc__.strip()
                design(L)
                levels.append(((c, s, d), L))
    return levels


def stage_plist(levels):
    rows = []
    for (c, s, d), L in levels:
        top = max_score(L)
        medals = [max(STAR_SCORE, int(top * share) // STAR_SCORE * STAR_SCORE) for share in MEDAL_SHARES[d]]
        rows.append("""    <dict>
        <key>name</key>
        <string>%s</string>
        <key>file-path</key>
        <string>stage/%s.lvl</string>
        <key>max-score</key>
        <string>%d</string>
        <key>score-1</key>
        <string>%d</string>
        <key>score-2</key>
        <string>%d</string>
        <key>score-3</key>
        <string>%d</string>
    </dict>
""" % (stage_name(c, s, d), L.name, top, medals[0], medals[1], medals[2]))
    return plist("<array>\n" + "".join(rows) + "</array>")


def chapter_plist():
    out = ["<array>"]
    for c in range(3):
        out.append("    <array>")
        for d in range(3):
            out.append("        <array>")
            out.extend("            <string>%s</string>" % stage_name(c, s, d) for s in range(5))
            out.append("        </array>")
        out.append("    </array>")
    out.append("</array>")
    return plist("\n".join(out))


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
            '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
            '<plist version="1.0">\n' + body + "\n</plist>\n")


def content_doc(levels, use):
    """docs/content.md: what the generator made, for designers."""
    out = ["# The game's content", "",
           "Written by `content/generator/generate.py` (do not edit by hand). The stages, the enemy roster and",
           "the pattern library are Python in `content/generator/` (designs.py, models.py, patterns.py,",
           "traces.py); the generator writes the readable editor sources that `talvor build` compiles.",
           "Maps of every level are in [maps/](maps/), previews of every pattern in [patterns/](patterns/)",
           "(`scripts/content-pictures` redraws both from a build), and the measured balance is",
           "[balance.md](balance.md).", "",
           "## Stages", "",
           "Each design is one function; its difficulty (easy, normal, hard) multiplies enemy hit points,",
           "adds enemies to its waves and picks faster, denser variants of its patterns, by the design's own",
           "tuning, and multiplies the stars every enemy drops (3 x on normal, 5 x on hard, in the",
           "placement's own `add_score` and `drop_money`), so that a harder stage pays more. A stage is placed on a timeline of seconds, turned into map heights at the chapter's",
           "camera speed and the stage's pace. On the harder difficulties pairs of ambushers rise up both edges every",
           "few seconds (the ambush column; 0: none) and fire close, fast fans that cross over the pilot;",
           "a boss's or mid-boss's battle line brings them in at half that rate.", "",
           "| Stage | Idea | Hit points | Extra enemies | Pattern variant | Ambush (s) | Map height (easy) |",
           "|---|---|---|---|---|---|---|"]
    for (c, s, d), L in levels:
        if d:
            continue
        t = L.tuning
        idea = " ".join(line.strip() for line in L.title_doc.split("\n")).strip()
        out.append("| %d-%d | %s | %s | %s | %s | %s | %d |" % (
            c + 1, s + 1, idea, " / ".join("%g" % h for h in t.hp), " / ".join(str(e) for e in t.extra),
            " / ".join(str(v) for v in t.variant), " / ".join("%g" % a for a in t.ambush), L.height()))
    out += ["", "Chapter 1 flies over `bg/level_1.png` (space), chapter 2 over `bg/level_2.png` (a planet's",
            "clouds), chapter 3 over `bg/level_3.png` (the fortress).", "",
            "## Enemy roster", "",
            "| Model | Picture | Size | Guns | Hit rectangles | Explosion | Score stars | Money stars | What |",
            "|---|---|---|---|---|---|---|---|---|"]
    for name, picture, size, desc, guns, rects, effect, score, money in models.ROSTER:
        out.append("| %s | %s | %d x %d | %d | %d | %d | %d | %d | %s |" % (
            name, picture, size[0], size[1], len(guns), len(rects), effect, score // 2 if rects else 0,
            money // 2 if rects else 0, desc))
    behaviours = {}
    for _, L in levels:
        for o in L.objects:
            if o["type"] == 0:
                behaviours.setdefault(o["aiName"], set()).add(o["modelName"])
    out += ["", "Behaviours flown after a path (or at once without one):", ""]
    out += ["- `%s`: %s" % (ai, ", ".join(sorted(ms))) for ai, ms in sorted(behaviours.items())]
    out += ["", "## Pattern library", "",
            "Each pattern at its base level; the harder difficulties fire `NAME_d1` and `NAME_d2` where a",
            "stage uses them (faster, denser, more strips, as each pattern says).", "",
            "| Pattern | Guns | What it does |", "|---|---|---|"]
    for name, fn in patterns.LIBRARY.items():
        if not use.base_used(name):
            continue
        doc = " ".join(line.strip() for line in (fn.__doc__ or "").split("\n")).strip()
        out.append("| [%s](patterns/%s.png) | %d | %s |" % (name, name, len(fn(0)), doc or name.replace("_", " ")))
    variants = sorted(full for full, (_, level) in use.used.items() if level)
    out += ["", "Variants in use: " + ", ".join(variants) + "."]
    return "\n".join(out) + "\n"


def used_paths(levels):
    """The motion paths the levels' placements and trace commands name."""
    used = set()
    for _, L in levels:
        for o in L.objects:
            if o.get("traceName"):
                used.add(o["traceName"])
            for event in o.get("events", []):
                for command in event.get("commands", []):
                    if command.get("traceName"):
                        used.add(command["traceName"])
    return used


def as_json(value):
    return json.dumps(value, indent=1) + "\n"


def outputs():
    use = PatternUse()
    levels = build_levels(use)
    files = {}
    for _, L in levels:
        files[os.path.join(EDITOR, "levels", L.name + ".json")] = as_json(L.to_json())
    paths = used_paths(levels)
    # A used path's nodes may fire patterns of their own (at the base level).
    for name in sorted(paths):
        for n in traces.PATHS[name][1]:
            if n.get("specialDanmakuName"):
                use.use_full(n["specialDanmakuName"])
    files[os.path.join(EDITOR, "models.json")] = as_json({"models": models.models()})
    files[os.path.join(EDITOR, "patterns.json")] = as_json({"danmakus": use.danmakus()})
    files[os.path.join(EDITOR, "traces.json")] = as_json(
        {"widthModulus": TRACE_WIDTH, "heightModulus": TRACE_HEIGHT, "groups": traces.groups(paths)})
    files[os.path.join(STATIC, "stage.plist")] = stage_plist(levels)
    check_medal_shares()
    check_path_shares([o for _, L in levels for o in L.objects])
    income = sum(economy.stage_income(L.to_json(), max_score(L), d) for (_, _, d), L in levels)
    hero_file = os.path.join(STATIC, "HeroDatas.plist")
    files[hero_file] = economy.hero_datas(hero_file)
    warning = economy.drift_warning(income)
    if warning:
        print("generate.py: " + warning, file=sys.stderr)
    files[os.path.join(STATIC, "chapter.plist")] = chapter_plist()
    files[os.path.join(ROOT, "docs", "content.md")] = content_doc(levels, use)
    return files


def main(argv):
    check = "--check" in argv
    stale = []
    try:
        written = outputs()
    except economy.RuleError as e:
        print("generate.py: %s" % e, file=sys.stderr)
        return 1
    for path, text in written.items():
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(os.path.relpath(path, ROOT))
        if not check:
            with open(path, "w") as f:
                f.write(text)
    if check and stale:
        print("generate.py: out of date (run content/generator/generate.py): " + ", ".join(stale))
        return 1
    if not check:
        print("generate.py: wrote %d files" % len(stale))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
