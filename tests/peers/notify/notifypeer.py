#!/usr/bin/env python3
"""A stand-in for the addresses that make the back office send an SMS or an e-mail, on 127.0.0.1.

Every GET is written, as its request target exactly as sent, one a line, to the record file. The first
segment of the path is the status to answer: "/200/sms?..." answers 200, "/500/epost?..." answers 500.
Prints "PORT <n>" once it listens.
"""
import argparse
import http.server
import sys
import threading

lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        with lock:
            with open(self.server.record, "a", encoding="latin-1") as record:
                record.write(self.path + "\n")
        first = self.path.lstrip("/").split("/", 1)[0]
        status = int(first) if first.isdigit() else 404
        body = b"OK" if 200 <= status < 300 else b"Feil"
        self.send_response(status)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--record", required=True)
    config = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.record = config.record
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    # Ends when the test closes our standard input.
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
