#!/usr/bin/env python3
"""Lawnguard's balance report: plays every campaign stage with the scripted player on a set of
seeds and once more with no input (one card picked and start pressed, nothing else: the start
button needs a card), reads each run's --trace, and writes a self-contained HTML page with a
text summary. Run through scripts/balance, which builds the game first."""

import argparse
import html
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(ROOT, "build", "release", "lawnguard")
OUT = os.path.join(ROOT, "build", "balance", "index.html")
# No input: the dialog's first card is picked where the stage shows it (the start button needs
# a card), start is pressed, and nothing more.
PROBE_AT = 0.5
NO_INPUT = "0.6 press {x} {y}\n1.1 press-ui Canvas/CardDialog/btn_start\n"
NO_INPUT_UNTIL = 1200
MIN_WINS = 9  # of ten seeds
# The endless stage: the scripted player survives at least this many waves (it is lost on a
# later one) and is lost by this wave at the latest, on every seed.
ENDLESS_SURVIVES = 10
ENDLESS_LOST_BY = 40
# Differences smaller than these are noise, neither harder nor gentler.
SUN_NOISE = 10
DISTANCE_NOISE = 0.15


def stages():
    """The campaign in order (Stage1..N of the build list), then the night lawn and Endless."""
    with open(os.path.join(ROOT, "assets", "scenes", "build.json")) as f:
        names = json.load(f)
    campaign = sorted((n for n in names if re.fullmatch(r"Stage\d+", n)), key=lambda n: int(n[5:]))
    extra = [n for n in ("NightStage", "Endless") if n in names]
    return campaign, extra


def in_day(stage):
    path = os.path.join(ROOT, "assets", "scenes", stage + ".scene.json")
    with open(path) as f:
        scene = json.load(f)
    for obj in scene.get("objects", []):
        for comp in obj.get("components", []):
            if comp.get("type") == "GameController":
                return comp.get("inDay", True)
    return True


def first_card(stage, scratch):
    """Where the card dialog shows its first card, from a dump of the stage as it opens."""
    dump = os.path.join(scratch, f"{stage}-probe.json")
    cmd = [GAME, "--headless", "--scene", stage, "--size", "1280x720", "--dump", dump,
           "--dump-at", str(PROBE_AT)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"balance: {' '.join(cmd[1:])}: {done.stderr.strip() or 'failed'}")
    with open(dump) as f:
        objects = json.load(f)["dumps"][0]["objects"]
    cards = [o for o in objects if o["tag"] == "SelectingCard" and o["activeInHierarchy"]]
    if not cards:
        sys.exit(f"balance: {stage} shows no card to pick at {PROBE_AT} s")
    x, y = cards[0]["position"][:2]
    with open(os.path.join(scratch, f"{stage}-no-input.txt"), "w") as f:
        f.write(NO_INPUT.format(x=x, y=y))


def play(stage, seed, autoplay, scratch):
    trace = os.path.join(scratch, f"{stage}-{seed}-{'auto' if autoplay else 'idle'}.jsonl")
    cmd = [GAME, "--headless", "--scene", stage, "--seed", str(seed), "--size", "1280x720",
           "--trace", trace]
    if autoplay:
        cmd.append("--autoplay")
    else:
        cmd += ["--input", os.path.join(scratch, f"{stage}-no-input.txt"), "--until", str(NO_INPUT_UNTIL)]
    done = subprocess.run(cmd, capture_output=True, text=True)
    if done.returncode != 0:
        sys.exit(f"balance: {' '.join(cmd[1:])}: {done.stderr.strip() or 'failed'}")
    with open(trace) as f:
        return [json.loads(line) for line in f if line.strip()]


def summarise(lines):
    end = lines[-1]
    dist = [l["distance"] for l in lines if l["distance"] is not None]
    return {
        "result": end.get("result"),
        "end": end["t"],
        "lowestSun": min(l["sun"] for l in lines),
        "meanSun": statistics.fmean(l["sun"] for l in lines),
        "mowersUsed": lines[0]["mowers"] - end["mowers"],
        "wave": end.get("wave"),  # the endless stage's wave reached, else None
        "closest": min(dist) if dist else None,
        "lines": lines,
    }


def median(xs):
    xs = [x for x in xs if x is not None]
    return statistics.median(xs) if xs else None


def fmt(x, digits=1):
    return "-" if x is None else f"{x:.{digits}f}"


