#!/usr/bin/env python3
"""Writes a Pelk data file of n addresses (default 9999) to the given path:
a header record and 464-byte address records with varied names, streets,
cities, telephone numbers and groups; address 1 is marked as the own one.
With a third argument, the same people go to that path as an abook
address book too (for side-by-side measurements)."""
import random
import struct
import sys

FIELDS = [("Name", 30), ("Vorname", 30), ("Strasse", 30), ("PLZ", 10), ("Ort", 30), ("Land", 3),
          ("Telefon1", 20), ("Telefon2", 20), ("Telefon3", 20), ("TelefonK1", 15), ("TelefonK2", 15),
          ("TelefonK3", 15), ("Fax", 20), ("Geboren", 10), ("User1", 25), ("User2", 25),
          ("User0", 55), ("eMail", 55)]


def pstring(text, cap):
    data = text.encode("cp850")[:cap]
    return bytes([len(data)]) + data + bytes(cap - len(data))


def record(values, kennung=0, memo="", groups=0):
    out = b"".join(pstring(values.get(name, ""), cap) for name, cap in FIELDS)
    out += bytes([kennung]) + pstring(memo, 12) + struct.pack("<I", groups)
    assert len(out) == 464
    return out


def header():
    values = {name: str(cap) for name, cap in FIELDS}
    values["Name"] = "PelkDatenVersion 1.80\x1a30"
    out = b"".join(pstring(values[name], cap) for name, cap in FIELDS)
    return out + bytes([0]) + pstring("12", 12) + bytes(4)


def main():
    path = sys.argv[1]
    n = int(sys.argv[2]) if len(sys.argv) > 2 else 9999
    rnd = random.Random(1)
    first = ["Anna", "Bernd", "Clara", "Dieter", "Emma", "Fritz", "Greta", "Hans", "Ida", "Jürgen"]
    cities = ["Berlin", "Hamburg", "München", "Köln", "Frankfurt", "Stuttgart", "Dresden"]
    rows = []
    for i in range(n):
        initial = chr(ord("A") + rnd.randrange(26))
        name = initial + "".join(chr(ord("a") + rnd.randrange(26)) for _ in range(rnd.randrange(3, 10)))
        rows.append({
            "Name": name, "Vorname": rnd.choice(first), "Strasse": f"Weg {i % 200 + 1}",
            "PLZ": f"{rnd.randrange(10000, 99999)}", "Ort": rnd.choice(cities), "Land": "D",
            "Telefon1": f"0{rnd.randrange(30, 9999)} {rnd.randrange(100000, 999999)}",
            "Geboren": f"{rnd.randrange(1, 29):02d}.{rnd.randrange(1, 13):02d}.{rnd.randrange(1930, 2010)}",
            "eMail": f"{name.lower()}@example.org",
        })
    with open(path, "wb") as f:
        f.write(header())
        for i, values in enumerate(rows):
            f.write(record(values, kennung=1 if i == 0 else 0, groups=rnd.randrange(0, 512) & 0x7))
    if len(sys.argv) > 3:
        write_abook(sys.argv[3], rows)


def write_abook(path, rows):
    """The people in abook's own format: one numbered section per person."""
    with open(path, "w", encoding="utf-8") as f:
        f.write("# abook addressbook file\n\n[format]\nprogram=abook\nversion=0.6.1\n\n")
        for i, v in enumerate(rows):
            f.write(f"\n[{i}]\nname={v['Vorname']} {v['Name']}\nemail={v['eMail']}\n"
                    f"address={v['Strasse']}\nzip={v['PLZ']}\ncity={v['Ort']}\ncountry={v['Land']}\n"
                    f"phone={v['Telefon1']}\nanniversary={iso_date(v['Geboren'])}\n")


def iso_date(dotted):
    day, month, year = dotted.split(".")
    return f"{year}-{month}-{day}"


if __name__ == "__main__":
    main()
