"""Reading is never lost: a student borrows a book from the book screen, reads to page 6 and the
program is killed. After the restart the collection card, the collection reader and the offline
reader all know page 6, the book's file was fetched once, and the pages read offline reach the
service once it is back."""

import re
import sqlite3
import subprocess
import time

from atspi_harness import (PAGE_SHOWN, AppTestCase, Service, StudentSteps, local_database,
                           read_preferences, wait_until)

TARGET_PAGE = 6


class ReadingProgressTest(StudentSteps, AppTestCase):

    def rows(self, app, member):
        with sqlite3.connect(f"file:{local_database(app)}?mode=ro", uri=True) as db:
            return db.execute("SELECT id_buku, last_page_seen, status FROM buku"
                              " WHERE id_user = ?", (member,)).fetchall()

    def page_on_screen(self, app, timeout=90):
        node = app.find("document frame", PAGE_SHOWN, timeout=timeout)
        match = PAGE_SHOWN.fullmatch(node.name)
        return int(match.group(1)), int(match.group(2))

    def turn_to(self, app, page):
        shown, count = self.page_on_screen(app)
        self.assertGreaterEqual(count, page, "the demo book is too short for this test")
        while shown < page:
            app.press_key("Right")
            shown += 1
            app.find("document frame", f"Halaman {shown} dari {count}")
        return count

    def assert_page_read_out(self, app, page):
        pdfs = [p for p in app.folders["XDG_CACHE_HOME"].rglob("*.pdf")
                if not p.name.endswith(".sample.pdf")]
        self.assertEqual(len(pdfs), 1, f"the book's file: {pdfs}")
        text = subprocess.run(["pdftotext", "-f", str(page), "-l", str(page), str(pdfs[0]), "-"],
                              capture_output=True, text=True, check=True).stdout
        words = [w for w in re.findall(r"\w{5,}", text)]
        self.assertTrue(words, f"page {page} of the demo book has no words")
        word = max(words, key=len)

        def described():
            node = app.find("document frame", PAGE_SHOWN)
            said = node.acc.description or ""
            return said if word in said else None

        wait_until(f"the page described with {word!r}", described, describe=app.describe)

    def card_saying(self, app, title, text):
        """The collection card of `title` (not a catalogue card of the same title) once its
        description, what a screen reader says after the title, holds `text`."""
        def probe():
            for node in app.all("push button", title):
                if text in (node.acc.description or ""):
                    return node
            return None

        return wait_until(f"the card of {title!r} saying {text!r}", probe,
                          describe=app.describe)

    def reports(self, service, member):
        return service.query("SELECT buku_id, halaman FROM laporan WHERE user_id = ?", member)

    def test_the_page_reached_survives_a_kill_and_every_screen_shows_it(self):
        service = Service(self.work / "service").start()
        self.addCleanup(service.stop)
        titles = self.lendable_titles(service)
        app = self.start_app("--api-url", service.url)
        self.sign_in(app)
        title = self.open_book(app, titles)
        # What the book screen shows is what a screen reader finds: the title and the facts.
        app.find("heading", title)
        pages = app.find("label", re.compile(r"Jumlah Halaman: [1-9]\d*"))
        app.find("label", re.compile(r"Penerbit: .+"))
        self.borrow(app)
        # A screen reader reads the book page by page: the document's description is the text
        # of the page on screen, here a word of page 2 as another PDF tool reads it.
        self.turn_to(app, 2)
        self.assert_page_read_out(app, 2)
        count = self.turn_to(app, TARGET_PAGE)
        self.assertEqual(pages.name, f"Jumlah Halaman: {count}")
        member = read_preferences(app).get("idUser")
        self.assertTrue(member)

        def one_row_at_target():
            rows = self.rows(app, member)
            return rows if len(rows) == 1 and rows[0][1] == TARGET_PAGE else None

        rows = wait_until("one row of the book at the page reached", one_row_at_target,
                          describe=lambda: f"{self.rows(app, member)}\n{app.describe()}")
        book_id = rows[0][0]
        app.kill()

        # The collection, after the restart: one card with the page reached, and its reader there.
        again = self.start_app("--api-url", service.url, name="restart")
        again.press_named("page tab", "Koleksi")
        progress = f"Hal - {TARGET_PAGE} / {count}"
        card = self.card_saying(again, title, progress)
        self.assertEqual(len([n for n in again.all("push button", title)
                              if "Hal - " in (n.acc.description or "")]), 1,
                         "the collection shows the book twice")
        again.press(card)
        again.press_named("push button", "Baca")
        self.assertEqual(self.page_on_screen(again), (TARGET_PAGE, count))
        self.assertEqual([r[0] for r in self.rows(again, member)], [book_id],
                         "the collection filed the book a second time")
        pdfs = [f for f in self.files_of(again, "*.pdf") if not f.endswith(".sample.pdf")]
        self.assertEqual(len(pdfs), 1, f"the book's file was fetched more than once: {pdfs}")
        again.close()

        # Offline: the service is gone; the offline reader opens at the same page, and a page
        # read there is reported once the service answers again.
        service.stop()
        offline = self.start_app("--api-url", service.url, name="offline")
        offline.press_named("push button", "Mode Offline")
        offline.press(self.card_saying(offline, title, progress))
        offline.press_named("push button", "Baca")
        self.assertEqual(self.page_on_screen(offline), (TARGET_PAGE, count))
        read_offline = (book_id, TARGET_PAGE + 1)
        reported_before = self.reports(service, member).count(read_offline)
        offline.press_key("Right")
        offline.find("document frame", f"Halaman {TARGET_PAGE + 1} dari {count}")
        # Long enough on the page for it to count as read.
        time.sleep(6)
        offline.press_key("Right")
        offline.find("document frame", f"Halaman {TARGET_PAGE + 2} dari {count}")
        offline.close()

        service = Service(self.work / "service").start()
        self.addCleanup(service.stop)
        back = self.start_app("--api-url", service.url, name="back")
        back.find("page tab", "Koleksi")
        wait_until("the page read offline reported",
                   lambda: self.reports(service, member).count(read_offline) > reported_before,
                   describe=back.describe)
        back.close()
        self.assertEqual(self.reports(service, member).count(read_offline), reported_before + 1,
                         "the page read offline was reported more than once")