def stage_figures(name, block, runs, idle):
    won = [r for r in runs if r["result"] == "won"]
    times = [r["end"] for r in won]
    lost_idle = [r for r in idle if r["result"] == "lost"]
    return {
        "name": name,
        "block": block,
        "runs": runs,
        "wins": len(won),
        "seeds": len(runs),
        "winMedian": median(times),
        "winRange": (min(times), max(times)) if times else None,
        "lowestSun": median(r["lowestSun"] for r in runs),
        "lowestSunMin": min(r["lowestSun"] for r in runs),
        "meanSun": median(r["meanSun"] for r in runs),
        "mowers": sum(r["mowersUsed"] for r in runs),
        "mowersMax": max(r["mowersUsed"] for r in runs),
        "closest": median(r["closest"] for r in runs),
        "closestMin": min((r["closest"] for r in runs if r["closest"] is not None), default=None),
        "idleLost": len(lost_idle),
        "idleSeeds": len(idle),
        "idleTimes": sorted(r["end"] for r in lost_idle),
        "idleNot": [r["result"] for r in idle if r["result"] != "lost"],
        "waves": [r["wave"] for r in runs],
        "idleWaves": [r["wave"] for r in idle],
    }


def endless_ok(f):
    """Every seed lost on a wave past ENDLESS_SURVIVES and no later than ENDLESS_LOST_BY."""
    return all(r["result"] == "lost" and r["wave"] is not None
               and ENDLESS_SURVIVES < r["wave"] <= ENDLESS_LOST_BY for r in f["runs"])


def waves_text(waves):
    """"22 (19–33)" over the seeds, or "-"."""
    known = [w for w in waves if w is not None]
    if not known:
        return "-"
    return f"{statistics.median(known):g} ({min(known)}–{max(known)})"


def trend(campaign, order):
    """Per campaign stage after the first: its note against the stage before. Harder: a lower
    sun reserve (median of the seeds' mean sun banked) or closer zombies (median of the seeds'
    closest), with neither figure clearly gentler. A block's first stage should be gentler than
    the stage before it. Only warnings. `order` is the whole campaign: a stage whose stage
    before was not played (a --stages run) gets no note."""
    notes = {}
    for prev, cur in zip(campaign, campaign[1:]):
        if order.index(cur["name"]) != order.index(prev["name"]) + 1:
            continue
        sun_d = cur["meanSun"] - prev["meanSun"]
        dist_d = (cur["closest"] or 0) - (prev["closest"] or 0)
        harder = sun_d < -SUN_NOISE or dist_d < -DISTANCE_NOISE
        gentler = sun_d > SUN_NOISE or dist_d > DISTANCE_NOISE
        figures = f"mean sun {sun_d:+.0f}, closest zombie {dist_d:+.2f}"
        if cur["block"] != prev["block"]:
            ok = gentler
            notes[cur["name"]] = (ok, f"opens the {cur['block']} block: "
                                  f"{'gentler' if ok else 'not gentler'} than {prev['name']} ({figures})")
        else:
            ok = harder and not (sun_d > SUN_NOISE and dist_d > DISTANCE_NOISE)
            notes[cur["name"]] = (ok, f"{'harder' if ok else 'not harder'} than {prev['name']} ({figures})")
    return notes


# ---- the page ----------------------------------------------------------------------------

W, H, PAD_L, PAD_R, PAD_T, PAD_B = 560, 150, 46, 10, 14, 24


def series_median(runs, key):
    """The median over the seeds at each sample time (samples lie every 0.5 s)."""
    longest = max(len(r["lines"]) for r in runs)
    out = []
    for i in range(longest):
        vals = [r["lines"][i][key] for r in runs if i < len(r["lines"])]
        present = [v for v in vals if v is not None]
        t = next(r["lines"][i]["t"] for r in runs if i < len(r["lines"]))
        out.append((t, statistics.median(present) if len(present) * 2 > len(vals) else None))
    return out


def polyline(points, sx, sy, cls):
    parts, seg = [], []
    for t, v in points:
        if v is None:
            if len(seg) > 1:
                parts.append(seg)
            seg = []
            continue
        seg.append(f"{sx(t):.1f},{sy(v):.1f}")
    if len(seg) > 1:
        parts.append(seg)
    return "".join(f'<polyline class="{cls}" points="{" ".join(s)}"/>' for s in parts)


