#!/usr/bin/env python3
"""Checks the readable question source before lmq turns it into Quizfragen.lmq.

Usage: check_source.py [--stats] [FILE]   (default: Quizfragen.txt beside this script)

Exit code 0 when the file is sound, 1 when it has faults (each printed with its line). Among
the questions whose answers are numbers, the right one must not be the smallest, the middle or
the largest too often (--stats shows the places).
Warnings (answers of very different length) do not fail the check.
"""
import re
import sys
import unicodedata
from pathlib import Path

TOPICS = (
    "Geografie",
    "Geschichte",
    "Natur",
    "Wissenschaft und Technik",
    "Sport",
    "Kunst und Kultur",
    "Sprache",
    "Alltag",
)
BLOCK_KEYS = ("Frage", "Richtig", "Falsch", "Falsch")
MAX_QUESTION = 110  # what fits the game's question panel
MAX_ANSWER = 40
# Among the questions whose three answers are numbers, no place of the right number (smallest,
# middle, largest) may win more often than this: always picking that place must not pay.
MAX_PLACE_SHARE = 0.40
MIN_NUMBER_QUESTIONS = 12  # below this the places say nothing
PLACES = ("kleinste", "mittlere", "größte")
# A number as the answers write it: "minus 273,15", "300.000", "116 117", "42,195".
NUMBER = re.compile(r"(minus\s+|-)?(\d+(?:[ .]\d{3})*(?:,\d+)?)")


def normalized(text):
    """Form used to spot the same text written a little differently."""
    text = unicodedata.normalize("NFC", text).casefold()
    text = re.sub(r"[„“”\"'‚‘’«»?!.,:;()\-–]", " ", text)
    return " ".join(text.split())


def number_in(answer):
    """The one number in an answer, or None when it holds none or several."""
    found = NUMBER.findall(answer)
    if len(found) != 1:
        return None
    sign, digits = found[0]
    value = float(digits.replace(" ", "").replace(".", "").replace(",", "."))
    return -value if sign else value


def right_number_place(values):
    """0, 1 or 2 when the right answer is the smallest, middle or largest of three different
    numbers; None for other questions."""
    numbers = [number_in(v) for v in values[1:]]
    if None in numbers or len(set(numbers)) != 3:
        return None
    return sorted(numbers).index(numbers[0])


def split_key(line):
    key, sep, value = line.partition(":")
    if not sep:
        return None, None
    return key, value.strip()


