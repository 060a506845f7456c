#!/usr/bin/env python3
"""Tests of check_source.py's rule on where the right number stands among number answers."""
import unittest

import check_source as c


def source(blocks):
    lines = ["Autor: Test", "Hersteller: nein", "", "# Alltag", ""]
    for question, right, wrong1, wrong2 in blocks:
        lines += [f"Frage: {question}?", f"Richtig: {right}", f"Falsch: {wrong1}",
                  f"Falsch: {wrong2}", ""]
    return lines


def errors_of(blocks):
    checker = c.Checker(source(blocks))
    checker.run()
    return [text for _, text in checker.errors]


class NumberInAnswer(unittest.TestCase):
    def test_forms(self):
        cases = [
            ("8", 8), ("3,05 Meter", 3.05), ("300.000 km/s", 300000), ("116 117", 116117),
            ("Bei minus 273,15 °C", -273.15), ("-5 Grad", -5), ("3. Oktober", 3),
            ("Weltausstellung 1889", 1889), ("0 und 1", None), ("Vitamin D", None),
        ]
        for text, value in cases:
            with self.subTest(text=text):
                self.assertEqual(c.number_in(text), value)

    def test_place_needs_three_different_numbers(self):
        self.assertEqual(c.right_number_place(["F", "2", "1", "3"]), 1)
        self.assertEqual(c.right_number_place(["F", "1", "2", "3"]), 0)
        self.assertEqual(c.right_number_place(["F", "8 Minuten", "8 Sekunden", "8 Stunden"]), None)
        self.assertEqual(c.right_number_place(["F", "Acht", "6", "10"]), None)


class RightNumberPlaces(unittest.TestCase):
    def numbered(self, places):
        """One number question per entry; 0, 1, 2 = right is smallest, middle, largest."""
        values = {0: ("1", "2", "3"), 1: ("2", "1", "3"), 2: ("3", "1", "2")}
        return [(f"Frage {i}", *values[p]) for i, p in enumerate(places)]

    def test_the_middle_winning_too_often_is_a_fault(self):
        found = errors_of(self.numbered([1] * 8 + [0] * 2 + [2] * 2))
        self.assertTrue(any("8 von 12 Zahlenfragen die mittlere" in e for e in found), found)

    def test_each_place_is_limited_alike(self):
        for place, name in enumerate(c.PLACES):
            others = [p for p in range(3) if p != place]
            found = errors_of(self.numbered([place] * 6 + others * 3))
            self.assertTrue(any(f"6 von 12 Zahlenfragen die {name}" in e for e in found), found)

    def test_balanced_places_and_small_sources_pass(self):
        self.assertEqual(errors_of(self.numbered([0, 1, 2] * 4)), [])
        self.assertEqual(errors_of(self.numbered([1] * (c.MIN_NUMBER_QUESTIONS - 1))), [])


if __name__ == "__main__":
    unittest.main()