def chart(runs, key, label, colour, floor_line=None):
    t_max = max(r["lines"][-1]["t"] for r in runs) or 1
    vals = [l[key] for r in runs for l in r["lines"] if l[key] is not None]
    v_min = min([0] + vals)
    v_max = max(vals + [1])
    v_max = v_max + (v_max - v_min) * 0.05
    sx = lambda t: PAD_L + (W - PAD_L - PAD_R) * t / t_max
    sy = lambda v: PAD_T + (H - PAD_T - PAD_B) * (1 - (v - v_min) / (v_max - v_min))
    tint = colour.lstrip("#")  # a page's styles are shared by all its charts: one class a colour
    out = [f'<svg width="{W}" height="{H}" viewBox="0 0 {W} {H}" role="img">',
           f'<style>.f{tint}{{fill:none;stroke:{colour};stroke-opacity:.22;stroke-width:1}}'
           f'.m{tint}{{fill:none;stroke:{colour};stroke-width:2.6}}'
           '.a{stroke:#888;stroke-width:1}.g{stroke:#ddd;stroke-width:1}'
           '.z{stroke:#c33;stroke-dasharray:4 3}text{font:11px sans-serif;fill:#444}</style>']
    for k in range(5):
        v = v_min + (v_max - v_min) * k / 4
        out.append(f'<line class="g" x1="{PAD_L}" x2="{W - PAD_R}" y1="{sy(v):.1f}" y2="{sy(v):.1f}"/>'
                   f'<text x="{PAD_L - 4}" y="{sy(v) + 4:.1f}" text-anchor="end">{v:.0f}</text>')
    step = 60 if t_max > 240 else 30
    for t in range(0, int(t_max) + 1, step):
        out.append(f'<text x="{sx(t):.1f}" y="{H - 8}" text-anchor="middle">{t}</text>')
    if floor_line is not None and v_min <= floor_line <= v_max:
        out.append(f'<line class="z" x1="{PAD_L}" x2="{W - PAD_R}" y1="{sy(floor_line):.1f}" '
                   f'y2="{sy(floor_line):.1f}"/>')
    for r in runs:
        out.append(polyline([(l["t"], l[key]) for l in r["lines"]], sx, sy, "f" + tint))
    out.append(polyline(series_median(runs, key), sx, sy, "m" + tint))
    out.append(f'<line class="a" x1="{PAD_L}" x2="{PAD_L}" y1="{PAD_T}" y2="{H - PAD_B}"/>'
               f'<line class="a" x1="{PAD_L}" x2="{W - PAD_R}" y1="{H - PAD_B}" y2="{H - PAD_B}"/>'
               f'<text x="{PAD_L + 6}" y="{PAD_T + 2}">{html.escape(label)}</text></svg>')
    return "".join(out)


def badge(ok, warn=False):
    if ok:
        return '<span class="pass">pass</span>'
    return '<span class="warn">warning</span>' if warn else '<span class="fail">fail</span>'


