#!/usr/bin/python3
"""FTP server for the tests: one user, a root folder, and ways to misbehave.

Listens on 127.0.0.1 at a free port. Lines on stdout (flushed at once):
    CERT <path>            the throw-away certificate (with --tls), before PORT
    PORT <n>               listening; the tests may connect
    LOGIN <user> <tls|plain>  a successful log-in, and whether the control connection was secure
    STORED <path>          a file arrived completely
    CONNECT                a connection was accepted
    CMD <verb>             a command arrived (its name only: never the password)
Run it with Debian's /usr/bin/python3 (it has pyftpdlib and OpenSSL).
"""

import argparse
import os
import socket
import sys
import time


def say(*words):
    print(*words, flush=True)


def make_certificate(folder):
    from OpenSSL import crypto

    key = crypto.PKey()
    key.generate_key(crypto.TYPE_RSA, 2048)
    cert = crypto.X509()
    cert.set_version(2)
    cert.get_subject().CN = "127.0.0.1"
    cert.set_serial_number(int(time.time() * 1000))
    cert.gmtime_adj_notBefore(-60)
    cert.gmtime_adj_notAfter(24 * 3600)
    cert.set_issuer(cert.get_subject())
    cert.set_pubkey(key)
    cert.add_extensions([
        crypto.X509Extension(b"subjectAltName", False, b"IP:127.0.0.1, DNS:localhost"),
        crypto.X509Extension(b"basicConstraints", True, b"CA:TRUE"),
    ])
    cert.sign(key, "sha256")
    path = os.path.join(folder, "server.pem")
    with open(path, "wb") as f:
        f.write(crypto.dump_privatekey(crypto.FILETYPE_PEM, key))
        f.write(crypto.dump_certificate(crypto.FILETYPE_PEM, cert))
    return path


def listening(port):
    """A socket listening on 127.0.0.1 at port (0 = a free one), announced with PORT."""
    srv = socket.socket()
    srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    srv.bind(("127.0.0.1", port))
    srv.listen(8)
    say("PORT", srv.getsockname()[1])
    return srv


def run_silent():
    """Accepts connections and never says a word."""
    srv = listening(0)
    held = []
    while True:
        conn, _ = srv.accept()
        held.append(conn)
        say("CONNECT")


