#!/usr/bin/env python3
"""Plays player 0 through the headless driver and writes the replay script of what it did:
its keys, a `trace` over every frame tick between them, and a dump as the match starts, as
each stage clear or the end banner starts, and back at the hub.

usage: play_player0.py GAME_EXE SEED versus|trial win|lose|clears OUT.script "COMMENT"
  win: steer all match; lose: steer 300 ticks, then leave the keys; clears: steer until two
  stage clears, then leave the keys until the balls run out.
"""
import json, math, subprocess, sys

exe, seed, mode, goal, out_path, comment = sys.argv[1:7]
seed = int(seed)
now = "2026/12/20 09:00:00"
p = subprocess.Popen([exe, "--headless", "--seed", str(seed), "--now", now],
                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
script = []  # the recorded lines: keys, clicks, and tick counts to merge into traces

def send(line, record=True):
    p.stdin.write(line + "\n"); p.stdin.flush()
    if record: script.append(line)

def dump():
    send("dump", record=False)
    return json.loads(p.stdout.readline())

send("click Command2")
send("click Com(0)" if mode == "versus" else "click Com(1)")
screen = "Form4" if mode == "versus" else "Form6"
send("dump")
p.stdout.readline()
ticks = 0
shown = {}
while True:
    d = dump()
    if d.get("ended") or d["screen"] != screen:
        break
    s = d["arenas"][screen]
    # The state as the end banner or a stage clear starts, for the reader of the replay.
    for timer in ("Timer4", "Timer2"):
        on = d["timers"].get(timer, {}).get("Enabled", False)
        if on and not shown.get(timer):
            send("dump")
            p.stdout.readline()
        shown[timer] = on
    c = d["controls"]
    ball = c["tama(0)"]
    clears = (s["bar"][1] != 600) if mode == "trial" else False
    stage = round(math.log(s["bar"][1] / 600, 1.1)) if mode == "trial" else 0
    idle = (goal == "lose" and ticks > 300) or (goal == "clears" and stage >= 2)
    key = None
    if not idle and d["timers"]["Timer1"]["Enabled"]:
        vy = s["ballVy"][0] or (s["speed"] * 10 + 80)
        bottom = ball["Top"] + ball["Height"]
        wtop = c["hit(0)"]["Top"]
        t_hit = max(1, math.ceil((wtop - bottom) / vy))
        centre = ball["Left"] + ball["Width"] / 2
        best = None
        for k in range(6):
            w = c[f"hit({k})"]
            if not (1 <= s["walkerStep"][k] <= 3) or w["Left"] < -1000:
                continue
            wc = w["Left"] + w["Width"] / 2 + s["walkerDir"][k] * 30 * s["speed"] * t_hit
            if best is None or abs(wc - centre) < abs(best - centre):
                best = wc
        if best is not None:
            want = (best - centre) / t_hit
            vx = s["ballVx"][0]
            if vx < want - 60: key = "Right"
            elif vx > want + 60: key = "Left"
    if key:
        send("key " + key)
    send("ticks 1")
    ticks += 1
    if ticks > 40000:
        break
send("dump")
final = p.stdout.readline()
p.stdin.close(); p.wait()

# One trace for each run of ticks between keys.
lines = [f'# args: --seed {seed} --now "{now}"', "# " + comment]
n = 0
for line in script:
    if line == "ticks 1":
        n += 1
        continue
    if n:
        lines.append(f"trace {n}"); n = 0
    lines.append(line)
if n: lines.append(f"trace {n}")
open(out_path, "w").write("\n".join(lines) + "\n")
f = json.loads(final)
print("ticks", ticks, "screen", f.get("screen"), "score", f["shared"]["Score"], "high", f["shared"]["HighScore"][:2],
      "versus bar", f["arenas"]["Form4"]["bar"], "trial", f["arenas"]["Form6"]["bar"], f["arenas"]["Form6"]["ballsLeft"],
      "keys", sum(1 for l in lines if l.startswith("key")))
