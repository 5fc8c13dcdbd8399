"""Drives the real velanto-toravi program over the accessibility bus (AT-SPI), the way a screen
reader does: it finds controls by role and name, presses them through their accessible action
and types through the keyboard. Nothing runs inside the application.

run_atspi.py starts the X server and the private session bus this module expects; the program and
the service under test are named by TORAVI_ATSPI_APP and TORAVI_ATSPI_SERVICE.
"""

import http.server
import json
import os
import re
import signal
import sqlite3
import subprocess
import tempfile
import threading
import time
import unittest
from pathlib import Path

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402
from Xlib import X, XK, display as xdisplay  # noqa: E402
from Xlib.protocol import event as xevent  # noqa: E402

APP = os.environ.get("TORAVI_ATSPI_APP", "")
SERVICE = os.environ.get("TORAVI_ATSPI_SERVICE", "")

# Generous: the machine builds beside the tests, and a first render of a page takes a while there.
DEFAULT_TIMEOUT = 45


class Node:
    """One accessible object as the tree showed it at one moment."""

    def __init__(self, acc, role, name, depth, states):
        self.acc = acc
        self.role = role
        self.name = name
        self.depth = depth
        self.states = states

    def has(self, state):
        return state in self.states

    def __repr__(self):
        return f"{self.role} {self.name!r}"


def matches(value, wanted):
    if wanted is None:
        return True
    if isinstance(wanted, re.Pattern):
        return wanted.fullmatch(value or "") is not None
    return value == wanted


