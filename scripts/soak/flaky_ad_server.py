#!/usr/bin/env python3
"""A loopback ad-settings server that now and then fails, for the soak run.

Serves a folder (by default assets/ad_settings) on 127.0.0.1 and answers each request in one of
several ways, drawn from a seeded random source: the file as it is, a server error, a missing
file, a document cut short, bytes that are no document, an HTML error page, a dropped connection,
or an answer slower than the game waits for. Prints "port N" once it listens, and one line per
request on stdout.

    flaky_ad_server.py [--root DIR] [--seed N] [--slow-seconds S]
"""
import argparse
import http.server
import os
import random
import socketserver
import sys
import threading
import time
import urllib.parse

# How often each answer is given, out of 100.
ANSWERS = [
    ("ok", 55),
    ("error", 10),       # 500
    ("missing", 5),      # 404
    ("cut", 10),         # the document cut off partway (length says so)
    ("garbage", 5),      # 200 with bytes that are no XML
    ("html", 5),         # 200 with a proxy's error page
    ("drop", 5),         # the connection closed without an answer
    ("slow", 5),         # an answer after the game's timeout
]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root",
                        default=os.path.join(os.path.dirname(__file__), "..", "..", "assets", "ad_settings"))
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--slow-seconds", type=float, default=25.0)
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    rng = random.Random(args.seed)
    lock = threading.Lock()
    names = [name for name, _ in ANSWERS]
    weights = [weight for _, weight in ANSWERS]

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def do_GET(self):
            with lock:
                answer = rng.choices(names, weights)[0]
            path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path).lstrip("/")
            file = os.path.realpath(os.path.join(root, path))
            body = None
            if file.startswith(root + os.sep) and os.path.isfile(file):
                with open(file, "rb") as f:
                    body = f.read()
                # The documents link their icon pictures on the usual port; they come from here,
                # and fail as often.
                body = body.replace(b"http://127.0.0.1:8765/", f"http://127.0.0.1:{self.server.server_address[1]}/".encode())
            if body is None and answer == "ok":
                answer = "missing"
            print(f"{answer} /{path}", flush=True)
            if answer == "drop":
                self.close_connection = True
                self.connection.shutdown(2)
                return
            if answer == "slow":
                time.sleep(args.slow_seconds)
                answer = "ok" if body is not None else "missing"
            if answer == "ok":
                self.send(200, body)
            elif answer == "error":
                self.send(500, b"Internal Server Error")
            elif answer == "missing":
                self.send(404, b"Not Found")
            elif answer == "cut":
                whole = body or b"<AdvertisementSettings>"
                # Says the whole length, sends part of it, then hangs up.
                self.send_response(200)
                self.send_header("Content-Length", str(len(whole)))
                self.end_headers()
                self.wfile.write(whole[: max(1, len(whole) // 3)])
                self.close_connection = True
            elif answer == "garbage":
                self.send(200, bytes(rng.randrange(256) for _ in range(512)))
            else:
                self.send(200, b"<html><body><h1>502 Bad Gateway</h1></body></html>", "text/html")

        def send(self, status, body, kind="application/xml"):
            self.send_response(status)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

        def handle_error(self, request, client_address):
            pass  # the game gave up waiting (a slow answer) and closed the connection

    server = Server(("127.0.0.1", 0), Handler)
    print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
