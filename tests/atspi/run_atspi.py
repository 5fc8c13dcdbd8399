#!/usr/bin/env python3
"""Runs the accessibility tests in a world of their own: a private X server (Xvfb) and a private
D-Bus session, on which the AT-SPI bus starts when first asked for. Nothing of the desktop the
command is started from is used, so it runs the same in CI, beside other tests, and on a desktop.

    run_atspi.py --app build/src/velanto-toravi --service build/service/toravi-service \
        [test_module ...]

Without modules it runs every test_*.py beside it. TORAVI_ATSPI_KEEP=1 keeps the temporary folder
(logs, homes) for a look afterwards.
"""

import argparse
import os
import secrets
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent


def start_x_server(root, deadline_s=30):
    """Xvfb on the first free display, with a cookie only this run knows."""
    auth = root / "Xauthority"
    auth.touch(mode=0o600)
    cookie = secrets.token_hex(16)
    # The server loads every cookie of the file at start; the display number is known later.
    subprocess.run(["xauth", "-q", "-f", str(auth), "add", ":0", ".", cookie], check=True)
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-auth", str(auth), "-nolisten", "tcp",
         "-noreset", "-screen", "0", "1280x900x24"],
        pass_fds=(write_end,), stdin=subprocess.DEVNULL,
        stdout=open(root / "xvfb.log", "wb"), stderr=subprocess.STDOUT)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + deadline_s
    while not number.endswith(b"\n"):
        left = deadline - time.monotonic()
        ready, _, _ = select.select([read_end], [], [], max(left, 0))
        if not ready:
            xvfb.kill()
            sys.exit("run_atspi: Xvfb did not report a display in time")
        chunk = os.read(read_end, 16)
        if not chunk:
            sys.exit("run_atspi: Xvfb ended at start:\n" + (root / "xvfb.log").read_text())
        number += chunk
    os.close(read_end)
    display = ":" + number.decode().strip()
    subprocess.run(["xauth", "-q", "-f", str(auth), "add", display, ".", cookie], check=True)
    return xvfb, display, auth


def outside(args):
    root = Path(tempfile.mkdtemp(prefix="toravi-atspi-"))
    failed = True
    xvfb = None
    try:
        xvfb, display, auth = start_x_server(root)
        runtime = root / "runtime"
        runtime.mkdir(mode=0o700)
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("DBUS_", "AT_SPI_", "WAYLAND_", "XDG_", "QT_"))}
        env.update({
            "DISPLAY": display,
            "XAUTHORITY": str(auth),
            # The bus launcher and its helpers write under the home: the run's own.
            "HOME": str(root / "home"),
            "XDG_RUNTIME_DIR": str(runtime),
            "XDG_CONFIG_HOME": str(root / "home" / ".config"),
            "XDG_DATA_HOME": str(root / "home" / ".local" / "share"),
            "XDG_CACHE_HOME": str(root / "home" / ".cache"),
            "TORAVI_ATSPI_APP": str(Path(args.app).resolve()),
            "TORAVI_ATSPI_SERVICE": str(Path(args.service).resolve()),
            "TORAVI_ATSPI_WORK": str(root),
            "PYTHONUNBUFFERED": "1",
        })
        (root / "home").mkdir()
        cmd = ["dbus-run-session", "--", sys.executable, str(Path(__file__).resolve()),
               "--inside", *args.modules]
        # The buses' chatter goes to a log, shown when the run fails; the tests report on a
        # copy of this standard output handed down to them.
        bus_log = root / "bus.log"
        report = os.dup(sys.stdout.fileno())
        env["TORAVI_ATSPI_REPORT_FD"] = str(report)
        sys.stdout.flush()
        with open(bus_log, "wb") as log:
            child = subprocess.Popen(cmd, env=env, start_new_session=True, pass_fds=(report,),
                                     stdin=subprocess.DEVNULL, stdout=log, stderr=log)
        os.close(report)
        try:
            rc = child.wait(args.deadline)
        except subprocess.TimeoutExpired:
            print(f"run_atspi: the tests did not end within {args.deadline} s; stopping them",
                  file=sys.stderr)
            os.killpg(child.pid, signal.SIGTERM)
            try:
                child.wait(15)
            except subprocess.TimeoutExpired:
                os.killpg(child.pid, signal.SIGKILL)
                child.wait()
            rc = 1
        failed = rc != 0
        if failed:
            print("--- buses and helpers (stderr) ---\n" + bus_log.read_text(errors="replace"))
        return rc
    finally:
        if xvfb is not None:
            xvfb.terminate()
            xvfb.wait()
        if os.environ.get("TORAVI_ATSPI_KEEP") == "1" or failed:
            print(f"run_atspi: logs and homes kept in {root}", file=sys.stderr)
        else:
            shutil.rmtree(root, ignore_errors=True)


def inside(modules):
    # A stop from outside ends the tests through their clean-ups (programs, services).
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    sys.stdout = sys.stderr = os.fdopen(int(os.environ["TORAVI_ATSPI_REPORT_FD"]), "w",
                                        buffering=1)
    sys.path.insert(0, str(HERE))
    loader = unittest.TestLoader()
    if modules:
        suite = loader.loadTestsFromNames(modules)
    else:
        suite = loader.discover(str(HERE), pattern="test_*.py", top_level_dir=str(HERE))
    result = unittest.TextTestRunner(verbosity=2, stream=sys.stdout).run(suite)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--app", help="the velanto-toravi program")
    parser.add_argument("--service", help="the toravi-service program")
    parser.add_argument("--deadline", type=int, default=540,
                        help="seconds after which the run is stopped (default 540)")
    parser.add_argument("--inside", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("modules", nargs="*", help="test modules, classes or methods")
    args = parser.parse_args()
    if args.inside:
        return inside(args.modules)
    if not args.app or not args.service:
        parser.error("--app and --service are needed")
    return outside(args)


if __name__ == "__main__":
    sys.exit(main())
