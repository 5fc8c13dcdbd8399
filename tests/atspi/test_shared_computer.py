"""A school lab's computer (the shared-computer mode), driven as a screen reader user would: a
student signs in, borrows a book, reads, stars a page, searches in it and leaves with "Keluar".
Afterwards nothing of the student is left in the program's folders, and the next start, with the
service gone, leads to no book of theirs."""

import re

from atspi_harness import (STUDENT, AppTestCase, Service, StudentSteps, read_preferences,
                           wait_until)


class SharedComputerTest(StudentSteps, AppTestCase):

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
