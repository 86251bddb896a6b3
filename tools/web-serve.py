#!/usr/bin/env python3
"""Serves the web build (the page, boxing.js, boxing.wasm, its assets) over HTTP.

On this machine only (127.0.0.1) by default; --lan binds the machine's address on the local network
instead, so that a phone on the same network can open the printed URL. Only the given folder is
served, without directory listings.
"""

import argparse
import functools
import http.server
import socket
import sys
from pathlib import Path


def lan_address():
    # The address of the interface that routes outward; connecting a UDP socket sends nothing.
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("192.0.2.1", 9))  # TEST-NET-1: never answered, only routed
            return s.getsockname()[0]
        except OSError:
            return None


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".mjs": "text/javascript",
        ".html": "text/html",
        ".json": "application/json",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # A rebuilt game is picked up by the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def list_directory(self, path):
        self.send_error(404, "Not found")
        return None

    def log_message(self, fmt, *args):
        if self.server.quiet:
            return
        super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("folder", type=Path, help="the web build's site folder")
    parser.add_argument("--port", type=int, default=8080, help="port (default 8080; 0 picks a free one)")
    parser.add_argument("--lan", action="store_true", help="bind the local network address so a phone can open it")
    parser.add_argument("--quiet", action="store_true", help="no line per request")
    args = parser.parse_args()

    if not (args.folder / "index.html").is_file():
        sys.exit(f"web-serve: no index.html in {args.folder}: build the web version first (tools/web.sh)")
    host = "127.0.0.1"
    if args.lan:
        host = lan_address()
        if not host:
            sys.exit("web-serve: no local network address found (is the machine on a network?)")
    handler = functools.partial(Handler, directory=str(args.folder))
    try:
        server = http.server.ThreadingHTTPServer((host, args.port), handler)
    except OSError as e:
        sys.exit(f"web-serve: cannot listen on {host}:{args.port}: {e.strerror}")
    server.quiet = args.quiet
    port = server.server_address[1]
    print(f"Serving {args.folder} at http://{host}:{port}/", flush=True)
    if args.lan:
        print("Open that address on a phone on the same network (Ctrl-C stops).", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
