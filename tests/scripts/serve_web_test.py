#!/usr/bin/env python3
"""scripts/serve-web over a small page folder compressed by web/pack/precompress: each browser gets
the copy its Accept-Encoding allows with the matching Content-Encoding and the file's own type,
nothing outside the folder, and only this machine by default."""

import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = {
    "index.html": b"<!doctype html><title>Harvelwind</title>" + b"<p>the page</p>" * 200,
    "harvelwind.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 64,
    "harvelwind.js": b"'use strict';\n" + b"var Module = {};\n" * 300,
}


class ServeWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp(prefix="harvelwind-serve-web-")
        cls.page = os.path.join(cls.folder, "page")
        os.mkdir(cls.page)
        for name, data in PAGE.items():
            with open(os.path.join(cls.page, name), "wb") as file:
                file.write(data)
        with open(os.path.join(cls.page, "icon.svg"), "wb") as file:
            file.write(b"<svg xmlns='http://www.w3.org/2000/svg'/>")
        with open(os.path.join(cls.folder, "secret.txt"), "wb") as file:
            file.write(b"outside the page")
        # The web build compresses with node's zlib (brotli); without node the copies are made here.
        cls.sizes = None
        if shutil.which("node"):
            sizes = subprocess.run([os.path.join(ROOT, "web", "pack", "precompress")] +
                                   [os.path.join(cls.page, name) for name in PAGE],
                                   check=True, capture_output=True, text=True).stdout.split()
            cls.sizes = [int(size) for size in sizes]
        else:
            for name, data in PAGE.items():
                with open(os.path.join(cls.page, name + ".gz"), "wb") as file:
                    file.write(gzip.compress(data, 9))
                with open(os.path.join(cls.page, name + ".br"), "wb") as file:
                    file.write(b"brotli copy of " + name.encode())
        cls.server = subprocess.Popen([sys.executable, os.path.join(ROOT, "scripts", "serve-web"),
                                       "--dir", cls.page, "--port", "0"],
                                      stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = cls.server.stdout.readline()
        address = line.split("http://", 1)[1].split("/", 1)[0]
        cls.host, port = address.rsplit(":", 1)
        cls.port = int(port)

    @classmethod
    def tearDownClass(cls):
        cls.server.terminate()
        cls.server.wait(10)
        cls.server.stdout.close()
        shutil.rmtree(cls.folder)

    def get(self, path, encoding=None, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        headers = {"Accept-Encoding": encoding} if encoding is not None else {}
        connection.request(method, path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    @unittest.skipUnless(shutil.which("node"), "web/pack/precompress needs node (the web build's tools)")
    def test_precompress_writes_both_copies_and_counts_the_download(self):
        plain, gzipped, brotli = self.sizes
        self.assertEqual(plain, sum(len(data) for data in PAGE.values()))
        self.assertLess(gzipped, plain)
        self.assertLess(brotli, plain)
        for name, data in PAGE.items():
            with gzip.open(os.path.join(self.page, name + ".gz")) as file:
                self.assertEqual(file.read(), data, name)
            self.assertTrue(os.path.getsize(os.path.join(self.page, name + ".br")) > 0, name)

    def test_each_browser_gets_the_copy_it_accepts(self):
        wasm = PAGE["harvelwind.wasm"]
        with open(os.path.join(self.page, "harvelwind.wasm.br"), "rb") as file:
            brotli = file.read()
        cases = [
            ("gzip, deflate, br", "br"),
            ("br;q=1.0, gzip;q=0.5", "br"),
            ("gzip", "gzip"),
            ("br;q=0, gzip", "gzip"),
            ("*", "br"),
            ("identity", None),
            (None, None),
        ]
        for accept, coding in cases:
            with self.subTest(accept=accept):
                response, body = self.get("/harvelwind.wasm", accept)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Type"), "application/wasm")
                self.assertEqual(response.getheader("Content-Encoding"), coding)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                if coding == "br":
                    self.assertEqual(body, brotli)
                elif coding == "gzip":
                    self.assertEqual(gzip.decompress(body), wasm)
                else:
                    self.assertEqual(body, wasm)

    def test_the_folder_is_the_page_and_a_file_without_copies_goes_plain(self):
        response, body = self.get("/", "gzip")
        self.assertEqual(response.status, 200)
        self.assertEqual(response.getheader("Content-Type"), "text/html; charset=utf-8")
        self.assertEqual(gzip.decompress(body), PAGE["index.html"])
        response, body = self.get("/harvelwind.js?v=2", "gzip")
        self.assertEqual(response.getheader("Content-Type"), "text/javascript; charset=utf-8")
        self.assertEqual(gzip.decompress(body), PAGE["harvelwind.js"])
        response, body = self.get("/icon.svg", "br, gzip")
        self.assertEqual(response.getheader("Content-Encoding"), None)
        self.assertEqual(response.getheader("Content-Type"), "image/svg+xml")
        response, body = self.get("/harvelwind.wasm", "br", method="HEAD")
        self.assertEqual(body, b"")
        self.assertEqual(int(response.getheader("Content-Length")),
                         os.path.getsize(os.path.join(self.page, "harvelwind.wasm.br")))

    def test_nothing_outside_the_folder_and_only_this_machine(self):
        for path in ("/../secret.txt", "/%2e%2e/secret.txt", "/missing.js"):
            with self.subTest(path=path):
                response, body = self.get(path, "gzip")
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"outside the page", body)
        self.assertEqual(self.host, "127.0.0.1")

    def test_a_folder_without_a_page_is_refused(self):
        run = subprocess.run([sys.executable, os.path.join(ROOT, "scripts", "serve-web"), "--dir",
                              self.folder, "--port", "0"], capture_output=True, text=True, timeout=20)
        self.assertEqual(run.returncode, 2)
        self.assertIn("has no index.html", run.stderr)


if __name__ == "__main__":
    unittest.main()