def run_scripted(args):
    """A few lines of FTP, enough to log in and misbehave as told."""
    replies = {
        "USER": "331 Password required.",
        "PASS": "230 Logged in.",
        "PWD": '257 "/" is the current directory.',
        "CWD": "250 Directory changed.",
        "MKD": '257 "dir" created.',
        "TYPE": "200 Type set.",
        "PBSZ": "200 PBSZ=0",
        "PROT": "200 Protection set.",
        "AUTH": "502 No TLS here.",
        "QUIT": "221 Goodbye.",
    }
    for r in args.reply:
        verb, _, line = r.partition("=")
        replies[verb.upper()] = line
    srv = listening(args.port)
    held = []
    while True:
        conn, _ = srv.accept()
        held.append(conn)
        f = conn.makefile("rb")
        conn.sendall(b"220 scripted server ready.\r\n")
        for raw in f:
            verb = raw.decode("latin-1").strip().split(" ")[0].upper()
            if not verb:
                continue
            say("CMD", verb)
            conn.sendall((replies.get(verb, "502 Not implemented.") + "\r\n").encode("latin-1"))
            if verb == args.garbage_after:
                conn.sendall(b"this is no TLS handshake\r\n" * 4)
                conn.close()
                break
            if verb == "QUIT":
                conn.close()
                break
            if verb == args.mute_after:
                break  # holds the connection and never answers again


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True, help="the user's home folder")
    ap.add_argument("--user", default="webuser")
    ap.add_argument("--password", default="secret")
    ap.add_argument("--tls", action="store_true", help="offer AUTH TLS")
    ap.add_argument("--certdir", help="where the throw-away certificate goes (with --tls)")
    ap.add_argument("--refuse", action="append", default=[],
                    help="file name whose upload is refused (may be repeated)")
    ap.add_argument("--die-during",
                    help="file name during whose upload the server dies (plain server only)")
    ap.add_argument("--slow", type=int, default=0, help="receive at most this many bytes/s")
    ap.add_argument("--silent", action="store_true", help="never send the greeting")
    ap.add_argument("--port", type=int, default=0, help="listen here (0 = a free port)")
    ap.add_argument("--refuse-prot", action="store_true", help="refuse PROT P (with --tls)")
    ap.add_argument("--refuse-data", type=int, default=0,
                    help="the session of the n-th passive request gets only closed data ports")
    ap.add_argument("--script", action="store_true",
                    help="a scripted server instead (--reply, --mute-after, --garbage-after)")
    ap.add_argument("--reply", action="append", default=[], help="VERB=reply line (scripted)")
    ap.add_argument("--mute-after", default="", help="never answer after this command (scripted)")
    ap.add_argument("--garbage-after", default="",
                    help="after this command's reply, send bytes that are no TLS and hang up")
    ap.add_argument("--stor-reply", action="append", default=[],
                    help="NAME=reply: the STOR of file NAME gets this reply, its lines "
                         "separated by \\n (may be repeated)")
    ap.add_argument("--end-reply", action="append", default=[],
                    help="NAME=reply: file NAME is received, then dropped, and the end of its "
                         "transfer gets this reply in place of 226 (may be repeated)")
    ap.add_argument("--max-cons-per-ip", type=int, default=0,
                    help="refuse a client's connection beyond this many at once (0 = no limit)")
    ap.add_argument("--deny-passive", type=int, default=0,
                    help="the n-th passive request, and the one tried after it, answered with 550")
    ap.add_argument("--refuse-cwd-later", default="",
                    help="folder below the root that no session after the first may enter")
    ap.add_argument("--refuse-login-later", action="store_true",
                    help="refuse the log-in of every session after the first")
    ap.add_argument("--close-delay", type=float, default=0,
                    help="seconds a session takes to end once the client has closed it")
    ap.add_argument("--max-logins-per-ip", type=int, default=0,
                    help="refuse USER (530) while this many other sessions of the client's "
                         "address are open (0 = no limit)")
    args = ap.parse_args()

    if args.silent:
        run_silent()
        return
    if args.script:
        run_scripted(args)
        return
    passive_requests = [0, 0]  # for --refuse-data, for --deny-passive
    sessions = [0]

    def replies_by_name(options):
        table = {}
        for o in options:
            name, _, reply = o.partition("=")
            table[name] = reply.replace("\n", "\r\n")
        return table

    stor_replies = replies_by_name(args.stor_reply)
    end_replies = replies_by_name(args.end_reply)

    from pyftpdlib.authorizers import DummyAuthorizer
    from pyftpdlib.handlers import FTPHandler, DTPHandler, ThrottledDTPHandler
    from pyftpdlib.servers import FTPServer
    import logging

    logging.basicConfig(stream=sys.stderr, level=logging.DEBUG if os.environ.get("FTPSERVER_DEBUG") else logging.WARNING)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmwMT")

    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler, TLS_DTPHandler
        cert = make_certificate(args.certdir or args.root)
        say("CERT", cert)
        base_handler, base_dtp = TLS_FTPHandler, TLS_DTPHandler
    else:
        base_handler = FTPHandler
        base_dtp = ThrottledDTPHandler if (args.slow or args.die_during) else DTPHandler

    class Dtp(base_dtp):
        if not args.tls and (args.slow or args.die_during):
            # Dying "mid-file" needs a file that takes a while to arrive.
            read_limit = args.slow or 1000000

        if args.tls:
            def readable(self):
                # The client's TLS handshake on the data connection may come before the
                # transfer command; the plain handler would take that for a hang-up.
                if not self.receive and not self._initialized:
                    return self._ssl_accepting or self._ssl_want_read
                return super().readable()

    def closed_port():
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
        s.close()
        return port

    class Handler(base_handler):
        dtp_handler = Dtp
        auth_failed_timeout = 0.1
        refusing_data = False
        denied_epsv = False

        def pre_process_command(self, line, cmd, arg):
            say("CMD", cmd)
            return super().pre_process_command(line, cmd, arg)

        def passive_refused(self):
            if args.refuse_data:
                passive_requests[0] += 1
                if passive_requests[0] == args.refuse_data:
                    self.refusing_data = True
            return self.refusing_data

        def passive_denied(self, verb):
            """Whether this passive request is the one answered with 550 (and the PASV that
            follows a denied EPSV)."""
            if not args.deny_passive:
                return False
            if verb == "PASV" and self.denied_epsv:
                self.denied_epsv = False
                return True
            passive_requests[1] += 1
            denied = passive_requests[1] == args.deny_passive
            self.denied_epsv = denied and verb == "EPSV"
            return denied

        def ftp_EPSV(self, line):
            if self.passive_denied("EPSV"):
                self.respond("550 Permission denied.")
                return
            if self.passive_refused():
                self.respond("229 Entering extended passive mode (|||%d|)." % closed_port())
                return
            return super().ftp_EPSV(line)

        def ftp_PASV(self, line):
            if self.passive_denied("PASV"):
                self.respond("550 Permission denied.")
                return
            if self.passive_refused():
                port = closed_port()
                self.respond("227 Entering passive mode (127,0,0,1,%d,%d)."
                             % (port >> 8, port & 255))
                return
            return super().ftp_PASV(line)

        if args.refuse_prot:
            def ftp_PROT(self, line):
                self.respond("534 PROT P refused by the test server.")

        def on_connect(self):
            sessions[0] += 1
            self.session = sessions[0]
            say("CONNECT")

        def on_login(self, username):
            secure = getattr(self, "_ssl_established", False)
            say("LOGIN", username, "tls" if secure else "plain")

        end_reply = None  # (file, reply): the running transfer's file and its end's reply
        dropped = False

        def respond(self, resp, logfun=None):
            if self.end_reply is not None and resp.startswith("226"):
                # As a server that could not keep the file: gone before the reply says so.
                file, resp = self.end_reply
                self.end_reply = None
                os.remove(file)
                self.dropped = True
            if logfun is None:
                return super().respond(resp)
            return super().respond(resp, logfun)

        def on_file_received(self, file):
            if self.dropped:
                self.dropped = False
                return
            say("STORED", os.path.relpath(file, args.root))

        def ftp_STOR(self, file, mode="w"):
            if os.path.basename(file) in args.refuse:
                self.respond("553 Refused by the test server.")
                return
            if os.path.basename(file) in stor_replies:
                self.respond(stor_replies[os.path.basename(file)])
                return
            reply = end_replies.get(os.path.basename(file))
            self.end_reply = (file, reply) if reply is not None else None
            if args.die_during and os.path.basename(file) == args.die_during:
                self.ioloop.call_later(0.3, os._exit, 3)
            return super().ftp_STOR(file, mode)

        def ftp_PASS(self, line):
            if args.refuse_login_later and self.session > 1:
                self.respond("530 Log-in refused by the test server.")
                return
            return super().ftp_PASS(line)

        def ftp_CWD(self, path):
            if args.refuse_cwd_later and self.session > 1 and os.path.realpath(path) \
                    == os.path.realpath(os.path.join(args.root, args.refuse_cwd_later)):
                self.respond("550 Refused by the test server.")
                return
            return super().ftp_CWD(path)

        def ftp_USER(self, line):
            if args.max_logins_per_ip and \
                    self.server.ip_map.count(self.remote_ip) > args.max_logins_per_ip:
                self.respond("530 Sorry, the maximum number of clients (%d) from your host are "
                             "already connected." % args.max_logins_per_ip)
                self.close_when_done()
                return
            return super().ftp_USER(line)

        def close(self):
            # As a server whose session process takes a while to end: the session still counts
            # against the connections per address meanwhile.
            if args.close_delay and not getattr(self, "ending", False):
                self.ending = True
                self.ioloop.unregister(self._fileno)
                self.ioloop.call_later(args.close_delay, super().close)
                return
            return super().close()

    if args.tls:
        from OpenSSL import SSL
        # A session id context lets the data connections resume the control connection's
        # TLS session, as careful clients ask.
        context = SSL.Context(SSL.TLS_SERVER_METHOD)
        context.use_certificate_chain_file(cert)
        context.use_privatekey_file(cert)
        context.set_options(SSL.OP_NO_SSLv2 | SSL.OP_NO_SSLv3 | SSL.OP_NO_COMPRESSION)
        context.set_session_id(b"tv-test-server")
        Handler.certfile = cert
        Handler.ssl_context = context
    Handler.authorizer = authorizer
    Handler.passive_ports = None
    Handler.banner = "test server ready."

    server = FTPServer(("127.0.0.1", args.port), Handler)
    server.max_cons_per_ip = args.max_cons_per_ip
    say("PORT", server.socket.getsockname()[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
