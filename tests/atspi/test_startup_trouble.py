"""The start-up check against an address in trouble, as a screen reader meets it: a gateway's
error page offers a retry and the offline library; the service saying no leads to sign-in."""

import json
import re

from atspi_harness import AppTestCase, ScriptedServer, wait_until

GATEWAY_PAGE = """<html>
<head><title>{status} {reason}</title></head>
<body>
<center><h1>{status} {reason}</h1></center>
<hr><center>nginx</center>
</body>
</html>
"""

ERROR_TEXT = re.compile(r"Sistem sedang dalam pemeliharaan.*", re.S)
EMPTY_LIST = re.compile(r"Ups\.\.\. Belum ada buku pada halaman ini.*", re.S)


class StartupTroubleTest(AppTestCase):

    def serve(self, status, body, content_type):
        server = ScriptedServer(status, body, content_type)
        self.addCleanup(server.stop)
        return server

    def gateway(self, status, reason):
        return self.serve(status, GATEWAY_PAGE.format(status=status, reason=reason),
                          "text/html")

    def validations(self, server):
        return [r for r in server.requests if r == ("POST", "/auth/validate")]

    def test_bad_gateway_offers_the_offline_library(self):
        server = self.gateway(502, "Bad Gateway")
        app = self.start_app("--api-url", server.url)

        app.find("dialog", "Terjadi kesalahan")
        app.find(None, ERROR_TEXT)
        app.find("push button", "Muat Ulang")
        offline = app.find("push button", "Mode Offline")
        self.assertTrue(self.validations(server), "the start-up check never reached the address")

        app.press(offline)
        app.find("label", "Koleksi Saya")
        app.find(None, EMPTY_LIST)
        app.wait_gone("push button", "Mode Offline")

        # The way back from the offline library checks the sign-in again.
        asked = len(self.validations(server))
        app.press_named("push button", "Kembali")
        wait_until("the start-up check again", lambda: len(self.validations(server)) > asked,
                   describe=app.describe)
        app.find("dialog", "Terjadi kesalahan")
        app.find("push button", "Mode Offline")
        self.assertEqual(app.close(), 0)

    def test_service_unavailable_offers_a_retry_that_asks_again(self):
        server = self.gateway(503, "Service Temporarily Unavailable")
        app = self.start_app("--api-url", server.url)

        app.find("push button", "Mode Offline")
        retry = app.find("push button", "Muat Ulang")
        asked = len(self.validations(server))
        self.assertGreaterEqual(asked, 1)

        app.press(retry)
        # The retry asks the address again, which is still in trouble: the dialog comes back.
        wait_until("a second start-up check", lambda: len(self.validations(server)) > asked,
                   describe=app.describe)
        app.find("push button", "Mode Offline")
        app.find("push button", "Muat Ulang")
        self.assertEqual(app.close(), 0)

    def test_refused_sign_in_leads_to_library_sign_in(self):
        refusal = json.dumps({"message": "Token akses tidak ditemukan, silakan login kembali"})
        server = self.serve(401, refusal, "application/json")
        app = self.start_app("--api-url", server.url)

        app.find("text", "Kode Perpustakaan")
        app.find("push button", "Lanjut")
        self.assertTrue(self.validations(server), "the start-up check never reached the address")
        self.assertFalse(app.all("push button", "Mode Offline"))
        self.assertFalse(app.all("push button", "Muat Ulang"))
        self.assertEqual(app.close(), 0)

    def test_shared_computer_offers_only_the_retry(self):
        server = self.gateway(502, "Bad Gateway")
        app = self.start_app("--shared-computer", "--api-url", server.url)

        app.find("push button", "Muat Ulang")
        text = app.find(None, ERROR_TEXT)
        self.assertNotIn("Mode Offline", text.name)
        self.assertFalse(app.all("push button", "Mode Offline"))
        self.assertEqual(app.close(), 0)
