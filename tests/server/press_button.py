#!/usr/bin/env python3
"""Loads a page in headless Chromium, fills fields, presses a button as a person would (a
mouse click at its place on the screen) and prints the page the browser lands on.

usage: press_button.py URL BUTTON_SELECTOR [FIELD_SELECTOR=TEXT ...]

Speaks the DevTools protocol over --remote-debugging-pipe (fds 3 and 4), so nothing beyond
Debian's chromium and Python is needed. Exits 2 when Chromium cannot be started, 1 on any
other failure."""
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

TIMEOUT = 30.0


class Browser:
    def __init__(self, binary, profile):
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()

        def wire_pipes():
            # Copied out of the way first: a pipe may itself sit on fd 3 or 4.
            reads, writes = os.dup(to_browser_r), os.dup(from_browser_w)
            os.dup2(reads, 3)
            os.dup2(writes, 4)

        args = [binary, "--headless=new", "--disable-gpu", "--remote-debugging-pipe",
                "--ignore-certificate-errors", "--no-first-run", "--window-size=800,600",
                "--user-data-dir=" + profile, "about:blank"]
        if os.geteuid() == 0:
            args.insert(1, "--no-sandbox")  # Chromium's sandbox refuses to run as root
        self.proc = subprocess.Popen(args, preexec_fn=wire_pipes, close_fds=False,
                                     stdout=subprocess.DEVNULL, stderr=None if os.environ.get("BROWSER_LOG") else subprocess.DEVNULL)
        os.close(to_browser_r)
        os.close(from_browser_w)
        self.buffer = b""
        self.next_id = 0
        self.events = []
        self.deadline = time.monotonic() + TIMEOUT

    def _read_message(self):
        while b"\0" not in self.buffer:
            left = self.deadline - time.monotonic()
            if left <= 0 or not select.select([self.from_browser], [], [], left)[0]:
                raise TimeoutError("Chromium did not answer in time")
            chunk = os.read(self.from_browser, 65536)
            if not chunk:
                raise EOFError("Chromium closed its pipe")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def call(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            reply = self._read_message()
            if reply.get("id") == self.next_id:
                if "error" in reply:
                    raise RuntimeError(f"{method}: {reply['error']}")
                return reply.get("result", {})
            self.events.append(reply)

    def wait_event(self, method):
        while True:
            for i, event in enumerate(self.events):
                if event.get("method") == method:
                    del self.events[i]
                    return event
            self.events.append(self._read_message())

    def close(self):
        try:
            self.call("Browser.close")
        except Exception:
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()


def press(browser, url, button, fields):
    target = browser.call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = browser.call("Target.attachToTarget",
                           {"targetId": target, "flatten": True})["sessionId"]
    call = lambda method, params=None: browser.call(method, params, session)
    call("Page.enable")
    call("Page.navigate", {"url": url})
    browser.wait_event("Page.loadEventFired")

    def evaluate(expression):
        result = call("Runtime.evaluate", {"expression": expression, "returnByValue": True})
        return result.get("result", {}).get("value")

    for selector, text in fields:
        if not evaluate(f"!!document.querySelector({json.dumps(selector)})"):
            raise LookupError(f"no field {selector} on the page")
        evaluate(f"document.querySelector({json.dumps(selector)}).focus()")
        call("Input.insertText", {"text": text})
    box = evaluate(f"""(() => {{
        const b = document.querySelector({json.dumps(button)});
        if (!b) return null;
        const r = b.getBoundingClientRect();
        return [r.left + r.width / 2, r.top + r.height / 2];
    }})()""")
    if not box:
        raise LookupError(f"no button {button} on the page")
    for kind in ("mousePressed", "mouseReleased"):
        call("Input.dispatchMouseEvent", {"type": kind, "x": box[0], "y": box[1],
                                          "button": "left", "clickCount": 1})
    browser.wait_event("Page.loadEventFired")
    return evaluate("document.documentElement.outerHTML")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 1
    url, button = sys.argv[1], sys.argv[2]
    fields = [arg.split("=", 1) for arg in sys.argv[3:]]
    binary = os.environ.get("CHROMIUM") or shutil.which("chromium")
    if not binary:
        print("chromium is not installed", file=sys.stderr)
        return 2
    with tempfile.TemporaryDirectory(prefix="tarvenza-chromium-") as profile:
        try:
            browser = Browser(binary, profile)
        except OSError as error:
            print(f"chromium cannot start: {error}", file=sys.stderr)
            return 2
        try:
            print(press(browser, url, button, fields))
        except Exception as error:
            print(f"browser: {error}", file=sys.stderr)
            return 1
        finally:
            browser.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
