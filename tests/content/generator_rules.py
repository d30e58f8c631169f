"""The generator refuses sources that break the catalogues' rules, naming
the file and the field: a price weight below the level before it, medal
score shares that do not rise, a motion path that carries more than its
share of the game's placements."""
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "content", "generator"))

import economy  # noqa: E402
import generate  # noqa: E402

CASES = [
    (lambda: economy.check_weapons({"main-weapons": {"mw2": [(60, 1), (50, 1)]}}),
     "content/generator/economy.py: WEAPONS main-weapons mw2 level 1: price weight 50 is below level 0's 60"),
    (lambda: economy.check_weapons({"main-weapons": {"mw1": [(0, -1)]}}),
     "content/generator/economy.py: WEAPONS main-weapons mw1 level 0: price weight 0 and medal -1 must be 0 or more"),
    (lambda: generate.check_medal_shares([(0.2, 0.2, 0.8)]),
     "content/generator/generate.py: MEDAL_SHARES easy: score-2 share 0.2 does not rise above 0.2 (up to 1)"),
    (lambda: generate.check_medal_shares([(0.2, 0.5)]),
     "content/generator/generate.py: MEDAL_SHARES easy: 2 medal scores, not 3"),
    (lambda: generate.check_path_shares([{"type": 0, "traceName": "dive_l"}] * 2 + [{"type": 1}] +
                                        [{"type": 0, "traceName": "p%d" % i} for i in range(8)]),
     "content/generator/designs.py: path dive_l carries 20.0% of the 10 placements (at most 10%)"),
    (lambda: generate.check_path_shares([{"type": 0, "traceName": "p%d" % i} for i in range(10)] +
                                        [{"type": 0, "traceName": ""}] * 5),
     "accepted"),
]

failed = 0
for check, expected in CASES:
    try:
        check()
        message = "accepted"
    except economy.RuleError as e:
        message = str(e)
    if message != expected:
        failed += 1
        print("expected: %s\n     got: %s" % (expected, message))
economy.check_weapons()
generate.check_medal_shares()
generate.check_path_shares([o for _, L in generate.build_levels(generate.PatternUse()) for o in L.objects])
sys.exit(1 if failed else 0)