class Checker:
    def __init__(self, lines):
        self.lines = lines
        self.errors = []
        self.warnings = []
        self.questions = []  # (line number, topic, [question, right, wrong, wrong])

    def error(self, line_no, text):
        self.errors.append((line_no, text))

    def warning(self, line_no, text):
        self.warnings.append((line_no, text))

    def check_value(self, line_no, key, value, raw):
        if not value:
            self.error(line_no, f'"{key}:" ohne Text')
            return
        if raw != raw.rstrip() or raw.split(":", 1)[1][:1] != " ":
            self.error(line_no, f'nach "{key}:" genau ein Leerzeichen, am Ende keines')
        if "  " in value:
            self.error(line_no, "doppeltes Leerzeichen")
        if any(unicodedata.category(c).startswith("C") for c in value):
            self.error(line_no, "Steuerzeichen im Text")
        try:
            value.encode("cp1252")
        except UnicodeEncodeError as exc:
            bad = value[exc.start:exc.end]
            self.error(line_no, f"Zeichen {bad!r} gibt es in Windows-1252 nicht")
        if value.count("„") != value.count("“"):
            self.error(line_no, "Anführungszeichen „ “ nicht paarweise")
        if key == "Frage":
            if not value.endswith("?"):
                self.error(line_no, 'die Frage endet nicht mit "?"')
            if len(value) > MAX_QUESTION:
                self.error(line_no, f"Frage länger als {MAX_QUESTION} Zeichen ({len(value)})")
        else:
            if value.endswith("."):
                self.error(line_no, "Antwort endet mit einem Punkt")
            if len(value) > MAX_ANSWER:
                self.error(line_no, f"Antwort länger als {MAX_ANSWER} Zeichen ({len(value)})")

    def run(self):
        header = {}
        topic = None
        block = []  # values of the question being read
        block_start = 0
        for line_no, raw in enumerate(self.lines, 1):
            line = raw.rstrip("\r")
            if block and (not line.strip() or line.startswith("#")):
                self.error(block_start, f'Frage unvollständig, es fehlt "{BLOCK_KEYS[len(block)]}:"')
                block = []
            if line.startswith("#"):
                name = line[1:].strip()
                if name in TOPICS:
                    topic = name
                continue
            if not line.strip():
                continue
            key, value = split_key(line)
            if not block and key in ("Autor", "Hersteller"):
                if self.questions:
                    self.error(line_no, f'"{key}:" gehört vor die erste Frage')
                elif key in header:
                    self.error(line_no, f'"{key}:" steht doppelt')
                else:
                    header[key] = (line_no, value)
                continue
            expected = BLOCK_KEYS[len(block)]
            if key != expected:
                self.error(line_no, f'erwartet "{expected}:"')
                block = []
                continue
            if not block:
                block_start = line_no
                if self.questions and self.questions[-1][0] + 4 == line_no:
                    self.error(line_no, "zwischen zwei Fragen fehlt die Leerzeile")
            self.check_value(line_no, key, value, line)
            block.append(value)
            if len(block) == 4:
                if topic is None:
                    self.error(block_start, "Frage ohne Themenzeile davor")
                self.questions.append((block_start, topic, block))
                block = []
        if block:
            self.error(block_start, f'Frage unvollständig, es fehlt "{BLOCK_KEYS[len(block)]}:"')
        self.check_header(header)
        self.check_duplicates()
        self.check_answer_lengths()
        self.check_number_places()

    def check_header(self, header):
        for key in ("Autor", "Hersteller"):
            if key not in header:
                self.error(1, f'Kopfzeile "{key}:" fehlt')
        if "Autor" in header and not header["Autor"][1]:
            self.error(header["Autor"][0], "Autor ohne Text")
        if "Hersteller" in header and header["Hersteller"][1] not in ("ja", "nein"):
            self.error(header["Hersteller"][0], '"Hersteller:" erwartet ja oder nein')

    def check_duplicates(self):
        seen = {}
        for line_no, _, values in self.questions:
            key = normalized(values[0])
            if key in seen:
                self.error(line_no, f"dieselbe Frage wie in Zeile {seen[key]}")
            else:
                seen[key] = line_no
            answers = [normalized(v) for v in values[1:]]
            if len(set(answers)) != 3:
                self.error(line_no, "zwei Antworten sind gleich")
            if any(a and a in key.split() for a in answers if " " not in a and len(a) > 3):
                self.warning(line_no, "eine Antwort steht wörtlich in der Frage")

    def number_places(self):
        counts = [0, 0, 0]
        for _, _, values in self.questions:
            place = right_number_place(values)
            if place is not None:
                counts[place] += 1
        return counts

    def check_number_places(self):
        counts = self.number_places()
        total = sum(counts)
        if total < MIN_NUMBER_QUESTIONS:
            return
        for place, count in enumerate(counts):
            if count > MAX_PLACE_SHARE * total:
                self.error(1, f"die richtige Zahl ist in {count} von {total} Zahlenfragen die "
                              f"{PLACES[place]} (höchstens {MAX_PLACE_SHARE:.0%} je Lage)")

    def check_answer_lengths(self):
        for line_no, _, values in self.questions:
            lengths = [len(v) for v in values[1:]]
            if max(lengths) > 2 * min(lengths) + 6:
                self.warning(line_no, f"Antworten sehr verschieden lang {lengths}")


def main(argv):
    stats = "--stats" in argv
    args = [a for a in argv if a != "--stats"]
    path = Path(args[0]) if args else Path(__file__).with_name("Quizfragen.txt")
    try:
        data = path.read_bytes()
    except OSError as exc:
        print(f"{path}: {exc.strerror}", file=sys.stderr)
        return 1
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as exc:
        print(f"{path}: kein UTF-8 (Byte {exc.start})", file=sys.stderr)
        return 1
    checker = Checker(text.split("\n"))
    checker.run()
    for line_no, text in sorted(checker.warnings):
        print(f"{path}: Zeile {line_no}: Warnung: {text}")
    for line_no, text in sorted(checker.errors):
        print(f"{path}: Zeile {line_no}: {text}", file=sys.stderr)
    if stats or not checker.errors:
        counts = {}
        for _, topic, _ in checker.questions:
            counts[topic] = counts.get(topic, 0) + 1
        if stats:
            for topic in TOPICS:
                print(f"{topic}: {counts.get(topic, 0)}")
            places = checker.number_places()
            print("Richtige Zahl in Zahlenfragen: " +
                  ", ".join(f"{n} die {name}" for n, name in zip(places, PLACES)))
        print(f"{path}: {len(checker.questions)} Fragen, {len(checker.errors)} Fehler")
    return 1 if checker.errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
