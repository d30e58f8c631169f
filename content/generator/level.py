"""A level under construction: placements are given by the time (seconds of
camera climb at the level's speed) at which they come on screen, and turned
into map positions when the level is written."""
import models
import traces

SCREEN_H = 800
ENEMY_LEAD = 50  # an enemy is due 50 points before the camera reaches it
DIFFICULTIES = ("easy", "normal", "hard")
# Stars an enemy drops on each difficulty, as a multiple of its model's: a
# harder stage pays more for the stars a pilot still catches.
STAR_GAIN = (1, 3, 5)
# The designs give hit points on one scale for every model; the starting
# fighter and its guarders fire about 30 points a second, and an enemy
# should live long enough on screen to be read and to shoot back.
HP_SCALE = 2.5
BOSS_AMBUSH_SPARSER = 2.0


class Tuning:
    """How one design gets harder: its own hit-point factors, extra enemies
    per wave and pattern variant levels for difficulties 0, 1, 2."""

    def __init__(self, hp=(1.0, 1.3, 1.6), extra=(0, 1, 2), variant=(0, 1, 2), harass=(10, 7, 5),
                 harasser=(("dive", "dive_edge", "dive_bend"), "aim_shot", "aim_burst3", "aim_fan5"), ambush=(0, 8, 5),
                 stretch=1.0):
        self.hp, self.extra, self.variant = hp, extra, variant
        self.stretch = stretch  # the stage's pace against its chapter's
        # Seconds between the pairs of ambushers rising from below on either
        # side to fire from close by (0: none): the harder difficulties' threat
        # that dodging alone cannot always answer.
        self.ambush = ambush
        # Seconds between the pairs of gunners sent in over the whole stage,
        # more often the harder it is (0: none); the paths the pairs fly in
        # turn (their _l and _r forms) and what they fire at easy, normal and hard.
        self.harass, self.harasser = harass, harasser


