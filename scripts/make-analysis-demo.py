#!/usr/bin/env python3
"""Writes resources/demo/ANALIZ2.csv: a year of weekly break-out trays of four
farms, eight flocks at a time (each flock replaced by a young one at 65 weeks),
for the analysis windows. The figures follow a heavy-breeder curve with random
variation, and a few things for the charts to show:
  - one hatcher (4) whose late dead doubles from September on;
  - one farm (ORMANLI) with contaminated eggs in June and July;
  - old flocks lose fertility and hatch, long-stored eggs more early dead;
  - four trays with data-quality findings (a date, a small tray, a count).
The output is the same on every run (fixed seed). scripts/make-demo-data turns it
into ANALIZ2.AVD with the command-line tool."""
import csv, datetime, math, os, random

random.seed(2004)
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "resources", "demo", "ANALIZ2.csv")
COLUMNS = ("FARM,FLOCK,SETTER,HATCHER,EGGSET,SETDATE,CANDATE,HDATE,EGGAGE,PRDLEVEL,ACTHATCH,FLOCKAGE,MLBREED,"
           "FMBREED,TRAYPOS,UNHATCH,INFERT,DEADEM1,DEADEM2,DEADEM3,PIPEDUH,CULCHICK,CRACKS1,CRACKS2,CONTAMI,"
           "CULEGGS,SMENDUP,CHICKH").split(",")
FARMS = [("AKÇAKOCA TAVUK", "ROSS"), ("ÇİFTLİK ŞÜĞÖ", "COBB"), ("ORMANLI", "ROSS"), ("YEŞİLVADİ", "COBB")]


def curve(age):
    """Fertility, early, middle, late dead (% of set) of a flock of this age."""
    if age < 30:
        fert = 90 + (age - 25) * 1.2
    elif age <= 45:
        fert = 96
    else:
        fert = 96 - (age - 45) * 0.45
    early = 2.6 + max(0, 30 - age) * 0.25 + max(0, age - 45) * 0.08
    return fert, early, 0.5, 2.1 + max(0, age - 50) * 0.03


def count(n, pct):
    p = max(0.0, pct / 100.0)
    v = n * p + random.gauss(0, math.sqrt(max(n * p * (1 - p), 0.01)))
    return max(0, int(round(v)))


def tray(farm, flock, breed, age, hatch, setter, hatcher):
    eggs = 150
    egg_age = random.choice([2, 3, 4, 5, 6, 7, 8, 10, 12])
    fert, early, middle, late = curve(age)
    early += max(0, egg_age - 7) * 0.6
    if hatcher == 4 and hatch.month >= 9:
        late *= 2.2
    contam = 0.3 + (2.5 if farm == "ORMANLI" and hatch.month in (6, 7) else 0)
    c = {
        "INFERT": count(eggs, 100 - fert),
        "DEADEM1": count(eggs, early),
        "DEADEM2": count(eggs, middle),
        "DEADEM3": count(eggs, late),
        "PIPEDUH": count(eggs, 0.6),
        "CULCHICK": count(eggs, 0.4),
        "CRACKS1": count(eggs, 0.3),
        "CRACKS2": count(eggs, 0.2),
        "CONTAMI": count(eggs, contam),
        "CULEGGS": count(eggs, 0.3),
        "SMENDUP": count(eggs, 0.1),
    }
    chicks = eggs - sum(c.values())
    set_date = hatch - datetime.timedelta(days=21)
    row = dict(c)
    row.update({
        "FARM": farm, "FLOCK": flock, "SETTER": setter, "HATCHER": hatcher, "EGGSET": eggs,
        "SETDATE": set_date, "CANDATE": set_date + datetime.timedelta(days=18), "HDATE": hatch,
        "EGGAGE": egg_age, "PRDLEVEL": 80, "ACTHATCH": round(chicks * 100 / eggs), "FLOCKAGE": age,
        "MLBREED": "HUBBARD", "FMBREED": breed, "TRAYPOS": random.randint(1, 12), "UNHATCH": 0, "CHICKH": chicks,
    })
    return row


rows = []
start = datetime.date(2004, 1, 5)
flock_no = 100
flocks = []
for f, (farm, breed) in enumerate(FARMS):
    for k in range(2):
        flock_no += 1
        flocks.append({"farm": farm, "breed": breed, "flock": flock_no, "age": 25 + ((f * 2 + k) * 5) % 40})
for week in range(52):
    hatch = start + datetime.timedelta(weeks=week)
    for i, fl in enumerate(flocks):
        age = fl["age"] + week - fl.get("since", 0)
        if age > 64:  # the old flock goes, a young one comes
            flock_no += 1
            fl.update({"flock": flock_no, "age": 25, "since": week})
            age = 25
        rows.append(tray(fl["farm"], fl["flock"], fl["breed"], age, hatch, 1 + i % 6, 1 + i % 4))

# A few records with findings of the data-quality checks.
rows[10]["HDATE"], rows[10]["SETDATE"] = rows[10]["SETDATE"], rows[10]["HDATE"]
rows[57]["EGGSET"] = 40
rows[57]["CHICKH"] -= 110
rows[123]["CHICKH"] += 5
rows[200]["HDATE"] = rows[200]["SETDATE"] + datetime.timedelta(days=25)

with open(OUT, "w", newline="", encoding="utf-8") as out:
    w = csv.writer(out, lineterminator="\n")
    w.writerow(COLUMNS)
    for r in rows:
        w.writerow([r[c].strftime("%d/%m/%Y") if isinstance(r[c], datetime.date) else r[c] for c in COLUMNS])
print(f"{OUT}: {len(rows)} trays")