class App:
    """The program started in its own folders, and its accessible tree."""

    def __init__(self, home, args, name="app"):
        self.home = Path(home)
        self.args = list(args)
        self.log_path = self.home / f"{name}.log"
        self.proc = None
        self.root = None

    # The folders the program writes to: all under the test's own home.
    @property
    def folders(self):
        return {
            "HOME": self.home / "home",
            "XDG_CONFIG_HOME": self.home / "config",
            "XDG_DATA_HOME": self.home / "data",
            "XDG_CACHE_HOME": self.home / "cache",
            "XDG_STATE_HOME": self.home / "state",
        }

    def start(self):
        env = dict(os.environ)
        for key, folder in self.folders.items():
            folder.mkdir(parents=True, exist_ok=True)
            env[key] = str(folder)
        # The database would follow LOCALAPPDATA when it is set; here it stays in the data folder.
        env.pop("LOCALAPPDATA", None)
        # Settings come from the command line only.
        for key in [k for k in env if k.startswith("TORAVI_")]:
            env.pop(key)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "QT_QUICK_BACKEND": "software",
            "QT_LOGGING_RULES": "toravi.*.info=true",
        })
        log = open(self.log_path, "ab")
        self.proc = subprocess.Popen([APP, *self.args], env=env, stdout=log,
                                     stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        log.close()
        self.root = wait_until("the program on the accessibility bus", self._find_root,
                               describe=self.log_tail)
        Atspi.Accessible.set_cache_mask(self.root, Atspi.Cache.NONE)
        return self

    def _find_root(self):
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended with status {self.proc.returncode}\n"
                                 + self.log_tail())
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.proc.pid:
                    return app
            except GLib.Error:
                continue
        return None

    def log_tail(self, lines=40):
        try:
            text = self.log_path.read_text(errors="replace").splitlines()
        except OSError:
            return "(no log)"
        return "--- program log (last lines) ---\n" + "\n".join(text[-lines:])

    # The tree: only what is visible, as a screen reader walks it.
    def nodes(self):
        found = []

        def walk(acc, depth):
            try:
                states = acc.getState()
                if depth > 0 and not states.contains(pyatspi.STATE_VISIBLE):
                    return
                found.append(Node(acc, acc.getRoleName(), acc.name or "", depth,
                                  set(states.getStates())))
                count = acc.childCount
            except GLib.Error:
                return  # the object went away while it was read
            for i in range(count):
                try:
                    child = acc.getChildAtIndex(i)
                except GLib.Error:
                    continue
                if child is not None:
                    walk(child, depth + 1)

        walk(self.root, 0)
        return found

    def describe(self):
        lines = ["--- accessibility tree (visible objects: role 'name') ---"]
        try:
            for n in self.nodes():
                flags = " [focused]" if n.has(pyatspi.STATE_FOCUSED) else ""
                lines.append(f"{'  ' * n.depth}{n.role} {n.name!r}{flags}")
        except Exception as e:  # the tree is a report here; its failure must not hide the first
            lines.append(f"(the tree could not be read: {e})")
        return "\n".join(lines) + "\n" + self.log_tail()

    def all(self, role=None, name=None, state=None):
        return [n for n in self.nodes() if matches(n.role, role) and matches(n.name, name)
                and (state is None or n.has(state))]

    def find(self, role=None, name=None, timeout=DEFAULT_TIMEOUT, state=None):
        """The first visible object of that role and name (a text or a pattern), polled for."""
        shown = name.pattern if isinstance(name, re.Pattern) else repr(name)
        what = f"{role or 'any role'} named {shown}" + (f" in state {state}" if state else "")

        def probe():
            self._check_running()
            hits = self.all(role, name, state)
            return hits[0] if hits else None

        return wait_until(what, probe, timeout, describe=self.describe)

    def wait_for_any(self, wanted, timeout=DEFAULT_TIMEOUT):
        """The first of several (role, name) pairs that shows, as (index, node)."""
        def probe():
            self._check_running()
            current = self.nodes()
            for index, (role, name) in enumerate(wanted):
                for n in current:
                    if matches(n.role, role) and matches(n.name, name):
                        return index, n
            return None

        return wait_until(f"one of {wanted}", probe, timeout, describe=self.describe)

    def wait_gone(self, role=None, name=None, timeout=DEFAULT_TIMEOUT):
        wait_until(f"{role} {name!r} to go", lambda: not self.all(role, name), timeout,
                   describe=self.describe)

    def _check_running(self):
        if self.proc.poll() is not None:
            raise AssertionError(f"the program ended with status {self.proc.returncode}\n"
                                 + self.log_tail())

    def act(self, node, wanted):
        """Runs one of the node's accessible actions, by name ("Press", "SetFocus")."""
        action = node.acc.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if wanted not in names:
            raise AssertionError(f"{node} offers no {wanted} action (it offers {names})\n"
                                 + self.describe())
        action.doAction(names.index(wanted))

    def press(self, node):
        self.act(node, "Press")

    def press_named(self, role, name, timeout=DEFAULT_TIMEOUT):
        node = self.find(role, name, timeout)
        self.press(node)
        return node

    def type_into(self, node, text):
        """Focuses a text field through its action and types with the keyboard."""
        self.act(node, "SetFocus")
        wait_until(f"{node} to take the focus",
                   lambda: node.acc.getState().contains(pyatspi.STATE_FOCUSED),
                   describe=self.describe)
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        # A password field shows bullets: the count of characters tells the typing arrived.
        wait_until(f"{text!r} typed into {node}",
                   lambda: len(text_of(node)) == len(text), describe=self.describe)

    def press_key(self, name):
        """Presses and releases one key, named as X names it ("Return"), in the program's
        window."""
        give_keyboard_to(self.proc.pid)
        pyatspi.Registry.generateKeyboardEvent(XK.string_to_keysym(name), None, pyatspi.KEY_SYM)

    def close(self, timeout=DEFAULT_TIMEOUT):
        """Asks the window to close, as a window manager does, and waits for the program's end."""
        if self.proc.poll() is None:
            ask_windows_to_close(self.proc.pid)
            try:
                self.proc.wait(timeout)
            except subprocess.TimeoutExpired:
                raise AssertionError("the program did not end after its window was closed\n"
                                     + self.describe()) from None
        return self.proc.returncode

    def kill(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()


def text_of(node):
    try:
        text = node.acc.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def mapped_windows(d, pid):
    """The program's top-level windows on screen."""
    pid_atom = d.intern_atom("_NET_WM_PID")
    for window in d.screen().root.query_tree().children:
        prop = window.get_full_property(pid_atom, X.AnyPropertyType)
        if prop and prop.value[0] == pid and \
                window.get_attributes().map_state == X.IsViewable:
            yield window


def give_keyboard_to(pid):
    """Puts the keyboard in the program's window, as a window manager does on a click into it
    (there is none here, and a window started after another was closed has no keyboard)."""
    d = xdisplay.Display()
    try:
        for window in mapped_windows(d, pid):
            window.set_input_focus(X.RevertToParent, X.CurrentTime)
        d.sync()
    finally:
        d.close()


def ask_windows_to_close(pid):
    """Sends WM_DELETE_WINDOW to the program's mapped windows (there is no window manager)."""
    d = xdisplay.Display()
    try:
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        for window in mapped_windows(d, pid):
            message = xevent.ClientMessage(window=window, client_type=protocols,
                                           data=(32, [delete, X.CurrentTime, 0, 0, 0]))
            window.send_event(message, event_mask=X.NoEventMask)
        d.flush()
    finally:
        d.close()


def wait_until(what, probe, timeout=DEFAULT_TIMEOUT, interval=0.25, describe=None):
    """Polls until `probe` gives a true value, which it returns; fails with a readable report."""
    deadline = time.monotonic() + timeout
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() >= deadline:
            report = describe() if describe else ""
            raise AssertionError(f"timed out after {timeout} s waiting for {what}\n{report}")
        time.sleep(interval)


class ScriptedServer:
    """A stand-in for the library's address that answers every request the same way."""

    def __init__(self, status, body, content_type):
        self.requests = []
        owner = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def answer(self):
                length = int(self.headers.get("Content-Length") or 0)
                if length:
                    self.rfile.read(length)
                owner.requests.append((self.command, self.path))
                payload = body.encode()
                self.send_response(status)
                self.send_header("Content-Type", content_type)
                self.send_header("Content-Length", str(len(payload)))
                self.end_headers()
                self.wfile.write(payload)

            do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = answer

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}"

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Service:
    """The reference library service with its demo world, on a free loopback port."""

    def __init__(self, folder):
        self.folder = Path(folder)
        self.data = self.folder / "service-data"
        self.out = self.folder / "service.out"
        self.err = self.folder / "service.err"
        self.proc = None
        self.url = None

    def start(self, timeout=120):
        self.folder.mkdir(parents=True, exist_ok=True)
        with open(self.out, "wb") as out, open(self.err, "wb") as err:
            self.proc = subprocess.Popen(
                [SERVICE, "--host", "127.0.0.1", "--port", "0", "--data-dir", str(self.data)],
                stdout=out, stderr=err, stdin=subprocess.DEVNULL)

        def listening():
            if self.proc.poll() is not None:
                raise AssertionError("the service ended at start:\n" + self.err.read_text())
            found = re.search(r"^listening on ([\d.]+):(\d+)$", self.out.read_text(), re.M)
            return found and f"http://{found.group(1)}:{found.group(2)}"

        self.url = wait_until("the service to listen", listening, timeout,
                              describe=lambda: self.err.read_text())
        return self

    def query(self, sql, *params):
        """Reads the service's own database (read only) to learn what the demo world holds."""
        uri = f"file:{self.data / 'toravi.db'}?mode=ro"
        with sqlite3.connect(uri, uri=True) as db:
            return db.execute(sql, params).fetchall()

    def stop(self):
        if self.proc is not None and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(20)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


