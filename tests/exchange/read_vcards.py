"""Reads a vCard file with an address-book library that is not Everdeck's
and checks each card against the CSV it was made from: a UID of its own, the
name as FN and N, the phones, the e-mail, the address lines and the notes.

    read_vcards.py CARDS.vcf CARDS.csv
"""
import csv
import sys

import vobject


PHONE_TYPES = {"Work phone": ["work"], "Home fax": ["home", "fax"], "Mobile": ["cell"]}


def values(card, name):
    return [entry.value for entry in card.contents.get(name, [])]


def main(vcf_path, csv_path):
    with open(vcf_path, encoding="utf-8", newline="") as vcf:
        cards = {card.fn.value: card for card in vobject.readComponents(vcf.read())}
    with open(csv_path, encoding="utf-8", newline="") as table:
        rows = list(csv.DictReader(table))
    if len(cards) != len(rows):
        sys.exit(f"{len(cards)} vCards for {len(rows)} rows")
    uids = {card.uid.value for card in cards.values() if "uid" in card.contents}
    if len(uids) != len(cards):
        sys.exit(f"{len(uids)} distinct UIDs for {len(cards)} vCards")
    for row in rows:
        card = cards[row["Name"]]
        phones = [(row[c], types) for c, types in PHONE_TYPES.items() if row[c]]
        tels = [(tel.value, tel.params.get("TYPE", [])) for tel in card.contents.get("tel", [])]
        if tels != phones:
            sys.exit(f"{row['Name']}: TEL {tels}, not {phones}")
        if values(card, "email") != ([row["E-mail"]] if row["E-mail"] else []):
            sys.exit(f"{row['Name']}: EMAIL {values(card, 'email')}")
        street = "\n".join(line for line in (row["Address"], row["Address 2"]) if line)
        streets = [address.street for address in values(card, "adr")]
        if streets != ([street] if street else []):
            sys.exit(f"{row['Name']}: ADR streets {streets}, not {street!r}")
        notes = "\n".join(line for line in (row["Notes"], row["Notes 2"]) if line)
        if values(card, "note") != ([f"Notes: {notes}"] if notes else []):
            sys.exit(f"{row['Name']}: NOTE {values(card, 'note')}")
        family = card.n.value.family
        if family not in row["Name"]:
            sys.exit(f"{row['Name']}: N family {family!r}")
    print(f"{len(cards)} vCards read back")


if __name__ == "__main__":
    main(*sys.argv[1:])
