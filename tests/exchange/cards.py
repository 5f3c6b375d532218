"""Card files for the sync tests, changed as Everdeck would change them.

    cards.py copy-header FROM TO     a card file TO with FROM's outline and no card
    cards.py delete FILE FIRSTLINE   takes out the card whose first line that is
    cards.py photo VCF B64           adds a photo as a phone writes it (vCard 3.0)
    cards.py has-photo VCF B64 TEXT  whether VCF holds that photo and TEXT
"""
import sys

import vobject


def header_size(data):
    record = data[1] | data[2] << 8
    return (record if record >= 510 else 510), record


def copy_header(source, target):
    data = open(source, "rb").read()
    size, _ = header_size(data)
    open(target, "wb").write(data[:size])


def delete(path, first_line):
    data = open(path, "rb").read()
    size, record = header_size(data)
    cards = [data[at:at + record] for at in range(size, len(data), record)]
    line_bytes = len(cards[0].split(b"\0")[0]) + 1
    kept = [c for c in cards if c[:line_bytes - 1].decode("cp437").rstrip() != first_line]
    if len(kept) != len(cards) - 1:
        sys.exit(f"no single card {first_line!r}")
    open(path, "wb").write(data[:size] + b"".join(kept))


def photo(path, b64):
    text = open(path, newline="").read()
    end = text.index("END:VCARD")
    open(path, "w", newline="").write(text[:end] + f"PHOTO;ENCODING=b;TYPE=JPEG:{b64}\r\n" + text[end:])


def has_photo(path, b64, text):
    card = vobject.readOne(open(path).read())
    import base64
    if "photo" not in card.contents or card.photo.value != base64.b64decode(b64):
        sys.exit(f"{path}: the photo is gone")
    if text not in card.serialize():
        sys.exit(f"{path}: no {text!r}")


if __name__ == "__main__":
    command, *arguments = sys.argv[1:]
    {"copy-header": copy_header, "delete": delete, "photo": photo, "has-photo": has_photo}[command](*arguments)
