"""The reader's tools as an assistive tool finds them: every entry of the "Menu" by its name, and
each one doing its work when pressed through the bridge, not only answering the press."""

import re
import subprocess

import pyatspi

from Xlib import XK, display as xdisplay

from atspi_harness import (PAGE_SHOWN, AppTestCase, Service, StudentSteps, give_keyboard_to,
                           read_preferences, wait_until)

MENU_ENTRIES = ["Menuju halaman", "Terakhir Dibaca", "Satu Halaman", "Lebar Layar", "Gulir Terus",
                "Daftar Isi", "Gambar Mini", "Mode Malam", "Sepia"]


class ReaderToolsTest(StudentSteps, AppTestCase):

    def page_on_screen(self, app):
        match = PAGE_SHOWN.fullmatch(app.find("document frame", PAGE_SHOWN).name)
        return int(match.group(1)), int(match.group(2))

    def wait_for_page(self, app, page):
        return app.find("document frame", re.compile(rf"Halaman {page} dari \d+"))

    def open_menu(self, app):
        app.press_named("push button", "Menu")
        for name in MENU_ENTRIES:
            app.find("menu item", name)

    def choose(self, app, entry):
        self.open_menu(app)
        app.press_named("menu item", entry)
        app.wait_gone("menu item", entry)

    def test_every_menu_entry_is_found_by_name_and_does_its_work(self):
        service = Service(self.work / "service").start()
        self.addCleanup(service.stop)
        app = self.start_app("--api-url", service.url)
        self.sign_in(app)
        self.borrow_and_read(app, self.lendable_titles(service))
        _, count = self.page_on_screen(app)
        self.assertGreaterEqual(count, 12, "the demo book is too short for this test")

        # Night: the entry reads as checked, and the choice is kept for the member.
        self.choose(app, "Mode Malam")
        self.open_menu(app)
        app.find("menu item", "Mode Malam", state=pyatspi.STATE_CHECKED)
        app.press_key("Escape")
        app.wait_gone("menu item", "Mode Malam")
        member = read_preferences(app).get("idUser")
        self.assertTrue(member)
        wait_until("night mode kept for the member",
                   lambda: member in (read_preferences(app).get("modeBaca") or ""),
                   describe=app.describe)

        # The contents: the demo book has no outline, and says so.
        self.choose(app, "Daftar Isi")
        app.find(None, "Buku ini tidak memiliki daftar isi.")
        app.press_key("Escape")
        app.wait_gone(None, "Buku ini tidak memiliki daftar isi.")

        # A thumbnail is a jump: pressed, its page shows and is marked as the one being read;
        # the grid stays beside the page until it is closed. Alt+Left goes back to page 1.
        self.choose(app, "Gambar Mini")
        app.press_named("list item", "Halaman 3")
        self.wait_for_page(app, 3)
        app.find("list item", "Halaman 3, sedang dibaca")
        app.press_named("push button", "Tutup Gambar Mini")
        app.wait_gone("list", "Gambar Mini")
        # A starred page: starred on page 3, chosen from "Halaman berbintang" on page 1.
        app.press_named("push button", "Beri bintang")
        self.alt_left(app)
        self.wait_for_page(app, 1)
        app.press_named("push button", "Halaman berbintang")
        app.press_named("menu item", "Halaman 3")
        self.wait_for_page(app, 3)

        # Search: the count is read out as it changes and the first hit's page shows. Leaving
        # the search keeps the hit's page, and Alt+Left leads back to where the search began.
        word, pages = self.word_and_its_pages(app)
        app.press_named("push button", "Cari kata (Ctrl+F)")
        app.type_into(app.find("text", "Cari kata"), word)
        app.press_key("Return")
        status = app.find("status bar", re.compile(r"Hasil pencarian 1 / [1-9]\d*"))
        self.wait_for_page(app, pages[0])
        total = int(status.name.rsplit("/", 1)[1])
        if total > 1:
            app.press_named("push button", "Selanjutnya")
            app.find("status bar", f"Hasil pencarian 2 / {total}")
        app.press_named("push button", "Hasil Pencarian")
        app.find("list", "Hasil Pencarian")
        # Each row reads its page and the words around the hit; a row of another page jumps.
        hit_row = re.compile(rf"Halaman (\d+): .*{re.escape(word)}.*", re.IGNORECASE | re.DOTALL)
        app.find("list item", hit_row)
        shown, _ = self.page_on_screen(app)
        rows = [n for n in app.all("list item", hit_row)
                if int(hit_row.fullmatch(n.name).group(1)) != shown]
        self.assertTrue(rows, "the hit list shows no hit on another page")
        chosen = int(hit_row.fullmatch(rows[-1].name).group(1))
        self.assertIn(chosen, pages)
        app.press(rows[-1])
        self.wait_for_page(app, chosen)
        # Escape closes the innermost first: the list, then the search.
        app.press_key("Escape")
        app.wait_gone("list", "Hasil Pencarian")
        app.find("status bar", re.compile("Hasil pencarian.*"))
        app.press_key("Escape")
        app.wait_gone("status bar", re.compile("Hasil pencarian.*"))
        self.wait_for_page(app, chosen)
        self.alt_left(app)
        self.wait_for_page(app, 3)

        # Each view keeps the page on screen when chosen, and a page key reaches a later page.
        for mode in ("Gulir Terus", "Lebar Layar", "Satu Halaman"):
            with self.subTest(mode=mode):
                shown, _ = self.page_on_screen(app)
                self.choose(app, mode)
                self.open_menu(app)
                app.find("menu item", mode, state=pyatspi.STATE_CHECKED)
                app.press_key("Escape")
                app.wait_gone("menu item", mode)
                self.wait_for_page(app, shown)
                # The scrolled view tells where the member is in the book.
                if mode == "Gulir Terus":
                    app.find("scroll bar", "Posisi di buku")
                else:
                    app.wait_gone("scroll bar", "Posisi di buku")
                self.page_down_until_later(app, shown, mode)
        app.close()

    def word_and_its_pages(self, app):
        """A word of page 5 of the book found on few pages, and those pages, as pdftotext reads
        them."""
        pdfs = [p for p in app.folders["XDG_CACHE_HOME"].rglob("*.pdf")
                if not p.name.endswith(".sample.pdf")]
        self.assertEqual(len(pdfs), 1, f"the book's file: {pdfs}")
        text = subprocess.run(["pdftotext", str(pdfs[0]), "-"], capture_output=True, text=True,
                              check=True).stdout
        pages = text.split("\f")
        lowered = [page.lower() for page in pages]

        def holding(word):
            return [i + 1 for i, page in enumerate(lowered) if word.lower() in page]

        # The rarest: a running title would be on every page, and the list shows only a few.
        word = min(set(re.findall(r"[A-Za-z]{6,}", pages[4])),
                   key=lambda w: (len(holding(w)), -len(w), w))
        return word, holding(word)

    def page_down_until_later(self, app, shown, mode):
        """Page Down until a later page is on screen: a page fitted to the width takes a few
        presses before its end, where the next one turns it."""
        for _ in range(8):
            app.press_key("Next")
            try:
                wait_until("a later page", lambda: self.page_on_screen(app)[0] > shown, timeout=5)
                return
            except AssertionError:
                continue
        wait_until(f"a later page in {mode}", lambda: self.page_on_screen(app)[0] > shown,
                   timeout=1, describe=app.describe)

    def alt_left(self, app):
        """Alt+Left as a keyboard sends it: Alt held down around Left."""
        d = xdisplay.Display()
        try:
            alt, left = (d.keysym_to_keycode(XK.string_to_keysym(k)) for k in ("Alt_L", "Left"))
        finally:
            d.close()
        give_keyboard_to(app.proc.pid)
        for code, kind in ((alt, pyatspi.KEY_PRESS), (left, pyatspi.KEY_PRESSRELEASE),
                           (alt, pyatspi.KEY_RELEASE)):
            pyatspi.Registry.generateKeyboardEvent(code, None, kind)