class AppTestCase(unittest.TestCase):
    """Each test gets a fresh folder for the program's home; programs it starts end with it."""

    def setUp(self):
        base = os.environ.get("TORAVI_ATSPI_WORK") or None
        self.work = Path(tempfile.mkdtemp(prefix=self.id().split(".")[-1] + "-", dir=base))
        self.apps = []
        self.addCleanup(self._end_apps)

    def _end_apps(self):
        for app in self.apps:
            app.kill()

    def start_app(self, *args, name="app"):
        app = App(self.work, args, name)
        self.apps.append(app)
        return app.start()

    def files_of(self, app, *patterns):
        """Files in any of the program's folders whose names match one of the glob patterns."""
        return sorted({str(p.relative_to(self.work)) for folder in app.folders.values()
                       for pattern in patterns for p in folder.rglob(pattern) if p.is_file()})


def read_preferences(app):
    """The program's preferences file as JSON (its sealed values stay sealed)."""
    files = list(app.folders["XDG_DATA_HOME"].rglob("preferences.json"))
    if len(files) != 1:
        raise AssertionError(f"expected one preferences.json, found {files}")
    return json.loads(files[0].read_text())


def local_database(app):
    files = list(app.folders["XDG_DATA_HOME"].rglob("toravi.db"))
    if len(files) != 1:
        raise AssertionError(f"expected one toravi.db, found {files}")
    return files[0]


