#!/usr/bin/env python3

# SPDX-FileCopyrightText: 2026 The Brickwall developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A results endpoint for the tests that answers in one chosen way.

usage: peer_server.py MODE [--cert CERT --key KEY]

Prints "PORT <n>" once it listens on 127.0.0.1, then one "POST <path>" line for every request.
MODE: ok (200, empty), version (200 "ok version:2.0"), status500, big (200 and 10 MB),
size:BYTES (200 and that many bytes), body:TEXT (200 and the text),
close (drops the connection without an answer), silent (never answers), slow:SECONDS (200,
empty, after a pause), trickle (one byte every half second, never done), status:CODE:TEXT
(that status with TEXT as a plain-text body), html:CODE (that status with an HTML page),
redirect (307 to this endpoint again: a client that followed it would POST twice),
script:CODE,CODE,... (the n-th request gets the n-th status, the last one repeating, with the
plain-text body "reason CODE").
"""
import http.server
import ssl
import sys
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    mode = "ok"
    served = 0

    def log_message(self, *args):
        pass

    def answer(self, status, body=b"", content_type="text/plain; charset=utf-8", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_POST(self):
        print("POST " + self.path, flush=True)
        mode = Handler.mode
        if mode == "ok":
            self.answer(200)
        elif mode == "version":
            self.answer(200, b"ok version:2.0")
        elif mode == "status500":
            self.answer(500, b"it broke")
        elif mode == "big":
            self.answer(200, b"x" * (10 * 1024 * 1024))
        elif mode.startswith("status:"):
            _, code, text = mode.split(":", 2)
            self.answer(int(code), text.encode())
        elif mode.startswith("html:"):
            self.answer(int(mode[5:]), b"<html><body><h1>Refused</h1></body></html>\n", "text/html")
        elif mode == "redirect":
            self.answer(307, b"<html><body>Moved</body></html>\n", "text/html",
                        [("Location", "/RegisterResult.aspx?followed=1")])
        elif mode.startswith("script:"):
            codes = mode[7:].split(",")
            code = int(codes[min(Handler.served, len(codes) - 1)])
            Handler.served += 1
            self.answer(code, b"reason %d" % code)
        elif mode.startswith("body:"):
            self.answer(200, mode[5:].encode())
        elif mode.startswith("size:"):
            self.answer(200, b"x" * int(mode[5:]))
        elif mode == "close":
            self.close_connection = True
        elif mode == "silent":
            time.sleep(3600)
        elif mode.startswith("slow:"):
            time.sleep(float(mode[5:]))
            self.answer(200)
        elif mode == "trickle":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            while True:
                self.wfile.write(b"x")
                self.wfile.flush()
                time.sleep(0.5)


def main():
    Handler.mode = sys.argv[1]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if "--cert" in sys.argv:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[sys.argv.index("--cert") + 1], sys.argv[sys.argv.index("--key") + 1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
