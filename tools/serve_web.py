#!/usr/bin/env python3
"""Serves the browser build (build/web/site) on 127.0.0.1 and prints where to play it.
Usage: tools/serve_web.py [SITE_DIR] [PORT]; port 0 (the default) takes a free one."""
import functools
import http.server
import sys

site = sys.argv[1] if len(sys.argv) > 1 else "build/web/site"
port = int(sys.argv[2]) if len(sys.argv) > 2 else 0
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=site)
with http.server.ThreadingHTTPServer(("127.0.0.1", port), handler) as server:
    print("nutrun: play at http://127.0.0.1:%d/ (Ctrl-C stops the server)"
          % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
