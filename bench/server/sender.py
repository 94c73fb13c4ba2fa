#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""Sends distinct valid results to a results server from several threads until it stops
answering, and writes the surname of every result answered 200, one a line, as soon as the
answer is in (so a copy of the file taken at any moment lists results answered before it).
    sender.py BASE_URL THREADS OUT_FILE"""
import http.client
import sys
import threading
import time
import urllib.parse

MASK = 0xA7


def field(text):
    return ''.join('%03d' % (b ^ MASK) for b in text.encode('cp1250'))


def query(surname, date, time_of_day):
    values = ['Žofie', surname, 'ZŠ Brno', '2012', '777', '15', date + ' ' + time_of_day, '1.6']
    result = ''.join(field(v) + '|' for v in values)
    return ('/RegisterResult.aspx?Result=' + result + '&GameID=1&Lang=CZ&Match=false&MatchId=&Date='
            + date + '&Time=' + urllib.parse.quote(time_of_day))


def send(host, port, thread, answered, lock):
    date = time.strftime('%d.%m.%Y')
    n = 0
    connection = http.client.HTTPConnection(host, port, timeout=10)
    while True:
        n += 1
        surname = 'K%dn%d' % (thread, n)
        try:
            connection.request('POST', query(surname, date, '10:15:33'), headers={'Content-Length': '0'})
            response = connection.getresponse()
            response.read()
        except (OSError, http.client.HTTPException):
            return
        if response.status == 200:
            with lock:
                answered.write(surname + '\n')
                answered.flush()


def main():
    url = urllib.parse.urlsplit(sys.argv[1])
    threads, out = int(sys.argv[2]), sys.argv[3]
    lock = threading.Lock()
    with open(out, 'w') as answered:
        workers = [threading.Thread(target=send, args=(url.hostname, url.port, t, answered, lock)) for t in range(threads)]
        for w in workers:
            w.start()
        for w in workers:
            w.join()


if __name__ == '__main__':
    main()