def page(figs, notes, rules, seeds):
    e = html.escape
    rows = []
    for f in figs:
        note = notes.get(f["name"])
        if f["block"] == "endless":
            per_seed = ", ".join(f"{n}: {w if w is not None else '-'}"
                                 for n, w in enumerate(f["waves"], 1))
            rows.append(
                "<tr>" + "".join(f"<td>{c}</td>" for c in [
                    f"<b>{e(f['name'])}</b>", e(f["block"]),
                    f"waves reached {e(waves_text(f['waves']))} {badge(endless_ok(f))}"
                    f"<br><small>per seed {e(per_seed)}</small>",
                    "never won; lost at " + (f"{fmt(min(r['end'] for r in f['runs']))}–"
                                             f"{fmt(max(r['end'] for r in f['runs']))} s"),
                    f"{fmt(f['lowestSun'], 0)} (min {f['lowestSunMin']})", fmt(f["meanSun"], 0),
                    f"{f['mowers']} (at most {f['mowersMax']} a seed)",
                    f"{fmt(f['closest'], 2)} (min {fmt(f['closestMin'], 2)})",
                    f"{f['idleLost']}/{f['idleSeeds']} at wave {e(waves_text(f['idleWaves']))} "
                    + badge(f["idleLost"] == f["idleSeeds"]),
                    "-"]) + "</tr>")
            continue
        rows.append(
            "<tr>" + "".join(f"<td>{c}</td>" for c in [
                f"<b>{e(f['name'])}</b>", e(f["block"]),
                f"{f['wins']}/{f['seeds']} {badge(f['wins'] >= MIN_WINS * f['seeds'] / 10)}",
                f"{fmt(f['winMedian'])} s ({fmt(f['winRange'][0])}–{fmt(f['winRange'][1])})"
                if f["winRange"] else "-",
                f"{fmt(f['lowestSun'], 0)} (min {f['lowestSunMin']})", fmt(f["meanSun"], 0),
                f"{f['mowers']} (at most {f['mowersMax']} a seed)",
                f"{fmt(f['closest'], 2)} (min {fmt(f['closestMin'], 2)})",
                f"{f['idleLost']}/{f['idleSeeds']} "
                + (f"at {fmt(f['idleTimes'][0])}–{fmt(f['idleTimes'][-1])} s " if f["idleTimes"] else "")
                + badge(f["idleLost"] == f["idleSeeds"]),
                (badge(note[0], True) + " " + e(note[1])) if note else "-"]) + "</tr>")
    charts = []
    for f in figs:
        charts.append(f'<section><h3>{e(f["name"])} <small>({e(f["block"])})</small></h3>'
                      + chart(f["runs"], "sun", "sun banked", "#d99a00")
                      + chart(f["runs"], "distance", "nearest zombie's way to the house (x = -2.4 is 0)",
                              "#2a6fb0", 0)
                      + (chart(f["runs"], "wave", "wave reached", "#3a8a3a", ENDLESS_LOST_BY)
                         if f["block"] == "endless" else "")
                      + "</section>")
    rule_items = "".join(f"<li>{badge(ok, warn)} {e(text)}</li>" for ok, warn, text in rules)
    return f"""<!doctype html><html lang="en"><head><meta charset="utf-8">
<title>Lawnguard balance report</title><style>
body{{font:14px sans-serif;margin:24px;color:#222}} table{{border-collapse:collapse}}
td,th{{border:1px solid #ccc;padding:4px 7px;text-align:left;vertical-align:top}}
th{{background:#f2f2f2}} .pass{{color:#fff;background:#2a8a3a;padding:0 5px;border-radius:3px}}
.fail{{color:#fff;background:#c33;padding:0 5px;border-radius:3px}}
.warn{{color:#222;background:#f0c030;padding:0 5px;border-radius:3px}}
section{{display:inline-block;margin:8px 18px 8px 0}} h3{{margin:6px 0}} svg{{display:block}}
</style></head><body><h1>Lawnguard balance report</h1>
<p>The scripted player (<code>--autoplay</code>) plays every stage on seeds 1 to {seeds}; each stage
is played again on the same seeds with no input (one card picked and start pressed, nothing else).
Figures per stage come from <code>--trace</code>, a sample every 0.5 s: the lowest sun banked (median
of the seeds, and the lowest of all), the mean sun banked, mowers used (all seeds), the closest a zombie
came to the house line (median of the seeds, and the closest of all). The endless stage cannot be won:
its row gives the wave each seed reached (the median and range, then seed by seed).</p>
<h2>Balance rules</h2><ul>{rule_items}</ul>
<h2>Stages</h2><table><tr><th>stage</th><th>block</th><th>wins</th><th>time to win, median (range)</th>
<th>lowest sun</th><th>mean sun</th><th>mowers used</th><th>closest zombie</th><th>no input: lost</th>
<th>difficulty along the campaign</th></tr>{''.join(rows)}</table>
<h2>Over each stage's time</h2><p>Each seed drawn faint, the median bold; time in seconds.</p>
{''.join(charts)}</body></html>
"""


