#!/usr/bin/env python3
"""A stand-in mail server for the till's tests: SMTP with STARTTLS and POP3 with STLS on 127.0.0.1.

Mail accepted by SMTP lands as numbered files in the spool folder; POP3 serves the files of the maildrop
folder in name order and removes those marked for deletion when the session quits. Logins are refused on
a plain connection. Every session's steps are written to events.log in the spool folder.
"""
import argparse
import base64
import os
import socketserver
import ssl
import sys
import threading

lock = threading.Lock()


def refused(config):
    """The addresses RCPT refuses: one a line in refuse.txt of the spool folder, read at each RCPT."""
    try:
        with open(os.path.join(config.spool, "refuse.txt")) as listed:
            return set(line.strip() for line in listed if line.strip())
    except FileNotFoundError:
        return set()


class Session:
    def __init__(self, request, config):
        self.sock = request
        self.config = config
        self.reader = self.sock.makefile("rb")
        self.tls = False

    def log(self, text):
        with lock:
            with open(os.path.join(self.config.spool, "events.log"), "a") as log:
                log.write(text + "\n")

    def send(self, line):
        self.sock.sendall(line.encode() + b"\r\n")

    def readline(self):
        line = self.reader.readline(1 << 20)
        if not line:
            raise EOFError
        return line.rstrip(b"\r\n")

    def start_tls(self):
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(self.config.cert, self.config.key)
        self.reader.close()
        self.sock = context.wrap_socket(self.sock, server_side=True)
        self.reader = self.sock.makefile("rb")
        self.tls = True

    def credentials_ok(self, user, password):
        return user == self.config.user and password == self.config.password


class SmtpSession(Session):
    def run(self):
        self.log("smtp connect")
        self.send("220 peer ESMTP ready")
        sender, recipients = None, []
        while True:
            line = self.readline().decode("utf-8", "replace")
            verb = line.split(" ", 1)[0].upper()
            argument = line[len(verb):].strip()
            if verb == "EHLO":
                lines = ["peer"]
                if self.config.cert and not self.tls:
                    lines.append("STARTTLS")
                lines.append("AUTH PLAIN LOGIN")
                for index, text in enumerate(lines):
                    self.send(("250 " if index == len(lines) - 1 else "250-") + text)
            elif verb == "STARTTLS" and self.config.cert and not self.tls:
                self.send("220 go ahead")
                self.start_tls()
            elif verb == "AUTH":
                if not self.tls:
                    self.log("smtp login over plain connection")
                    self.send("530 encryption required")
                    continue
                parts = argument.split(" ")
                if parts[0].upper() == "PLAIN" and len(parts) > 1:
                    fields = base64.b64decode(parts[1]).split(b"\0")
                    user, password = fields[1].decode(), fields[2].decode()
                elif parts[0].upper() == "LOGIN":
                    self.send("334 VXNlcm5hbWU6")
                    user = base64.b64decode(self.readline()).decode()
                    self.send("334 UGFzc3dvcmQ6")
                    password = base64.b64decode(self.readline()).decode()
                else:
                    self.send("504 unknown mechanism")
                    continue
                if self.credentials_ok(user, password):
                    self.log("smtp login " + user)
                    self.send("235 ok")
                else:
                    self.send("535 bad credentials")
            elif verb == "MAIL":
                sender, recipients = argument, []
                self.send("250 ok")
            elif verb == "RCPT":
                address = argument.split(":", 1)[1].strip().strip("<>")
                if address in refused(self.config):
                    self.log("smtp refused " + address)
                    self.send("550 no such user")
                else:
                    recipients.append(address)
                    self.send("250 ok")
            elif verb == "DATA":
                if not recipients:
                    self.send("503 no recipients")
                    continue
                self.send("354 end with .")
                lines = []
                while True:
                    data = self.readline()
                    if data == b".":
                        break
                    lines.append(data[1:] if data.startswith(b".") else data)
                with lock:
                    number = len([n for n in os.listdir(self.config.spool) if n.endswith(".eml")]) + 1
                    name = os.path.join(self.config.spool, "%03d.eml" % number)
                    with open(name + ".tmp", "wb") as mail:
                        mail.write(("X-Envelope-To: " + ",".join(recipients) + "\r\n").encode())
                        mail.write(b"\r\n".join(lines) + b"\r\n")
                    os.rename(name + ".tmp", name)
                self.log("smtp accepted " + ",".join(recipients))
                self.send("250 queued")
            elif verb == "RSET":
                sender, recipients = None, []
                self.send("250 ok")
            elif verb == "QUIT":
                self.send("221 bye")
                return
            else:
                self.send("502 not implemented")


class Pop3Session(Session):
    def run(self):
        self.log("pop connect")
        self.send("+OK peer POP3 ready")
        user, logged_in, names, deleted = None, False, [], set()
        while True:
            line = self.readline().decode("utf-8", "replace")
            verb = line.split(" ", 1)[0].upper()
            argument = line[len(verb):].strip()
            if verb == "CAPA":
                self.send("+OK")
                if self.config.cert and not self.tls:
                    self.send("STLS")
                self.send("USER")
                self.send(".")
            elif verb == "STLS" and self.config.cert and not self.tls:
                self.send("+OK begin TLS")
                self.start_tls()
            elif verb == "USER":
                user = argument
                self.send("+OK")
            elif verb == "PASS":
                if not self.tls:
                    self.log("pop login over plain connection")
                    self.send("-ERR encryption required")
                elif self.credentials_ok(user, argument):
                    logged_in = True
                    names = sorted(os.listdir(self.config.maildrop))
                    self.log("pop login " + user)
                    self.send("+OK logged in")
                else:
                    self.send("-ERR bad credentials")
            elif verb == "STAT" and logged_in:
                self.send("+OK %d 0" % len(names))
            elif verb == "RETR" and logged_in:
                index = int(argument) - 1
                with open(os.path.join(self.config.maildrop, names[index]), "rb") as mail:
                    content = mail.read()
                self.send("+OK")
                lines = content.replace(b"\r\n", b"\n").split(b"\n")
                if lines and lines[-1] == b"":
                    lines.pop()
                for data in lines:
                    self.sock.sendall((b"." + data if data.startswith(b".") else data) + b"\r\n")
                self.send(".")
            elif verb == "DELE" and logged_in:
                deleted.add(names[int(argument) - 1])
                self.send("+OK marked")
            elif verb == "QUIT":
                for name in deleted:
                    os.remove(os.path.join(self.config.maildrop, name))
                self.log("pop removed %d" % len(deleted))
                self.send("+OK bye")
                return
            else:
                self.send("-ERR not here")


def serve(session_class, config):
    class Handler(socketserver.BaseRequestHandler):
        def handle(self):
            try:
                session_class(self.request, config).run()
            except (EOFError, ConnectionError, ssl.SSLError, OSError) as error:
                with lock:
                    with open(os.path.join(config.spool, "events.log"), "a") as log:
                        log.write("%s ended: %s\n" % (session_class.__name__, error))

    class Server(socketserver.ThreadingTCPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cert", default="")
    parser.add_argument("--key", default="")
    parser.add_argument("--spool", required=True)
    parser.add_argument("--maildrop", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    config = parser.parse_args()
    smtp = serve(SmtpSession, config)
    pop = serve(Pop3Session, config)
    print("smtp %d pop %d" % (smtp, pop), flush=True)
    # Runs until the test closes its end of stdin.
    sys.stdin.read()


if __name__ == "__main__":
    main()
