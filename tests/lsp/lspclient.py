"""A small Language Server Protocol client for the tests: starts a server,
sends framed JSON-RPC messages and reads its replies and notifications."""
import json
import os
import queue
import subprocess
import threading
import time


def frame(body):
    if isinstance(body, (dict, list)):
        body = json.dumps(body).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def uri(path):
    return "file://" + path


class Client:
    def __init__(self, server, cwd=None):
        self.proc = subprocess.Popen([server], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE, cwd=cwd)
        self.inbox = queue.Queue()
        self.next_id = 1
        self.notes = []  # notifications seen so far
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        out = self.proc.stdout
        while True:
            header = b""
            while not header.endswith(b"\r\n\r\n"):
                c = out.read(1)
                if not c:
                    self.inbox.put(None)
                    return
                header += c
            length = None
            for line in header.decode().split("\r\n"):
                if line.lower().startswith("content-length:"):
                    length = int(line.split(":")[1])
            self.inbox.put(json.loads(out.read(length)))

    def write(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def notify(self, method, params=None):
        self.write(frame({"jsonrpc": "2.0", "method": method, "params": params or {}}))

    def send_request(self, method, params=None):
        rid = self.next_id
        self.next_id += 1
        self.write(frame({"jsonrpc": "2.0", "id": rid, "method": method, "params": params or {}}))
        return rid

    def message(self, timeout=20):
        m = self.inbox.get(timeout=timeout)
        if m is None:
            raise EOFError("the server closed its output")
        if "id" not in m or "method" in m:
            self.notes.append(m)
        return m

    def response(self, rid, timeout=20):
        deadline = time.time() + timeout
        while True:
            m = self.message(max(0.1, deadline - time.time()))
            if m.get("id") == rid and "method" not in m:
                return m

    def request(self, method, params=None):
        return self.response(self.send_request(method, params))

    def result(self, method, params=None):
        r = self.request(method, params)
        assert "error" not in r, r
        return r["result"]

    def initialize(self):
        self.result("initialize", {"processId": os.getpid(), "rootUri": None, "capabilities": {}})
        self.notify("initialized")

    def diagnostics(self, path, version=None, timeout=20):
        """The next diagnostics published for `path` (of `version`, when given)."""
        want = uri(path)
        for n in self.notes:
            if n.get("method") == "textDocument/publishDiagnostics" and n["params"]["uri"] == want \
                    and (version is None or n["params"].get("version") == version):
                self.notes.remove(n)
                return n["params"]
        deadline = time.time() + timeout
        while True:
            m = self.message(max(0.1, deadline - time.time()))
            if m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == want \
                    and (version is None or m["params"].get("version") == version):
                self.notes.remove(m)
                return m["params"]

    def open(self, path, text, version=1):
        self.notify("textDocument/didOpen", {"textDocument": {
            "uri": uri(path), "languageId": "asm6809", "version": version, "text": text}})

    def change(self, path, text, version):
        self.notify("textDocument/didChange", {"textDocument": {"uri": uri(path), "version": version},
                                               "contentChanges": [{"text": text}]})

    def at(self, method, path, line, character, **extra):
        params = {"textDocument": {"uri": uri(path)}, "position": {"line": line, "character": character}}
        params.update(extra)
        return self.result(method, params)

    def finish(self):
        """shutdown and exit; the exit status."""
        self.result("shutdown")
        self.notify("exit")
        return self.proc.wait(timeout=20)

    def kill(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