def chosen(campaign, extra, wanted):
    """The stages a --stages list names, each with the campaign stages before and after it (the
    trend compares a stage with both), in the campaign's order; NightStage or Endless as named."""
    names = [w.strip() for w in wanted.split(",") if w.strip()]
    unknown = [n for n in names if n not in campaign and n not in extra]
    if unknown or not names:
        sys.exit(f"balance: --stages: no such stage {', '.join(unknown) or '(empty list)'}; "
                 f"the build lists {campaign[0]} … {campaign[-1]}, {', '.join(extra)}")
    keep = set()
    for n in names:
        if n in campaign:
            i = campaign.index(n)
            keep.update(campaign[max(0, i - 1):i + 2])
        else:
            keep.add(n)
    return [n for n in campaign if n in keep], [n for n in extra if n in keep]


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seeds", type=int, default=10)
    ap.add_argument("--out", default=OUT)
    ap.add_argument("--stages", help="comma-separated stages to play (each with its neighbours), "
                    "e.g. Stage5,Stage11; all when left out")
    args = ap.parse_args()
    if not os.access(GAME, os.X_OK):
        sys.exit(f"balance: {GAME} is not built (scripts/balance builds it)")
    campaign, extra = stages()
    if not campaign:
        sys.exit("balance: assets/scenes/build.json lists no stage Stage1 … StageN")
    order = campaign
    if args.stages:
        campaign, extra = chosen(campaign, extra, args.stages)
    names = campaign + extra
    seeds = range(1, args.seeds + 1)
    with tempfile.TemporaryDirectory(prefix="lg-balance-") as scratch:
        for name in names:
            first_card(name, scratch)
        jobs = [(s, n, a) for s in names for n in seeds for a in (True, False)]
        print(f"balance: {len(jobs)} runs of {len(names)} stages, {args.jobs} at a time",
              file=sys.stderr, flush=True)
        with ThreadPoolExecutor(max(1, args.jobs)) as pool:
            results = list(pool.map(lambda j: summarise(play(j[0], j[1], j[2], scratch)), jobs))
    by = {}
    for (s, n, a), r in zip(jobs, results):
        by.setdefault((s, a), []).append(r)
    figs = []
    for s in names:
        block = "night" if not in_day(s) else "day"
        if s == "Endless":
            block = "endless"
        figs.append(stage_figures(s, block, by[(s, True)], by[(s, False)]))
    camp = [f for f in figs if f["name"] in campaign]
    notes = trend(camp, order)
    staged = [f for f in figs if f["block"] != "endless"]
    endless = [f for f in figs if f["block"] == "endless"]
    wins_ok = all(f["wins"] * 10 >= MIN_WINS * f["seeds"] for f in staged)
    endless_pass = all(endless_ok(f) for f in endless)
    idle_ok = all(f["idleLost"] == f["idleSeeds"] for f in figs)
    trend_ok = all(ok for ok, _ in notes.values())
    weak = [f["name"] for f in staged if f["wins"] * 10 < MIN_WINS * f["seeds"]]
    standing = [f["name"] for f in figs if f["idleLost"] < f["idleSeeds"]]
    breaks = [n for n, (ok, _) in notes.items() if not ok]
    rules = [
        (wins_ok, False, f"The scripted player wins every stage in at least {MIN_WINS} of 10 seeds"
         + (f" (short: {', '.join(weak)})" if weak else "")),
        (idle_ok, False, "Every stage is lost with no input"
         + (f" (not lost: {', '.join(standing)})" if standing else "")),
        (trend_ok, True, "Difficulty rises along the campaign (lower mean sun banked, or closer zombies, "
         "than the stage before), with a gentler stage where a new block of day or night stages begins"
         + (f" (breaks at {', '.join(breaks)})" if breaks else "")),
    ]
    for f in endless:
        rules.append((endless_ok(f), False,
                      f"The scripted player survives at least {ENDLESS_SURVIVES} waves of {f['name']} "
                      f"and is lost by wave {ENDLESS_LOST_BY} at the latest on every seed "
                      f"(waves reached {waves_text(f['waves'])})"))
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        f.write(page(figs, notes, rules, args.seeds))

    print(f"{'stage':<11}{'block':<7}{'wins':>6}{'win s (range)':>22}{'low sun':>9}{'mean sun':>9}"
          f"{'mowers':>8}{'closest':>9}  no input")
    for f in figs:
        if f["block"] == "endless":
            idle = f"lost {f['idleLost']}/{f['idleSeeds']} at wave {waves_text(f['idleWaves'])}"
            print(f"{f['name']:<11}{f['block']:<7}{'waves ' + waves_text(f['waves']):>28}"
                  f"{fmt(f['lowestSun'], 0):>9}{fmt(f['meanSun'], 0):>9}{f['mowers']:>8}"
                  f"{fmt(f['closest'], 2):>9}  {idle}")
            print(f"{'':<18}waves reached per seed: "
                  + ", ".join(f"{n}: {w if w is not None else '-'}" for n, w in enumerate(f["waves"], 1)))
            continue
        rng = f"{fmt(f['winMedian'])} ({fmt(f['winRange'][0])}-{fmt(f['winRange'][1])})" if f["winRange"] else "-"
        idle = f"lost {f['idleLost']}/{f['idleSeeds']}"
        if f["idleTimes"]:
            idle += f" at {fmt(f['idleTimes'][0])}-{fmt(f['idleTimes'][-1])} s"
        print(f"{f['name']:<11}{f['block']:<7}{f['wins']:>3}/{f['seeds']:<2}{rng:>22}"
              f"{fmt(f['lowestSun'], 0):>9}{fmt(f['meanSun'], 0):>9}{f['mowers']:>8}"
              f"{fmt(f['closest'], 2):>9}  {idle}")
    for name, (ok, text) in notes.items():
        if not ok:
            print(f"warning: {name} {text}")
    for ok, warn, text in rules:
        print(f"{'pass' if ok else 'warning' if warn else 'FAIL'}: {text}")
    print(f"balance: {os.path.relpath(args.out, os.getcwd())}")
    return 0 if wins_ok and idle_ok and endless_pass else 1


if __name__ == "__main__":
    sys.exit(main())
