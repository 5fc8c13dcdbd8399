"""A school lab's computer (the shared-computer mode), driven as a screen reader user would: a
student signs in, borrows a book, reads, stars a page, searches in it and leaves with "Keluar".
Afterwards nothing of the student is left in the program's folders, and the next start, with the
service gone, leads to no book of theirs."""

import re
import sqlite3

import pyatspi

from atspi_harness import AppTestCase, Service, local_database, read_preferences, wait_until

LIBRARY_CODE = "TORAVI01"
# One of the demo world's members and the demo password of every demo account.
STUDENT = "siswa"
PASSWORD = "Baca#2024"

PAGE_SHOWN = re.compile(r"Halaman \d+ dari [1-9]\d*")


def one_of(names):
    return re.compile("|".join(re.escape(n) for n in names))


class SharedComputerTest(AppTestCase):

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
        # Qt 6.4 reads out no name for a password field: it is the only one on the form.
        app.type_into(app.find("password text"), PASSWORD)
        app.press_named("push button", "Masuk")

    def borrow_and_read(self, app, titles):
        card = app.find("push button", one_of(titles))
        title = card.name
        app.press(card)
        app.press_named("push button", "Baca Buku")
        app.press_named("radio button", "Pinjam (Gratis)")
        # Qt 6.4 tells no disabled button from an enabled one; the chosen option enables "Kirim".
        app.find("radio button", "Pinjam (Gratis)", state=pyatspi.STATE_CHECKED)
        app.press_named("push button", "Kirim")
        app.find(None, PAGE_SHOWN, timeout=90)
        return title

    def back_to_tabs(self, app):
        for _ in range(5):
            if app.all("page tab", "Akun"):
                return
            app.press(app.find("push button", "Kembali"))
            app.wait_for_any([("page tab", "Akun"), ("push button", "Kembali")])
        app.find("page tab", "Akun")

    def files_holding(self, app, *secrets):
        return [str(p) for folder in app.folders.values() for p in folder.rglob("*")
                if p.is_file() and any(s.encode() in p.read_bytes() for s in secrets)]

    def test_a_student_leaves_nothing_behind(self):
        service = Service(self.work / "service").start()
        self.addCleanup(service.stop)
        titles = self.lendable_titles(service)
        app = self.start_app("--shared-computer", "--api-url", service.url)

        self.sign_in(app)
        title = self.borrow_and_read(app, titles)

        app.press_named("push button", "Beri bintang")
        app.find("push button", "Hapus bintang")
        # A search in the book leaves its extracted text beside it.
        app.press_named("push button", re.compile(r"Cari kata.*"))
        app.type_into(app.find("text", "Cari kata"), "dan")
        app.press_key("Return")
        wait_until("the book's text beside it", lambda: self.files_of(app, "*.pdf.text"),
                   describe=app.describe)

        # The collection tab keeps the book with its cover.
        self.back_to_tabs(app)
        app.press_named("page tab", "Koleksi")
        app.find("push button", title)
        wait_until("the collection's cover of the book", lambda: self.files_of(app, "*.png"),
                   describe=app.describe)

        # What the student has on this computer now, so that its absence later means something.
        prefs = read_preferences(app)
        member = prefs.get("idUser")
        self.assertTrue(member, f"no member stored after sign-in: {sorted(prefs)}")
        self.assertEqual(prefs.get("username"), STUDENT)

        def rows_with_a_star():
            books, stars = self.member_rows(app, member)
            return (books, stars) if books and stars else None

        books, _ = wait_until("the book's rows and its starred page", rows_with_a_star,
                              describe=app.describe)
        book_ids = {row[0] for row in books}
        self.assertTrue(self.files_of(app, "*.pdf"))
        self.assertTrue(self.files_of(app, *(f"{book_id}*" for book_id in book_ids)))

        app.press_named("page tab", "Akun")
        app.press_named("push button", "Keluar")
        app.press_named("push button", "Keluar Dari Aplikasi")
        app.find("text", "Kode Perpustakaan")
        self.assertEqual(app.close(), 0)

        leftovers = self.files_of(app, "*.pdf", "*.pdf.text", "*.png",
                                  *(f"{book_id}*" for book_id in book_ids))
        self.assertEqual(leftovers, [], "files of the student's book stayed")
        self.assertEqual(self.member_rows(app, member), ([], []),
                         "the student's rows stayed in the local database")
        prefs = read_preferences(app)
        self.assertNotIn("username", prefs)
        self.assertNotIn("idUser", prefs)
        self.assertIs(prefs.get("isLogin"), False)
        # Not even in the free pages of the database file.
        self.assertEqual(self.files_holding(app, STUDENT, member, *book_ids), [],
                         "the student's name, id or book ids stayed on the disk")

        # The next start, with the service gone: signed out, and no way to the book.
        service.stop()
        again = self.start_app("--shared-computer", "--api-url", service.url, name="restart")
        again.find("text", "Kode Perpustakaan")
        self.assertFalse(again.all("push button", "Mode Offline"))
        self.assertFalse(again.all(None, title))
        self.assertEqual(again.close(), 0)
