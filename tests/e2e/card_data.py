#!/usr/bin/env python3
"""Pelk data files for the Pelkcard tests.

  card_data.py sample FILE      three addresses with every field in use
  card_data.py many FILE N      N generated addresses (names, towns, phones,
                                e-mail, birthday), the same on every run
  card_data.py set FILE NAME FIELD VALUE
                                sets one field of the addresses called NAME,
                                as an edit in Pelk would
  card_data.py dump FILE        one line per address: Name|Vorname|Telefon1|User0
"""
import os
import random
import sys

# The record layout is the data generator's of the benchmarks: one writer of it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench"))
from pelk_data_9999 import FIELDS, header, pstring, record  # noqa: E402


SAMPLE = [
    (dict(Name="Müller", Vorname="Jürgen", Strasse="Hauptstraße 1", PLZ="80331", Ort="München", Land="D",
          Telefon1="089 123456", TelefonK1="privat", Telefon2="0171 9998877", TelefonK2="Handy",
          Telefon3="089 5550", TelefonK3="Büro", Fax="089 123457", Geboren="17.05.1970",
          User1="Kunde 4711", User2="JM", User0="Mag Kaffee, schwarz; ohne Zucker",
          eMail="juergen.mueller@example.org"), 1),
    (dict(Name="Schmidt", Vorname="Anna", Strasse="Am Ring 5", PLZ="50667", Ort="Köln", Land="D",
          Telefon1="0221 777", TelefonK1="Firma", Geboren="03.11.", eMail="anna@example.org"), 4),
    (dict(Name="Öztürk", Vorname="Aylin", Ort="Hamburg", Telefon1="040 31415", Geboren="29.02.1980",
          eMail="aylin@example.org"), 0),
]


def many(n):
    rnd = random.Random(17)
    first = ["Anna", "Bernd", "Clara", "Dieter", "Emma", "Fritz", "Greta", "Hans", "Ida", "Jürgen"]
    cities = ["Berlin", "Hamburg", "München", "Köln", "Frankfurt", "Stuttgart", "Dresden"]
    rows = []
    for i in range(n):
        name = chr(ord("A") + rnd.randrange(26)) + "".join(
            chr(ord("a") + rnd.randrange(26)) for _ in range(rnd.randrange(3, 10)))
        vorname = rnd.choice(first)
        rows.append((dict(Name=name, Vorname=vorname, Strasse=f"Weg {i % 200 + 1}",
                          PLZ=f"{rnd.randrange(10000, 99999)}", Ort=rnd.choice(cities), Land="D",
                          Telefon1=f"0{rnd.randrange(30, 9999)} {rnd.randrange(100000, 999999)}",
                          TelefonK1=rnd.choice(["privat", "Büro", "Handy", ""]),
                          Geboren=f"{rnd.randrange(1, 29):02d}.{rnd.randrange(1, 13):02d}.{rnd.randrange(1930, 2010)}",
                          eMail=f"{vorname.lower().replace('ü', 'ue')}.{name.lower()}{i}@example.org"),
                     1 << rnd.randrange(9) if rnd.randrange(3) == 0 else 0))
    return rows


def fields_of(rec):
    out, pos = {}, 0
    for name, cap in FIELDS:
        n = min(rec[pos], cap)
        out[name] = rec[pos + 1:pos + 1 + n].decode("cp850")
        pos += cap + 1
    return out


def set_field(path, who, field, value):
    data = bytearray(open(path, "rb").read())
    offset = 0
    for name, cap in FIELDS:
        if name == field:
            break
        offset += cap + 1
    cap = dict(FIELDS)[field]
    changed = 0
    for at in range(464, len(data), 464):
        if fields_of(data[at:at + 464])["Name"] == who:
            data[at + offset:at + offset + cap + 1] = pstring(value, cap)
            changed += 1
    if not changed:
        sys.exit("no address " + who)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    import os
    os.replace(path + ".tmp", path)


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "set":
        set_field(path, sys.argv[3], sys.argv[4], sys.argv[5])
        return
    if kind == "dump":
        data = open(path, "rb").read()
        for at in range(464, len(data), 464):
            f = fields_of(data[at:at + 464])
            print("|".join([f["Name"], f["Vorname"], f["Telefon1"], f["User0"]]))
        return
    rows = SAMPLE if kind == "sample" else many(int(sys.argv[3]))
    with open(path, "wb") as f:
        f.write(header())
        for values, groups in rows:
            f.write(record(values, groups=groups))


if __name__ == "__main__":
    main()
