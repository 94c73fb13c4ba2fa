#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Sends a small class's worth of sample results in all five languages to a results server,
some of them in one competition, for looking at the lists.
    sample-results.py BASE_URL [MATCH_ID]"""
import datetime
import sys
import urllib.parse
import urllib.request

MASK = 0xA7
PUPILS = [
    ('CZ', 'Žofie', 'Dvořáková', 'ZŠ Kopečná, Brno'), ('CZ', 'Jiří', 'Šťastný', 'ZŠ Kopečná, Brno'),
    ('CZ', 'Anežka', 'Řeháková', 'ZŠ Lounská, Praha'), ('CZ', '<b>Ďáblík</b> & "spol."', 'Černý', 'ZŠ Lounská, Praha'),
    ('DE', 'Jürgen', 'Größer', 'Grundschule Süd, Köln'), ('DE', 'Lena', 'Mößner', 'Grundschule Süd, Köln'),
    ('PL', 'Łucja', 'Żółkiewska', 'Szkoła Podstawowa nr 5, Łódź'), ('PL', 'Wojciech', 'Świątek', 'Szkoła Podstawowa nr 5, Łódź'),
    ('SK', 'Ľubomír', 'Ďurčo', 'ZŠ Ťahanovce, Košice'), ('SK', 'Zuzana', 'Kováčová', 'ZŠ Ťahanovce, Košice'),
    ('EN', 'Olivia', 'Smith', 'Riverside Primary, Leeds'), ('EN', 'Harry', "O'Brien", 'Riverside Primary, Leeds'),
]


def field(text):
    return ''.join('%03d' % (b ^ MASK) for b in text.encode('cp1250'))


def send(base, lang, name, surname, school, score, level, played, match_id):
    date = '%d.%d.%d' % (played.day, played.month, played.year)
    clock = '%d:%02d:%02d' % (played.hour, played.minute, played.second)
    values = [name, surname, school, '2013', str(score), str(level), date + ' ' + clock, '1.6']
    query = urllib.parse.urlencode({'Result': ''.join(field(v) + '|' for v in values), 'GameID': '1', 'Lang': lang,
                                    'Match': 'true' if match_id else 'false', 'MatchId': match_id, 'Date': date, 'Time': clock})
    request = urllib.request.Request(base + '/RegisterResult.aspx?' + query, data=b'', method='POST')
    with urllib.request.urlopen(request) as response:
        assert response.status == 200, response.status


def main():
    base, match_id = sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else 'Jaro 2026'
    now = datetime.datetime.now().replace(microsecond=0)
    for i, (lang, name, surname, school) in enumerate(PUPILS):
        for game in range(3):
            played = now - datetime.timedelta(days=[1, 40, 70][game], hours=i)
            score = 600 + (i * 137 + game * 311) % 900
            send(base, lang, name, surname, school, score, 10 + i % 20 + game, played, match_id if game == 0 else '')
    print('sent %d results' % (len(PUPILS) * 3))


if __name__ == '__main__':
    main()
