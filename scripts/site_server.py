#!/usr/bin/env python3
"""Serves the browser build's folder the way a player's browser should get it.

    site_server.py FOLDER [--bind ADDRESS] [--port N]

Beside each large file the build keeps its brotli (.br) and gzip (.gz) copies; a browser that accepts one
gets it, with Content-Encoding, and X-Decoded-Length telling the page's loading bar the size it unpacks
to. Every answer says Cache-Control: no-cache with an ETag, so the browser asks again each visit and a
file that did not change costs a 304 of a few hundred bytes, while a new build reaches the page, and the
offline cache that copies what the page fetched, at once. Paths never leave FOLDER.
"""
import argparse
import email.utils
import functools
import http.server
import os
import sys

# Best first; the build writes both, a browser on plain http to another machine may take only gzip.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        quality = params.strip()
        if quality.startswith("q="):
            try:
                if float(quality[2:]) <= 0:
                    continue
            except ValueError:
                continue
        if name:
            codings.add(name.strip().lower())
    return codings


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers revalidate by ETag only what came over HTTP/1.1.
    protocol_version = "HTTP/1.1"
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{
        ".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
        ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"})

    def pick(self, path):
        """The file to send for `path` and its coding: a compressed copy the browser accepts and that
        is not older than the file, else the file itself."""
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            copy = path + suffix
            if coding in allowed and os.path.isfile(copy) and os.stat(copy).st_mtime >= os.stat(path).st_mtime:
                return copy, coding
        return path, None

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split("?")[0].endswith("/"):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()  # folders without a slash, and what is not there
        served, coding = self.pick(path)
        stat = os.stat(served)
        tag = '"%x-%x%s"' % (stat.st_mtime_ns, stat.st_size, "-" + coding if coding else "")
        if self.unchanged(tag, stat.st_mtime):
            self.send_response(304)
            self.send_caching(tag, coding)
            self.end_headers()
            return None
        try:
            body = open(served, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        if coding:
            self.send_header("Content-Encoding", coding)
            self.send_header("X-Decoded-Length", str(os.stat(path).st_size))
        self.send_caching(tag, coding)
        self.end_headers()
        return body

    def unchanged(self, tag, modified):
        """Whether the browser's copy, named by its ETag or else its date, is the one we would send."""
        tags = self.headers.get("If-None-Match")
        if tags is not None:
            asked = [t.strip() for t in tags.split(",")]
            return tag in asked or "*" in asked
        since = self.headers.get("If-Modified-Since")
        if since is None:
            return False
        try:
            return int(modified) <= email.utils.parsedate_to_datetime(since).timestamp()
        except (TypeError, ValueError, OverflowError):
            return False

    def send_caching(self, tag, coding):
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")

    def log_message(self, *args):
        pass


def handler(folder):
    """A request handler class serving `folder`."""
    return functools.partial(SiteHandler, directory=folder)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build's folder.")
    parser.add_argument("folder")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        sys.exit("site_server: no folder %s" % args.folder)
    server = http.server.ThreadingHTTPServer((args.bind, args.port), handler(args.folder))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
