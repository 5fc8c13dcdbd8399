"""A student who uses no keyboard signs in and borrows a book with a tool that works the program
through the accessibility bus (voice control, a switch device): the library code, the user name
and the password are set as the fields' contents, "Masuk" is pressed through its action, the
borrowing is chosen with "Toggle", and the password is never readable from outside."""

import pyatspi

from atspi_harness import LIBRARY_CODE, PAGE_SHOWN, PASSWORD, STUDENT, AppTestCase, Service, \
    StudentSteps, text_of, wait_until


class WithoutKeyboardTest(StudentSteps, AppTestCase):

    def write(self, app, node, text):
        """Sets the field's whole contents as an assistive tool does, without a key pressed."""
        wait_until(f"{node} to take text", lambda: node.acc.getState().contains(
            pyatspi.STATE_EDITABLE), describe=app.describe)
        node.acc.queryEditableText().setTextContents(text)

    def test_a_student_signs_in_by_writing_into_the_fields_and_borrows_by_toggle(self):
        service = Service(self.work / "service").start()
        self.addCleanup(service.stop)
        app = self.start_app("--api-url", service.url)

        code = app.find("text", "Kode Perpustakaan")
        self.write(app, code, LIBRARY_CODE)
        wait_until("the code in its field", lambda: text_of(code) == LIBRARY_CODE,
                   describe=app.describe)
        app.press_named("push button", "Lanjut")

        user = app.find("text", "Username")
        self.write(app, user, STUDENT)
        wait_until("the user name in its field", lambda: text_of(user) == STUDENT,
                   describe=app.describe)
        password = app.find("password text", "Password")
        self.write(app, password, PASSWORD)
        # The field holds as many characters as were written, and none of them can be read.
        wait_until("the password's mask", lambda: len(text_of(password)) == len(PASSWORD),
                   describe=app.describe)
        shown = text_of(password)
        self.assertEqual(set(shown), {"\u2022"}, f"the password reads as {shown!r}")
        text = password.acc.queryText()
        self.assertNotIn(PASSWORD[:4], text.getText(0, -1))
        for name in ("name", "description"):
            self.assertNotIn(PASSWORD, getattr(password.acc, name) or "")

        app.press_named("push button", "Masuk")
        app.find("page tab", "Akun", timeout=60)

        self.open_book(app, self.lendable_titles(service))
        app.press_named("push button", "Baca Buku")
        option = app.find("radio button", "Pinjam (Gratis)")
        self.assertFalse(option.has(pyatspi.STATE_CHECKED))
        app.act(option, "Toggle")
        app.find("radio button", "Pinjam (Gratis)", state=pyatspi.STATE_CHECKED)
        app.press_named("push button", "Kirim")
        app.find(None, PAGE_SHOWN, timeout=90)
        app.close()