# The demo world's library, one of its members and the demo password of every demo account.
LIBRARY_CODE = "TORAVI01"
STUDENT = "siswa"
PASSWORD = "Baca#2024"

PAGE_SHOWN = re.compile(r"Halaman (\d+) dari ([1-9]\d*)")


def one_of(names):
    return re.compile("|".join(re.escape(n) for n in names))


class StudentSteps:
    """What a student does on the way to a book, for the tests of an AppTestCase."""

    def lendable_titles(self, service):
        """Titles of the library's books with copies ready, each title naming one book only."""
        rows = service.query(
            "SELECT b.judul FROM buku b"
            " JOIN buku_perpustakaan bp ON bp.buku_id = b.id"
            " JOIN perpustakaan p ON p.id = bp.perpustakaan_id"
            " WHERE p.kode = ? AND bp.jumlah_siap_pinjam > 0 AND bp.is_visible = 1"
            " AND (SELECT COUNT(*) FROM buku o WHERE o.judul = b.judul) = 1",
            LIBRARY_CODE)
        titles = [r[0] for r in rows]
        self.assertTrue(titles, "the demo library lends no book")
        return titles

    def member_rows(self, app, member):
        with sqlite3.connect(f"file:{local_database(app)}?mode=ro", uri=True) as db:
            books = db.execute("SELECT id_buku, asset_buku_path, asset_sampul_path FROM buku"
                               " WHERE id_user = ?", (member,)).fetchall()
            stars = db.execute("SELECT id_buku, halaman FROM buku_halaman_bintang"
                               " WHERE id_user = ?", (member,)).fetchall()
        return books, stars

    def sign_in(self, app):
        app.type_into(app.find("text", "Kode Perpustakaan"), LIBRARY_CODE)
        app.press_named("push button", "Lanjut")
        app.type_into(app.find("text", "Username"), STUDENT)
        app.type_into(app.find("password text", "Password"), PASSWORD)
        app.press_named("push button", "Masuk")

    def open_book(self, app, titles):
        """Opens the book screen of the first of these titles on screen; returns its title."""
        card = app.find("push button", one_of(titles))
        app.press(card)
        return card.name

    def borrow_and_read(self, app, titles):
        title = self.open_book(app, titles)
        self.borrow(app)
        return title

    def borrow(self, app):
        """From the book screen: borrows the book and waits for its first page."""
        app.press_named("push button", "Baca Buku")
        app.press_named("radio button", "Pinjam (Gratis)")
        # Qt 6.4 tells no disabled button from an enabled one; the chosen option enables "Kirim".
        app.find("radio button", "Pinjam (Gratis)", state=pyatspi.STATE_CHECKED)
        app.press_named("push button", "Kirim")
        app.find(None, PAGE_SHOWN, timeout=90)

    def back_to_tabs(self, app):
        for _ in range(5):
            if app.all("page tab", "Akun"):
                return
            app.press(app.find("push button", "Kembali"))
            app.wait_for_any([("page tab", "Akun"), ("push button", "Kembali")])
        app.find("page tab", "Akun")