class Level:
    def __init__(self, name, title, background, camera, scroll, difficulty, tuning, patterns, pace=1.0):
        self.name, self.title = name, title
        self.background, self.camera, self.scroll = background, camera, scroll
        self.d, self.tuning, self.patterns = difficulty, tuning, patterns
        self.objects = []
        self.times = []  # per object: its time, or None for a linked enemy
        self.end_time = 0
        self.pace = pace  # seconds of play per second of the design's timeline

    # -- difficulty ------------------------------------------------------------
    def hp(self, base):
        return max(1, int(round(base * HP_SCALE * self.tuning.hp[self.d])))

    @property
    def extra(self):
        return self.tuning.extra[self.d]

    def pat(self, name, shift=0):
        """The variant of the pattern `name` this difficulty fires."""
        return self.patterns.use(name, min(2, self.tuning.variant[self.d] + shift))

    # -- placements ----------------------------------------------------------------
    def enemy(self, t, x, model, hp, *, bullet="", ai="Downwards_OutScene", path="", speed=150, delay=0.0,
              rotate=90, props=None, events=None, linked=False, name=None, scale=1.0):
        obj = {"type": 0, "name": name or "%s_%d" % (model, len(self.objects)), "modelName": model,
               "position": [int(x), 0], "rotate": rotate, "linked": linked, "aiName": ai,
               "bulletName": bullet, "HP": self.hp(hp), "speed": speed,
               "traceGroupName": "paths" if path else "", "traceName": path,
               "runTraceWithRelative": bool(path) and traces.is_relative(path),
               "activateDelay": round(delay, 3), "property": dict(props or {})}
        if STAR_GAIN[self.d] != 1:
            score, money = models.star_fields(model)
            obj["property"].update({"add_score": str(score * STAR_GAIN[self.d]),
                                    "drop_money": str(money * STAR_GAIN[self.d])})
        if scale != 1.0:
            obj["scaleX"] = obj["scaleY"] = scale
        if events:
            obj["events"] = events
        self.objects.append(obj)
        self.times.append(None if linked else t)
        return len(self.objects) - 1

    def stream(self, t, path, model, hp, count, gap=0.45, **kw):
        """`count` enemies flying one path one after another."""
        x = traces.PATHS[path][0][0] if traces.PATHS[path][0] else kw.pop("x", 240)
        return [self.enemy(t, x, model, hp, path=path, delay=i * gap, **kw) for i in range(count)]

    def row(self, t, xs, model, hp, **kw):
        return [self.enemy(t, x, model, hp, **kw) for x in xs]

    def group(self, t, keep, links, duration=0.0, props=None, name=None):
        self.objects.append({"type": 1, "name": name or "line_%d" % len(self.objects), "position": [240, 0],
                             "keepType": keep, "keepDuration": duration, "links": list(links),
                             "property": dict(props or {})})
        self.times.append(("group", t))
        return len(self.objects) - 1

    def line(self, t, keep, members, duration=0.0, props=None, name=None):
        """A battle line at `t`: the members (keyword sets for `enemy`, each
        with its x, model and hp) enter when the camera reaches it."""
        links = [self.enemy(t, m.pop("x"), m.pop("model"), m.pop("hp"), linked=True, **m) for m in members]
        return self.group(t, keep, links, duration, props, name)

    def finish(self, t, model=None, hp=10):
        """Ends the stage at `t`, after the gunners: pairs of `model` diving
        in from both sides at the design's interval, so that the screen is
        seldom empty between the design's own waves."""
        every = self.tuning.harass[self.d]
        if every and model:
            paths = self.tuning.harasser[0]
            pattern = self.tuning.harasser[1 + self.d]
            when, pair = 8.0, 0
            while when < t - 10:
                path = paths[pair % len(paths)]
                for side in ("_l", "_r"):
                    x = traces.PATHS[path + side][0][0]
                    self.enemy(when, x, model, hp, path=path + side, bullet=self.pat(pattern),
                               ai="Downwards_OutScene", speed=170, name="gunner_%d" % len(self.objects))
                when += every
                pair += 1
        self.ambushes(t, model, hp)
        self.group(t, -1, [], props={"stageover": "1"}, name="stage_end")
        self.end_time = t

    def ambushes(self, t, model, hp):
        """Pairs of `model` rising up both edges at the design's ambush
        interval, each firing a close, fast fan across the pilot's ground;
        the pair fires at once, so that the fans cross."""
        every = self.tuning.ambush[self.d]
        if not every or not model:
            return
        when = 12.0
        while when < t - 10:
            for member in self.ambushers(model, hp):
                self.enemy(when, member.pop("x"), member.pop("model"), member.pop("hp"), **member)
            when += every

    def ambushers(self, model, hp, delay=0.0):
        """One pair of ambushers (keyword sets for `enemy`), `delay` seconds
        after their placement or battle line comes on."""
        return [dict(x=x, model=model, hp=hp, path="rise" + side, bullet=self.pat("point_blank"), ai="Upwards_Out",
                     speed=260, delay=delay, name="ambusher_%d_%d_%d" % (len(self.objects), round(delay * 10), i))
                for i, (side, x) in enumerate((("_l", 50), ("_r", 430)))]

    def line_ambushers(self, model, hp, span, sparser=BOSS_AMBUSH_SPARSER):
        """The ambush pairs a battle line brings in over its first `span`
        seconds, so that a held camera holds the harder difficulties' threat;
        `sparser` times as far apart as on the way, the boss being a threat too."""
        every = self.tuning.ambush[self.d] * sparser
        if not every:
            return []
        out = []
        delay = every
        while delay < span:
            out += self.ambushers(model, hp, delay)
            delay += every
        return out

    # -- output --------------------------------------------------------------------------
    def height(self):
        return int(round(self.end_time * self.pace * self.camera)) + 2 * ENEMY_LEAD

    def to_json(self):
        h = self.height()
        for obj, when in zip(self.objects, self.times):
            if isinstance(when, tuple):
                obj["position"][1] = h - int(round(when[1] * self.pace * self.camera))
            elif when is not None:
                obj["position"][1] = h - int(round(when * self.pace * self.camera)) - ENEMY_LEAD
        for obj, when in zip(self.objects, self.times):
            if obj["type"] == 1:
                for link in obj["links"]:
                    self.objects[link]["position"][1] = obj["position"][1] - ENEMY_LEAD
        return {"name": self.name, "backgroundTextureName": self.background, "width": 480, "height": h,
                "backgroundScrollSpeed": self.scroll, "cameraSpeed": self.camera, "objects": self.objects}
