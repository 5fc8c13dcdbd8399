"""A student who cannot type on a keyboard signs in with a tool that writes into the fields
through the accessibility bus (voice control, an on-screen keyboard): the library code, the user
name and the password are set as the fields' contents, "Masuk" is pressed through its action, and
the password is never readable from outside."""

import pyatspi

from atspi_harness import LIBRARY_CODE, PASSWORD, STUDENT, AppTestCase, Service, text_of, \
    wait_until


class TypingByBridgeTest(AppTestCase):

    def write(self, app, node, text):
        """Sets the field's whole contents as an assistive tool does, without a key pressed."""
        wait_until(f"{node} to take text", lambda: node.acc.getState().contains(
            pyatspi.STATE_EDITABLE), describe=app.describe)
        node.acc.queryEditableText().setTextContents(text)

    def test_a_student_signs_in_by_writing_into_the_fields(self):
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
        app.close()
